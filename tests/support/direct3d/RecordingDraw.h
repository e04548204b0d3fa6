#pragma once

#include <cstdint>
#include <vector>

#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// One accepted draw call with copies of the data it read.
struct D3D9Draw {
  bool indexed = false;
  D3DPRIMITIVETYPE type = D3DPT_POINTLIST;
  uint32_t primitiveCount = 0;
  uint32_t minVertexIndex = 0;
  uint32_t numVertices = 0;
  uint32_t stride = 0;
  // The vertex format (Direct3D 8: the vertex shader handle) the draw was made with.
  uint32_t fvf = 0;
  std::vector<uint8_t> vertices;
  std::vector<uint32_t> indices;

  // Field i (a float) of vertex v.
  float floatAt(uint32_t vertex, uint32_t offset) const;
  uint32_t wordAt(uint32_t vertex, uint32_t offset) const;
  // Copies the vertices (and indices) an accepted draw of these fields reads.
  void capture(const void* vertexData, const void* indexData, D3DFORMAT indexFormat);
};

}  // namespace yvo
