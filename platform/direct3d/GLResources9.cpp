#include "platform/direct3d/GLResources9.h"

#include <algorithm>

#include "platform/direct3d/D3D9Rules.h"
#include "platform/direct3d/GLFunctions9.h"
#include "platform/direct3d/GLPixels9.h"

namespace yvo {

GLSurface9::GLSurface9(const D3DSURFACE_DESC& desc, GLTexture9* container, uint32_t level)
    : m_desc(desc), m_container(container), m_level(level) {
  if (!isRenderTarget()) m_bits.assign(size_t(pitch()) * desc.Height, 0);
}

uint32_t GLSurface9::AddRef() {
  if (m_container) return m_container->AddRef();
  return ++m_references;
}

uint32_t GLSurface9::Release() {
  if (m_container) return m_container->Release();
  const uint32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

uint32_t GLSurface9::pitch() const {
  return m_desc.Width * d3d9BytesPerPixel(m_desc.Format);
}

HRESULT GLSurface9::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = m_desc;
  return D3D_OK;
}

HRESULT GLSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t) {
  RECT area;
  // Render targets live only in OpenGL: their pixels come back through GetRenderTargetData.
  if (!locked || m_locked || isRenderTarget() ||
      !d3d9LockArea(rect, m_desc.Width, m_desc.Height, area)) {
    return D3DERR_INVALIDCALL;
  }
  const uint32_t bpp = d3d9BytesPerPixel(m_desc.Format);
  locked->Pitch = int32_t(pitch());
  locked->pBits = m_bits.data() + size_t(area.top) * pitch() + size_t(area.left) * bpp;
  m_locked = true;
  return D3D_OK;
}

HRESULT GLSurface9::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  if (m_container) m_container->upload(m_level);
  return D3D_OK;
}

GLTexture9::GLTexture9(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                       D3DFORMAT format, D3DPOOL pool) {
  uint32_t chain = 1;
  for (uint32_t w = width, h = height; w > 1 || h > 1;
       w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
    ++chain;
  }
  m_autoMipmaps = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
  if (m_autoMipmaps || (usage & D3DUSAGE_RENDERTARGET)) {
    levels = 1;
  } else if (levels == 0 || levels > chain) {
    levels = chain;
  }
  glGenTextures(1, &m_name);
  glBindTexture(GL_TEXTURE_2D, m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                  m_autoMipmaps ? GLint(chain - 1) : GLint(levels - 1));
  for (uint32_t level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.Width = std::max(1u, width >> level);
    desc.Height = std::max(1u, height >> level);
    m_levels.push_back(new GLSurface9(desc, this, level));
    upload(level);
  }
}

GLTexture9::~GLTexture9() {
  for (GLSurface9* level : m_levels) delete level;
  glDeleteTextures(1, &m_name);
}

uint32_t GLTexture9::GetLevelCount() {
  return uint32_t(m_levels.size());
}

HRESULT GLTexture9::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->GetDesc(desc);
}

HRESULT GLTexture9::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) {
  if (!surface || level >= m_levels.size()) return D3DERR_INVALIDCALL;
  *surface = m_levels[level];
  AddRef();
  return D3D_OK;
}

HRESULT GLTexture9::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                             uint32_t flags) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->LockRect(locked, rect, flags);
}

HRESULT GLTexture9::UnlockRect(uint32_t level) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->UnlockRect();
}

void GLTexture9::GenerateMipSubLevels() {
  if (!m_autoMipmaps) return;
  GLFunctions9 gl;
  if (!gl.load()) return;
  glBindTexture(GL_TEXTURE_2D, m_name);
  gl.generateMipmap(GL_TEXTURE_2D);
}

void GLTexture9::upload(uint32_t level) {
  GLSurface9* surface = m_levels[level];
  const D3DSURFACE_DESC& desc = surface->desc();
  std::vector<uint8_t> rgba(size_t(desc.Width) * desc.Height * 4, 0);
  if (!surface->bits().empty()) {
    d3d9ToRGBA(desc.Format, surface->bits().data(), surface->pitch(), desc.Width, desc.Height,
               rgba.data());
  }
  glBindTexture(GL_TEXTURE_2D, m_name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(desc.Width), GLsizei(desc.Height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (m_autoMipmaps && level == 0 && !surface->bits().empty()) GenerateMipSubLevels();
}

}  // namespace yvo
