#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// A wave of the map's sea: from its first drawing it drifts at "Velocity", fades in over its
// first 1300 ms and out over its last 1300 ms, and leaves the tree after "LifeTime" ms (never
// with a life of 0 or less). Its child "Wave" plays "Normal".
class GWaveNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1132)

 public:
  static constexpr uint32_t kUpdatePeriod = 15;
  static constexpr int32_t kFadeMs = 1300;

  GWaveNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
            yvo::ISceneManager* sceneManager = nullptr);
  ~GWaveNode() override;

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
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  yvo::BaseNode* getWave() const { return wave_.get(); }
  int32_t getLifeLeft() const { return lifeLeft_; }

  yvo::Vector3d velocity;
  int32_t lifeTime = -1;

 private:
  yvo::RefPointer<yvo::BaseNode> wave_;
  int32_t lifeLeft_ = 0;
};

}  // namespace plimova
