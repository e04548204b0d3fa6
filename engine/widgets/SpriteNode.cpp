/*
 * Draws one atlas entry as a single textured quad and maps hit points back to the texel under
 * them. The free helpers set up the widget material, resolve an atlas entry to its driver texture,
 * set and clear four screen clip planes, and queue render entries. SpriteNode keeps its own
 * material and quad. Each setter that changes geometry leads to rebuildQuad, which resizes the
 * bounds in mode 2, lays out each axis with layoutAxis, swaps texture coordinates for flips and
 * transforms the corners to screen space. hitTest reruns layoutAxis with the same inputs and uses
 * texelAt to read the source image's alpha.
 */
#include "engine/widgets/SpriteNode.h"

#include <cmath>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Rect.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

namespace {

// Unchecked downcast: the property table's lambdas must only ever be called with a SpriteNode or a
// subclass of it.
SpriteNode& spriteOf(IPropertyHolder& holder) {
  return static_cast<SpriteNode&>(holder);
}
const SpriteNode& spriteOf(const IPropertyHolder& holder) {
  return static_cast<const SpriteNode&>(holder);
}

}  // namespace

void initWidgetMaterial(CMaterial& material, int32_t materialType) {
  // Resetting to a default-constructed material first leaves every field not set below at its
  // default. With usedLayerCount 1 only layer 0 is used, and wrapMode 1 is clamp by the header's
  // numbering.
  material = CMaterial();
  material.materialType = materialType;
  material.usedLayerCount = 1;
  material.layers[0].wrapMode = 1;
  material.layers[0].bilinearFilter = 1;
  material.layers[0].trilinearFilter = 0;
  material.layers[0].anisotropicFilter = 0;
  material.gouraudShading = 0;
  material.lighting = 0;
  material.zBuffer = 0;
  material.zWriteEnable = 0;
}

IDriverTexture* driverTextureOf(const CAtlasTexture* texture) {
  // Null when any link is missing: the entry, its image texture, or that image's driver texture.
  CImageTexture* image = texture ? texture->getImageTexture() : nullptr;
  return image ? image->getDriverTexture() : nullptr;
}

void enableClipRectPlanes(IVideoDriver* driver, const Rect& clip) {
  const float left = static_cast<float>(clip.left);
  const float top = static_cast<float>(clip.top);
  const float right = static_cast<float>(clip.right);
  const float bottom = static_cast<float>(clip.bottom);
  // Each plane is a normal and an offset, with the normal facing into the rectangle. Plane 0
  // evaluates to y − top, which is zero on the top edge and grows downward; planes 1 to 3 do the
  // same for the bottom, left and right edges.
  driver->setClipPlane(0, ClipPlane{0.0f, 1.0f, 0.0f, -top}, true);
  driver->setClipPlane(1, ClipPlane{0.0f, -1.0f, 0.0f, bottom}, true);
  driver->setClipPlane(2, ClipPlane{1.0f, 0.0f, 0.0f, -left}, true);
  driver->setClipPlane(3, ClipPlane{-1.0f, 0.0f, 0.0f, right}, true);
}

void disableClipRectPlanes(IVideoDriver* driver) {
  // Switches off the same indices 0 to 3 that enableClipRectPlanes set.
  for (int32_t plane = 0; plane < 4; ++plane) driver->enableClipPlane(plane, false);
}

void appendTexturedRenderEntry(RenderList& list, BaseNode* node, const CAtlasTexture* texture) {
  // Element 14 of the absolute transform becomes the sort depth. The batch key is the image
  // texture's address, so nodes that draw from one image share a key.
  if (driverTextureOf(texture) && node->getAbsoluteColor().getAlpha() != 0) {
    list.append(RenderEntry{node, node->getAbsoluteTransform()[14],
                            reinterpret_cast<uintptr_t>(texture->getImageTexture())});
  }
}

SpriteNode::SpriteNode(const NodeCreationContext& context, BaseNode* parent,
                       ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {
  // The quad points at this node's own material_, so later material changes need no relinking.
  // Positions and UVs stay unset until rebuildQuad runs with a texture.
  initWidgetMaterial(material_, kWidgetMaterialBlend);
  quad_.material = &material_;
  for (Vertex2D& vertex : quad_.vertices) {
    vertex.z = 1.0f;
    vertex.color = getAbsoluteColor();
  }
}

SpriteNode::~SpriteNode() = default;

const PropertyTable& SpriteNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& SpriteNode::propertyTable() {
  // Built once, on first call, on top of BaseNode's entries. Each entry pairs a setter that reads
  // a property value with a getter that creates a new one.
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"ImageStretchX",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setImageStretchX(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(spriteOf(h).getImageStretchX());
           }},
          {"ImageStretchY",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setImageStretchY(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(spriteOf(h).getImageStretchY());
           }},
          {"ImagePivotPoint",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setImagePivotPoint(getPropertyVector2d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector2d::create(spriteOf(h).getImagePivotPoint());
           }},
          {"WrapType",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setWrapType(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(spriteOf(h).getWrapType());
           }},
          {"FlipX",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setFlipX(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(spriteOf(h).getFlipX());
           }},
          {"FlipY",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setFlipY(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(spriteOf(h).getFlipY());
           }},
          {"BlendType",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setBlendType(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(spriteOf(h).getBlendType());
           }},
          {"AtlasTexture",
           [](IPropertyHolder& h, const CPropertyData* v) {
             spriteOf(h).setAtlasTexture(getPropertyAtlasTexture(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataAtlasTexture::create(spriteOf(h).getAtlasTexture());
           }},
      });
  return *table;
}

void SpriteNode::setAtlasTexture(CAtlasTexture* texture) {
  atlasTexture_ = RefPointer<CAtlasTexture>::retain(texture);
  // The layer does not own its texture: it must never outlive the atlas entry that holds it.
  material_.layers[0].texture = driverTextureOf(texture);
  // With null, the quad keeps its old vertices, but getDriverTexture then returns null, so draw
  // and hitTest return early.
  if (texture) rebuildQuad();
}

void SpriteNode::setImageStretchX(int32_t mode) {
  stretchX_ = mode;
  // The mode is not range-checked. layoutAxis treats any value other than 1 and 3 as natural size,
  // and rebuildQuad resizes the bounds only for 2.
  rebuildQuad();
}

void SpriteNode::setImageStretchY(int32_t mode) {
  stretchY_ = mode;
  rebuildQuad();
}

void SpriteNode::setImagePivotPoint(const Vector2d& pivot) {
  imagePivot_ = pivot;
  // The pivot only marks the transform dirty; the quad is rebuilt through the
  // updateAbsoluteTransform override.
  markTransformDirty();
}

void SpriteNode::setWrapType(int32_t wrapType) {
  // The unsigned cast turns negative values into huge ones, so one compare rejects both ends: −1
  // becomes 0xFFFFFFFF, which is above 4.
  if (static_cast<uint32_t>(wrapType) > 4u) return;
  material_.layers[0].wrapMode = static_cast<uint8_t>(wrapType);
}

void SpriteNode::setBlendType(int32_t blendType) {
  // Same unsigned trick: anything outside 0..1, negatives included, is stored as 0, the blended
  // material.
  blendType_ = static_cast<uint32_t>(blendType) > 1u ? 0 : blendType;
  material_.materialType = blendType_ == 1 ? kWidgetMaterialAdd : kWidgetMaterialBlend;
}

IDriverTexture* SpriteNode::getDriverTexture() const {
  return driverTextureOf(atlasTexture_.get());
}

SpriteNode::AxisSpan SpriteNode::layoutAxis(int32_t mode, float uvLow, float uvHigh, float before,
                                            float after, float pivot, float textureSize,
                                            float nodeSize) const {
  // Natural size: the axis starts at before − pivot and spans the entry's texel extent. Example:
  // uv 0.25..0.75 on a 256-texel axis gives content 128; with before 4 and pivot 10, low is −6 and
  // high is 122.
  AxisSpan span;
  const float uvExtent = uvHigh - uvLow;
  const float content = uvExtent * textureSize;
  span.low = before - pivot;
  span.high = span.low + content;
  span.uvLow = uvLow;
  span.uvHigh = uvHigh;
  switch (mode) {
    case kImageStretchToNode:
      // Only the far edge moves to nodeSize − after; the near edge keeps before − pivot.
      span.high = nodeSize - after;
      // A whole-texture entry that repeats tiles across the node instead of stretching.
      if (getWrapType() == 0 && uvLow == 0.0f && uvHigh == 1.0f && content > 0.0f) {
        // Example: node 300 and content 100 give uvHigh 3, so with repeat wrapping the whole
        // texture appears three times.
        span.uvHigh = nodeSize / content;
      }
      break;
    case kImageCropToNode:
      // The content check keeps the divisions below from dividing by zero.
      if (content > 0.0f) {
        if (span.low < 0.0f) {
          // The part left of 0 is cut off, and uvLow advances by the same fraction. Using the
          // natural-size example: 0.25 + 0.5 × 6 / 128 ≈ 0.273, and low becomes 0.
          span.uvLow = uvLow - uvExtent * span.low / content;
          span.low = 0.0f;
        }
        if (nodeSize < span.high) {
          // nodeSize − high is negative here, so uvHigh shrinks. Example: high 122 and node 100
          // give 0.75 + 0.5 × (−22) / 128 ≈ 0.664.
          span.uvHigh = uvHigh + uvExtent * (nodeSize - span.high) / content;
          span.high = nodeSize;
        }
      }
      break;
    default:
      break;
  }
  return span;
}

void SpriteNode::rebuildQuad() {
  IDriverTexture* driverTexture = getDriverTexture();
  // Without a drawable texture the quad is left exactly as it was.
  if (!driverTexture) return;
  const FloatRect& uv = atlasTexture_->getUVRect();
  const Vector2d& before = atlasTexture_->getBefore();
  const Vector2d& after = atlasTexture_->getAfter();
  const Dimension2d size = driverTexture->getSize();
  const float tw = static_cast<float>(size.width);
  const float th = static_cast<float>(size.height);

  Vector3d bounds = getBounds();
  const float contentWidth = (uv.right - uv.left) * tw;
  const float contentHeight = (uv.bottom - uv.top) * th;
  bool resized = false;
  // Mode 2 gives the node the entry's texel size. setBounds is called only when a value actually
  // changes, and the local copy feeds the layout below either way.
  if (stretchX_ == kImageNodeTakesSize && bounds.x != contentWidth) {
    bounds.x = contentWidth;
    resized = true;
  }
  if (stretchY_ == kImageNodeTakesSize && bounds.y != contentHeight) {
    bounds.y = contentHeight;
    resized = true;
  }
  if (resized) setBounds(bounds);

  const AxisSpan x =
      layoutAxis(stretchX_, uv.left, uv.right, before.x, after.x, imagePivot_.x, tw, bounds.x);
  const AxisSpan y =
      layoutAxis(stretchY_, uv.top, uv.bottom, before.y, after.y, imagePivot_.y, th, bounds.y);

  // Corners go around the rectangle in order, which is the vertex order the triangle fan in draw
  // uses.
  const Vector2d corners[4] = {Vector2d(x.low, y.low), Vector2d(x.high, y.low),
                               Vector2d(x.high, y.high), Vector2d(x.low, y.high)};
  // The corners stay where they are under a flip: trimmed margins are not mirrored.
  const float uStart = flipX_ ? x.uvHigh : x.uvLow;
  const float uEnd = flipX_ ? x.uvLow : x.uvHigh;
  const float vStart = flipY_ ? y.uvHigh : y.uvLow;
  const float vEnd = flipY_ ? y.uvLow : y.uvHigh;
  // These arrays follow the corner order: corner 0 gets (uStart, vStart) and corner 2 gets (uEnd,
  // vEnd), so swapping start and end mirrors the picture.
  const float us[4] = {uStart, uEnd, uEnd, uStart};
  const float vs[4] = {vStart, vStart, vEnd, vEnd};
  const Matrix4& transform = getAbsoluteTransform();
  for (int i = 0; i < 4; ++i) {
    Vector2d corner = corners[i];
    // The vertices store positions already multiplied by the absolute transform, so they are in
    // screen space.
    transform.transformPoint2d(corner);
    Vertex2D& vertex = quad_.vertices[i];
    vertex.x = corner.x;
    vertex.y = corner.y;
    vertex.z = 1.0f;
    vertex.color = getAbsoluteColor();
    vertex.u = us[i];
    vertex.v = vs[i];
  }
}

bool SpriteNode::texelAt(const AxisSpan& span, bool flip, float textureSize, float coordinate,
                         int32_t* texel) const {
  // The negated comparisons also reject NaN and empty or inverted spans. The interval is
  // half-open, [low, high).
  if (!(span.high > span.low) || !(coordinate >= span.low) || !(coordinate < span.high)) {
    return false;
  }
  const float start = span.uvLow * textureSize;
  const float extent = (span.uvHigh - span.uvLow) * textureSize;
  const float width = span.high - span.low;
  // At natural size one node unit is one texel; stretched spans scale.
  const float offset =
      extent == width ? coordinate - span.low : (coordinate - span.low) / width * extent;
  // A flip measures from the far end. Example: span 0..100 with uv 0..0.5 on 256 texels gives
  // extent 128; coordinate 25 gives offset 32, so position 32, or 96 when flipped.
  float position = flip ? start + extent - offset : start + offset;
  // The span's texel range, ordered so that an inverted uv range still gives first ≤ last; extent
  // 128 from start 0 gives 0..127.
  float first = std::floor(start < start + extent ? start : start + extent);
  float last = std::ceil(start < start + extent ? start + extent : start) - 1.0f;
  // Repeat wrap folds the position into [0, textureSize), so 300 on 256 becomes 44, and widens the
  // clamp to the whole texture. The size check guards the division.
  if (getWrapType() == 0 && textureSize > 0.0f && (position < 0.0f || position >= textureSize)) {
    // A repeating texture shows the same texels again beyond its edge.
    position -= std::floor(position / textureSize) * textureSize;
    first = 0.0f;
    last = textureSize - 1.0f;
  }
  // A flipped point on the quad's edge falls just past the picture's last texel.
  if (position > last) position = last;
  if (position < first) position = first;
  *texel = static_cast<int32_t>(position);
  return true;
}

BaseNode* SpriteNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<SpriteNode>(parent, sceneManager);
}

const WString& SpriteNode::getClassName() const {
  // Allocated once and never freed, so the returned reference stays valid for the rest of the
  // program.
  static const WString* name = new WString(u"SpriteNode");
  return *name;
}

void SpriteNode::collectRenderables(RenderList& list) {
  // When preparation fails, neither this node nor its children are collected. The node's own entry
  // goes in before its children's.
  if (!prepareToCollect()) return;
  appendTexturedRenderEntry(list, this, atlasTexture_.get());
  collectChildRenderables(list);
}

void SpriteNode::draw(IVideoDriver* driver, const Rect* clip) {
  // A quad without its texture would draw with a texture that may be gone.
  IDriverTexture* driverTexture = getDriverTexture();
  if (!driver || !driverTexture) return;
  // Quads already batched are flushed first, so they are drawn before this material change and
  // draw order is kept.
  if (CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  // A new video driver gives the image a new driver texture and frees the one set earlier.
  material_.layers[0].texture = driverTexture;
  if (clip) {
    // Identity world transform, because both the vertices and the clip rectangle are already in
    // screen coordinates.
    driver->setTransformMatrix(kTransformWorld, Matrix4::identity());
    enableClipRectPlanes(driver, *clip);
  }
  driver->setMaterial(material_);
  // Four vertices and no index buffer give two triangles as a fan over the corner order.
  driver->drawPrimitives(quad_.vertices, 4, nullptr, 2, kVertexStandard, kIndex16Bit,
                         kPrimitiveTriangleFan);
  // The planes are switched off again so later drawing is not clipped.
  if (clip) disableClipRectPlanes(driver);
}

bool SpriteNode::hitTest(const Vector2d& point) {
  // The tint alpha must exceed the same threshold that the texel alpha is tested against below.
  if (!canBeHit() || !isVisible() || getTintColor().getAlpha() <= kHitAlphaThreshold) {
    return false;
  }
  IDriverTexture* driverTexture = getDriverTexture();
  if (!driverTexture) return false;
  Matrix4 inverse;
  // A transform with no inverse, such as a zero scale, can never be hit.
  if (!getAbsoluteTransform().getInverse(inverse)) return false;
  Vector2d local = point;
  inverse.transformPoint2d(local);

  // The point is taken through the same layout the quad was built with, so it finds the texel
  // drawn under it for every pivot, margin, stretch and flip.
  const FloatRect& uv = atlasTexture_->getUVRect();
  const Vector2d& before = atlasTexture_->getBefore();
  const Vector2d& after = atlasTexture_->getAfter();
  const Dimension2d size = driverTexture->getSize();
  const float tw = static_cast<float>(size.width);
  const float th = static_cast<float>(size.height);
  const Vector3d& bounds = getBounds();
  // Uses the current bounds, which rebuildQuad has already resized for mode 2.
  const AxisSpan x =
      layoutAxis(stretchX_, uv.left, uv.right, before.x, after.x, imagePivot_.x, tw, bounds.x);
  const AxisSpan y =
      layoutAxis(stretchY_, uv.top, uv.bottom, before.y, after.y, imagePivot_.y, th, bounds.y);
  int32_t texelX = 0;
  int32_t texelY = 0;
  if (!texelAt(x, flipX_, tw, local.x, &texelX) || !texelAt(y, flipY_, th, local.y, &texelY)) {
    return false;
  }
  const CSoftwareImage* image = driverTexture->getSourceImage();
  // With no CPU-side image, any point inside the quad counts as a hit.
  if (!image) return true;
  // Rejects negative texels before the unsigned casts below.
  if (texelX < 0 || texelY < 0) return false;
  return image->getPixel(static_cast<uint32_t>(texelX), static_cast<uint32_t>(texelY)).getAlpha() >
         kHitAlphaThreshold;
}

void SpriteNode::updateAbsoluteTransform() {
  BaseNode::updateAbsoluteTransform();
  // The base transform must update first, since the vertices store positions it produces.
  rebuildQuad();
}

void SpriteNode::updateAbsoluteColor() {
  BaseNode::updateAbsoluteColor();
  // A colour change touches only the vertex colours; the geometry stays as it is.
  for (Vertex2D& vertex : quad_.vertices) vertex.color = getAbsoluteColor();
}

void SpriteNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const SpriteNode* sprite = kind_cast<SpriteNode>(&source);
  // Copying from itself or from a non-sprite keeps only what the base copy did.
  if (!sprite || sprite == this) return;
  stretchX_ = sprite->stretchX_;
  stretchY_ = sprite->stretchY_;
  // Wrap and blend go through their setters so the material fields follow; the flips and the pivot
  // are plain fields.
  setWrapType(sprite->getWrapType());
  flipX_ = sprite->flipX_;
  flipY_ = sprite->flipY_;
  imagePivot_ = sprite->imagePivot_;
  setBlendType(sprite->blendType_);
  setAtlasTexture(sprite->atlasTexture_.get());
  // Runs again after every field is in place. setAtlasTexture rebuilds only for a non-null
  // texture, and this call returns early without one.
  rebuildQuad();
}

void SpriteNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // The size that mode 2 produced is already in "Bounds".
  if (stretchX_ != kImageNaturalSize && stretchX_ != kImageNodeTakesSize) {
    bag.addInt("ImageStretchX", stretchX_);
  }
  if (stretchY_ != kImageNaturalSize && stretchY_ != kImageNodeTakesSize) {
    bag.addInt("ImageStretchY", stretchY_);
  }
  if (imagePivot_.x != 0.0f || imagePivot_.y != 0.0f) {
    bag.addVector2d("ImagePivotPoint", imagePivot_);
  }
  // 1, clamp, is the default set by initWidgetMaterial, so it is not written.
  if (getWrapType() != 1) bag.addInt("WrapType", getWrapType());
  if (flipX_) bag.addBool("FlipX", true);
  if (flipY_) bag.addBool("FlipY", true);
  if (blendType_ != 0) bag.addInt("BlendType", blendType_);
  if (atlasTexture_) bag.addAtlasTexture("AtlasTexture", atlasTexture_.get());
}

void SpriteNode::setProperties(const CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  // AtlasTexture comes last, so the rebuild it triggers already sees the stretch modes, pivot,
  // wrap and flips read before it.
  static const char* const kNames[] = {"ImageStretchX", "ImageStretchY", "ImagePivotPoint",
                                       "WrapType",      "FlipX",         "FlipY",
                                       "BlendType",     "AtlasTexture"};
  const PropertyTable& table = propertyTable();
  for (const char* name : kNames) {
    const int32_t index = bag.indexOf(name);
    if (index < 0) continue;
    // Names missing from the bag are skipped. Each one present goes through the table setter, so
    // the setters' range checks still apply.
    table.set(*this, table.find(name), bag.getValueAt(static_cast<uint32_t>(index)).get());
  }
}

SpriteNode* castToSpriteNode(BaseNode* node) {
  return kind_cast<SpriteNode>(node);
}

}  // namespace yvo
