/*
 * Implements the nine-slice sprite. Properties and setters store an atlas texture and two pixel
 * insets, and each draw recomputes nine textured quads from the node's bounds, absolute transform
 * and colour before queuing them on the driver's quad batcher. All nine quads share one member
 * material whose first layer points at the driver texture of the atlas entry, and buildQuads
 * refreshes that pointer before each use. Property writes, copying and cloning go through the same
 * setters, so the material follows the stored texture.
 */
#include "engine/widgets/NineGridSpriteNode.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/SpriteNode.h"

namespace yvo {

namespace {

// The property callbacks assume the holder is this node type; the downcast is unchecked.
NineGridSpriteNode& gridOf(IPropertyHolder& holder) {
  return static_cast<NineGridSpriteNode&>(holder);
}
const NineGridSpriteNode& gridOf(const IPropertyHolder& holder) {
  return static_cast<const NineGridSpriteNode&>(holder);
}

}  // namespace

NineGridSpriteNode::NineGridSpriteNode(const NodeCreationContext& context, BaseNode* parent,
                                       ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {
  initWidgetMaterial(material_, kWidgetMaterialBlend);
  // Every quad points at the one member material; buildQuads sets the pointer again on each build.
  for (BatchQuad& quad : quads_) quad.material = &material_;
}

NineGridSpriteNode::~NineGridSpriteNode() = default;

const PropertyTable& NineGridSpriteNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& NineGridSpriteNode::propertyTable() {
  // Built once on first use and derived from BaseNode's table, so the base properties stay
  // reachable through it.
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"AtlasTexture",
           [](IPropertyHolder& h, const CPropertyData* v) {
             gridOf(h).setAtlasTexture(getPropertyAtlasTexture(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataAtlasTexture::create(gridOf(h).getAtlasTexture());
           }},
          {"TopLeftDelta",
           [](IPropertyHolder& h, const CPropertyData* v) {
             gridOf(h).setTopLeftDelta(getPropertyVector2d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector2d::create(gridOf(h).getTopLeftDelta());
           }},
          {"BottomRightDelta",
           [](IPropertyHolder& h, const CPropertyData* v) {
             gridOf(h).setBottomRightDelta(getPropertyVector2d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector2d::create(gridOf(h).getBottomRightDelta());
           }},
      });
  return *table;
}

void NineGridSpriteNode::setAtlasTexture(CAtlasTexture* texture) {
  atlasTexture_ = RefPointer<CAtlasTexture>::retain(texture);
  // The layer does not own its texture: it must never outlive the atlas entry that holds it.
  material_.layers[0].texture = driverTextureOf(texture);
}

IDriverTexture* NineGridSpriteNode::getDriverTexture() const {
  return driverTextureOf(atlasTexture_.get());
}

bool NineGridSpriteNode::buildQuads() {
  IDriverTexture* driverTexture = getDriverTexture();
  // Returns before any quad is touched, so a node without a driver texture keeps the quads from
  // its last successful build.
  if (!driverTexture) return false;
  // A new video driver gives the image a new driver texture and frees the one set earlier.
  material_.layers[0].texture = driverTexture;
  const Dimension2d size = driverTexture->getSize();
  // A zero or negative size would make the inset-to-UV divisions below meaningless.
  if (size.width <= 0 || size.height <= 0) return false;
  const float tw = static_cast<float>(size.width);
  const float th = static_cast<float>(size.height);
  // The trimmed margins of the entry play no part: the insets count from the packed picture.
  const FloatRect& uv = atlasTexture_->getUVRect();
  const float width = getBounds().x;
  const float height = getBounds().y;
  const float lx = topLeftDelta_.x;
  const float ty = topLeftDelta_.y;
  const float rx = bottomRightDelta_.x;
  const float by = bottomRightDelta_.y;

  // Four cuts per axis give three spans. E.g. width 100 with insets 10 and 20 gives x cuts 0, 10,
  // 80 and 100, so the middle column stretches to 70 while the sides stay 10 and 20.
  const float xs[4] = {0.0f, lx, width - rx, width};
  const float ys[4] = {0.0f, ty, height - by, height};
  // Insets become UV offsets by dividing by the full texture size, measured inward from the
  // entry's UV rectangle; e.g. on a 256-pixel-wide texture, a 16-pixel left inset adds 0.0625 to
  // uv.left.
  const float us[4] = {uv.left, uv.left + lx / tw, uv.right - rx / tw, uv.right};
  const float vs[4] = {uv.top, uv.top + ty / th, uv.bottom - by / th, uv.bottom};

  const Matrix4& transform = getAbsoluteTransform();
  const Color color = getAbsoluteColor();
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      BatchQuad& quad = quads_[3 * row + column];
      quad.material = &material_;
      // Corners go top-left, top-right, bottom-right, bottom-left, each picking one cut per axis;
      // e.g. quad (row 1, column 2) spans xs[2]..xs[3] and ys[1]..ys[2].
      const int32_t cornerColumns[4] = {column, column + 1, column + 1, column};
      const int32_t cornerRows[4] = {row, row, row + 1, row + 1};
      for (int32_t k = 0; k < 4; ++k) {
        Vector2d corner(xs[cornerColumns[k]], ys[cornerRows[k]]);
        // Positions move into absolute space, while the UVs come straight from the texture cuts.
        transform.transformPoint2d(corner);
        Vertex2D& vertex = quad.vertices[k];
        vertex.x = corner.x;
        vertex.y = corner.y;
        vertex.z = 0.0f;
        vertex.color = color;
        vertex.u = us[cornerColumns[k]];
        vertex.v = vs[cornerRows[k]];
      }
    }
  }
  return true;
}

BaseNode* NineGridSpriteNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<NineGridSpriteNode>(parent, sceneManager);
}

const WString& NineGridSpriteNode::getClassName() const {
  static const WString* name = new WString(u"NineGridSpriteNode");
  return *name;
}

void NineGridSpriteNode::collectRenderables(RenderList& list) {
  if (!prepareToCollect()) return;
  appendTexturedRenderEntry(list, this, atlasTexture_.get());
  collectChildRenderables(list);
}

void NineGridSpriteNode::draw(IVideoDriver* driver, const Rect*) {
  // Nothing is queued without a driver or without a usable driver texture.
  if (!driver || !buildQuads()) return;
  CQuadBatcher* batcher = driver->getQuadBatcher();
  if (!batcher) return;
  for (const BatchQuad& quad : quads_) batcher->addQuad(quad);
}

bool NineGridSpriteNode::hitTest(const Vector2d& point) {
  // The tint alpha must exceed the threshold, so a nearly transparent panel lets hits pass
  // through.
  return canBeHit() && isVisible() && getTintColor().getAlpha() > kHitAlphaThreshold &&
         isPointInside(point);
}

void NineGridSpriteNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const NineGridSpriteNode* grid = kind_cast<NineGridSpriteNode>(&source);
  // A source of another type, or copying onto itself, copies only the base state.
  if (!grid || grid == this) return;
  topLeftDelta_ = grid->topLeftDelta_;
  bottomRightDelta_ = grid->bottomRightDelta_;
  // Goes through the setter so that the material layer follows the copied texture.
  setAtlasTexture(grid->atlasTexture_.get());
}

void NineGridSpriteNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  if (atlasTexture_) bag.addAtlasTexture("AtlasTexture", atlasTexture_.get());
  // Both insets are always written: every value, the default included, reads back as it was.
  bag.addVector2d("TopLeftDelta", topLeftDelta_);
  bag.addVector2d("BottomRightDelta", bottomRightDelta_);
}

void NineGridSpriteNode::setProperties(const CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  // Each value found goes through the property table in this fixed order, reaching the same setter
  // as a property write; absent names keep their current values.
  static const char* const kNames[] = {"TopLeftDelta", "BottomRightDelta", "AtlasTexture"};
  const PropertyTable& table = propertyTable();
  for (const char* name : kNames) {
    const int32_t index = bag.indexOf(name);
    if (index < 0) continue;
    table.set(*this, table.find(name), bag.getValueAt(static_cast<uint32_t>(index)).get());
  }
}

}  // namespace yvo
