#pragma once

#include <cstdint>
#include <vector>

#include "engine/video/IMeshBuffer.h"

namespace yvo {
namespace test {

// A mesh buffer over two vectors, for tests of code that draws blocks. Appending adds the
// vectors' entries as they are (no rebasing) and the box is only what a test sets.
class FakeMeshBuffer : public IMeshBuffer {
 public:
  std::vector<Vertex2D> vertices;
  std::vector<uint16_t> indices;
  Box3d box;

  Vertex2D* getVertices() override { return vertices.data(); }
  const Vertex2D* getVertices() const override { return vertices.data(); }
  uint32_t getVertexCount() const override { return static_cast<uint32_t>(vertices.size()); }
  uint16_t* getIndices() override { return indices.data(); }
  const uint16_t* getIndices() const override { return indices.data(); }
  uint32_t getIndexCount() const override { return static_cast<uint32_t>(indices.size()); }
  const Box3d& getBoundingBox() const override { return box; }
  void setBoundingBox(const Box3d& newBox) override { box = newBox; }
  void recalculateBoundingBox() override {}
  int32_t getVertexType() const override { return kVertexStandard; }
  void append(const Vertex2D* newVertices, uint32_t vertexCount, const uint16_t* newIndices,
              uint32_t indexCount) override {
    vertices.insert(vertices.end(), newVertices, newVertices + vertexCount);
    indices.insert(indices.end(), newIndices, newIndices + indexCount);
  }
};

}  // namespace test
}  // namespace yvo
