#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// A balloon of the map: from its first drawing it rises with drawn speeds and a vertical
// acceleration for a drawn time, sways within a drawn half-width of its start, fades out over
// its last "DisappearTime" ms and leaves the tree after "LifeTime" ms.
class GBaloonNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1137)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GBaloonNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
              yvo::ISceneManager* sceneManager = nullptr);
  ~GBaloonNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // The run, drawn at the start.
  const yvo::Vector3d& getStartPosition() const { return startPosition_; }
  float getXVelocity() const { return xVelocity_; }
  float getYVelocity() const { return yVelocity_; }
  float getYAccel() const { return yAccel_; }
  float getSwayWidth() const { return swayWidth_; }
  int32_t getAccelEndLife() const { return accelEndLife_; }
  int32_t getLifeLeft() const { return lifeLeft_; }

  yvo::Vector2d scaleRange{1.0f, 1.0f};
  yvo::Vector2d widthRange;
  yvo::Vector2d xVelocityRange;
  yvo::Vector2d yVelocityRange;
  yvo::Vector2d yAccelRange;
  yvo::Vector2d yAccelTimeRange;
  int32_t disappearTime = 1000;
  int32_t lifeTime = 0;

 private:
  yvo::Vector3d startPosition_;
  float xVelocity_ = 0.0f;
  float yVelocity_ = 0.0f;
  float yAccel_ = 0.0f;
  float swayWidth_ = 0.0f;
  int32_t accelEndLife_ = 0;
  int32_t lifeLeft_ = 0;
};

}  // namespace plimova
