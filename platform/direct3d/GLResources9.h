#pragma once

// Surfaces and textures of the OpenGL backend. A texture's pixels live in an OpenGL texture
// with rows top first. A level has a copy in memory only while it is locked or copied to or
// from: UnlockRect uploads the copy and lets it go, and the next lock reads the level back.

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
  // The memory copy, rows of pitch() bytes (null for render targets). A level without one gets
  // it: read back from OpenGL when `contents` is asked for and OpenGL holds written pixels,
  // zeros otherwise.
  uint8_t* bits(bool contents = true);
  bool hasCopy() const { return !m_bits.empty(); }
  // A level's copy goes once OpenGL holds the same pixels (a surface of its own keeps it).
  void dropCopy();

 private:
  friend class GLTexture9;

  D3DSURFACE_DESC m_desc;
  GLTexture9* m_container;
  uint32_t m_level;
  std::atomic<uint32_t> m_references{1};
  std::vector<uint8_t> m_bits;
  bool m_locked = false;
  bool m_lockedToRead = false;
  // OpenGL holds pixels written to the level; it holds defined ones (zeros if not written) once
  // the level was drawn from.
  bool m_written = false;
  bool m_defined = false;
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
  // Sends the level's memory copy to OpenGL and lets the copy go.
  void upload(uint32_t level);
  // Reads the level's pixels from OpenGL into rows of the level's pitch.
  void readBack(uint32_t level, uint8_t* bits);
  // Levels never written become black and clear before anything reads them from OpenGL.
  void defineLevels();

 private:
  void send(uint32_t level, const void* pixels, GLenum format, GLenum type);

  GLuint m_name = 0;
  bool m_autoMipmaps = false;
  bool m_undefinedLevels = false;
  std::vector<GLSurface9*> m_levels;
};

}  // namespace yvo
