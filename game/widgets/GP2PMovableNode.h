#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// Moves in a straight line from startPoint to endPoint at "Velocity" units per second from
// the first time it is drawn, and leaves the tree on the tick that would take it past the end.
// The owner sets the points; only the speed is saved and copied.
class GP2PMovableNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1161)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GP2PMovableNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                  yvo::ISceneManager* sceneManager = nullptr);
  ~GP2PMovableNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  float getDistance() const { return distance_; }
  int32_t getElapsedMs() const { return elapsedMs_; }

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  yvo::Vector3d startPoint;
  yvo::Vector3d endPoint;
  // "Velocity", units per second.
  float velocity = 0.0f;

 private:
  float distance_ = 0.0f;
  int32_t elapsedMs_ = 0;
};

}  // namespace plimova
