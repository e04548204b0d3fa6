#include "game/level/GHeroNode.h"

#include "engine/foundation/TypeId.h"
#include "game/level/GLocationNode.h"

namespace plimova {

GHeroNode::GHeroNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                     yvo::ISceneManager* sceneManager)
    : GStaffNode(context, parent, sceneManager) {}

GHeroNode::~GHeroNode() = default;

yvo::BaseNode* GHeroNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GHeroNode>(parent, sceneManager);
}

const yvo::WString& GHeroNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GHeroNode");
  return *name;
}

const yvo::WString& GHeroNode::getTypeName() const {
  return GHeroNode::getClassName();
}

void GHeroNode::playMoveAnimation(const yvo::Vector2d& direction) {
  GStaffNode::playMoveAnimation(direction);
}

void GHeroNode::OnWalkFinished() {
  reposition_ = false;
}

void GHeroNode::setLocation(GLocationNode* location) {
  if (location == location_) {
    return;
  }
  if (location_ != nullptr) {
    location_->setHero(nullptr);
  }
  location_ = location;
  if (location_ != nullptr) {
    location_->setHero(this);
  }
}

void GHeroNode::dropLastQueued() {
  if (visits_.size() >= 2) {
    GLocationNode* last = visits_[visits_.size() - 1].location;
    if (last != nullptr) {
      last->showQueueIndex(0);
    }
    visits_.erase(visits_.size() - 1);
  }
}

void GHeroNode::clearQueue() {
  for (const StaffVisit& visit : visits_) {
    if (visit.location != nullptr) {
      visit.location->showQueueIndex(0);
    }
  }
  visits_.clear();
}

void GHeroNode::serveClientNow(GClientNode*) {}

void GHeroNode::resetWorkAnimation() {
  releaseClient(nullptr);
}

void GHeroNode::OnClientReleased(GClientNode*) {}
void GHeroNode::walkToNextLocation() {}
void GHeroNode::OnVisitDone(GLocationNode*) {}
void GHeroNode::playStandAnimation() {}

GHeroNode* castToGHeroNode(yvo::BaseNode* node) {
  return yvo::kind_cast<GHeroNode>(node);
}

}  // namespace plimova
