#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// The phases of a speed-up effect.
enum SpeedUpPhase : int32_t {
  kSpeedUpIdle = 0,
  kSpeedUpAppearing = 1,
  kSpeedUpMoving = 2,
  kSpeedUpDisappearing = 3,
};

// A one-shot streak: when first drawn it picks a direction (mirrored left or right at random)
// and a speed, fades in while turning from a start angle to that direction, flies along it at
// full opacity, fades out while still flying and leaves the tree. Its look comes from its
// children. Its draws come from the twister of the engine's generator.
class GSpeedUpNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1139)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GSpeedUpNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
               yvo::ISceneManager* sceneManager = nullptr);
  ~GSpeedUpNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  int32_t getPhase() const { return phase_; }
  int32_t getPhaseTime() const { return phaseTime_; }
  const yvo::Vector2d& getVelocity() const { return velocity_; }
  float getStartRotation() const { return startRotation_; }
  float getTargetAngle() const { return targetAngle_; }

  const yvo::Vector2d& getVelocityRange() const { return velocityRange_; }
  void setVelocityRange(const yvo::Vector2d& range) { velocityRange_ = range; }
  const yvo::Vector2d& getStartAngleRange() const { return startAngleRange_; }
  void setStartAngleRange(const yvo::Vector2d& range) { startAngleRange_ = range; }
  const yvo::Vector2d& getTargetAngleRange() const { return targetAngleRange_; }
  void setTargetAngleRange(const yvo::Vector2d& range) { targetAngleRange_ = range; }
  int32_t getAppearTime() const { return appearTime_; }
  void setAppearTime(int32_t ms) { appearTime_ = ms; }
  int32_t getMovingTime() const { return movingTime_; }
  void setMovingTime(int32_t ms) { movingTime_ = ms; }
  int32_t getDisappearTime() const { return disappearTime_; }
  void setDisappearTime(int32_t ms) { disappearTime_ = ms; }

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

  yvo::Vector2d velocityRange_{100.0f, 200.0f};
  yvo::Vector2d startAngleRange_{0.0f, 360.0f};
  yvo::Vector2d targetAngleRange_{0.0f, 360.0f};
  int32_t appearTime_ = 1000;
  int32_t movingTime_ = 1000;
  int32_t disappearTime_ = 1000;

  int32_t phase_ = kSpeedUpIdle;
  int32_t phaseTime_ = 0;
  yvo::Vector2d velocity_;
  float startRotation_ = 0.0f;
  float targetAngle_ = 0.0f;
};

}  // namespace plimova
