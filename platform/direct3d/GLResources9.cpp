/*
 * Keeps each texture level's pixels in an OpenGL texture, with a memory copy only while the level
 * is locked. LockRect fills the copy through bits(), reading the level back with readBack when
 * OpenGL holds written pixels. UnlockRect hands the copy to GLTexture9::upload, which sends it
 * through send and then frees it with dropCopy. Levels share their texture's reference count,
 * while a surface of its own keeps its own count and a lasting copy. Levels first get storage with
 * undefined contents; defineLevels zeroes the never-uploaded ones, and GenerateMipSubLevels has
 * OpenGL derive the chain from level 0.
 */
#include "platform/direct3d/GLResources9.h"

#include <algorithm>

#include "platform/direct3d/D3D9Rules.h"
#include "platform/direct3d/GLFunctions9.h"
#include "platform/direct3d/GLPixels9.h"

namespace yvo {

GLSurface9::GLSurface9(const D3DSURFACE_DESC& desc, GLTexture9* container, uint32_t level)
    : m_desc(desc), m_container(container), m_level(level) {
  // A texture's level gets its copy when it is locked; a surface of its own is nothing else.
  if (!isRenderTarget() && !container) m_bits.assign(size_t(pitch()) * desc.Height, 0);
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
  // Rows are tight, width times bytes per pixel; send and readBack rely on this by setting OpenGL
  // alignment to 1.
  return m_desc.Width * d3d9BytesPerPixel(m_desc.Format);
}

HRESULT GLSurface9::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = m_desc;
  return D3D_OK;
}

uint8_t* GLSurface9::bits(bool contents) {
  // Render targets have no copy, and callers get null.
  if (isRenderTarget()) return nullptr;
  if (m_bits.empty()) {
    m_bits.assign(size_t(pitch()) * m_desc.Height, 0);
    // Without m_written, OpenGL holds nothing written, so the zeros stay; contents false skips the
    // read for callers that overwrite the whole level.
    if (contents && m_written && m_container) m_container->readBack(m_level, m_bits.data());
  }
  return m_bits.data();
}

void GLSurface9::dropCopy() {
  // Formats OpenGL cannot give back unchanged keep their copy, and so does a locked level.
  if (!m_container || m_locked || !d3d9KeptByOpenGL(m_desc.Format)) return;
  // Swapping with an empty vector frees the memory, which clear() would keep; hasCopy() then reads
  // false.
  std::vector<uint8_t>().swap(m_bits);
}

HRESULT GLSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  RECT area;
  // Render targets live only in OpenGL: their pixels come back through GetRenderTargetData.
  if (!locked || m_locked || isRenderTarget() ||
      !d3d9LockArea(rect, m_desc.Width, m_desc.Height, area)) {
    return D3DERR_INVALIDCALL;
  }
  const uint32_t bpp = d3d9BytesPerPixel(m_desc.Format);
  locked->Pitch = int32_t(pitch());
  // pBits points at the rect's top-left inside the whole copy, so rows stay pitch() apart; e.g.
  // top 2 and left 3, with 4-byte pixels and pitch 64, is offset 2*64+3*4 = 140.
  locked->pBits = bits() + size_t(area.top) * pitch() + size_t(area.left) * bpp;
  m_locked = true;
  // Kept for UnlockRect, which then skips the upload.
  m_lockedToRead = (flags & D3DLOCK_READONLY) != 0;
  return D3D_OK;
}

HRESULT GLSurface9::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  // A surface of its own has nothing in OpenGL to update and keeps its copy.
  if (!m_container) return D3D_OK;
  // A read-only lock changed nothing OpenGL holds.
  if (m_lockedToRead)
    dropCopy();
  else
    m_container->upload(m_level);
  return D3D_OK;
}

GLTexture9::GLTexture9(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                       D3DFORMAT format, D3DPOOL pool) {
  uint32_t chain = 1;
  // chain counts the levels down to 1x1: e.g. 8x2 goes 8x2, 4x1, 2x1, 1x1, so 4.
  for (uint32_t w = width, h = height; w > 1 || h > 1;
       w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
    ++chain;
  }
  m_autoMipmaps = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
  // Auto-mipmapped textures and render targets keep one level; a levels value of 0, or one above
  // the chain, becomes the full chain.
  if (m_autoMipmaps || (usage & D3DUSAGE_RENDERTARGET)) {
    levels = 1;
  } else if (levels == 0 || levels > chain) {
    levels = chain;
  }
  glGenTextures(1, &m_name);
  glBindTexture(GL_TEXTURE_2D, m_name);
  // MAX_LEVEL spans the whole chain when OpenGL derives it, and otherwise only the levels made, so
  // sampling does not look for levels never given.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                  m_autoMipmaps ? GLint(chain - 1) : GLint(levels - 1));
  for (uint32_t level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    // Each level halves with a floor of 1, e.g. level 2 of 8x2 is 2x1.
    desc.Width = std::max(1u, width >> level);
    desc.Height = std::max(1u, height >> level);
    m_levels.push_back(new GLSurface9(desc, this, level));
    if (usage & D3DUSAGE_RENDERTARGET) {
      // A render target is filled with zeros at once, since upload finds no copy for it.
      upload(level);
    } else {
      // Storage only: the level is almost always written at once, and its first upload fills it.
      send(level, nullptr, GL_RGBA, GL_UNSIGNED_BYTE);
      // Marks that a level may be read before being defined, for defineLevels.
      m_undefinedLevels = true;
    }
  }
}

GLTexture9::~GLTexture9() {
  // Levels are deleted directly, because their Release would only reach this texture's count.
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
  // The count raised is the texture's, as the level's own Release drops it.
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
  // Without AUTOGENMIPMAP there is nothing to derive, and the caller's levels stay as written.
  if (!m_autoMipmaps) return;
  // Level 0 must hold defined pixels before OpenGL derives from it.
  defineLevels();
  GLFunctions9 gl;
  // If the functions do not load, the call does nothing.
  if (!gl.load()) return;
  glBindTexture(GL_TEXTURE_2D, m_name);
  gl.generateMipmap(GL_TEXTURE_2D);
}

void GLTexture9::upload(uint32_t level) {
  GLSurface9* surface = m_levels[level];
  const D3DSURFACE_DESC& desc = surface->desc();
  if (!surface->hasCopy()) {
    // Nothing written yet (or a render target): the level starts black and clear.
    const std::vector<uint8_t> zeros(size_t(desc.Width) * desc.Height * 4, 0);
    // The zeros are 4 bytes per pixel, because they go as GL_RGBA bytes whatever the format.
    send(level, zeros.data(), GL_RGBA, GL_UNSIGNED_BYTE);
    surface->m_defined = true;
    return;
  }
  GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
  // Formats with a direct transfer are sent from the copy as is; the rest are converted to RGBA
  // bytes first.
  if (d3d9GLTransfer(desc.Format, format, type)) {
    send(level, surface->m_bits.data(), format, type);
  } else {
    std::vector<uint8_t> rgba(size_t(desc.Width) * desc.Height * 4);
    d3d9ToRGBA(desc.Format, surface->m_bits.data(), surface->pitch(), desc.Width, desc.Height,
               rgba.data());
    send(level, rgba.data(), GL_RGBA, GL_UNSIGNED_BYTE);
  }
  // m_written lets the next lock read these pixels back instead of starting from zeros.
  surface->m_written = true;
  surface->m_defined = true;
  // A new level 0 regenerates the derived levels.
  if (m_autoMipmaps && level == 0) GenerateMipSubLevels();
  // Called last, because the steps above still read the copy.
  surface->dropCopy();
}

void GLTexture9::defineLevels() {
  // The flag is cleared on the first call, so later calls return at once.
  if (!m_undefinedLevels) return;
  m_undefinedLevels = false;
  for (uint32_t level = 0; level < m_levels.size(); ++level) {
    if (m_levels[level]->m_defined) continue;
    GLSurface9* surface = m_levels[level];
    const D3DSURFACE_DESC& desc = surface->desc();
    const std::vector<uint8_t> zeros(size_t(desc.Width) * desc.Height * 4, 0);
    send(level, zeros.data(), GL_RGBA, GL_UNSIGNED_BYTE);
    surface->m_defined = true;
  }
}

void GLTexture9::send(uint32_t level, const void* pixels, GLenum format, GLenum type) {
  const D3DSURFACE_DESC& desc = m_levels[level]->desc();
  glBindTexture(GL_TEXTURE_2D, m_name);
  // Alignment 1 matches the tight rows of pitch(); with the default of 4, a 3-pixel R8G8B8 row of
  // 9 bytes would be read as padded to 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Every level is stored as RGBA8 whatever the Direct3D format; format and type describe only the
  // pixels sent, and null pixels only allocate storage.
  glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(desc.Width), GLsizei(desc.Height), 0,
               format, type, pixels);
}

void GLTexture9::readBack(uint32_t level, uint8_t* bits) {
  const D3DSURFACE_DESC& desc = m_levels[level]->desc();
  glBindTexture(GL_TEXTURE_2D, m_name);
  // Pack alignment 1 keeps rows tight on the way out as well.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
  if (d3d9GLTransfer(desc.Format, format, type)) {
    glGetTexImage(GL_TEXTURE_2D, GLint(level), format, type, bits);
    return;
  }
  std::vector<uint8_t> rgba(size_t(desc.Width) * desc.Height * 4);
  glGetTexImage(GL_TEXTURE_2D, GLint(level), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The RGBA bytes are narrowed back into the format and written at the level's pitch.
  d3d9FromRGBA(desc.Format, rgba.data(), desc.Width, desc.Height, bits, m_levels[level]->pitch());
}

}  // namespace yvo
