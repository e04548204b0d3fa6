#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/video/CMaterial.h"
#include "engine/video/Vertex2D.h"

namespace yvo {

class IMeshBuffer;
class IVideoDriver;

// A quad prepared by text and nine-grid nodes: its material and its corners in the order
// top-left, top-right, bottom-right, bottom-left.
struct BatchQuad {
  const CMaterial* material = nullptr;
  Vertex2D vertices[4];
};

// Collects 2-D quads (and mesh blocks with their own indices) into one vertex buffer and draws
// them with as few draw calls as possible: when the material changes, when the buffer would
// overflow, and on flush. Quads share one index buffer that is written once.
class CQuadBatcher : public RefCounted {
 public:
  static constexpr uint32_t kVertexCapacity = 4096;
  static constexpr uint32_t kIndexCapacity = 6144;

  // The driver owns the batcher and outlives it.
  explicit CQuadBatcher(IVideoDriver* driver);
  ~CQuadBatcher() override;
  CQuadBatcher(const CQuadBatcher&) = delete;
  CQuadBatcher& operator=(const CQuadBatcher&) = delete;

  // Enters 2-D mode and drops whatever was collected since the last flush.
  virtual void begin();
  virtual void end();
  // Draws the batch when it holds a primitive.
  virtual void flush();
  // A quad without a material is ignored.
  virtual void addQuad(const BatchQuad& quad);
  // Corner k gets position k and texture coordinate k; all share the depth and the colour.
  virtual void addQuadCorners(const CMaterial* material, const Vector2d* positions,
                              const Vector2d* textureCoords, float depth, Color color);
  // Appends the block's vertices and its indices rebased onto them. Blocks of one material and
  // one list type share a draw; a strip, fan, loop or polygon block is drawn apart, and so is a
  // block without indices. A block without primitives is ignored.
  virtual void addBlock(const IMeshBuffer* block);

  const CMaterial& getBatchMaterial() const { return material_; }
  int32_t getPrimitiveType() const { return primitiveType_; }
  bool isQuadMode() const { return quadMode_; }
  uint32_t getVertexCount() const { return vertexCount_; }
  uint32_t getIndexCount() const { return indexCount_; }
  uint32_t getPrimitiveCount() const { return primitiveCount_; }
  const Vertex2D* getVertices() const { return vertices_; }
  const uint16_t* getQuadIndices() const { return quadIndices_; }

 private:
  // Flushes unless the next quad can join the batch as it is.
  void prepareQuad(const CMaterial& material);
  // Draws the batch and starts one of quads in the material.
  void startQuadRun(const CMaterial& material);

  IVideoDriver* driver_;
  CMaterial material_;
  int32_t primitiveType_ = 6;
  bool quadMode_ = true;
  uint32_t primitiveCount_ = 0;
  Vertex2D* vertices_;
  uint32_t vertexCount_ = 0;
  uint16_t* blockIndices_;
  uint32_t indexCount_ = 0;
  uint16_t* quadIndices_;
};

}  // namespace yvo
