#pragma once

#include <cstdint>
#include <vector>

#include "platform/direct3d/D3D9Object.h"
#include "tests/support/direct3d/D3DRecording.h"

namespace yvo {

// A zero-filled surface in system memory; refuses locks outside itself and double locks. The
// surface interfaces of Direct3D 8 and 9 are the same calls.
template <typename Interface>
class RecordingSurface : public D3D9Object<Interface> {
 public:
  RecordingSurface(D3DRecordingBasePtr recording, const D3DSURFACE_DESC& desc);
  ~RecordingSurface() override;

  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  const D3DSURFACE_DESC& desc() const { return m_desc; }
  uint32_t pitch() const { return m_pitch; }
  std::vector<uint8_t>& pixels() { return m_pixels; }
  bool isLocked() const { return m_locked; }
  // The 32-bit pixel at (x, y) of a four-byte format.
  uint32_t pixel32(uint32_t x, uint32_t y) const;
  void setPixel32(uint32_t x, uint32_t y, uint32_t value);

 private:
  D3DRecordingBasePtr m_recording;
  D3DSURFACE_DESC m_desc;
  uint32_t m_pitch;
  std::vector<uint8_t> m_pixels;
  bool m_locked = false;
};

// A texture: one RecordingSurface per level (0 levels asks for the full chain).
template <typename Interface, typename SurfaceInterface>
class RecordingTexture : public D3D9Object<Interface> {
 public:
  using Surface = RecordingSurface<SurfaceInterface>;

  RecordingTexture(D3DRecordingBasePtr recording, uint32_t width, uint32_t height, uint32_t levels,
                   uint32_t usage, D3DFORMAT format, D3DPOOL pool);
  ~RecordingTexture() override;

  uint32_t GetLevelCount() override;
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, SurfaceInterface** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;

  Surface* level(uint32_t index) const;
  uint32_t usage() const { return m_usage; }
  D3DPOOL pool() const { return m_pool; }

 protected:
  const D3DRecordingBasePtr& recording() const { return m_recording; }

 private:
  D3DRecordingBasePtr m_recording;
  uint32_t m_usage;
  D3DPOOL m_pool;
  std::vector<Surface*> m_levels;
};

}  // namespace yvo
