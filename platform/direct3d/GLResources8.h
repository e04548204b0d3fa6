#pragma once

// Surfaces and textures of the OpenGL backend's Direct3D 8 device: Direct3D 8 faces over the
// Direct3D 9 device's own, so pixels, formats and lock rules live in one place.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9Object.h"
#include "platform/direct3d/GLResources9.h"

namespace yvo {

class GLTexture8;

class GLSurface8 : public IDirect3DSurface8 {
 public:
  // A level of container, which owns it and whose count it shares.
  GLSurface8(GLSurface9* inner, GLTexture8* container);
  // A surface of its own, adopting one reference to inner.
  explicit GLSurface8(GLSurface9* inner);
  // The device's depth-stencil: described, never locked.
  explicit GLSurface8(const D3DSURFACE_DESC& desc);
  ~GLSurface8() override;

  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  // Null for the depth-stencil.
  GLSurface9* inner() const { return m_inner; }

 private:
  GLSurface9* m_inner = nullptr;
  GLTexture8* m_container = nullptr;
  D3DSURFACE_DESC m_desc;
  std::atomic<uint32_t> m_references{1};
};

class GLTexture8 : public D3D9Object<IDirect3DTexture8> {
 public:
  // Adopts one reference to inner.
  explicit GLTexture8(GLTexture9* inner);
  ~GLTexture8() override;

  uint32_t GetLevelCount() override;
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;

  GLTexture9* inner() const { return m_inner; }

 private:
  GLTexture9* m_inner;
  std::vector<GLSurface8*> m_levels;
};

}  // namespace yvo
