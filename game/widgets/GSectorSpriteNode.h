#pragma once

#include "engine/foundation/Array.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/CMaterial.h"
#include "engine/video/Vertex2D.h"
#include "engine/widgets/CAtlasTexture.h"

namespace plimova {

// The part of an atlas picture that lies inside the pie sector from Angle1 to Angle2 around
// the picture's centre (degrees, 0 at 12 o'clock, clockwise), as a list of textured triangles
// in node coordinates. The sector is cut along the picture's outline: the point on an edge
// moves in proportion to the angle, not along the true ray, so a pie progress sweeps evenly.
// The triangles are kept between frames: rebuilt when an angle or the picture changes,
// re-tinted when the colour changes.
class GSectorSpriteNode : public yvo::BaseNode {
  YVO_TYPE(BaseNode, 1123)

 public:
  GSectorSpriteNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                    yvo::ISceneManager* sceneManager = nullptr);
  ~GSectorSpriteNode() override;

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
  void updateAbsoluteColor() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  virtual void updateTransform();
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // Keeps a reference to the picture; null keeps the triangles but nothing is drawn.
  void setAtlasTexture(yvo::CAtlasTexture* texture);
  yvo::CAtlasTexture* getAtlasTexture() const { return atlasTexture_.get(); }
  // Cuts the triangles from the current angles and picture.
  void rebuildGeometry();

  yvo::Color getFillColor() const { return fillColor_; }
  void setFillColor(yvo::Color color);
  float getAngle1() const { return angle1_; }
  void setAngle1(float degrees);
  float getAngle2() const { return angle2_; }
  void setAngle2(float degrees);
  // The angle of the picture's diagonal: 45 for a square, between 0 and 90.
  float getDiagonalAngle() const { return diagonalAngle_; }
  bool isGeometryDirty() const { return geometryDirty_; }
  const yvo::Array<yvo::Vertex2D>& getTriangleVertices() const { return triangleVertices_; }
  const yvo::CMaterial& getMaterial() const { return material_; }

 private:
  float diagonalAngle_ = 0.0f;
  float angle1_ = 0.0f;
  float angle2_ = 360.0f;
  bool geometryDirty_ = false;
  yvo::Color fillColor_{0xFFFFFFFFu};
  yvo::CMaterial material_;
  yvo::RefPointer<yvo::CAtlasTexture> atlasTexture_;
  yvo::Array<yvo::Vertex2D> triangleVertices_;
};

}  // namespace plimova
