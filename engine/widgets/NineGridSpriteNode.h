#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/widgets/CAtlasTexture.h"

namespace yvo {

// Draws one atlas texture stretched to the node's "Bounds" without stretching its corners: two
// insets cut the picture into three columns and three rows; the corners keep their pixel size,
// the edges stretch one way and the centre both. The nine quads are rebuilt at every draw and
// go through the driver's quad batcher, so panels sharing a texture draw in one batch.
class NineGridSpriteNode : public BaseNode {
  YVO_TYPE(BaseNode, 4)

 public:
  static constexpr int32_t kQuadCount = 9;

  NineGridSpriteNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
                     ISceneManager* sceneManager = nullptr);
  ~NineGridSpriteNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // Keeps a reference to the texture (null: draws nothing).
  void setAtlasTexture(CAtlasTexture* texture);
  CAtlasTexture* getAtlasTexture() const { return atlasTexture_.get(); }
  // Width of the left column and height of the top row, in pixels; shows at the next draw.
  void setTopLeftDelta(const Vector2d& delta) { topLeftDelta_ = delta; }
  const Vector2d& getTopLeftDelta() const { return topLeftDelta_; }
  // Width of the right column and height of the bottom row, in pixels.
  void setBottomRightDelta(const Vector2d& delta) { bottomRightDelta_ = delta; }
  const Vector2d& getBottomRightDelta() const { return bottomRightDelta_; }

  const CMaterial& getMaterial() const { return material_; }
  // Row by row from the top, left to right, as the last build left them.
  const BatchQuad& getQuad(int32_t index) const { return quads_[index]; }
  // False (quads unchanged) without a texture that a driver holds.
  bool buildQuads();

  // Node operations.
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  void collectRenderables(RenderList& list) override;
  // Hands the quads to the batcher without flushing it; the clip is not used.
  void draw(IVideoDriver* driver, const Rect* clip = nullptr) override;
  // Inside the node's bounds; no texel is read.
  bool hitTest(const Vector2d& point) override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

 private:
  IDriverTexture* getDriverTexture() const;

  RefPointer<CAtlasTexture> atlasTexture_;
  CMaterial material_;
  BatchQuad quads_[kQuadCount];
  Vector2d topLeftDelta_{10.0f, 10.0f};
  Vector2d bottomRightDelta_{10.0f, 10.0f};
};

}  // namespace yvo
