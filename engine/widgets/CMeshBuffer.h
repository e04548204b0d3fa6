#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Box3d.h"
#include "engine/video/IMeshBuffer.h"

namespace yvo {

// A mesh buffer in memory: Vertex2D vertices, 16-bit indices and a bounding box that appends
// keep up to date. Main thread only.
class CMeshBuffer : public IMeshBuffer {
 public:
  // 16-bit indices reach no further.
  static constexpr uint32_t kMaxVertices = 65536;

  CMeshBuffer();
  ~CMeshBuffer() override;

  Vertex2D* getVertices() override { return vertices_.data(); }
  const Vertex2D* getVertices() const override { return vertices_.data(); }
  uint32_t getVertexCount() const override { return vertices_.size(); }
  uint16_t* getIndices() override { return indices_.data(); }
  const uint16_t* getIndices() const override { return indices_.data(); }
  uint32_t getIndexCount() const override { return indices_.size(); }
  const Box3d& getBoundingBox() const override { return boundingBox_; }
  void setBoundingBox(const Box3d& box) override { boundingBox_ = box; }
  void recalculateBoundingBox() override;
  int32_t getVertexType() const override { return kVertexStandard; }
  // Vertices taken from this buffer's own array are ignored (growing the array would free
  // them mid-copy). A null array appends nothing of its kind. An append that would hold more
  // than kMaxVertices vertices, or rebase an index past the last one a 16-bit index reaches, is
  // refused whole with one log line: wrapped indices would draw other vertices.
  void append(const Vertex2D* vertices, uint32_t vertexCount, const uint16_t* indices,
              uint32_t indexCount) override;

 private:
  Array<Vertex2D> vertices_;
  Array<uint16_t> indices_;
  Box3d boundingBox_;
};

}  // namespace yvo
