#pragma once

#include <cstdint>
#include <vector>

#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3D9Object.h"
#include "tests/support/direct3d/D3D9Recording.h"

namespace yvo {

// A zero-filled surface in system memory; refuses locks outside itself and double locks.
class RecordingSurface9 : public D3D9Object<IDirect3DSurface9> {
 public:
  RecordingSurface9(D3D9RecordingPtr recording, const D3DSURFACE_DESC& desc);
  ~RecordingSurface9() override;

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
  D3D9RecordingPtr m_recording;
  D3DSURFACE_DESC m_desc;
  uint32_t m_pitch;
  std::vector<uint8_t> m_pixels;
  bool m_locked = false;
};

// A texture: one RecordingSurface9 per level (0 levels asks for the full chain).
class RecordingTexture9 : public D3D9Object<IDirect3DTexture9> {
 public:
  RecordingTexture9(D3D9RecordingPtr recording, uint32_t width, uint32_t height, uint32_t levels,
                    uint32_t usage, D3DFORMAT format, D3DPOOL pool);
  ~RecordingTexture9() override;

  uint32_t GetLevelCount() override;
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;
  void GenerateMipSubLevels() override;

  RecordingSurface9* level(uint32_t index) const;
  uint32_t usage() const { return m_usage; }
  D3DPOOL pool() const { return m_pool; }

 private:
  D3D9RecordingPtr m_recording;
  uint32_t m_usage;
  D3DPOOL m_pool;
  std::vector<RecordingSurface9*> m_levels;
};

class RecordingVertexShader9 : public D3D9Object<IDirect3DVertexShader9> {
 public:
  explicit RecordingVertexShader9(D3D9RecordingPtr recording);
  ~RecordingVertexShader9() override;

 private:
  D3D9RecordingPtr m_recording;
};

class RecordingPixelShader9 : public D3D9Object<IDirect3DPixelShader9> {
 public:
  explicit RecordingPixelShader9(D3D9RecordingPtr recording);
  ~RecordingPixelShader9() override;

 private:
  D3D9RecordingPtr m_recording;
};

}  // namespace yvo
