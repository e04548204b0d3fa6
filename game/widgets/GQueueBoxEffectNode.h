#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace yvo {
class SpriteNode;
}

namespace plimova {

// One music note of a queue box: once drawn while visible it takes a random drift, wobble and
// one of twelve note images for its sprite child "Note", lives "LifeTime" ms, fades out over
// the last "DisappearTime" ms and ends. A ghost note then leaves the tree; any other is hidden
// at full alpha and runs again with new values when it is shown and drawn.
class GQueueBoxEffectNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1167)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GQueueBoxEffectNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                      yvo::ISceneManager* sceneManager = nullptr);
  ~GQueueBoxEffectNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  bool isRunning() const { return getScheduler() != nullptr; }
  yvo::SpriteNode* getNote() const { return note_.get(); }
  int32_t getRemainingLife() const { return remainingLife_; }
  float getWobbleAngle() const { return wobbleAngle_; }

  int32_t getDisappearTime() const { return disappearTime_; }
  void setDisappearTime(int32_t ms) { disappearTime_ = ms; }
  int32_t getLifeTime() const { return lifeTime_; }
  void setLifeTime(int32_t ms) { lifeTime_ = ms; }

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  // Binds the direct child "Note" when it is a sprite.
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

 private:
  void start();
  void placeNote();
  void loadNoteImage();

  // Scene-file ranges {min, max}.
  yvo::Vector2d velocityXRange_;
  yvo::Vector2d velocityYRange_;
  yvo::Vector2d accelXRange_;
  yvo::Vector2d accelYRange_;
  yvo::Vector2d ellipseSizeXRange_;
  yvo::Vector2d ellipseSizeYRange_;
  yvo::Vector2d ellipseXVelRange_;
  yvo::Vector2d ellipseYVelRange_;
  yvo::Vector2d angularVelocityRange_;
  yvo::Vector2d angularAccelRange_;
  int32_t disappearTime_ = 1000;
  int32_t lifeTime_ = 2000;

  // The run.
  yvo::RefPointer<yvo::SpriteNode> note_;
  yvo::Vector2d basePoint_;
  yvo::Vector2d velocity_;
  yvo::Vector2d acceleration_;
  yvo::Vector2d radius_;
  yvo::Vector2d radiusVelocity_;
  float wobbleAngle_ = 0.0f;
  float angularVelocity_ = 5.0f;
  float angularAcceleration_ = 0.0f;
  int32_t remainingLife_ = 0;
};

}  // namespace plimova
