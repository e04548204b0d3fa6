#pragma once

#include <cstdint>
#include <vector>

#include "engine/video/IMeshBuffer.h"

namespace yvo {
namespace test {

// A mesh buffer over two vectors, for tests of code that draws blocks.
class FakeMeshBuffer : public IMeshBuffer {
 public:
  std::vector<Vertex2D> vertices;
  std::vector<uint16_t> indices;

  const Vertex2D* getVertices() const override { return vertices.data(); }
  uint32_t getVertexCount() const override { return static_cast<uint32_t>(vertices.size()); }
  const uint16_t* getIndices() const override { return indices.data(); }
  uint32_t getIndexCount() const override { return static_cast<uint32_t>(indices.size()); }
};

}  // namespace test
}  // namespace yvo
