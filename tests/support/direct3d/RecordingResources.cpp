/*
 * Surfaces keep a zero-filled pixel buffer, and a lock hands out a pointer into it. A texture
 * builds a chain of surfaces, each level half the size of the one before. Texture calls record
 * their call, check it, take their own scripted result, then forward to the level's surface, which
 * records, checks and takes again. The explicit instantiations at the end provide both Direct3D
 * versions.
 */
#include "tests/support/direct3d/RecordingResources.h"

#include <algorithm>
#include <cstring>

#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3D9Rules.h"

namespace yvo {

template <typename I>
RecordingSurface<I>::RecordingSurface(D3DRecordingBasePtr recording, const D3DSURFACE_DESC& desc)
    : m_recording(std::move(recording)), m_desc(desc) {
  uint32_t bytes = d3d9BytesPerPixel(desc.Format);
  // A format for which d3d9BytesPerPixel gives zero counts as four bytes; width 64 of a four-byte
  // format gives pitch 256.
  m_pitch = desc.Width * (bytes ? bytes : 4);
  m_pixels.assign(size_t(m_pitch) * desc.Height, 0);
  ++m_recording->liveObjects;
}

template <typename I>
RecordingSurface<I>::~RecordingSurface() {
  --m_recording->liveObjects;
}

template <typename I>
HRESULT RecordingSurface<I>::GetDesc(D3DSURFACE_DESC* desc) {
  m_recording->record(d3dCall("Surface::GetDesc"));
  if (!desc) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Surface::GetDesc");
  if (FAILED(result)) return result;
  *desc = m_desc;
  return D3D_OK;
}

template <typename I>
HRESULT RecordingSurface<I>::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  D3D9Call call = d3dCall("Surface::LockRect", flags);
  if (rect) {
    call.args.insert(call.args.end(), {double(rect->left), double(rect->top), double(rect->right),
                                       double(rect->bottom)});
  }
  m_recording->record(call);
  RECT area;
  // Refused when there is no output, when the surface is already locked, or when d3d9LockArea
  // rejects the rectangle; otherwise area holds the region to lock.
  if (!locked || m_locked || !d3d9LockArea(rect, m_desc.Width, m_desc.Height, area)) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("Surface::LockRect");
  if (FAILED(result)) return result;
  // Bytes per pixel are recovered from the pitch; the max keeps a zero width from dividing by
  // zero.
  uint32_t bytes = m_pitch / std::max<uint32_t>(m_desc.Width, 1);
  locked->Pitch = int32_t(m_pitch);
  // With pitch 256, four bytes per pixel and an area starting at left 3, top 2, the pointer sits 2
  // * 256 + 12 = 524 bytes in.
  locked->pBits = m_pixels.data() + size_t(area.top) * m_pitch + size_t(area.left) * bytes;
  m_locked = true;
  return D3D_OK;
}

template <typename I>
HRESULT RecordingSurface<I>::UnlockRect() {
  m_recording->record(d3dCall("Surface::UnlockRect"));
  if (!m_locked) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Surface::UnlockRect");
  // The lock is cleared even when the scripted result fails.
  m_locked = false;
  return result;
}

template <typename I>
uint32_t RecordingSurface<I>::pixel32(uint32_t x, uint32_t y) const {
  uint32_t value = 0;
  // x is scaled by four whatever the format, so this reads correctly only for four-byte formats.
  std::memcpy(&value, m_pixels.data() + size_t(y) * m_pitch + size_t(x) * 4, 4);
  return value;
}

template <typename I>
void RecordingSurface<I>::setPixel32(uint32_t x, uint32_t y, uint32_t value) {
  std::memcpy(m_pixels.data() + size_t(y) * m_pitch + size_t(x) * 4, &value, 4);
}

template <typename I, typename S>
RecordingTexture<I, S>::RecordingTexture(D3DRecordingBasePtr recording, uint32_t width,
                                         uint32_t height, uint32_t levels, uint32_t usage,
                                         D3DFORMAT format, D3DPOOL pool)
    : m_recording(std::move(recording)), m_usage(usage), m_pool(pool) {
  ++m_recording->liveObjects;
  uint32_t w = width;
  uint32_t h = height;
  // Levels 0 runs until 1x1; 8x2 then gives 8x2, 4x1, 2x1 and 1x1. A count larger than the chain
  // also stops at 1x1.
  for (uint32_t i = 0; levels == 0 || i < levels; ++i) {
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.Width = w;
    desc.Height = h;
    // Each level surface adds itself to the live-object count.
    m_levels.push_back(new Surface(m_recording, desc));
    if (w == 1 && h == 1) break;
    w = std::max<uint32_t>(w / 2, 1);
    h = std::max<uint32_t>(h / 2, 1);
  }
}

template <typename I, typename S>
RecordingTexture<I, S>::~RecordingTexture() {
  // Releases the reference held on each level since construction.
  for (Surface* level : m_levels) level->Release();
  --m_recording->liveObjects;
}

template <typename I, typename S>
uint32_t RecordingTexture<I, S>::GetLevelCount() {
  return uint32_t(m_levels.size());
}

template <typename I, typename S>
HRESULT RecordingTexture<I, S>::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) {
  m_recording->record(d3dCall("Texture::GetLevelDesc", level));
  // Refused before the scripted result is taken.
  if (level >= m_levels.size() || !desc) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Texture::GetLevelDesc");
  if (FAILED(result)) return result;
  *desc = m_levels[level]->desc();
  return D3D_OK;
}

template <typename I, typename S>
HRESULT RecordingTexture<I, S>::GetSurfaceLevel(uint32_t level, S** surface) {
  m_recording->record(d3dCall("Texture::GetSurfaceLevel", level));
  if (level >= m_levels.size() || !surface) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Texture::GetSurfaceLevel");
  if (FAILED(result)) return result;
  // The reference taken here belongs to the caller.
  m_levels[level]->AddRef();
  *surface = m_levels[level];
  return D3D_OK;
}

template <typename I, typename S>
HRESULT RecordingTexture<I, S>::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                                         uint32_t flags) {
  m_recording->record(d3dCall("Texture::LockRect", level, flags));
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Texture::LockRect");
  if (FAILED(result)) return result;
  // The surface records and takes its own Surface::LockRect result, so one texture lock logs two
  // calls.
  return m_levels[level]->LockRect(locked, rect, flags);
}

template <typename I, typename S>
HRESULT RecordingTexture<I, S>::UnlockRect(uint32_t level) {
  m_recording->record(d3dCall("Texture::UnlockRect", level));
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Texture::UnlockRect");
  if (FAILED(result)) return result;
  // As with locking, the surface logs and takes its own unlock result.
  return m_levels[level]->UnlockRect();
}

template <typename I, typename S>
typename RecordingTexture<I, S>::Surface* RecordingTexture<I, S>::level(uint32_t index) const {
  // Borrowed, with no AddRef; null past the last level.
  return index < m_levels.size() ? m_levels[index] : nullptr;
}

// The template definitions live in this file, so both versions are instantiated here.
template class RecordingSurface<IDirect3DSurface9>;
template class RecordingSurface<IDirect3DSurface8>;
template class RecordingTexture<IDirect3DTexture9, IDirect3DSurface9>;
template class RecordingTexture<IDirect3DTexture8, IDirect3DSurface8>;

}  // namespace yvo
