/*
 * Draws a filled pie slice of the ellipse in the node's bounds. collectRenderables queues the node
 * unless its absolute colour is fully transparent, then queues its children. draw rebuilds a
 * triangle fan in screen coordinates from the absolute transform and flushes any batched quads. It
 * then draws the fan with an identity world matrix in 2D mode, using the material set up in the
 * constructor. Properties are saved only when they differ from their initial values. A vertex
 * count over the limit that a file sets is logged once.
 */
#include "game/widgets/GEllipseSectorNode.h"

#include <algorithm>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/PropertyTable.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/SectorAngles.h"

namespace plimova {

namespace {

constexpr int32_t kVertexAlphaMaterial = 15;

}  // namespace

// No texture layers, no lighting and the depth buffer off, so the slice covers whatever was drawn
// before it.
GEllipseSectorNode::GEllipseSectorNode(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {
  material_.materialType = kVertexAlphaMaterial;
  material_.usedLayerCount = 0;
  material_.lighting = 0;
  material_.gouraudShading = 0;
  material_.zBuffer = 0;
  material_.zWriteEnable = 0;
}

GEllipseSectorNode::~GEllipseSectorNode() = default;

yvo::BaseNode* GEllipseSectorNode::create(const yvo::NodeCreationContext& context) {
  return new GEllipseSectorNode(context);
}

const yvo::WString& GEllipseSectorNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GEllipseSectorNode");
  return *name;
}

const yvo::PropertyTable& GEllipseSectorNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GEllipseSectorNode::propertyTable() {
  using Node = GEllipseSectorNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"FillColor",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).fillColor_ = colorOf(v);
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataColor::create(static_cast<const Node&>(h).fillColor_);
           }},
          intRow<Node, &Node::angle1_>("Angle1"),
          intRow<Node, &Node::angle2_>("Angle2"),
          intRow<Node, &Node::maxVerticesCount_>("MaxVerticesCount"),
      });
  return *table;
}

yvo::BaseNode* GEllipseSectorNode::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GEllipseSectorNode>(parent, sceneManager);
}

const yvo::WString& GEllipseSectorNode::getClassName() const {
  return className();
}

const yvo::WString& GEllipseSectorNode::getTypeName() const {
  return className();
}

void GEllipseSectorNode::collectRenderables(yvo::RenderList& list) {
  if (!prepareToCollect()) return;
  if (getAbsoluteColor().getAlpha() != 0) {
    // The sort key is the z of the absolute translation. A fully transparent slice is skipped, but
    // its children still go into the list.
    list.append(yvo::RenderEntry{this, getAbsoluteTransform()[14], 0});
  }
  collectChildRenderables(list);
}

// The node's position is the top-left corner of the bounds. Example: bounds 100 x 50 at scale 1
// and translation (200, 100) give radii 50 and 25 and centre (250, 125).
void GEllipseSectorNode::buildFan() {
  // Emptied, not freed: the fan is built again every frame it is drawn.
  while (!fanVertices_.empty()) fanVertices_.erase(fanVertices_.size() - 1);
  const yvo::Matrix4& transform = getAbsoluteTransform();
  const yvo::Vector3d scale = transform.getScale();
  const float rx = getBounds().x * scale.x * 0.5f;
  const float ry = getBounds().y * scale.y * 0.5f;
  const float cx = transform[12] + rx;
  const float cy = transform[13] + ry;
  const yvo::Color color = fillColor_.modulate(getAbsoluteColor());
  auto append = [&](float x, float y) {
    yvo::Vertex2D vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.color = color;
    fanVertices_.append(vertex);
  };
  auto appendRim = [&](float a) {
    append(cx + sectorSine(a) * rx, cy - sectorSine(a + 90.0f) * ry);
  };
  append(cx, cy);
  // The count comes from scene files: with none or a negative one the step would never
  // advance, so the rim gets no inner points; a step too small to move the angle ends too.
  const float end = static_cast<float>(angle2_);
  // Example: the default 32 steps are 11.25 degrees each. From 0 to 90 that gives rim points at 0
  // to 78.75, which is 8 points, and then 90. With the centre that makes 10 vertices and 8
  // triangles.
  const int32_t steps = std::min(maxVerticesCount_, kMostVerticesCount);
  if (steps > 0) {
    const float step = 360.0f / static_cast<float>(steps);
    float a = static_cast<float>(angle1_);
    // The step count caps the loop at one turn of points. An Angle2 not above Angle1 gives no
    // inner points, only the centre and the end: too few to draw.
    for (int32_t i = 0; i < steps && a < end; ++i) {
      appendRim(a);
      const float next = a + step;
      if (!(next > a)) break;
      a = next;
    }
  }
  // The end point lands exactly on Angle2, even when the last step falls short of it.
  appendRim(end);
}

void GEllipseSectorNode::draw(yvo::IVideoDriver* driver, const yvo::Rect*) {
  // Built before the driver check, so getFanVertices reflects each draw call.
  buildFan();
  if (!driver || fanVertices_.size() < 3) return;
  // Quads batched earlier are drawn first, so they stay underneath the fan.
  if (yvo::CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  // The vertices already hold absolute positions, so any leftover world transform is cleared.
  driver->setTransformMatrix(yvo::kTransformWorld, yvo::Matrix4::identity());
  driver->setMaterial(material_);
  driver->enter2DMode();
  // A fan of n vertices has n - 2 triangles.
  driver->drawPrimitives(&fanVertices_[0], fanVertices_.size(), nullptr, fanVertices_.size() - 2,
                         yvo::kVertexStandard, 0, yvo::kPrimitiveTriangleFan);
}

void GEllipseSectorNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const GEllipseSectorNode* other = yvo::kind_cast<GEllipseSectorNode>(&source);
  if (!other) return;
  fillColor_ = other->fillColor_;
  angle1_ = other->angle1_;
  angle2_ = other->angle2_;
  maxVerticesCount_ = other->maxVerticesCount_;
}

void GEllipseSectorNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // Each field is written only when it differs from its initial value: white with full alpha, 0,
  // 360 and 32.
  if (fillColor_.color != 0xFFFFFFFFu) bag.addColor("FillColor", fillColor_);
  if (angle1_ != 0) bag.addInt("Angle1", angle1_);
  if (angle2_ != 360) bag.addInt("Angle2", angle2_);
  if (maxVerticesCount_ != 32) bag.addInt("MaxVerticesCount", maxVerticesCount_);
}

void GEllipseSectorNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readColor(bag, "FillColor", fillColor_);
  readInt(bag, "Angle1", angle1_);
  readInt(bag, "Angle2", angle2_);
  // The count before reading tells whether this bag changed it.
  const int32_t count = maxVerticesCount_;
  readInt(bag, "MaxVerticesCount", maxVerticesCount_);
  // Warned once, where a file sets it; a count kept from before is not warned again.
  if (maxVerticesCount_ > kMostVerticesCount && maxVerticesCount_ != count) {
    yvo::String line("GEllipseSectorNode \"");
    // A negative name means the node has none, and the quotes stay empty.
    if (getName() >= 0) line.append(yvo::NameRegistry::getName(getName()));
    line.append("\": MaxVerticesCount ");
    line.append(maxVerticesCount_);
    line.append(" is more than ");
    line.append(kMostVerticesCount);
    line.append("; the sector is drawn with ");
    line.append(kMostVerticesCount);
    yvo::CLogWriter::getInstance()->log(line, yvo::kLogWarning);
  }
}

}  // namespace plimova
