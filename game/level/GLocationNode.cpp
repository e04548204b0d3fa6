#include "game/level/GLocationNode.h"

#include "game/level/ClientConfig.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/LocationConfig.h"
#include "game/level/ProvidedResource.h"

namespace plimova {

namespace {

// Mount points are configured per client kind, the name of the client's configuration.
int32_t clientKindOf(const GClientNode* client) {
  const ClientConfig* config = client != nullptr ? client->getClientConfig() : nullptr;
  return config != nullptr ? config->name : -1;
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
  static const yvo::WString* name = new yvo::WString(u"GLocationNode");
  return *name;
}

const yvo::WString& GLocationNode::getTypeName() const {
  return GLocationNode::getClassName();
}

bool GLocationNode::isMiniGamePlace() const {
  return false;
}

int32_t GLocationNode::addClient(GClientNode* client) {
  for (uint32_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i] == client) {
      return static_cast<int32_t>(i);
    }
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
  if (clients_.empty()) {
    OnEmptied();
  }
}

void GLocationNode::OnEmptied() {
  clients_.clear();
  if (state_ == kLocationReady && dirty_ && !swapLock_) {
    setLocationState(kLocationNeedsRecharge);
  }
}

bool GLocationNode::canAcceptClient(GClientNode*) const {
  return clients_.empty() && state_ == kLocationReady && getEnabled();
}

int32_t GLocationNode::getSelectedItem() const {
  return -1;
}

void GLocationNode::playAction(int32_t) {}
void GLocationNode::startResourceAction(int32_t) {}

bool GLocationNode::selectItem(GStaffNode*, int32_t) {
  return true;
}

void GLocationNode::resetSelection(GStaffNode*, int32_t, bool) {}

bool GLocationNode::needsRecharge() const {
  if (state_ == kLocationNeedsRecharge) {
    return true;
  }
  if (state_ == kLocationStaffRecharging || state_ == kLocationSelfRecharging) {
    return false;
  }
  for (const LocationStockEntry& entry : stock_) {
    if (entry.maximumAmount > 0 && entry.amount < static_cast<float>(entry.maximumAmount)) {
      return true;
    }
  }
  return false;
}

bool GLocationNode::startStaffRecharge(GStaffNode*) {
  return false;
}

bool GLocationNode::offersConversion() const {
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

void GLocationNode::setLocationState(int32_t state) {
  const int32_t old = state_;
  state_ = state;
  stateTime_ = 0;
  if (old != state) {
    GEventLocationStateChanged* event = new GEventLocationStateChanged(this, state, old);
    sendToParent(yvo::kDispatchSelfThenParent, event);
    event->release();
  }
}

void GLocationNode::playRechargingAnimation() {}
void GLocationNode::playRechargedAnimation() {}
void GLocationNode::showQueueIndex(int32_t) {}

void GLocationNode::setDragHighlight(bool on) {
  dragHighlight_ = on;
}

void GLocationNode::setPlacedHighlight(bool) {}

void GLocationNode::setLocationConfig(LocationConfig* config) {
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
    if (client->getName() == name) {
      return client;
    }
  }
  return nullptr;
}

namespace {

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
    if (state >= 0 && client->getState() != state) {
      continue;
    }
    const float distance = planarDistanceSquared(client->getPosition(), point);
    if (best == nullptr || distance < bestDistance) {
      best = client;
      bestDistance = distance;
    }
  }
  return best;
}

void GLocationNode::rollDirt() {}
void GLocationNode::consumeResource(int32_t) {}
void GLocationNode::refillToReady() {}

bool GLocationNode::hasResource(int32_t resource) const {
  for (const LocationStockEntry& entry : stock_) {
    if (entry.resource == resource) {
      return true;
    }
  }
  if (config_ != nullptr) {
    for (const ProvidedResource& provided : config_->providedResources) {
      if (provided.resource == resource) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace plimova
