/*
 * Decides the counts, sizes and argument checks the Direct3D 9 backends share: how many vertices
 * or indices a draw reads, a flexible vertex format's stride, a colour format's pixel size,
 * whether a draw is acceptable, and the rectangle a lock covers. The indexed check runs the plain
 * draw check first and reads exactly the element count of indices.
 */
#include "platform/direct3d/D3D9Rules.h"

#include <cstring>

namespace yvo {

// Strips and fans reuse earlier vertices: 3 triangles read 3 + 2 = 5 in a strip, 9 in a list.
uint32_t d3d9ElementCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount) {
  switch (type) {
    case D3DPT_POINTLIST:
      return primitiveCount;
    case D3DPT_LINELIST:
      return primitiveCount * 2;
    case D3DPT_LINESTRIP:
      return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
      return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitiveCount + 2;
  }
  return 0;
}

// Example: XYZ | DIFFUSE | TEX1 gives 12 + 4 + 8 = 24 bytes; a set flagged three-wide adds 12
// instead of 8.
uint32_t d3d9VertexStride(uint32_t fvf) {
  uint32_t stride = 0;
  if (fvf & D3DFVF_XYZ) stride += 12;
  if (fvf & D3DFVF_NORMAL) stride += 12;
  if (fvf & D3DFVF_DIFFUSE) stride += 4;
  uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (uint32_t set = 0; set < sets; ++set) {
    stride += (fvf & D3DFVF_TEXCOORDSIZE3(set)) ? 12 : 8;
  }
  return stride;
}

uint32_t d3d9BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_R32F:
    case D3DFMT_G16R16F:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_R16F:
      return 2;
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
      return 8;
    case D3DFMT_A32B32G32R32F:
      return 16;
    default:
      return 0;
  }
}

HRESULT d3d9CheckDraw(D3DPRIMITIVETYPE type, const void* vertices) {
  // One primitive only tests the type, since every listed type gives a nonzero count.
  if (!vertices || d3d9ElementCount(type, 1) == 0) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT d3d9CheckIndexedDraw(D3DPRIMITIVETYPE type, uint32_t minVertexIndex, uint32_t numVertices,
                             uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                             const void* vertices) {
  if (FAILED(d3d9CheckDraw(type, vertices)) || !indices) return D3DERR_INVALIDCALL;
  if (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  uint32_t count = d3d9ElementCount(type, primitiveCount);
  // Kept in 64 bits so the sum cannot wrap; min 10 with 5 vertices accepts indices 10 to 14.
  const uint64_t end = uint64_t(minVertexIndex) + numVertices;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index = 0;
    if (indexFormat == D3DFMT_INDEX16) {
      uint16_t value = 0;
      // memcpy reads each index without needing the buffer aligned.
      std::memcpy(&value, static_cast<const uint8_t*>(indices) + i * 2, 2);
      index = value;
    } else {
      std::memcpy(&index, static_cast<const uint8_t*>(indices) + i * 4, 4);
    }
    if (index < minVertexIndex || index >= end) return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

bool d3d9LockArea(const RECT* rect, uint32_t width, uint32_t height, RECT& area) {
  if (!rect) {
    area = RECT{0, 0, int32_t(width), int32_t(height)};
    return width > 0 && height > 0;
  }
  // Right and bottom are exclusive, so a rectangle the size of the surface passes and a zero-width
  // one fails.
  if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
      int64_t(rect->right) > int64_t(width) || int64_t(rect->bottom) > int64_t(height)) {
    return false;
  }
  area = *rect;
  return true;
}

}  // namespace yvo
