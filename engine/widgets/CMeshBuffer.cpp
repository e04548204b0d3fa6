/*
 * Keeps vertex and 16-bit index arrays with a bounding box kept current as data arrives. append
 * copies new vertices in, grows the box point by point and rebases incoming indices by the vertex
 * count before the append. recalculateBoundingBox rebuilds the box from the vertices alone.
 */
#include "engine/widgets/CMeshBuffer.h"

#include <functional>
#include <string>

#include "engine/foundation/CLogWriter.h"

namespace yvo {

// Until the first recalculation the box starts at (-1,-1,-1) to (1,1,1), and append only adds
// points to it.
CMeshBuffer::CMeshBuffer()
    : boundingBox_(Vector3d(-1.0f, -1.0f, -1.0f), Vector3d(1.0f, 1.0f, 1.0f)) {}

CMeshBuffer::~CMeshBuffer() = default;

void CMeshBuffer::recalculateBoundingBox() {
  // An empty buffer gets a default Box3d, not the constructor's box.
  if (vertices_.empty()) {
    boundingBox_ = Box3d();
    return;
  }
  const Vertex2D& first = vertices_[0];
  boundingBox_.min = boundingBox_.max = Vector3d(first.x, first.y, first.z);
  for (uint32_t i = 1; i < vertices_.size(); ++i) {
    boundingBox_.addPoint(vertices_[i].x, vertices_[i].y, vertices_[i].z);
  }
}

void CMeshBuffer::append(const Vertex2D* vertices, uint32_t vertexCount, const uint16_t* indices,
                         uint32_t indexCount) {
  if (vertices && !vertices_.empty()) {
    const std::less_equal<const Vertex2D*> notAfter;
    // std::less_equal gives a total order even for pointers into unrelated arrays, so this range
    // test is well defined.
    if (notAfter(vertices_.data(), vertices) && !notAfter(vertices_.end(), vertices)) return;
  }
  if (!vertices) vertexCount = 0;
  if (!indices) indexCount = 0;

  const uint32_t base = vertices_.size();
  // Written as a subtraction so base + vertexCount cannot wrap; with base 65000, at most 536 more
  // vertices fit.
  bool fits = vertexCount <= kMaxVertices - base;
  // Each index is checked after rebasing: with base 65000, an incoming index 600 gives 65600 and
  // refuses the whole append.
  for (uint32_t i = 0; fits && i < indexCount; ++i) fits = indices[i] + base < kMaxVertices;
  if (!fits) {
    const std::string line = "Refused to append " + std::to_string(vertexCount) +
                             " vertices to a mesh buffer of " + std::to_string(base) +
                             ": 16-bit indices reach " + std::to_string(kMaxVertices);
    CLogWriter::getInstance()->log(line.c_str(), kLogError);
    return;
  }
  if (vertexCount > 0) {
    vertices_.reallocate(base + vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
      const Vertex2D& vertex = vertices_.append(vertices[i]);
      boundingBox_.addPoint(vertex.x, vertex.y, vertex.z);
    }
  }
  if (indexCount > 0) {
    indices_.reallocate(indices_.size() + indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
      // The check above keeps each rebased value below 65536, so the cast loses nothing.
      indices_.append(static_cast<uint16_t>(indices[i] + base));
    }
  }
}

}  // namespace yvo
