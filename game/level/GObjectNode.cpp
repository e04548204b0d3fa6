/*
 * Implements the common level object: a control node bound to its level scene that links the
 * optional overlay parts of its template and runs the shop overlay and the show and hide
 * animations. loadTemplate looks up the parts. forgetLinksInto drops links into a subtree before
 * copyFrom or removePart discards it. OnStateFinished applies the pending template once the
 * shop-disappear state ends. The timed callback, the order-completed handler and the save hooks do
 * nothing here and can be overridden.
 */
#include "game/level/GObjectNode.h"

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"

namespace plimova {

namespace {

// Each name is interned on the first call and then kept in a function-local static.
int32_t partPointers() {
  static const int32_t id = yvo::NameRegistry::intern(content::kPointers);
  return id;
}
int32_t partSelector() {
  static const int32_t id = yvo::NameRegistry::intern(content::kSelector);
  return id;
}
int32_t partPrice() {
  static const int32_t id = yvo::NameRegistry::intern(content::kShopUpPrice);
  return id;
}
int32_t partLevelIcons() {
  static const int32_t id = yvo::NameRegistry::intern(content::kUpLevelIcons);
  return id;
}
int32_t partLevelArrow() {
  static const int32_t id = yvo::NameRegistry::intern(content::kUpLevelArrow);
  return id;
}
int32_t partGlow() {
  static const int32_t id = yvo::NameRegistry::intern(content::kGlow);
  return id;
}

// The parts the game-play scene adds while the shop overlay is on.
const char* const kShopParts[] = {content::kUpButton, content::kShopUpPrice,
                                  content::kShopUpRequired, content::kShopUpRecommended};

}  // namespace

GObjectNode::GObjectNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GObjectNode::~GObjectNode() {
  attach(nullptr);
}

yvo::BaseNode* GObjectNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GObjectNode>(parent, sceneManager);
}

const yvo::WString& GObjectNode::getClassName() const {
  // Allocated once and never freed, so the returned reference stays valid for the rest of the
  // program.
  static const yvo::WString* name = new yvo::WString(u"GObjectNode");
  return *name;
}

const yvo::WString& GObjectNode::getTypeName() const {
  return GObjectNode::getClassName();
}

int32_t GObjectNode::stateShow() {
  static const int32_t id = yvo::NameRegistry::intern(content::kStateShow);
  return id;
}

int32_t GObjectNode::stateHide() {
  static const int32_t id = yvo::NameRegistry::intern(content::kStateHide);
  return id;
}

int32_t GObjectNode::stateShopAppear() {
  static const int32_t id = yvo::NameRegistry::intern(content::kStateShopAppear);
  return id;
}

int32_t GObjectNode::stateShopDisappear() {
  static const int32_t id = yvo::NameRegistry::intern(content::kStateShopDisappear);
  return id;
}

// Events.

const yvo::MessageMap& GObjectNode::getMessageMap() {
  // Built once: the parent's map extended by the order-completed entry.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GObjectNode, GEventOrderCompleted, OnOrderCompleted),
      });
  return *map;
}

bool GObjectNode::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GObjectNode::OnOrderCompleted(GEventOrderCompleted*) {
  return false;
}

bool GObjectNode::OnUpdate(uint32_t) {
  return true;
}

// Binding.

void GObjectNode::setLevelScene(GGameLevelScene* scene) {
  if (!scene) return;
  levelScene_ = scene;
  objectConfigurations_ =
      yvo::RefPointer<ObjectConfigurations>::retain(scene->getObjectConfigurations());
}

// Template parts.

yvo::BaseNode* GObjectNode::findPart(int32_t name) const {
  // Depth 1: only direct children are searched, first the node's own, then those of the template
  // content.
  if (yvo::BaseNode* part = findChildByName(name, 1)) return part;
  yvo::ControlNode* root = getTemplateRoot();
  if (!getSceneManager() || !root) return nullptr;
  return root->findChildByName(name, 1);
}

void GObjectNode::OnLoaded() {
  pointersNode_ = findChildByName(partPointers(), 1);
}

void GObjectNode::loadTemplate() {
  ControlNode::loadTemplate();
  pointersNode_ = findPart(partPointers());
  selectorNode_ = findPart(partSelector());
  levelIconsNode_ = findPart(partLevelIcons());
  glowNode_ = findPart(partGlow());
  // Only a text node serves as the price: a part of that name of another kind is passed over.
  priceText_ = yvo::kind_cast<yvo::TextNode>(findChildByName(partPrice(), 1));
  // Same fallback to the template content as findPart, but only a text node is kept.
  if (!priceText_ && getSceneManager() && getTemplateRoot()) {
    priceText_ = yvo::kind_cast<yvo::TextNode>(getTemplateRoot()->findChildByName(partPrice(), 1));
  }
  // Glow starts hidden. show and the end of ShopDisappear decide when it appears.
  clientsupport::setPartVisible(glowNode_, false);
}

void GObjectNode::forgetLinksInto(const yvo::BaseNode* subtree) {
  if (!subtree) return;
  // A link is inside when it is the subtree's root or any node below it. Null links stay as they
  // are.
  auto inside = [subtree](const yvo::BaseNode* link) {
    return link && (link == subtree || subtree->isAncestorOf(link));
  };
  if (inside(pointersNode_)) pointersNode_ = nullptr;
  if (inside(selectorNode_)) selectorNode_ = nullptr;
  if (inside(priceText_)) priceText_ = nullptr;
  if (inside(levelIconsNode_)) levelIconsNode_ = nullptr;
  if (inside(glowNode_)) glowNode_ = nullptr;
}

void GObjectNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  // The copy replaces the template content, and the links must not outlive it.
  forgetLinksInto(getTemplateRoot());
  ControlNode::copyFrom(source, sceneManager);
}

void GObjectNode::removePart(int32_t name) {
  yvo::BaseNode* part = findChildByName(name, 1);
  if (!part) return;
  // Links are cleared before the removal, so no field points at the removed node.
  forgetLinksInto(part);
  removeChild(part);
}

// Shop overlay.

void GObjectNode::setUpgradeMode(bool on, void*, UpgradeStep*, UpgradeStep* next) {
  yvo::EventTargetGuard self(this);
  upgradeMode_ = on;
  // Glow is dismissed when the overlay closes or when no next step can be bought.
  if (glowNode_ && (!on || !next)) {
    glowNode_->setState(stateShopDisappear());
    glowNode_->setVisible(false);
  }
  // Entering the overlay disables input, hides the selector, resets the colour to 0 and shows the
  // level icons. The object is made visible only when a next step with a type exists.
  if (on) {
    setHovered(false);
    setEnabled(false);
    setCanBeHit(false);
    clientsupport::setPartVisible(selectorNode_, false);
    setColor(0);
    if (next && next->type != -1) setVisible(true);
    clientsupport::setPartVisible(levelIconsNode_, true);
    yvo::BaseNode* arrow = nullptr;
    // The arrow is looked up in the template content first, then among direct children, and hidden
    // either way.
    if (yvo::ControlNode* root = getTemplateRoot())
      arrow = root->findChildByName(partLevelArrow(), 1);
    if (!arrow) arrow = findChildByName(partLevelArrow(), 1);
    clientsupport::setPartVisible(arrow, false);
    return;
  }
  // Leaving the overlay restores tint, input and selector, hides the level icons and removes the
  // shop parts the scene added.
  setTintColor(yvo::Color(0xFFFFFFFFu));
  setEnabled(true);
  setCanBeHit(true);
  clientsupport::setPartVisible(selectorNode_, true);
  clientsupport::setPartVisible(levelIconsNode_, false);
  for (const char* part : kShopParts) removePart(yvo::NameRegistry::intern(part));
}

// Show and hide.

void GObjectNode::show(int32_t templateName) {
  yvo::EventTargetGuard self(this);
  shown_ = true;
  // show and hide both clear the pending template, then start their own state followed by
  // ShopAppear.
  pendingTemplate_ = -1;
  setTemplateName(templateName);
  startState(stateShow(), nullptr, -1);
  startState(stateShopAppear(), nullptr, -1);
  if (glowNode_) {
    glowNode_->setVisible(true);
    glowNode_->setState(stateShopAppear());
  }
}

void GObjectNode::hide(int32_t templateName) {
  yvo::EventTargetGuard self(this);
  shown_ = false;
  pendingTemplate_ = -1;
  setTemplateName(templateName);
  startState(stateHide(), nullptr, -1);
  startState(stateShopAppear(), nullptr, -1);
}

bool GObjectNode::OnStateFinished(yvo::CEventStateFinished* event) {
  yvo::EventTargetGuard self(this);
  const bool handled = ControlNode::OnStateFinished(event);
  // Only the end of ShopDisappear is handled further; any other state returns the parent's result.
  if (!event || !event->state || event->state->getNameId() != stateShopDisappear()) return handled;
  // After show or hide, with no later setPendingTemplate call, this applies -1.
  setTemplateName(pendingTemplate_);
  if (glowNode_) {
    // Glow follows shown_: visible in the appear state, or hidden in the disappear state.
    glowNode_->setState(shown_ ? stateShopAppear() : stateShopDisappear());
    glowNode_->setVisible(shown_);
  }
  return true;
}

// Colour and save data.

void GObjectNode::setColor(int32_t color) {
  color_ = color;
}

// Both hooks are empty in the base, so a plain object neither writes nor reads save data.
void GObjectNode::saveState(yvo::IXmlStreamWriter&) {}

void GObjectNode::loadState(yvo::IXmlStreamReader&) {}

}  // namespace plimova
