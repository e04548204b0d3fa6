/*
 * Wraps the Direct3D 9 surfaces and textures in Direct3D 8 interfaces, passing descriptions and
 * locks to the inner object. A GLTexture8 builds and owns one GLSurface8 per inner level, and such
 * a level passes AddRef and Release to its texture instead of keeping a count. A surface of its
 * own keeps its count and releases its inner surface when deleted. One built from a description
 * answers only GetDesc.
 */
#include "platform/direct3d/GLResources8.h"

namespace yvo {

GLSurface8::GLSurface8(GLSurface9* inner, GLTexture8* container)
    : m_inner(inner), m_container(container) {}

GLSurface8::GLSurface8(GLSurface9* inner) : m_inner(inner) {}

GLSurface8::GLSurface8(const D3DSURFACE_DESC& desc) : m_desc(desc) {}

GLSurface8::~GLSurface8() {
  // A level's inner surface belongs to the inner texture, so only a surface of its own releases
  // it.
  if (m_inner && !m_container) m_inner->Release();
}

uint32_t GLSurface8::AddRef() {
  // A level answers with its texture's count.
  if (m_container) return m_container->AddRef();
  return ++m_references;
}

uint32_t GLSurface8::Release() {
  if (m_container) return m_container->Release();
  const uint32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT GLSurface8::GetDesc(D3DSURFACE_DESC* desc) {
  // With an inner surface, that surface's description is returned and m_desc is not read.
  if (m_inner) return m_inner->GetDesc(desc);
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = m_desc;
  return D3D_OK;
}

HRESULT GLSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  // The description-only form has no pixels to lock.
  return m_inner ? m_inner->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT GLSurface8::UnlockRect() {
  return m_inner ? m_inner->UnlockRect() : D3DERR_INVALIDCALL;
}

GLTexture8::GLTexture8(GLTexture9* inner) : m_inner(inner) {
  for (uint32_t level = 0; level < inner->GetLevelCount(); ++level) {
    IDirect3DSurface9* surface = nullptr;
    inner->GetSurfaceLevel(level, &surface);
    // The inner texture owns its levels; the reference just taken is its own.
    surface->Release();
    m_levels.push_back(new GLSurface8(static_cast<GLSurface9*>(surface), this));
  }
}

GLTexture8::~GLTexture8() {
  // Levels are deleted directly, because their Release would only reach this texture's count.
  for (GLSurface8* level : m_levels) delete level;
  m_inner->Release();
}

uint32_t GLTexture8::GetLevelCount() {
  return uint32_t(m_levels.size());
}

HRESULT GLTexture8::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->GetDesc(desc);
}

HRESULT GLTexture8::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) {
  if (!surface || level >= m_levels.size()) return D3DERR_INVALIDCALL;
  *surface = m_levels[level];
  // The count raised is the texture's, the same one the level's Release drops.
  AddRef();
  return D3D_OK;
}

HRESULT GLTexture8::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                             uint32_t flags) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->LockRect(locked, rect, flags);
}

HRESULT GLTexture8::UnlockRect(uint32_t level) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->UnlockRect();
}

}  // namespace yvo
