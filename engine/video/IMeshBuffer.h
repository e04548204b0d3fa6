#pragma once

#include <cstdint>

#include "engine/foundation/Box3d.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/CMaterial.h"
#include "engine/video/Vertex2D.h"

namespace yvo {

// Vertices and 16-bit indices drawn as one block (the particle system's container), handed to
// IVideoDriver::drawMeshBuffer or appended to the quad batcher with CQuadBatcher::addBlock.
class IMeshBuffer : public virtual RefCounted {
 public:
  virtual Vertex2D* getVertices() = 0;
  virtual const Vertex2D* getVertices() const = 0;
  virtual uint32_t getVertexCount() const = 0;
  virtual uint16_t* getIndices() = 0;
  virtual const uint16_t* getIndices() const = 0;
  virtual uint32_t getIndexCount() const = 0;
  // Kept for the holder; the drivers do not read it.
  virtual const Box3d& getBoundingBox() const = 0;
  virtual void setBoundingBox(const Box3d& box) = 0;
  // The box of all vertex positions; all zero without vertices.
  virtual void recalculateBoundingBox() = 0;
  // Always kVertexStandard (Vertex2D).
  virtual int32_t getVertexType() const = 0;
  // Appends the vertices and the indices, the indices rebased onto the vertices already held.
  virtual void append(const Vertex2D* vertices, uint32_t vertexCount, const uint16_t* indices,
                      uint32_t indexCount) = 0;

  // A PrimitiveType of the driver (6, triangle list, unless the holder says otherwise). The
  // driver draws the first primitiveCount primitives of the index data.
  int32_t primitiveType = 6;
  uint32_t primitiveCount = 0;
  CMaterial material;
};

}  // namespace yvo
