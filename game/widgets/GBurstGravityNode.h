#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace yvo {
class KeyFrame;
}

namespace plimova {

// A burst for scene files: each start jumps out from the parent's origin in a random
// direction at a random speed; between two drawn times the velocity is multiplied by a factor
// every tick, between two others a constant acceleration is added; it fades out over its last
// "DisappearTime" ms and ends after "LifeTime" ms. The key-frame animations of its first child
// start at random points and play five times fast at first, ever slower as the burst ages.
// A ghost burst then leaves the tree; any other is hidden and starts anew when next drawn.
class GBurstGravityNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1138)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GBurstGravityNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                    yvo::ISceneManager* sceneManager = nullptr);
  ~GBurstGravityNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  // The run, chosen at each start.
  const yvo::Vector2d& getDirection() const { return direction_; }
  const yvo::Vector2d& getBurstVelocity() const { return burstVelocity_; }
  float getBrakeFactor() const { return brakeFactor_; }
  const yvo::Vector2d& getGravity() const { return gravity_; }
  int32_t getRemainingMs() const { return remainingMs_; }
  int32_t getPhase1StartMs() const { return phase1StartMs_; }
  int32_t getPhase1EndMs() const { return phase1EndMs_; }
  int32_t getPhase2StartMs() const { return phase2StartMs_; }
  int32_t getPhase2EndMs() const { return phase2EndMs_; }
  uint32_t getAnimationCount() const { return animations_.size(); }
  yvo::KeyFrame* getAnimation(uint32_t index) const { return animations_[index].get(); }

  int32_t getDisappearTime() const { return disappearTime_; }
  void setDisappearTime(int32_t ms) { disappearTime_ = ms; }
  int32_t getLifeTime() const { return lifeTime_; }
  void setLifeTime(int32_t ms) { lifeTime_ = ms; }

  // An integer drawn between the range's ends cut to integers, both included; equal ends (or
  // a maximum below the minimum) give the minimum without drawing.
  static int32_t drawTime(const yvo::Vector2d& range);

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

 private:
  void start();
  void collectAnimations();

  yvo::Vector2d accel1StartTimeRange_;
  yvo::Vector2d accel1EndTimeRange_;
  yvo::Vector2d accel2StartTimeRange_;
  yvo::Vector2d accel2EndTimeRange_;
  yvo::Vector2d velocityAngleRange_;
  yvo::Vector2d radiusRange_;
  yvo::Vector2d velocityRange_;
  yvo::Vector2d accel1Range_;
  yvo::Vector2d accel2XRange_;
  yvo::Vector2d accel2YRange_;
  int32_t disappearTime_ = 1000;
  int32_t lifeTime_ = 0;

  yvo::Vector2d direction_;
  yvo::Vector2d burstVelocity_;
  float brakeFactor_ = 0.0f;
  yvo::Vector2d gravity_;
  int32_t remainingMs_ = 0;
  int32_t phase1StartMs_ = 0;
  int32_t phase1EndMs_ = 0;
  int32_t phase2StartMs_ = 0;
  int32_t phase2EndMs_ = 0;
  // Held, so a state released under a running burst cannot leave them dangling.
  yvo::Array<yvo::RefPointer<yvo::KeyFrame>> animations_;
};

}  // namespace plimova
