#include "game/level/GStaffNode.h"

#include "game/level/GLocationNode.h"
#include "game/level/StaffConfig.h"

namespace plimova {

GStaffNode::GStaffNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                       yvo::ISceneManager* sceneManager)
    : GCharacterNode(context, parent, sceneManager) {}

GStaffNode::~GStaffNode() = default;

yvo::BaseNode* GStaffNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GStaffNode>(parent, sceneManager);
}

const yvo::WString& GStaffNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GStaffNode");
  return *name;
}

const yvo::WString& GStaffNode::getTypeName() const {
  return GStaffNode::getClassName();
}

void GStaffNode::setLocation(GLocationNode* location) {
  if (location == location_) {
    return;
  }
  if (location_ != nullptr) {
    location_->setStaff(nullptr);
  }
  location_ = location;
  if (location_ != nullptr) {
    location_->setStaff(this);
  }
}

bool GStaffNode::isAvailable() const {
  return true;
}

bool GStaffNode::canWorkAt(GLocationNode*) const {
  return false;
}

void GStaffNode::queueLocation(GLocationNode* location, int32_t target, int32_t action) {
  StaffVisit visit;
  visit.location = location;
  visit.target = target;
  visit.action = action;
  visits_.append(visit);
}

void GStaffNode::dropLastQueued() {
  if (visits_.size() > 1) {
    visits_.erase(visits_.size() - 1);
  }
}

void GStaffNode::clearQueue() {
  visits_.clear();
}

void GStaffNode::serveClientNow(GClientNode*) {}
void GStaffNode::resetWorkAnimation() {}
void GStaffNode::releaseClient(GClientNode*) {}
void GStaffNode::collectGarbage(GLocationNode*) {}
void GStaffNode::loadLocationsQueue(yvo::IXmlStreamReader&) {}
void GStaffNode::showServiceIcon(GClientNode*, int32_t) {}
void GStaffNode::OnClientReleased(GClientNode*) {}

void GStaffNode::setStaffState(int32_t state) {
  staffState_ = state;
}

void GStaffNode::finishVisit() {}
void GStaffNode::walkToNextLocation() {}
void GStaffNode::optimizeQueue() {}

void GStaffNode::OnVisitDone(GLocationNode*) {
  if (visits_.empty()) {
    returnHome_ = true;
  }
}

bool GStaffNode::serveClient(GClientNode*, bool& done, bool) {
  done = false;
  return false;
}

bool GStaffNode::actAtLocation(bool& done) {
  done = false;
  return false;
}

void GStaffNode::playStandAnimation() {}

void GStaffNode::setStaffConfig(StaffConfig* config) {
  config_ = yvo::RefPointer<StaffConfig>::retain(config);
  if (config != nullptr) {
    setVelocity(config->velocity);
  }
}

bool GStaffNode::takeItem(GLocationNode*, int32_t) {
  return false;
}

bool GStaffNode::giveItem(GLocationNode*) {
  return false;
}

bool GStaffNode::hasFreeHand() const {
  return findFreeHand() >= 0;
}

int32_t GStaffNode::findFreeHand() const {
  for (uint32_t i = 0; i < hands_.size(); ++i) {
    if (hands_[i] == -1) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void GStaffNode::refreshCarriedIcons() {}
void GStaffNode::showProgress(float) {}

bool GStaffNode::isWaterOrTowelPlace(const GLocationNode*) const {
  return false;
}

void GStaffNode::removeVisit(int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) < visits_.size()) {
    visits_.erase(static_cast<uint32_t>(index));
  }
}

}  // namespace plimova
