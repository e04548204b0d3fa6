/*
 * The drinks machine ties its template panel to the location's state and turns panel clicks into a
 * pick. loadTemplate finds "Buttons" and "Selector" in the template, setLocationState shows one or
 * the other, and sendToChildren passes events the children ignored on to a panel that lives
 * outside them. OnClickFinishedNotify lets the level try a click first; otherwise it records
 * selected_ and re-sends the click to the level as one on the machine itself. When a worker comes,
 * selectItem writes the pick into the first stock entry and clears it, and resetSelection puts the
 * generic drink back.
 */
#include "game/level/GDrinksMachineNode.h"

#include <algorithm>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/MessageMap.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LocationConfig.h"
#include "game/level/ResourceConfig.h"

namespace plimova {

using clientsupport::nameOf;

namespace {

int32_t genericDrink() {
  // Interned once on first use; the other part names work the same way.
  static const int32_t id = nameOf("Drink");
  return id;
}

int32_t partButtons() {
  static const int32_t id = nameOf("Buttons");
  return id;
}

int32_t drinksSelectorPart() {
  static const int32_t id = nameOf("Selector");
  return id;
}

}  // namespace

GDrinksMachineNode::GDrinksMachineNode(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GDeviceNode(context, parent, sceneManager) {}

GDrinksMachineNode::~GDrinksMachineNode() = default;

yvo::BaseNode* GDrinksMachineNode::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GDrinksMachineNode>(parent, sceneManager);
}

const yvo::WString& GDrinksMachineNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GDrinksMachineNode");
  return *name;
}

const yvo::WString& GDrinksMachineNode::getTypeName() const {
  return GDrinksMachineNode::getClassName();
}

// Template parts.

void GDrinksMachineNode::OnLoaded() {
  GDeviceNode::OnLoaded();
  // Before a template is bound, the panel is looked for among the direct children.
  panel_ = findChildByName(partButtons(), 1);
}

void GDrinksMachineNode::loadTemplate() {
  // The links are cleared first, so a failed bind leaves none pointing into an old template.
  panel_ = nullptr;
  selector_ = nullptr;
  if (!getSceneManager()) return;
  GDeviceNode::loadTemplate();
  yvo::ControlNode* root = getTemplateRoot();
  if (!root) return;
  panel_ = root->findChildByName(partButtons(), 1);
  selector_ = root->findChildByName(drinksSelectorPart(), 1);
  clientsupport::setPartVisible(selector_, false);
}

void GDrinksMachineNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  // The copy replaces the children and the template content the links point into.
  panel_ = nullptr;
  selector_ = nullptr;
  GDeviceNode::copyFrom(source, sceneManager);
}

bool GDrinksMachineNode::sendToChildren(int32_t mode, yvo::CEvent* event) {
  yvo::EventTargetGuard self(this);
  if (GDeviceNode::sendToChildren(mode, event)) return true;
  // A panel among the children has already been offered the event.
  if (!panel_ || panel_->getParent() == this) return false;
  // The panel is held by a reference while it handles the event.
  yvo::RefPointer<yvo::BaseNode> panel = yvo::RefPointer<yvo::BaseNode>::retain(panel_);
  return panel->handle(mode, event);
}

// State.

void GDrinksMachineNode::setLocationState(int32_t state) {
  GDeviceNode::setLocationState(state);
  // Other states leave both parts as they are.
  if (state == kLocationNeedsRecharge) {
    clientsupport::setPartVisible(panel_, false);
    clientsupport::setPartVisible(selector_, true);
  } else if (state == kLocationReady) {
    clientsupport::setPartVisible(panel_, true);
    clientsupport::setPartVisible(selector_, false);
  }
}

int32_t GDrinksMachineNode::getSelectedItem() const {
  return selected_;
}

bool GDrinksMachineNode::selectItem(GStaffNode*, int32_t target) {
  if (target == -1) return false;
  // The generic drink is stored as -1; any other pick replaces the entry's resource name.
  if (!stock_.empty()) stock_[0].resource = target == genericDrink() ? -1 : target;
  selected_ = -1;
  return true;
}

void GDrinksMachineNode::resetSelection(GStaffNode*, int32_t, bool) {
  if (!stock_.empty()) stock_[0].resource = genericDrink();
}

// The panel.

const yvo::MessageMap& GDrinksMachineNode::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      GDeviceNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GDrinksMachineNode, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
      });
  return *map;
}

bool GDrinksMachineNode::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GDrinksMachineNode::canServe() const {
  const LocationConfig* config = getLocationConfig();
  return config && !config->providedResources.empty() && !stock_.empty();
}

int32_t GDrinksMachineNode::variantOf(const yvo::BaseNode* button) const {
  const ResourceConfig* base = getBaseResource();
  // For example, with base "Drink" allowing 2 modifications, the button "Drink3" gives variant 2
  // and so the resource "Drink2". A button with none of the three names gives variant 1.
  if (!base || base->modificationsCount.empty()) return -1;
  static const char* const kButtons[] = {"Drink1", "Drink2", "Drink3"};
  int32_t variant = 1;
  for (int32_t i = 0; i < 3; ++i) {
    if (button->getName() == nameOf(kButtons[i])) variant = i + 1;
  }
  variant = std::min(variant, base->modificationsCount[0]);
  yvo::String name(yvo::NameRegistry::getName(base->name));
  name.append(variant);
  const ResourceConfig* resource = findResource(yvo::NameRegistry::intern(name));
  return resource ? resource->name : -1;
}

bool GDrinksMachineNode::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (!event) return false;
  yvo::EventTargetGuard self(this);
  GGameLevelScene* level = getLevelScene();
  // A click on the machine itself goes on to the level, which sends the heroine with the
  // machine's pick: that pick is the generic drink, or she would be sent for nothing.
  if (event->node == this && canServe()) selected_ = genericDrink();
  if (level && level->onEvent(event)) return true;
  if (!canServe()) return false;
  int32_t choice = genericDrink();
  yvo::BaseNode* control = event->node;
  // Only a button of the panel picks a variant; any other clicked node keeps the generic drink.
  if (control && panel_ && control->getParent() == panel_) {
    choice = variantOf(control);
    if (choice == -1) return false;
  }
  selected_ = choice;
  // A click on the machine itself has already gone to the level and was not taken, so it is not
  // sent again.
  if (control == this) return false;
  // Retargeting the event makes the level treat the button click as a click on the machine, whose
  // pick selected_ now holds.
  event->node = this;
  if (level) level->OnClickFinishedNotify(event);
  return true;
}

}  // namespace plimova
