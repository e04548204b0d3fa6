#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/widgets/CAtlasTexture.h"

namespace yvo {

// A sprite tinted to this alpha or below cannot be hit.
inline constexpr uint32_t kHitAlphaThreshold = 20;

// How an image axis relates to the node's "Bounds".
enum ImageStretchMode : int32_t {
  kImageNaturalSize = 0,
  kImageStretchToNode = 1,
  kImageNodeTakesSize = 2,
  kImageCropToNode = 3,
};

// Renderers of widget drawing: alpha channel and vertex alpha, blended or added.
constexpr int32_t kWidgetMaterialBlend = 24;
constexpr int32_t kWidgetMaterialAdd = 25;

// The widgets' material: one clamped, bilinear layer, flat shading, no lighting, no depth test
// or depth writing.
void initWidgetMaterial(CMaterial& material, int32_t materialType);

// The driver texture behind an atlas entry, or null while any link is missing.
IDriverTexture* driverTextureOf(const CAtlasTexture* texture);

// The four planes that keep drawing inside a screen rectangle, set and enabled; and switched
// off again. Drawing between the two must use screen coordinates for the planes to hold.
void enableClipRectPlanes(IVideoDriver* driver, const Rect& clip);
void disableClipRectPlanes(IVideoDriver* driver);

// Appends a node that draws from one atlas entry, when the entry can draw and the node is not
// fully transparent. Entries sort by the node's depth and batch by the entry's image.
void appendTexturedRenderEntry(RenderList& list, BaseNode* node, const CAtlasTexture* texture);

// Draws one atlas texture as a single quad. The quad is kept in screen coordinates and rebuilt
// only when the texture, a stretch mode or the absolute transform changes, so drawing is one
// material change and one draw call. Hits look at the alpha of the texel under the point.
class SpriteNode : public BaseNode {
  YVO_TYPE(BaseNode, 3)

 public:
  SpriteNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
             ISceneManager* sceneManager = nullptr);
  ~SpriteNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // Keeps a reference to the texture. Null leaves the quad as it was but never draws it.
  void setAtlasTexture(CAtlasTexture* texture);
  CAtlasTexture* getAtlasTexture() const { return atlasTexture_.get(); }

  void setImageStretchX(int32_t mode);
  void setImageStretchY(int32_t mode);
  int32_t getImageStretchX() const { return stretchX_; }
  int32_t getImageStretchY() const { return stretchY_; }
  // The point of the untrimmed image placed at the node's origin; the quad follows at the
  // next transform update.
  void setImagePivotPoint(const Vector2d& pivot);
  const Vector2d& getImagePivotPoint() const { return imagePivot_; }
  // 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border, 4 mirrored repeat; other values
  // are ignored. Takes effect at the next rebuild.
  void setWrapType(int32_t wrapType);
  int32_t getWrapType() const { return material_.layers[0].wrapMode; }
  // Flips take effect at the next rebuild.
  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool getFlipX() const { return flipX_; }
  bool getFlipY() const { return flipY_; }
  // 1 draws additively; any value but 0 and 1 becomes 0.
  void setBlendType(int32_t blendType);
  int32_t getBlendType() const { return blendType_; }

  const CMaterial& getMaterial() const { return material_; }
  const BatchQuad& getQuad() const { return quad_; }
  void rebuildQuad();

  // Node operations.
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  void collectRenderables(RenderList& list) override;
  void draw(IVideoDriver* driver, const Rect* clip = nullptr) override;
  bool hitTest(const Vector2d& point) override;
  void updateAbsoluteTransform() override;
  void updateAbsoluteColor() override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

 private:
  // One axis of the quad in node space, with its texture coordinates before flipping.
  struct AxisSpan {
    float low = 0.0f;
    float high = 0.0f;
    float uvLow = 0.0f;
    float uvHigh = 0.0f;
  };

  // The driver texture when the sprite has everything it needs to draw, else null.
  IDriverTexture* getDriverTexture() const;
  AxisSpan layoutAxis(int32_t mode, float uvLow, float uvHigh, float before, float after,
                      float pivot, float textureSize, float nodeSize) const;
  // The texel column or row an axis shows at a node-space coordinate; false outside the quad.
  bool texelAt(const AxisSpan& span, bool flip, float textureSize, float coordinate,
               int32_t* texel) const;

  RefPointer<CAtlasTexture> atlasTexture_;
  CMaterial material_;
  int32_t blendType_ = 0;
  BatchQuad quad_;
  Vector2d imagePivot_;
  int32_t stretchX_ = kImageNaturalSize;
  int32_t stretchY_ = kImageNaturalSize;
  bool flipX_ = false;
  bool flipY_ = false;
};

// The node when it is a sprite, else null.
SpriteNode* castToSpriteNode(BaseNode* node);

}  // namespace yvo
