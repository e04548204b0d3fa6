#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// Moves one of its direct children, named by "MovableName", along the sum of two ellipses
// that turn at their own angular velocities (degrees per second), from random angles drawn on
// its first drawing.
class GCircularMovableNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1131)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GCircularMovableNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                       yvo::ISceneManager* sceneManager = nullptr);
  ~GCircularMovableNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  // The point of the figure for the two angles in degrees (z 0).
  static yvo::Vector3d figurePosition(float angle1, float angle2, const yvo::Vector2d& size1,
                                      const yvo::Vector2d& size2);

  // Stores the name and looks up the direct child of that name.
  void setMovableName(int32_t nameId);
  int32_t getMovableName() const { return movableName_; }
  yvo::BaseNode* getMovable() const { return movable_; }

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  yvo::Vector2d ellipse1Size;
  yvo::Vector2d ellipse2Size;
  float angle1 = 0.0f;
  float angle2 = 0.0f;
  float angularVelocity1 = 5.0f;
  float angularVelocity2 = 5.0f;

 private:
  int32_t movableName_ = -1;
  yvo::BaseNode* movable_ = nullptr;
};

}  // namespace plimova
