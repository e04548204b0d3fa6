/*
 * A worker character. Loading finds its progress icon, its carried-item sprites and its sound.
 * Each update either plays random idle variants or watches the location's clients until the job is
 * done. setLocation keeps the worker and the location pointing at each other. setStaffState picks
 * the stand pose from what the hands hold and can send the worker back to its home appear place
 * once. The staff config supplies the walking speed and the number of stand variants.
 */
#include "game/level/GStaffNode.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/SoundNode.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/SaturatingCount.h"
#include "game/level/StaffConfig.h"
#include "game/level/UpgradesConfiguration.h"

// The worker's life: loading, binding, the shop overlay, its timed callback and its states.

namespace plimova {

using clientsupport::childNamed;
using clientsupport::nameOf;

namespace {

constexpr int32_t kIdleVariantMin = 8000;   // ms
constexpr int32_t kIdleVariantMax = 12000;  // ms

// The appear place a worker of this kind goes back to when its queue runs empty, or -1.
int32_t homeOf(const StaffConfig* config) {
  if (config == nullptr || config->name == -1) return -1;
  const yvo::String& name = yvo::NameRegistry::getName(config->name);
  // Matches substrings of the config's name, checking "Masseur" first, so a name containing both
  // goes to "Masseur".
  if (name.find("Masseur") >= 0) return nameOf("Masseur");
  if (name.find("Fitness") >= 0) return nameOf("Fitness");
  return -1;
}

}  // namespace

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

void GStaffNode::OnLoaded() {
  GCharacterNode::OnLoaded();
  progressIcon_ = childNamed(this, nameOf("ProgressIcon"));
  if (progressIcon_ != nullptr) progressIcon_->setVisible(false);
  // carriedIcons_ and hands_ are rebuilt together, with one empty hand (-1) per sprite child of
  // "CarriedIcons". Other kinds of child are skipped, so the two arrays stay the same length.
  carriedIcons_.clear();
  hands_.clear();
  if (yvo::BaseNode* icons = childNamed(this, nameOf("CarriedIcons"))) {
    for (uint32_t i = 0; i < icons->getChildCount(); ++i) {
      if (auto* sprite = yvo::kind_cast<yvo::SpriteNode>(icons->getChild(i))) {
        carriedIcons_.append(sprite);
        hands_.append(-1);
      }
    }
  }
  sound_ = yvo::kind_cast<yvo::SoundNode>(childNamed(this, nameOf("Sound")));
}

void GStaffNode::setLevelScene(GGameLevelScene* scene) {
  // A null scene is ignored, leaving the current scene and state.
  if (scene == nullptr) return;
  yvo::EventTargetGuard self(this);
  GCharacterNode::setLevelScene(scene);
  setStaffState(kStaffIdle);
  refreshCarriedIcons();
}

void GStaffNode::setUpgradeMode(bool on, void* context, UpgradeStep* current, UpgradeStep* next) {
  if (sound_ != nullptr) sound_->setVisible(!on);
  // An upgrade step of type -1 followed by no step, or by another -1 step, removes the worker from
  // the shop view entirely and skips the base class. With a real next step it only turns on hover
  // tracking.
  if (on && current != nullptr && current->type == -1) {
    if (next == nullptr || next->type == -1) {
      setVisible(false);
      setEnabled(false);
      setCanBeHit(false);
      setHoverTrack(false);
      return;
    }
    setHoverTrack(true);
  }
  GCharacterNode::setUpgradeMode(on, context, current, next);
}

bool GStaffNode::OnUpdate(uint32_t elapsed) {
  yvo::EventTargetGuard self(this);
  GCharacterNode::OnUpdate(elapsed);
  // Saturates rather than wrapping when a state lasts very long.
  stateTime_ = saturatingAdd(stateTime_, elapsed);
  // Idle variants count down only while the worker's path has at most one point. When the
  // countdown drops below 1, it is re-armed at a random value between 8000 and 12000 ms and a
  // stand variant plays.
  if (staffState_ == kStaffIdle && getPath().size() <= 1) {
    setIdleCountdown(getIdleCountdown() - static_cast<int32_t>(elapsed));
    if (getIdleCountdown() < 1) {
      setIdleCountdown(
          clientsupport::sharedRandom().nextIntRange(kIdleVariantMin, kIdleVariantMax));
      playStandAnimation();
    }
  } else if (staffState_ == kStaffWorking) {
    if (location_ == nullptr) {
      setStaffState(kStaffIdle);
    } else if (!location_->getClients().empty()) {
      bool done = true;
      for (GClientNode* client : location_->getClients()) {
        const int32_t state = client->getState();
        if (state != kClientWaitingForPlace && state != kClientCheckingOut) done = false;
      }
      if (done) {
        setStaffState(kStaffIdle);
        walkToNextLocation();
      }
    }
  }
  return true;
}

void GStaffNode::OnWalkStarted() {
  setStaffState(kStaffWalking);
}

void GStaffNode::OnWalkFinished() {
  OnArrived();
}

void GStaffNode::setLocation(GLocationNode* location) {
  // Setting the same location again does nothing, so the location's staff link is not cleared and
  // reset.
  if (location == location_) return;
  if (location_ != nullptr) location_->setStaff(nullptr);
  location_ = location;
  if (location_ != nullptr) location_->setStaff(this);
}

bool GStaffNode::isAvailable() const {
  return true;
}

// True only for a location that has clients and at least one stock entry this worker provides.
bool GStaffNode::canWorkAt(GLocationNode* location) const {
  if (location == nullptr || location->getClients().empty()) return false;
  for (const LocationStockEntry& entry : location->getStock()) {
    if (provides(entry.resource)) return true;
  }
  return false;
}

void GStaffNode::setStaffState(int32_t state) {
  yvo::EventTargetGuard self(this);
  staffState_ = state;
  if (state == kStaffIdle) {
    const char* stand = "Stand";
    // With exactly two hands, index 0 is the right hand and index 1 the left, e.g. only hands_[1]
    // filled gives "StandL". Any other hand count uses "Stand".
    if (hands_.size() == 2) {
      const bool right = hands_[0] != -1;
      const bool left = hands_[1] != -1;
      stand = right && left ? "StandLR" : right ? "StandR" : left ? "StandL" : "Stand";
    }
    setState(nameOf(stand));
    // returnHome_ is one-shot: it is cleared even when no home or appear place is found. The walk
    // goes to the first matching appear place.
    if (returnHome_) {
      returnHome_ = false;
      const int32_t home = homeOf(config_.get());
      GGameLevelScene* level = getLevelScene();
      if (home != -1 && level != nullptr) {
        const yvo::Array<GLocationNode*> places = level->findAppearLocations(home);
        if (!places.empty()) {
          const yvo::Vector3d& from = getPosition();
          const yvo::Vector3d& to = places[0]->getPosition();
          walkTo(yvo::Vector2d(from.x, from.y), yvo::Vector2d(to.x, to.y), false);
        }
      }
    }
  }
  refreshCarriedIcons();
}

void GStaffNode::playStandAnimation() {
  const int32_t count = config_ != nullptr ? config_->standAnimationsCount : 0;
  if (count <= 0) return;
  yvo::String name("Stand");
  // Picks "Stand1" to "StandN" for N stand animations, e.g. 3 gives Stand1, Stand2 or Stand3.
  name.append(static_cast<int32_t>(1 + clientsupport::sharedRandom().nextUInt() %
                                           static_cast<uint32_t>(count)));
  setState(yvo::NameRegistry::intern(name));
}

void GStaffNode::resetWorkAnimation() {
  // Only a working worker is set back to "Stand".
  if (staffState_ == kStaffWorking) setState(nameOf("Stand"));
}

void GStaffNode::OnClientReleased(GClientNode*) {}

void GStaffNode::setStaffConfig(StaffConfig* config) {
  config_ = yvo::RefPointer<StaffConfig>::retain(config);
  // Velocity is applied only from a non-null config.
  if (config != nullptr) setVelocity(config->velocity);
}

}  // namespace plimova
