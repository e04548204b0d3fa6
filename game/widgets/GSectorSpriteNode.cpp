/*
 * Cuts an atlas picture into a fan of textured triangles around its centre that covers the pie
 * sector between two angles, and draws the fan with the node's own material. Setters store an
 * angle or a picture and raise geometryDirty_; collectRenderables rebuilds the fan lazily before
 * registering the node, and draw sends the stored vertices in one call. Angles are moved into a
 * shifted frame whose zero is the picture's top-right corner, so each edge of the outline covers a
 * fixed span of degrees and a point on it is placed by its share of that span. Colour changes only
 * retint the stored vertices.
 */
#include "game/widgets/GSectorSpriteNode.h"

#include <cmath>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/PropertyTable.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/SpriteNode.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

namespace {

// At most one full turn and its first edge again are ever cut.
constexpr int32_t kMaxTriangles = 5;

// Into [0, 360]; 360 itself stays 360, so the end of the top edge is not taken for the start
// of the right edge.
float normalizeAngle(float x) {
  // Examples: -90 gives 270, -360 gives 0, 450 gives 90 and 720 gives 360; values already in [0,
  // 360] pass through unchanged.
  if (x < 0.0f) {
    const float r = std::fmod(x, 360.0f);
    return r < 0.0f ? r + 360.0f : 0.0f;
  }
  if (x > 360.0f) {
    const float r = std::fmod(x, 360.0f);
    return r == 0.0f ? 360.0f : r;
  }
  return x;
}

// The picture's outline in shifted angles (0 at the top-right corner, d the diagonal angle):
// edges 0 right [0, 2d], 1 bottom (2d, 180], 2 left (180, 180 + 2d], 3 top (.., 360].
struct PictureOutline {
  // The picture's rectangle in node coordinates, its texture coordinates, and d, the diagonal
  // angle in degrees.
  float left, top, right, bottom;
  float uLeft, vTop, uRight, vBottom;
  float d;

  // Where the edge ends within one turn; edge & 3 lets indices 4 to 7 stand for the same four
  // edges in the second turn.
  float edgeEndInTurn(int32_t edge) const {
    switch (edge & 3) {
      case 0:
        return 2.0f * d;
      case 1:
        return 180.0f;
      case 2:
        return 180.0f + 2.0f * d;
      default:
        return 360.0f;
    }
  }
  // The end of an edge counted across turns: for a square (d = 45), edge 5 ends at 360 + 180 =
  // 540.
  float edgeEnd(int32_t edge) const {
    return 360.0f * static_cast<float>(edge / 4) + edgeEndInTurn(edge);
  }
  // The edge of an angle within the first turn.
  int32_t edgeOf(float x) const {
    // Edge ends are inclusive, so an angle exactly on a corner belongs to the edge that ends
    // there; 0 always gives edge 0.
    if (x <= 2.0f * d) return 0;
    if (x <= 180.0f) return 1;
    if (x <= 180.0f + 2.0f * d) return 2;
    return 3;
  }

  // The point on the edge at the angle, placed in proportion to the angle along the edge.
  yvo::Vertex2D pointOn(int32_t edge, float x) const {
    // An edge with a zero span (d of 0 or 90) puts the point at its start instead of dividing by
    // zero.
    auto along = [](float offset, float span) { return span > 0.0f ? offset / span : 0.0f; };
    const float w = right - left;
    const float h = bottom - top;
    yvo::Vertex2D v;
    switch (edge & 3) {
      // The right edge runs top to bottom; for a square, x = 45 gives f = 0.5, the middle of the
      // right side.
      case 0: {
        const float f = along(x, 2.0f * d);
        v.x = right;
        v.y = top + h * f;
        v.u = uRight;
        v.v = vTop + (vBottom - vTop) * f;
        break;
      }
      // The bottom edge runs right to left, the left edge bottom to top and the top edge left to
      // right, so the fan turns clockwise on screen.
      case 1: {
        const float f = along(x - 2.0f * d, 180.0f - 2.0f * d);
        v.x = right - w * f;
        v.y = bottom;
        v.u = uRight - (uRight - uLeft) * f;
        v.v = vBottom;
        break;
      }
      case 2: {
        const float f = along(x - 180.0f, 2.0f * d);
        v.x = left;
        v.y = bottom - h * f;
        v.u = uLeft;
        v.v = vBottom - (vBottom - vTop) * f;
        break;
      }
      default: {
        const float f = along(x - 2.0f * d - 180.0f, 180.0f - 2.0f * d);
        v.x = left + w * f;
        v.y = top;
        v.u = uLeft + (uRight - uLeft) * f;
        v.v = vTop;
        break;
      }
    }
    return v;
  }
};

}  // namespace

GSectorSpriteNode::GSectorSpriteNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {
  // Layer 0 of this material is where setAtlasTexture later puts the picture's driver texture.
  yvo::initWidgetMaterial(material_, yvo::kWidgetMaterialBlend);
}

GSectorSpriteNode::~GSectorSpriteNode() = default;

yvo::BaseNode* GSectorSpriteNode::create(const yvo::NodeCreationContext& context) {
  return new GSectorSpriteNode(context);
}

const yvo::WString& GSectorSpriteNode::className() {
  // Created once on the heap and never freed, so the returned reference stays valid even during
  // static destruction.
  static const yvo::WString* name = new yvo::WString(u"GSectorSpriteNode");
  return *name;
}

const yvo::PropertyTable& GSectorSpriteNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GSectorSpriteNode::propertyTable() {
  using Node = GSectorSpriteNode;
  // Built on first use and shared by every node of this class; each row writes through a setter,
  // so a loaded value triggers the same rebuild or colour mark as a direct call.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"FillColor",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).setFillColor(colorOf(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataColor::create(static_cast<const Node&>(h).fillColor_);
           }},
          {"Angle1",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).setAngle1(floatOf(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataFloat::create(static_cast<const Node&>(h).angle1_);
           }},
          {"Angle2",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).setAngle2(floatOf(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataFloat::create(static_cast<const Node&>(h).angle2_);
           }},
          {"AtlasTexture",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).setAtlasTexture(yvo::getPropertyAtlasTexture(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataAtlasTexture::create(
                 static_cast<const Node&>(h).atlasTexture_.get());
           }},
      });
  return *table;
}

void GSectorSpriteNode::setFillColor(yvo::Color color) {
  fillColor_ = color;
  // Only the colour is marked, not the geometry: the fan keeps its shape.
  markColorDirty();
}

void GSectorSpriteNode::setAngle1(float degrees) {
  angle1_ = degrees;
  // The fan is rebuilt on the next collectRenderables, so several angle changes within one frame
  // cost a single rebuild.
  geometryDirty_ = true;
}

void GSectorSpriteNode::setAngle2(float degrees) {
  angle2_ = degrees;
  geometryDirty_ = true;
}

void GSectorSpriteNode::setAtlasTexture(yvo::CAtlasTexture* texture) {
  atlasTexture_ = yvo::RefPointer<yvo::CAtlasTexture>::retain(texture);
  // The layer does not own its texture: it must not point at one the node no longer holds.
  material_.layers[0].texture = yvo::driverTextureOf(texture);
  // With a null picture, the old triangles and diagonal stay as they were and no rebuild is
  // requested.
  if (!texture) return;
  if (yvo::IDriverTexture* driverTexture = material_.layers[0].texture) {
    const yvo::FloatRect& uv = texture->getUVRect();
    const yvo::Dimension2d size = driverTexture->getSize();
    // Size of the picture in texture pixels: a uv span of 0.25 on a 512-wide texture gives 128.
    const float w = (uv.right - uv.left) * static_cast<float>(size.width);
    const float h = (uv.bottom - uv.top) * static_cast<float>(size.height);
    // A rectangle entered right to left or bottom to top still has its diagonal in 0..90.
    diagonalAngle_ = yvo::Vector2d(std::fabs(w), std::fabs(h)).getAngle();
  }
  geometryDirty_ = true;
}

// Returns early with the dirty flag still set when no driver texture is available, so the rebuild
// is tried again on a later collect.
void GSectorSpriteNode::rebuildGeometry() {
  yvo::IDriverTexture* driverTexture = yvo::driverTextureOf(atlasTexture_.get());
  if (!driverTexture) return;
  // The flag is cleared below; the colour it guarded must be current first.
  if (isColorDirty()) BaseNode::updateAbsoluteColor();
  // The base update is used rather than this class's override, whose retint would only touch
  // vertices that are erased next.
  const yvo::Color color = fillColor_.modulate(getAbsoluteColor());
  // Emptied, not freed: a sector that moves is rebuilt every frame.
  while (!triangleVertices_.empty()) triangleVertices_.erase(triangleVertices_.size() - 1);
  geometryDirty_ = false;

  const yvo::FloatRect& uv = atlasTexture_->getUVRect();
  // The margin offsets the outline's top-left corner; width and height are the uv span times the
  // texture size, as in setAtlasTexture.
  const yvo::Vector2d& margin = atlasTexture_->getBefore();
  const yvo::Dimension2d size = driverTexture->getSize();
  PictureOutline o;
  o.left = margin.x;
  o.top = margin.y;
  o.right = margin.x + (uv.right - uv.left) * static_cast<float>(size.width);
  o.bottom = margin.y + (uv.bottom - uv.top) * static_cast<float>(size.height);
  o.uLeft = uv.left;
  o.vTop = uv.top;
  o.uRight = uv.right;
  o.vBottom = uv.bottom;
  o.d = diagonalAngle_;

  // The hub of the fan: every triangle starts at the outline's centre, with the centre texture
  // coordinate.
  yvo::Vertex2D centre;
  centre.x = (o.left + o.right) * 0.5f;
  centre.y = (o.top + o.bottom) * 0.5f;
  centre.u = (uv.left + uv.right) * 0.5f;
  centre.v = (uv.top + uv.bottom) * 0.5f;
  centre.color = color;

  // Shifts from 12-o'clock angles to outline angles: Angle1 = 0 on a square gives s = -45, the
  // middle of the top edge before normalizing.
  const float s = angle1_ - 90.0f + o.d;
  float e = angle2_ - 90.0f + o.d;
  // Angles come from scene files: a reversed or unbounded sector draws nothing.
  if (!std::isfinite(s) || !std::isfinite(e) || !(e >= s)) return;
  // Work in the turn that holds the start, with the end moved by the same whole turns; five
  // triangles never reach further than two turns.
  const float x0 = normalizeAngle(s);
  // Example: a square with Angle1 0 and Angle2 90 gives s = -45 and e = 45, so x0 = 315 and e
  // becomes 405.
  e = e - (s - x0);
  // Catches a shifted end that rounding has pushed below x0.
  if (!(e >= x0)) return;
  if (e > x0 + 720.0f) e = x0 + 720.0f;

  float x = x0;
  int32_t edge = o.edgeOf(x);
  // Each piece is one triangle from the current angle to the end of its edge, or to e if that
  // comes first. Continuing the example, edge 3 gives top-middle to top-right (315 to 360), then
  // edge 4 gives top-right to the middle of the right side (0 to 45), and the loop stops. The
  // default 0 to 360 on a square uses all five pieces.
  for (int32_t piece = 0; piece < kMaxTriangles; ++piece) {
    const float edgeEnd = o.edgeEnd(edge);
    float pieceEnd = edgeEnd;
    float y = o.edgeEndInTurn(edge);
    if (edgeEnd > e) {
      pieceEnd = e;
      // Inside the last edge, the end is brought back into the first turn, the frame pointOn
      // expects: 405 becomes 45.
      y = normalizeAngle(e);
    }
    yvo::Vertex2D from = o.pointOn(edge, x);
    yvo::Vertex2D to = o.pointOn(edge, y);
    from.color = color;
    to.color = color;
    triangleVertices_.append(centre);
    triangleVertices_.append(from);
    triangleVertices_.append(to);
    // An empty sector (Angle1 equal to Angle2) still leaves one zero-area triangle here.
    if (e <= pieceEnd) break;
    // The top edge ends at 360, where the right edge of the next turn starts at 0.
    x = (edge & 3) == 3 ? 0.0f : y;
    ++edge;
  }
}

// Retints every stored vertex in place, so a colour change never needs a rebuild.
void GSectorSpriteNode::updateAbsoluteColor() {
  BaseNode::updateAbsoluteColor();
  const yvo::Color color = fillColor_.modulate(getAbsoluteColor());
  for (uint32_t i = 0; i < triangleVertices_.size(); ++i) triangleVertices_[i].color = color;
}

void GSectorSpriteNode::updateTransform() {
  // Only refreshes this node's absolute transform, which draw reads for the world matrix.
  BaseNode::updateAbsoluteTransform();
}

void GSectorSpriteNode::collectRenderables(yvo::RenderList& list) {
  // When prepareToCollect refuses, neither this node nor its children are collected.
  if (!prepareToCollect()) return;
  // The rebuild runs right before the node is registered, so draw sees triangles that match the
  // current angles.
  if (geometryDirty_) rebuildGeometry();
  yvo::appendTexturedRenderEntry(list, this, atlasTexture_.get());
  collectChildRenderables(list);
}

void GSectorSpriteNode::draw(yvo::IVideoDriver* driver, const yvo::Rect* clip) {
  // Triangles left from a picture the node no longer holds are not drawn.
  if (!driver || triangleVertices_.size() < 3 || !material_.layers[0].texture) return;
  yvo::CQuadBatcher* batcher = driver->getQuadBatcher();
  // Quads queued earlier are drawn first, so this fan lands after them.
  if (batcher) batcher->flush();
  if (clip) {
    // The clip planes are set under an identity world matrix, so the clip rectangle is taken in
    // untransformed coordinates.
    driver->setTransformMatrix(yvo::kTransformWorld, yvo::Matrix4::identity());
    yvo::enableClipRectPlanes(driver, *clip);
  }
  driver->setMaterial(material_);
  driver->setTransformMatrix(yvo::kTransformWorld, getAbsoluteTransform());
  // One call draws all the triangles: three vertices each, with no index buffer.
  driver->drawPrimitives(&triangleVertices_[0], triangleVertices_.size(), nullptr,
                         triangleVertices_.size() / 3, yvo::kVertexStandard, 0,
                         yvo::kPrimitiveTriangles);
  if (!clip && batcher) batcher->flush();
  // The world matrix is reset so that later drawing is not placed by this node's transform.
  driver->setTransformMatrix(yvo::kTransformWorld, yvo::Matrix4::identity());
  if (clip) yvo::disableClipRectPlanes(driver);
}

yvo::BaseNode* GSectorSpriteNode::clone(yvo::BaseNode* parent,
                                        yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSectorSpriteNode>(parent, sceneManager);
}

const yvo::WString& GSectorSpriteNode::getClassName() const {
  return className();
}

const yvo::WString& GSectorSpriteNode::getTypeName() const {
  return className();
}

void GSectorSpriteNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  // A source of another class copies only the base state.
  const GSectorSpriteNode* other = yvo::kind_cast<GSectorSpriteNode>(&source);
  if (!other) return;
  fillColor_ = other->fillColor_;
  setAngle1(other->angle1_);
  setAngle2(other->angle2_);
  setAtlasTexture(other->atlasTexture_.get());
  // The fan is rebuilt at once instead of on the next collect; without a driver texture the dirty
  // flag stays set.
  rebuildGeometry();
}

void GSectorSpriteNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // Only values that differ from the defaults (white, 0, 360, no picture) are written.
  if (fillColor_.color != 0xFFFFFFFFu) bag.addColor("FillColor", fillColor_);
  if (angle1_ != 0.0f) bag.addFloat("Angle1", angle1_);
  if (angle2_ != 360.0f) bag.addFloat("Angle2", angle2_);
  if (atlasTexture_) bag.addAtlasTexture("AtlasTexture", atlasTexture_.get());
}

void GSectorSpriteNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  yvo::PropertyPointer value;
  // Each key that is found goes through its setter, so the dirty flags follow; absent keys leave
  // their field as it was.
  if (findBagValue(bag, "FillColor", &value)) setFillColor(colorOf(value.get()));
  if (findBagValue(bag, "Angle1", &value)) setAngle1(floatOf(value.get()));
  if (findBagValue(bag, "Angle2", &value)) setAngle2(floatOf(value.get()));
  if (findBagValue(bag, "AtlasTexture", &value))
    setAtlasTexture(yvo::getPropertyAtlasTexture(value.get()));
}

}  // namespace plimova
