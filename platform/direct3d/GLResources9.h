#pragma once

// Surfaces and textures of the OpenGL backend. A texture's pixels live in an OpenGL texture
// with rows top first; lockable levels keep a copy in memory that UnlockRect uploads.

#include <GL/gl.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3D9Object.h"

namespace yvo {

class GLTexture9;

class GLSurface9 : public IDirect3DSurface9 {
 public:
  // A level of container (which owns it and whose count it shares), or a surface of its own.
  GLSurface9(const D3DSURFACE_DESC& desc, GLTexture9* container, uint32_t level);
  ~GLSurface9() override = default;

  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  const D3DSURFACE_DESC& desc() const { return m_desc; }
  GLTexture9* container() const { return m_container; }
  uint32_t level() const { return m_level; }
  bool isRenderTarget() const { return (m_desc.Usage & D3DUSAGE_RENDERTARGET) != 0; }
  uint32_t pitch() const;
  // The memory copy, empty for render targets.
  std::vector<uint8_t>& bits() { return m_bits; }

 private:
  D3DSURFACE_DESC m_desc;
  GLTexture9* m_container;
  uint32_t m_level;
  std::atomic<uint32_t> m_references{1};
  std::vector<uint8_t> m_bits;
  bool m_locked = false;
};

class GLTexture9 : public D3D9Object<IDirect3DTexture9> {
 public:
  // levels 0 makes the whole chain; AUTOGENMIPMAP keeps one level OpenGL derives the rest of.
  GLTexture9(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
             D3DPOOL pool);
  ~GLTexture9() override;

  uint32_t GetLevelCount() override;
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;
  void GenerateMipSubLevels() override;

  GLuint name() const { return m_name; }
  // Whether OpenGL holds more than the first level: with one level, mipmap filtering picks it
  // whatever the distance.
  bool hasMipmaps() const { return m_autoMipmaps || m_levels.size() > 1; }
  // Sends the level's memory copy to OpenGL.
  void upload(uint32_t level);

 private:
  GLuint m_name = 0;
  bool m_autoMipmaps = false;
  std::vector<GLSurface9*> m_levels;
};

}  // namespace yvo
