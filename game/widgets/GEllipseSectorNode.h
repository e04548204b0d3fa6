#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Color.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/CMaterial.h"
#include "engine/video/Vertex2D.h"

namespace plimova {

// A flat-coloured pie slice of the ellipse inscribed in the node's bounds, from Angle1 to
// Angle2 in whole degrees (0 at 12 o'clock, clockwise), drawn as a triangle fan of at most
// MaxVerticesCount steps per full turn (never more than kMostVerticesCount). The fan is rebuilt
// at every draw, so owners simply set the angles.
class GEllipseSectorNode : public yvo::BaseNode {
  YVO_TYPE(BaseNode, 1122)

 public:
  // More steps than this look no rounder and only cost time at every draw; a larger count read
  // from a scene file is kept as it is but drawn with this many, with one warning.
  static constexpr int32_t kMostVerticesCount = 4096;

  GEllipseSectorNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GEllipseSectorNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void draw(yvo::IVideoDriver* driver, const yvo::Rect* clip = nullptr) override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  yvo::Color getFillColor() const { return fillColor_; }
  void setFillColor(yvo::Color color) { fillColor_ = color; }
  int32_t getAngle1() const { return angle1_; }
  void setAngle1(int32_t degrees) { angle1_ = degrees; }
  int32_t getAngle2() const { return angle2_; }
  void setAngle2(int32_t degrees) { angle2_ = degrees; }
  int32_t getMaxVerticesCount() const { return maxVerticesCount_; }
  void setMaxVerticesCount(int32_t count) { maxVerticesCount_ = count; }
  // The fan of the last draw.
  const yvo::Array<yvo::Vertex2D>& getFanVertices() const { return fanVertices_; }
  const yvo::CMaterial& getMaterial() const { return material_; }

 private:
  void buildFan();

  yvo::Color fillColor_{0xFFFFFFFFu};
  int32_t angle1_ = 0;
  int32_t angle2_ = 360;
  int32_t maxVerticesCount_ = 32;
  yvo::Array<yvo::Vertex2D> fanVertices_;
  yvo::CMaterial material_;
};

}  // namespace plimova
