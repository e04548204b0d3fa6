/*
 * Keeps a location's "Level" property, its per-day reset, its list of clients, its location state
 * and its configured mount points. setLevelScene rebuilds the stock from the configuration's
 * provided resources and puts the place into Ready, or into NeedsRecharge when a resource starts
 * at zero. setLocationState records the state and restarts stateTime_. On a real change it posts
 * an event to the parent, then plays the animation state that matches. Clients are kept as plain
 * pointers in clients_ through addClient and removeClient, and the last one out may mark a dirty
 * place for recharge. Without a configuration, mount points and rotations answer zero vectors or
 * 0.
 */
#include "game/level/GLocationNode.h"

#include <cmath>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/ISceneNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ProvidedResource.h"
#include "game/level/ResourceConfig.h"
#include "game/level/SaturatingCount.h"

namespace plimova {

using clientsupport::nameOf;

namespace {

// Mount points are configured per client kind, the name of the client's configuration.
int32_t clientKindOf(const GClientNode* client) {
  // A null client, or a client without a configuration, gives kind -1.
  const ClientConfig* config = client != nullptr ? client->getClientConfig() : nullptr;
  return config != nullptr ? config->name : -1;
}

// The static_cast assumes the holder is a GLocationNode; these helpers are only used by this
// class's property table.
GLocationNode& locationOf(yvo::IPropertyHolder& holder) {
  return static_cast<GLocationNode&>(holder);
}
const GLocationNode& locationOf(const yvo::IPropertyHolder& holder) {
  return static_cast<const GLocationNode&>(holder);
}

}  // namespace

GLocationNode::GLocationNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                             yvo::ISceneManager* sceneManager)
    : GObjectNode(context, parent, sceneManager) {}

GLocationNode::~GLocationNode() = default;

yvo::BaseNode* GLocationNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GLocationNode>(parent, sceneManager);
}

const yvo::WString& GLocationNode::getClassName() const {
  // Allocated once and never freed, so the returned reference stays valid for the whole run.
  static const yvo::WString* name = new yvo::WString(u"GLocationNode");
  return *name;
}

const yvo::WString& GLocationNode::getTypeName() const {
  return GLocationNode::getClassName();
}

// Properties.

const yvo::PropertyTable& GLocationNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GLocationNode::propertyTable() {
  // Built once, on the first call, by extending ControlNode's table with a "Level" setter and
  // getter.
  static const yvo::PropertyTable* table =
      yvo::PropertyTable::derive(ControlNode::propertyTable(),
                                 {
                                     {"Level",
                                      [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
                                        locationOf(h).level_ = yvo::getPropertyInt(v);
                                      },
                                      [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
                                        return yvo::CPropertyDataInt::create(locationOf(h).level_);
                                      }},
                                 });
  return *table;
}

void GLocationNode::getProperties(yvo::CPropertyBag& bag) const {
  GObjectNode::getProperties(bag);
  if (level_ != 0) bag.addInt("Level", level_);
}

void GLocationNode::setProperties(const yvo::CPropertyBag& bag) {
  GObjectNode::setProperties(bag);
  const int32_t index = bag.indexOf("Level");
  // A bag without "Level" leaves level_ unchanged; it is not reset to 0.
  if (index >= 0) level_ = yvo::getPropertyInt(bag.getValueAt(static_cast<uint32_t>(index)).get());
}

void GLocationNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  // The copy replaces the template content the display links point into.
  forgetDisplayLinks();
  GObjectNode::copyFrom(source, sceneManager);
  // A source that is not a location leaves level_ as it was.
  if (const auto* other = yvo::kind_cast<GLocationNode>(&source)) level_ = other->level_;
}

// Binding.

void GLocationNode::setLevelScene(GGameLevelScene* scene) {
  // A null scene changes nothing, not even the base binding.
  if (!scene) return;
  yvo::EventTargetGuard self(this);
  GObjectNode::setLevelScene(scene);
  // Without a configuration the base is bound, but the state and stock are left as they were.
  if (!config_) return;
  // A new day: nothing of a recharge or an action of the day before runs on, and no worker
  // of that day (the level has destroyed them) is still linked.
  recharger_ = nullptr;
  actionResource_ = -1;
  actionDuration_ = 0;
  dirty_ = false;
  stock_.clear();
  setLocationState(kLocationReady);
  if (config_->providedResources.size() != 0) {
    bool startsEmpty = false;
    for (const ProvidedResource& provided : config_->providedResources) {
      LocationStockEntry entry;
      entry.resource = provided.resource;
      entry.initialAmount = provided.initialAmount;
      entry.maximumAmount = provided.maxAmount;
      entry.amount = static_cast<float>(provided.initialAmount);
      // One resource at zero is enough: initial amounts 3 and 0 make startsEmpty true.
      startsEmpty = startsEmpty || entry.amount == 0.0f;
      stock_.append(entry);
    }
    // "RechargeEnded" is set first; a NeedsRecharge below then replaces it with "WantRecharge",
    // because dirty_ was just cleared.
    setState(nameOf("RechargeEnded"));
    if (startsEmpty) {
      setLocationState(kLocationNeedsRecharge);
      // A staff recharge time of 0 starts the recharge at once, with no worker.
      if (config_->staffRechargeTime == 0) startStaffRecharge(nullptr);
    }
  }
  // Only the first stock entry drives the icons; a maximum of 5 selects "MaxCapacity5".
  if (capacityIcons_ && stock_.size() != 0 && stock_[0].isLimited()) {
    yvo::String state("MaxCapacity");
    state.append(yvo::toString(stock_[0].maximumAmount));
    capacityIcons_->setState(yvo::NameRegistry::intern(state));
  }
  // Forgetting the last shown value keeps updateCapacity from skipping an amount that equals the
  // old one.
  lastCapacityShown_ = -1;
  updateCapacity();
  yvo::IScheduler* scheduler = getScene() ? getScene()->getScheduler() : nullptr;
  // A place already attached to this scheduler is not attached again when it is rebound.
  if (scheduler && scheduler != ITimedCallback::getScheduler()) attach(scheduler);
}

// Clients.

bool GLocationNode::isMiniGamePlace() const {
  return false;
}

int32_t GLocationNode::addClient(GClientNode* client) {
  // A client already listed keeps its index. Indexes shift down when an earlier client is removed.
  for (uint32_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i] == client) return static_cast<int32_t>(i);
  }
  clients_.append(client);
  return static_cast<int32_t>(clients_.size()) - 1;
}

void GLocationNode::removeClient(GClientNode* client) {
  for (uint32_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i] == client) {
      clients_.erase(i);
      break;
    }
  }
  // OnEmptied runs whenever the list ends up empty, even if the client was not listed.
  if (clients_.empty()) OnEmptied();
}

void GLocationNode::OnEmptied() {
  clients_.clear();
  // Only a Ready, dirty place without a swap lock asks for a recharge; setLocationState then shows
  // "Dirty".
  if (state_ == kLocationReady && dirty_ && !swapLock_) setLocationState(kLocationNeedsRecharge);
}

bool GLocationNode::canAcceptClient(GClientNode* client) const {
  // The client standing here already does not keep itself out: its next wish may be served
  // at the same place.
  const bool free = clients_.empty() || (clients_.size() == 1 && clients_[0] == client);
  return free && state_ == kLocationReady && getEnabled();
}

int32_t GLocationNode::getSelectedItem() const {
  return -1;
}

bool GLocationNode::selectItem(GStaffNode*, int32_t) {
  return true;
}

void GLocationNode::resetSelection(GStaffNode*, int32_t, bool) {}

bool GLocationNode::offersConversion() const {
  // True as soon as one provided resource's configuration has a convertsFrom other than -1.
  ObjectConfigurations* objects = getObjectConfigurations();
  if (!config_ || !objects) return false;
  for (const ProvidedResource& provided : config_->providedResources) {
    const ResourceConfig* resource = objects->findResource(provided.resource);
    if (resource && resource->convertsFrom != -1) return true;
  }
  return false;
}

bool GLocationNode::acceptsItem(int32_t) const {
  return false;
}

bool GLocationNode::takeItem(GStaffNode*, ResourceConfig*) {
  return false;
}

float GLocationNode::getServiceQuality() const {
  return 1.0f;
}

bool GLocationNode::isDirty() const {
  return dirty_;
}

yvo::Vector2d GLocationNode::getClientMountPoint(const GClientNode* client) const {
  return config_ != nullptr ? config_->getClientMountPoint(clientKindOf(client)) : yvo::Vector2d();
}

yvo::Vector2d GLocationNode::getActionClientMountPoint(const GClientNode* client) const {
  return config_ != nullptr ? config_->getActionClientMountPoint(clientKindOf(client))
                            : yvo::Vector2d();
}

void GLocationNode::OnHoveredChanged() {
  yvo::EventTargetGuard self(this);
  GObjectNode::OnHoveredChanged();
  // The loop runs over a copy, so changes the client calls make to clients_ cannot disturb it.
  const yvo::Array<GClientNode*> clients = clients_;
  for (GClientNode* client : clients) {
    // A client under the mouse keeps its own reaction; the others mirror the place's hover.
    if (!client->isHovered()) client->setMouseOverReaction(isHovered());
  }
  // Pair wishes are updated only after every client's reaction has been set.
  for (GClientNode* client : clients) client->updatePairWishes();
}

// State.

void GLocationNode::setLocationState(int32_t state) {
  yvo::EventTargetGuard self(this);
  const int32_t old = state_;
  state_ = state;
  stateTime_ = 0;
  // The event goes out only on a real change. The animation below runs even when the state is set
  // again, and the state time restarts either way.
  if (old != state) {
    auto event = clientsupport::makeEvent<GEventLocationStateChanged>(this, state, old);
    sendToParent(yvo::kDispatchSelfThenParent, event.get());
  }
  switch (state) {
    case kLocationReady:
      // Dirt is cleared only when a self-recharge ends in Ready.
      if (old == kLocationSelfRecharging && dirty_) dirty_ = false;
      setState(nameOf("StopAction"));
      if (colorNode_) colorNode_->setState(nameOf("StopAction"));
      break;
    case kLocationNeedsRecharge:
      setState(nameOf(dirty_ ? "Dirty" : "WantRecharge"));
      updateRechargeProgress();
      break;
    case kLocationStaffRecharging:
      setState(nameOf("StopAction"));
      if (colorNode_) colorNode_->setState(nameOf("StopAction"));
      playRechargingAnimation();
      updateRechargeProgress();
      break;
    // Inactive, InUse, SelfRecharging and ResourceAction change no display here.
    default:
      break;
  }
}

void GLocationNode::playAction(int32_t) {
  // Only a Ready place starts an action. The "Action" look is set before the state moves to InUse.
  if (state_ != kLocationReady) return;
  yvo::EventTargetGuard self(this);
  setState(nameOf("Action"));
  if (colorNode_) colorNode_->setState(nameOf("Action"));
  setLocationState(kLocationInUse);
  if (config_) clientsupport::playCue(getLevelScene(), config_->actionCue, true);
}

void GLocationNode::playRechargingAnimation() {
  setState(nameOf("Recharging"));
}

void GLocationNode::playRechargedAnimation() {
  setState(nameOf("RechargeEnded"));
}

// Colour.

void GLocationNode::setColor(int32_t color) {
  const int32_t old = getColor();
  // The same non-zero colour counts on: 3 then 3 gives chains 1 then 2. Any other colour, or
  // colour 0, restarts the chain at 1.
  colorChain_ = color == old && color != 0 ? saturatingAdd(colorChain_, 1) : 1;
  // The old colour is taken before the base changes it, so showColor can blink from it.
  GObjectNode::setColor(color);
  showColor(old);
}

// Mount points and look-ups.

void GLocationNode::setLocationConfig(LocationConfig* config) {
  // The location holds its own reference to the configuration; null is accepted and turns the
  // look-ups into defaults.
  config_ = yvo::RefPointer<LocationConfig>::retain(config);
}

yvo::Vector2d GLocationNode::getHeroMountPoint() const {
  return config_ != nullptr ? config_->heroMountPoint : yvo::Vector2d();
}

yvo::Vector2d GLocationNode::getStaffMountPoint() const {
  return config_ != nullptr ? config_->staffMountPoint : yvo::Vector2d();
}

float GLocationNode::getActionClientRotation(const GClientNode* client) const {
  return config_ != nullptr ? config_->getActionClientRotation(clientKindOf(client)) : 0.0f;
}

void GLocationNode::setHero(GHeroNode* hero) {
  hero_ = hero;
}

void GLocationNode::setStaff(GStaffNode* staff) {
  staff_ = staff;
}

GClientNode* GLocationNode::findClientByName(int32_t name) const {
  for (GClientNode* client : clients_) {
    // The first client with that name wins.
    if (client->getName() == name) return client;
  }
  return nullptr;
}

namespace {

// Only x and y are compared; the client's z is ignored.
float planarDistanceSquared(const yvo::Vector3d& a, const yvo::Vector2d& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

GClientNode* GLocationNode::findNearestClient(const yvo::Vector2d& point) const {
  return findNearestClientInState(point, -1);
}

GClientNode* GLocationNode::findNearestClientInState(const yvo::Vector2d& point,
                                                     int32_t state) const {
  GClientNode* best = nullptr;
  float bestDistance = 0.0f;
  for (GClientNode* client : clients_) {
    // A state of -1 accepts clients in any state.
    if (state >= 0 && client->getState() != state) continue;
    const float distance = planarDistanceSquared(client->getPosition(), point);
    // Example: for point (0,0), clients at (3,4) and (0,5) both measure 25, so the first one stays
    // best.
    if (best == nullptr || distance < bestDistance) {
      best = client;
      bestDistance = distance;
    }
  }
  return best;
}

bool GLocationNode::hasResource(int32_t resource) const {
  // The stock is checked first, then the configuration, so a resource is found even before
  // setLevelScene has built the stock.
  for (const LocationStockEntry& entry : stock_) {
    if (entry.resource == resource) return true;
  }
  if (config_ != nullptr) {
    for (const ProvidedResource& provided : config_->providedResources) {
      if (provided.resource == resource) return true;
    }
  }
  return false;
}

}  // namespace plimova
