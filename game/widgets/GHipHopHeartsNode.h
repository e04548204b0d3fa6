#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "game/widgets/GEllipseEffectNode.h"

namespace plimova {

// One heart of a hip-hop place: the sum of two points going round two ellipses.
struct TwoEllipseOrbiter {
  yvo::RefPointer<yvo::BaseNode> node;  // a ghost child of the effect
  float radius1X = 0.0f;
  float radius1Y = 0.0f;
  float radius2X = 0.0f;
  float radius2Y = 0.0f;
  float angle1 = 0.0f;  // degrees
  float angle2 = 0.0f;
  float angularVelocity1 = 0.0f;  // degrees per second
  float angularVelocity2 = 0.0f;
};

// The hearts of a hip-hop place: copies of a template, each on the sum of two ellipses turning
// at their own speeds (the second one either way round), optionally turned along the first.
// A client takes the heart nearest to it and a new one takes its place at once.
class GHipHopHeartsNode : public GEllipseEffectNode {
  YVO_TYPE(GEllipseEffectNode, 1162)

 public:
  GHipHopHeartsNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                    yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  // The object whose position x is nearest to *x (the first of equally near ones), taken off
  // the list but left a child of the effect; null when there is none. *velocity receives the
  // speed it had along its first orbit, (0, 0) when nothing is taken. A replacement starts at
  // the taken object's first angle.
  yvo::BaseNode* takeNearestObject(const float* x, yvo::Vector2d* velocity);

  uint32_t getObjectCount() const override { return objects_.size(); }
  const TwoEllipseOrbiter& getObject(uint32_t index) const { return objects_[index]; }

  const yvo::Vector2d& getEllipse1Size() const { return ellipse1Size_; }
  void setEllipse1Size(const yvo::Vector2d& size) { ellipse1Size_ = size; }
  const yvo::Vector2d& getEllipse2Size() const { return ellipse2Size_; }
  void setEllipse2Size(const yvo::Vector2d& size) { ellipse2Size_ = size; }
  float getEllipse1Deviation() const { return ellipse1Deviation_; }
  void setEllipse1Deviation(float deviation) { ellipse1Deviation_ = deviation; }
  float getEllipse2Deviation() const { return ellipse2Deviation_; }
  void setEllipse2Deviation(float deviation) { ellipse2Deviation_ = deviation; }
  const yvo::Vector2d& getAngularVelocity1Range() const { return angularVelocity1Range_; }
  void setAngularVelocity1Range(const yvo::Vector2d& range) { angularVelocity1Range_ = range; }
  const yvo::Vector2d& getAngularVelocity2Range() const { return angularVelocity2Range_; }
  void setAngularVelocity2Range(const yvo::Vector2d& range) { angularVelocity2Range_ = range; }
  bool isAlignedByTangent() const { return alignByTangent_; }
  void setAlignedByTangent(bool align) { alignByTangent_ = align; }
  const yvo::Vector2d& getObjectsCountRange() const override { return objectsCountRange_; }
  void setObjectsCountRange(const yvo::Vector2d& range) { objectsCountRange_ = range; }

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

 protected:
  void spawn(int32_t count, bool hasStartAngle, float startAngle) override;
  void moveObjects(float seconds) override;
  void removeObjects() override;

 private:
  yvo::Array<TwoEllipseOrbiter> objects_;
  yvo::Vector2d ellipse1Size_{50.0f, 50.0f};
  yvo::Vector2d ellipse2Size_;
  float ellipse1Deviation_ = 0.0f;
  float ellipse2Deviation_ = 0.0f;
  yvo::Vector2d angularVelocity1Range_;
  yvo::Vector2d angularVelocity2Range_;
  yvo::Vector2d objectsCountRange_;
  bool alignByTangent_ = false;
};

}  // namespace plimova
