#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/CMaterial.h"
#include "engine/video/Vertex2D.h"

namespace yvo {

// Vertices and 16-bit indices drawn as one block (the particle system's container), handed to
// IVideoDriver::drawMeshBuffer or appended to the quad batcher with CQuadBatcher::addBlock.
class IMeshBuffer : public virtual RefCounted {
 public:
  virtual const Vertex2D* getVertices() const = 0;
  virtual uint32_t getVertexCount() const = 0;
  virtual const uint16_t* getIndices() const = 0;
  virtual uint32_t getIndexCount() const = 0;
  // Always Vertex2D.
  virtual int32_t getVertexType() const { return kVertexStandard; }

  // A PrimitiveType of the driver (6, triangle list, unless the holder says otherwise).
  int32_t primitiveType = 6;
  uint32_t primitiveCount = 0;
  CMaterial material;
  // Minimum and maximum corner; the drivers do not read it.
  float boundingBox[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace yvo
