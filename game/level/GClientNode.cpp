#include "game/level/GClientNode.h"

#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GLocationNode.h"

namespace plimova {

GClientNode::GClientNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : GCharacterNode(context, parent, sceneManager) {}

GClientNode::~GClientNode() = default;

yvo::BaseNode* GClientNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GClientNode>(parent, sceneManager);
}

const yvo::WString& GClientNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GClientNode");
  return *name;
}

const yvo::WString& GClientNode::getTypeName() const {
  return GClientNode::getClassName();
}

void GClientNode::OnPostSceneNodeInit(yvo::TemplateCollectionNode*) {}

void GClientNode::setClientData(ClientConfig* config, ClientsQueueMember* queueRecord,
                                ClientWishList* wishes) {
  clientConfig_ = yvo::RefPointer<ClientConfig>::retain(config);
  wishTree_ = yvo::RefPointer<ClientWishList>::retain(wishes);
  queueRecord_ = queueRecord;
  if (config != nullptr) {
    hearts_ = config->initialHearts;
  }
}

void GClientNode::setClientState(int32_t state) {
  state_ = state;
  stateTime_ = 0;
}

void GClientNode::enterLocation(GLocationNode* location) {
  if (location_ == location) {
    return;
  }
  if (location_ != nullptr) {
    location_->removeClient(this);
  }
  location_ = location;
  if (location_ != nullptr) {
    location_->addClient(this);
  }
}

void GClientNode::nextWish() {}
void GClientNode::startService(bool, float) {}
void GClientNode::checkOut() {}
void GClientNode::completeOrder(int32_t, int32_t) {}
void GClientNode::receiveItem(GStaffNode*, int32_t) {}

bool GClientNode::prepareWishes(const yvo::Array<int32_t>&) {
  return wishTree_ != nullptr && !wishTree_->children.empty();
}

ResourceConfig* GClientNode::getWantedResource() const {
  return nullptr;
}

ResourceConfig* GClientNode::getOrderResource() const {
  return nullptr;
}

ResourceConfig* GClientNode::getRequestedResource() const {
  return nullptr;
}

int32_t GClientNode::getNextWishResource() const {
  return -1;
}

yvo::Array<int32_t> GClientNode::getWantedResources() const {
  return {};
}

bool GClientNode::wantsServiceAt(GLocationNode*) const {
  return false;
}

void GClientNode::updatePairWishes() {}
void GClientNode::layoutGroup() {}
void GClientNode::updatePatience(uint32_t, bool) {}
void GClientNode::updateHeartIcons() {}

void GClientNode::setHeartIconsLocked(bool locked) {
  heartIconsLocked_ = locked;
}

void GClientNode::addHearts(float amount) {
  hearts_ += amount;
  if (hearts_ > static_cast<float>(heartCapacity_)) {
    hearts_ = static_cast<float>(heartCapacity_);
  }
  if (hearts_ < 0.0f) {
    hearts_ = 0.0f;
  }
}

void GClientNode::setHeartCapacity(int32_t capacity) {
  heartCapacity_ = capacity;
}

yvo::BaseNode* GClientNode::getHeartIcon(float) const {
  return nullptr;
}

bool GClientNode::canTakeHearts() const {
  return hearts_ < static_cast<float>(heartCapacity_);
}

void GClientNode::playReaction(bool, bool) {}
void GClientNode::playIdleAnimation() {}
void GClientNode::playHappyMusic() {}
void GClientNode::setMouseOverReaction(bool) {}
void GClientNode::updateBodyTint(const yvo::Array<int32_t>&) {}
void GClientNode::updateItemHighlight(const yvo::Array<int32_t>&) {}

void GClientNode::callWorker(GStaffNode* worker) {
  workerToCall_ = worker;
}

void GClientNode::beginStaffService(GStaffNode* worker) {
  worker_ = worker;
}

void GClientNode::finishBoostedOrder() {}
void GClientNode::applyFirstAid() {}
void GClientNode::releaseHeldReaction() {}

bool GClientNode::isServiceDoneAndHeld() const {
  return false;
}

void GClientNode::leaveNeighbours() {}
void GClientNode::placeOnDancePad(GLocationNode*) {}

void GClientNode::linkNext(GClientNode* next) {
  if (next == nullptr) {
    // Unlinks the whole chain behind this client.
    GClientNode* follower = next_;
    next_ = nullptr;
    while (follower != nullptr) {
      GClientNode* after = follower->next_;
      follower->previous_ = nullptr;
      follower->next_ = nullptr;
      follower = after;
    }
    return;
  }
  next_ = next;
  next->previous_ = this;
}

bool GClientNode::hasFollower(const GClientNode* client) const {
  for (const GClientNode* node = next_; node != nullptr && node != this; node = node->next_) {
    if (node == client) {
      return true;
    }
  }
  return false;
}

void GClientNode::setPreviewLocation(GLocationNode* location) {
  previewLocation_ = location;
}

void GClientNode::moveToMountPoint() {}

void GClientNode::placeAtClientMountPoint(GLocationNode* location) {
  if (location == nullptr) {
    return;
  }
  const yvo::Vector3d& at = location->getPosition();
  yvo::Vector2d mount = location->getClientMountPoint(this);
  const float x = at.x + mount.x;
  const float y = at.y + mount.y;
  setPosition(yvo::Vector3d(x, y, y + 0.1f * x));
}

void GClientNode::showDebugName() {}

bool GClientNode::OnStateBegin(yvo::CEventNodeStateBegin*) {
  return true;
}

}  // namespace plimova
