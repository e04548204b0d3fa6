#include "engine/video/CQuadBatcher.h"

#include <cstring>

#include "engine/video/IMeshBuffer.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

namespace {

// Strips, fans, loops and polygons join their vertices one to the next: two such blocks drawn
// as one would be bridged by primitives neither of them holds.
bool isConnected(int32_t primitiveType) {
  switch (primitiveType) {
    case kPrimitiveLineStrip:
    case kPrimitiveLineLoop:
    case kPrimitiveTriangleStrip:
    case kPrimitiveTriangleFan:
    case kPrimitiveQuadStrip:
    case kPrimitivePolygon:
      return true;
    default:
      return false;
  }
}

}  // namespace

CQuadBatcher::CQuadBatcher(IVideoDriver* driver)
    : driver_(driver),
      vertices_(new Vertex2D[kVertexCapacity]),
      blockIndices_(new uint16_t[kIndexCapacity]),
      quadIndices_(new uint16_t[kIndexCapacity]) {
  for (uint32_t quad = 0; quad < kIndexCapacity / 6; ++quad) {
    const uint16_t base = static_cast<uint16_t>(quad * 4);
    uint16_t* out = quadIndices_ + quad * 6;
    out[0] = base;
    out[1] = static_cast<uint16_t>(base + 1);
    out[2] = static_cast<uint16_t>(base + 2);
    out[3] = base;
    out[4] = static_cast<uint16_t>(base + 2);
    out[5] = static_cast<uint16_t>(base + 3);
  }
}

CQuadBatcher::~CQuadBatcher() {
  delete[] vertices_;
  delete[] blockIndices_;
  delete[] quadIndices_;
}

void CQuadBatcher::begin() {
  driver_->enter2DMode();
  vertexCount_ = 0;
  indexCount_ = 0;
  primitiveCount_ = 0;
}

void CQuadBatcher::end() {
  flush();
}

void CQuadBatcher::flush() {
  if (primitiveCount_ == 0) return;
  driver_->setMaterial(material_);
  driver_->drawPrimitives(vertices_, vertexCount_, quadMode_ ? quadIndices_ : blockIndices_,
                          primitiveCount_, kVertexStandard, kIndex16Bit, primitiveType_);
  vertexCount_ = 0;
  indexCount_ = 0;
  primitiveCount_ = 0;
}

void CQuadBatcher::startQuadRun(const CMaterial& material) {
  flush();
  material_ = material;
  quadMode_ = true;
  primitiveType_ = kPrimitiveTriangles;
}

inline void CQuadBatcher::prepareQuad(const CMaterial& material) {
  if (!quadMode_ || material != material_) startQuadRun(material);
  if (vertexCount_ + 4 >= kVertexCapacity) flush();
}

void CQuadBatcher::addQuad(const BatchQuad& quad) {
  if (!quad.material) return;
  prepareQuad(*quad.material);
  std::memcpy(vertices_ + vertexCount_, quad.vertices, sizeof(quad.vertices));
  vertexCount_ += 4;
  indexCount_ += 6;
  primitiveCount_ += 2;
}

void CQuadBatcher::addQuadCorners(const CMaterial* material, const Vector2d* positions,
                                  const Vector2d* textureCoords, float depth, Color color) {
  if (!material || !positions || !textureCoords) return;
  prepareQuad(*material);
  Vertex2D* out = vertices_ + vertexCount_;
  for (int k = 0; k < 4; ++k) {
    out[k].x = positions[k].x;
    out[k].y = positions[k].y;
    out[k].z = depth;
    out[k].color = color;
    out[k].u = textureCoords[k].x;
    out[k].v = textureCoords[k].y;
  }
  vertexCount_ += 4;
  indexCount_ += 6;
  primitiveCount_ += 2;
}

void CQuadBatcher::addBlock(const IMeshBuffer* block) {
  if (!block) return;
  if (block->primitiveCount >= driver_->getMaxPrimitiveCount()) return;
  // A block without primitives draws nothing, and a batch of such blocks alone would never be
  // flushed to make room for the next one.
  if (block->primitiveCount == 0) return;
  const uint32_t blockVertices = block->getVertexCount();
  const uint32_t blockIndices = block->getIndexCount();
  const Vertex2D* sourceVertices = block->getVertices();
  const uint16_t* sourceIndices = block->getIndices();
  if ((blockVertices && !sourceVertices) || (blockIndices && !sourceIndices)) return;

  if (block->material != material_ || block->primitiveType != primitiveType_ || quadMode_ ||
      isConnected(block->primitiveType)) {
    flush();
    material_ = block->material;
    quadMode_ = false;
    primitiveType_ = block->primitiveType;
  }
  if (vertexCount_ + blockVertices >= kVertexCapacity ||
      indexCount_ + blockIndices >= kIndexCapacity) {
    flush();
  }
  // A block larger than the whole buffer cannot be batched: draw it on its own rather than
  // overrun the buffers. So is one without indices, which would otherwise be drawn through
  // whatever indices earlier blocks left in the buffer.
  if (blockIndices == 0 || blockVertices > kVertexCapacity || blockIndices > kIndexCapacity) {
    flush();
    driver_->setMaterial(material_);
    driver_->drawPrimitives(sourceVertices, blockVertices, blockIndices ? sourceIndices : nullptr,
                            block->primitiveCount, kVertexStandard, kIndex16Bit, primitiveType_);
    return;
  }

  std::memcpy(vertices_ + vertexCount_, sourceVertices, blockVertices * sizeof(Vertex2D));
  const uint16_t base = static_cast<uint16_t>(vertexCount_);
  uint16_t* out = blockIndices_ + indexCount_;
  for (uint32_t i = 0; i < blockIndices; ++i) {
    out[i] = static_cast<uint16_t>(sourceIndices[i] + base);
  }
  vertexCount_ += blockVertices;
  indexCount_ += blockIndices;
  primitiveCount_ += block->primitiveCount;
}

}  // namespace yvo
