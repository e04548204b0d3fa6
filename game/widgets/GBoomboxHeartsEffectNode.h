#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "game/widgets/GEllipseEffectNode.h"

namespace plimova {

// One heart circling a boombox: its own radii and angular speed on the effect's ellipse.
struct EllipseOrbiter {
  yvo::RefPointer<yvo::BaseNode> node;  // a ghost child of the effect
  float radiusX = 0.0f;
  float radiusY = 0.0f;
  float angle = 0.0f;            // degrees
  float angularVelocity = 0.0f;  // degrees per second
};

// The hearts a boombox offers: copies of a template going round one ellipse, each with radii
// spread around the ellipse's and a speed of its own. The level takes the heart nearest to a
// client; the boombox then has one heart fewer until its effect starts again.
class GBoomboxHeartsEffectNode : public GEllipseEffectNode {
  YVO_TYPE(GEllipseEffectNode, 1166)

 public:
  GBoomboxHeartsEffectNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                           yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  // The object whose position x is nearest to *x (the first of equally near ones), taken off
  // the list but left a child of the effect; null when there is none. *velocity receives the
  // speed it had along its orbit, (0, 0) when nothing is taken.
  yvo::BaseNode* takeNearestObject(const float* x, yvo::Vector2d* velocity);

  uint32_t getObjectCount() const override { return objects_.size(); }
  const EllipseOrbiter& getObject(uint32_t index) const { return objects_[index]; }

  const yvo::Vector2d& getEllipseSize() const { return ellipseSize_; }
  void setEllipseSize(const yvo::Vector2d& size) { ellipseSize_ = size; }
  float getEllipseDeviation() const { return ellipseDeviation_; }
  void setEllipseDeviation(float deviation) { ellipseDeviation_ = deviation; }
  const yvo::Vector2d& getAngularVelocityRange() const { return angularVelocityRange_; }
  void setAngularVelocityRange(const yvo::Vector2d& range) { angularVelocityRange_ = range; }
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
  yvo::Array<EllipseOrbiter> objects_;
  yvo::Vector2d ellipseSize_{50.0f, 50.0f};
  float ellipseDeviation_ = 0.0f;
  yvo::Vector2d angularVelocityRange_;
  yvo::Vector2d objectsCountRange_;
};

}  // namespace plimova
