/*
 * A machine whose product comes from two panel choices. Loading its template links the named
 * parts, and the shop's show and hide swap templates and decide which backdrop parts appear. Each
 * day pairs the machine with another sandwich machine and empties its stock. Ordering turns the
 * two choices into one stock entry, which the recharge cycle then makes. Partners are raw
 * pointers, so each machine also keeps a list of the machines that point at it, and setPartner,
 * forgetLinkFrom and the destructor keep both sides in step. Part pointers go null whenever the
 * template content is replaced, so every use checks them.
 */
#include "game/level/GSandwichMachineNode.h"

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LocationConfig.h"
#include "game/level/ResourceConfig.h"

// The machine's life: template parts, the shop, the day and ordering.

namespace plimova {

using clientsupport::nameOf;

namespace {

// Finds the named child of the node. A null node gives null, so lookups under a missing part such
// as "Buttons" or "Cursor" also just give null.
yvo::BaseNode* partOf(const yvo::BaseNode* node, const char* name) {
  return node ? node->findChildByName(nameOf(name), 1) : nullptr;
}

// True only for the "SandwichMachine2" and "SandwichMachine3" templates, which show and
// loadTemplate treat as the upgraded looks.
bool isLaterTemplate(int32_t templateName) {
  return templateName == nameOf("SandwichMachine2") || templateName == nameOf("SandwichMachine3");
}

}  // namespace

// Indexed by choice minus one. moveMarker uses the glass points for the glass marker and the fruit
// points for any other marker.
const yvo::Vector3d GSandwichMachineNode::kGlassPoints[3] = {yvo::Vector3d(-10.0f, -106.0f, 0.0f),
                                                             yvo::Vector3d(49.0f, -109.0f, 0.0f),
                                                             yvo::Vector3d(103.0f, -106.0f, 0.0f)};
const yvo::Vector3d GSandwichMachineNode::kFruitPoints[3] = {yvo::Vector3d(-7.0f, -44.0f, 0.0f),
                                                             yvo::Vector3d(50.0f, -44.0f, 0.0f),
                                                             yvo::Vector3d(110.0f, -46.0f, 0.0f)};

GSandwichMachineNode::GSandwichMachineNode(const yvo::NodeCreationContext& context,
                                           yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GDeviceNode(context, parent, sceneManager) {}

// Both directions are undone: machines that list this one lose any link to it, and each partner
// drops this machine from its back-link list.
GSandwichMachineNode::~GSandwichMachineNode() {
  for (GSandwichMachineNode* machine : linkedBy_) {
    if (machine->mainPartner_ == this) machine->mainPartner_ = nullptr;
    if (machine->secondaryPartner_ == this) machine->secondaryPartner_ = nullptr;
  }
  if (mainPartner_) mainPartner_->forgetLinkFrom(this);
  if (secondaryPartner_) secondaryPartner_->forgetLinkFrom(this);
}

// The old partner's back link is removed only if neither link still points at it, as when the same
// machine was both main and secondary. The new partner's list never gets this machine twice.
void GSandwichMachineNode::setPartner(bool main, GSandwichMachineNode* partner) {
  GSandwichMachineNode*& link = main ? mainPartner_ : secondaryPartner_;
  GSandwichMachineNode* old = link;
  link = partner;
  if (old && old != mainPartner_ && old != secondaryPartner_) old->forgetLinkFrom(this);
  if (!partner) return;
  for (GSandwichMachineNode* machine : partner->linkedBy_) {
    if (machine == this) return;
  }
  partner->linkedBy_.append(this);
}

// Removes only the first match; setPartner never appends duplicates, so one removal is enough.
void GSandwichMachineNode::forgetLinkFrom(GSandwichMachineNode* machine) {
  for (uint32_t i = 0; i < linkedBy_.size(); ++i) {
    if (linkedBy_[i] == machine) {
      linkedBy_.erase(i);
      return;
    }
  }
}

yvo::BaseNode* GSandwichMachineNode::clone(yvo::BaseNode* parent,
                                           yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSandwichMachineNode>(parent, sceneManager);
}

const yvo::WString& GSandwichMachineNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GSandwichMachineNode");
  return *name;
}

const yvo::WString& GSandwichMachineNode::getTypeName() const {
  return GSandwichMachineNode::getClassName();
}

// Template parts.

void GSandwichMachineNode::clearLinks() {
  bg_ = nullptr;
  body_ = nullptr;
  panel_ = nullptr;
  makeButton_ = nullptr;
  icon_ = nullptr;
  selector_ = nullptr;
  cursorArea_ = nullptr;
  cursor_ = nullptr;
  fruit_ = nullptr;
  glass_ = nullptr;
}

// Links are cleared first so that an early return leaves no pointer into the old template.
// "SandwichMachine3" hides both "Bg" and "Body". "SandwichMachine2" hides "Bg", and hides "Body"
// too unless the machine is shown. "SandwichMachine1" hides only "Bg", and only in upgrade mode.
void GSandwichMachineNode::loadTemplate() {
  clearLinks();
  if (!getSceneManager()) return;
  GDeviceNode::loadTemplate();
  yvo::ControlNode* root = getTemplateRoot();
  if (!root) return;
  bg_ = partOf(root, "Bg");
  body_ = partOf(root, "Body");
  const int32_t look = getTemplateName();
  const bool first = look == nameOf("SandwichMachine1");
  if (isLaterTemplate(look) || (first && isUpgradeMode())) {
    clientsupport::setPartVisible(bg_, false);
    if (!first && !(look == nameOf("SandwichMachine2") && isShown())) {
      clientsupport::setPartVisible(body_, false);
    }
  }
  // The product icon and selector start hidden; setLocationState shows them when the machine
  // becomes ready.
  icon_ = yvo::kind_cast<yvo::SpriteNode>(partOf(root, "Icon"));
  clientsupport::setPartVisible(icon_, false);
  panel_ = partOf(root, "Buttons");
  makeButton_ = yvo::castToControlNode(partOf(panel_, "SandwichMake"));
  selector_ = partOf(root, "Selector");
  clientsupport::setPartVisible(selector_, false);
  cursorArea_ = partOf(root, "CursorArea");
  cursor_ = partOf(root, "Cursor");
  fruit_ = partOf(cursor_, "Fruit");
  glass_ = partOf(cursor_, "Glass");
}

void GSandwichMachineNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  // The copy replaces the template content the links point into.
  clearLinks();
  GDeviceNode::copyFrom(source, sceneManager);
}

// The shop.

void GSandwichMachineNode::setUpgradeMode(bool on, void* context, UpgradeStep* current,
                                          UpgradeStep* next) {
  yvo::EventTargetGuard self(this);
  GDeviceNode::setUpgradeMode(on, context, current, next);
  // The panel follows the mode the base class actually set, not the requested one.
  clientsupport::setPartVisible(panel_, !isUpgradeMode());
  clientsupport::setPartVisible(selector_, false);
  // Leaving the shop restores both backdrop parts that loadTemplate or show may have hidden.
  if (!on) {
    clientsupport::setPartVisible(bg_, true);
    clientsupport::setPartVisible(body_, true);
  }
}

void GSandwichMachineNode::show(int32_t templateName) {
  yvo::EventTargetGuard self(this);
  setShown(true);
  // A template of -1 means none yet. The first look is then set at once and enters with
  // "ShopAppear", and so does the glow if there is one.
  if (getTemplateName() == -1) {
    setPendingTemplate(-1);
    setTemplateName(templateName);
    startState(stateShopAppear(), nullptr, -1);
    if (yvo::BaseNode* glow = getGlowNode()) {
      glow->setVisible(true);
      glow->setState(stateShopAppear());
    }
  } else {
    // The template changes when "ShopDisappear" ends; a state that cannot end would keep
    // the old template for good, so then it changes at once.
    const yvo::NodeState* disappear = BaseNode::getState(stateShopDisappear());
    if (disappear && disappear->getActionCount() > 0) {
      setPendingTemplate(templateName);
      startState(stateShopDisappear(), nullptr, -1);
    } else {
      setPendingTemplate(-1);
      setTemplateName(templateName);
    }
  }
  // These parts are hidden right away, even while the old template is still waiting for its
  // disappear state to end.
  if (isLaterTemplate(templateName)) {
    clientsupport::setPartVisible(bg_, false);
    clientsupport::setPartVisible(body_, false);
  }
}

void GSandwichMachineNode::hide(int32_t templateName) {
  yvo::EventTargetGuard self(this);
  setShown(false);
  // A swap still waiting for "ShopDisappear" must not override this one.
  setPendingTemplate(-1);
  // Unlike show, this sets the new template at once and always plays "ShopAppear".
  setTemplateName(templateName);
  startState(stateShopAppear(), nullptr, -1);
}

// The day.

void GSandwichMachineNode::setLevelScene(GGameLevelScene* scene) {
  GDeviceNode::setLevelScene(scene);
  if (!getLocationConfig()) return;
  // "Bg" is looked up on the current template root to decide the role. The first other sandwich
  // machine among the level's locations makes this one its main partner if this template has "Bg",
  // and its secondary partner otherwise. Later machines are not linked.
  yvo::ControlNode* root = getTemplateRoot();
  GGameLevelScene* level = getLevelScene();
  if (root && level) {
    for (GLocationNode* location : level->getLocations()) {
      auto* other = yvo::kind_cast<GSandwichMachineNode>(location);
      if (!other || other == this) continue;
      other->setPartner(partOf(root, "Bg") != nullptr, this);
      break;
    }
  }
  // Every day starts with an empty stock and no choices, waiting for an order.
  stock_.clear();
  updateCapacity();
  setLocationState(kLocationNeedsRecharge);
  clearChoices();
}

void GSandwichMachineNode::setLocationState(int32_t state) {
  GDeviceNode::setLocationState(state);
  if (state == kLocationNeedsRecharge) {
    clientsupport::setPartVisible(icon_, false);
    clientsupport::setPartVisible(panel_, true);
    clientsupport::setPartVisible(selector_, false);
    refreshPanel();
  } else if (state == kLocationReady) {
    // Once the machine is ready, its panel stays up only if it has a secondary partner.
    clientsupport::setPartVisible(panel_, secondaryPartner_ != nullptr);
    showProductIcon();
    clientsupport::setPartVisible(selector_, true);
  }
}

void GSandwichMachineNode::showProductIcon() {
  // The icon becomes visible even when there is no product to show. Its texture path is
  // ".../Icons/" plus the first stock entry's iconName plus ".png".
  if (!icon_) return;
  icon_->setVisible(true);
  const ResourceConfig* product = stock_.empty() ? nullptr : findResource(stock_[0].resource);
  yvo::CContentManager* content = icon_->getCreationContext().contentManager;
  if (!product || !content) return;
  yvo::WString path(u"levels/common/Locations/SandwichMachine/Icons/");
  path.append(product->iconName);
  path.append(yvo::WString(u".png"));
  auto* texture = static_cast<yvo::CAtlasTexture*>(content->loadAtlasTexture(path, false));
  icon_->setAtlasTexture(texture);
  // Releases the reference the load returned, after the icon has been given the texture.
  if (texture) texture->release();
}

// Ordering.

bool GSandwichMachineNode::startStaffRecharge(GStaffNode* worker) {
  // Refused while either choice is -1, before the guard or the base class is reached.
  if (left_ == -1 || right_ == -1) return false;
  yvo::EventTargetGuard self(this);
  const bool started = GDeviceNode::startStaffRecharge(worker);
  clientsupport::setPartVisible(icon_, false);
  // Choices are cleared here and on both partners whether or not the base recharge started.
  clearChoices();
  if (mainPartner_) mainPartner_->clearChoices();
  if (secondaryPartner_) secondaryPartner_->clearChoices();
  return started;
}

void GSandwichMachineNode::order() {
  const LocationConfig* config = getLocationConfig();
  const ResourceConfig* base = getBaseResource();
  // The product name needs exactly two modification counts, one per side.
  if (!config || !base || base->modificationsCount.size() != 2) return;
  // A choice above its side's count is capped to that count, e.g. a left choice of 3 with a count
  // of 2 becomes 2. The capped value is what goes into the name.
  if (left_ > base->modificationsCount[0]) left_ = base->modificationsCount[0];
  if (right_ > base->modificationsCount[1]) right_ = base->modificationsCount[1];
  // The name is the base resource's name followed by both digits, e.g. left 2 and right 3 append
  // "2" then "3". If no resource has that name, nothing is ordered and nothing changes.
  yvo::String name(yvo::NameRegistry::getName(base->name));
  name.append(left_);
  name.append(right_);
  const ResourceConfig* product = findResource(yvo::NameRegistry::intern(name));
  if (!product) return;
  stock_.clear();
  // The stock is replaced by one entry made from the location's first provided resource and the
  // product name.
  stock_.append(emptyProduct(config->providedResources[0], product->name));
  // This must run while both choices are still set, since startStaffRecharge refuses otherwise. It
  // then clears the choices on this machine and its partners.
  startStaffRecharge(nullptr);
  if (!secondaryPartner_) clientsupport::setPartVisible(panel_, false);
  clientsupport::setPartVisible(icon_, false);
  clientsupport::setPartVisible(selector_, true);
}

}  // namespace plimova
