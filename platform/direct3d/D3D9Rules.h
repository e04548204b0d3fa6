#pragma once

// What Direct3D 9 accepts, decided once for every backend.

#include <cstdint>

#include "platform/direct3d/D3D9Types.h"

namespace yvo {

// Vertices (or indices) a draw of that many primitives reads; 0 for an unknown type.
uint32_t d3d9ElementCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount);

// The byte size of one vertex of a flexible vertex format.
uint32_t d3d9VertexStride(uint32_t fvf);

// Bytes per pixel of a colour format; 0 for formats a surface of this layer cannot hold.
uint32_t d3d9BytesPerPixel(D3DFORMAT format);

// D3DERR_INVALIDCALL for a draw Direct3D refuses: no vertex data, an unknown primitive type.
HRESULT d3d9CheckDraw(D3DPRIMITIVETYPE type, const void* vertices);

// D3DERR_INVALIDCALL also for no index data, an index format other than INDEX16/INDEX32, or an
// index outside [minVertexIndex, minVertexIndex + numVertices).
HRESULT d3d9CheckIndexedDraw(D3DPRIMITIVETYPE type, uint32_t minVertexIndex, uint32_t numVertices,
                             uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                             const void* vertices);

// The rectangle a lock covers: the whole surface for null; false when it is empty or reaches
// outside the surface.
bool d3d9LockArea(const RECT* rect, uint32_t width, uint32_t height, RECT& area);

}  // namespace yvo
