/*
 * Reads values from a draw's copied vertex bytes, and fills those copies from the caller's
 * buffers.
 */
#include "tests/support/direct3d/RecordingDraw.h"

#include <cstring>

#include "platform/direct3d/D3D9Rules.h"

namespace yvo {

float D3D9Draw::floatAt(uint32_t vertex, uint32_t offset) const {
  float value = 0.0f;
  // offset is in bytes within the vertex; with stride 20, vertex 2 and offset 8, the read starts
  // at byte 48.
  std::memcpy(&value, vertices.data() + size_t(vertex) * stride + offset, 4);
  return value;
}

uint32_t D3D9Draw::wordAt(uint32_t vertex, uint32_t offset) const {
  uint32_t value = 0;
  std::memcpy(&value, vertices.data() + size_t(vertex) * stride + offset, 4);
  return value;
}

void D3D9Draw::capture(const void* vertexData, const void* indexData, D3DFORMAT indexFormat) {
  // The number of elements that type and primitive count consume.
  uint32_t count = d3d9ElementCount(type, primitiveCount);
  uint32_t vertexCount = count;
  if (indexed) {
    const auto* bytes = static_cast<const uint8_t*>(indexData);
    for (uint32_t i = 0; i < count; ++i) {
      if (indexFormat == D3DFMT_INDEX16) {
        uint16_t value = 0;
        std::memcpy(&value, bytes + i * 2, 2);
        indices.push_back(value);
      } else {
        uint32_t value = 0;
        std::memcpy(&value, bytes + i * 4, 4);
        indices.push_back(value);
      }
    }
    // Indexed draws copy vertices 0 up to minVertexIndex + numVertices; minimum 4 with 6 vertices
    // copies 10.
    vertexCount = minVertexIndex + numVertices;
  }
  const auto* data = static_cast<const uint8_t*>(vertexData);
  vertices.assign(data, data + size_t(vertexCount) * stride);
}

}  // namespace yvo
