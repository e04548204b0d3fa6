/*
 * Runs Direct3D 9 device calls on OpenGL: create makes a GL context current for the window, loads
 * functions, builds the frames through makeFrames and makeBuffers, reads the driver's limits and
 * resets the stored states. Drawing goes to the back frame when the back buffer is the target, and
 * otherwise to the target frame with the texture level attached; attachTarget picks and binds the
 * right one. The read-backs, Present and useDepthStencil bind other frames and end by binding the
 * current target's again. Present blits the back frame into the window and then swaps the back and
 * front colour buffers. Each draw calls applyStates with the current vertex format, binds the
 * caller's vertices, draws and unbinds them, and no shader can be made.
 */
#include "platform/direct3d/GLDevice9.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/WindowSystem.h"
#include "platform/direct3d/D3D9Rules.h"
#include "platform/direct3d/GLPixels9.h"

namespace yvo {

namespace {

// Any type outside the six listed falls through to GL_POINTS.
GLenum primitiveMode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST:
      return GL_POINTS;
    case D3DPT_LINELIST:
      return GL_LINES;
    case D3DPT_LINESTRIP:
      return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
      return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
      return GL_TRIANGLE_FAN;
  }
  return GL_POINTS;
}

// The four depth formats that CreateOffscreenPlainSurface refuses.
bool isDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D16 ||
         format == D3DFMT_D32;
}

}  // namespace

// Only stores the window and context; create is the way to get a working device, since the
// constructor is private.
GLDevice9::GLDevice9(platform::WindowId window, platform::GLContextId context)
    : m_window(window), m_context(context) {}

// The order matters: the context must be current before the functions load and any GL object is
// made, and the frames must exist before the limits are read and the states reset.
GLDevice9* GLDevice9::create(platform::WindowId window, const D3DPRESENT_PARAMETERS& parameters) {
  platform::WindowSystem& ws = platform::windowSystem();
#ifdef __GLIBC__
  // With Mesa's rasteriser threads behind, some runs freed a block at the heap's top on every
  // draw: glibc gave it back to the system and faulted it in again each time, costing the main
  // thread 60-90 ms per frame instead of 2-3. The top is kept up to this size instead.
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
  const platform::GLContextId context = ws.createGLContext(window);
  // A context id of 0 means the window system could not make one.
  if (context == 0) return nullptr;
  // A context that cannot be made current is deleted here, because no device exists yet to own it.
  if (!ws.makeGLContextCurrent(window, context)) {
    ws.deleteGLContext(context);
    return nullptr;
  }
  GLDevice9* device = new GLDevice9(window, context);
  // From here on cleanup goes through Release and the destructor; dropFrames there copes with
  // functions that never loaded.
  if (!device->m_gl.load() || !device->makeFrames(parameters)) {
    device->Release();
    return nullptr;
  }
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &device->m_textureUnits);
  // Clamped to 1..kStages; a driver reporting 16 units gives 8, and one reporting 0 gives 1.
  device->m_textureUnits = std::clamp<GLint>(device->m_textureUnits, 1, GLint(kStages));
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device->m_maxTextureSize);
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Without the extension m_maxAnisotropy stays 0, and GetDeviceCaps then reports no anisotropic
  // filtering.
  if (extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &device->m_maxAnisotropy);

  // Every byte of 0xFFFFFFFF is 255, so the 1x1 texel is opaque white in any byte order.
  const uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &device->m_white);
  glBindTexture(GL_TEXTURE_2D, device->m_white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  // Nearest filters need no mip levels; with OpenGL's default mipmapped minification filter this
  // single-level texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  device->resetStates();
  return device;
}

// GL objects are deleted while the context is still current; the context itself goes last.
GLDevice9::~GLDevice9() {
  // Drops the reference held for each stage's texture.
  for (IDirect3DTexture9*& texture : m_textures) {
    if (texture) texture->Release();
    texture = nullptr;
  }
  if (m_target) m_target->Release();
  if (m_backBuffer) m_backBuffer->Release();
  dropFrames();
  if (m_white) glDeleteTextures(1, &m_white);
  platform::WindowSystem& ws = platform::windowSystem();
  // Stops the message watch so that watchWindow is never called with a destroyed device.
  ws.watchMessages(m_window, nullptr, nullptr);
  ws.makeGLContextCurrent(m_window, 0);
  ws.deleteGLContext(m_context);
}

// Zero width or height takes the window's client size, never less than 1: a client 800 wide and 0
// high gives an 800x1 back buffer. An unknown format becomes X8R8G8B8.
bool GLDevice9::makeFrames(const D3DPRESENT_PARAMETERS& parameters) {
  m_parameters = parameters;
  if (m_parameters.BackBufferWidth == 0 || m_parameters.BackBufferHeight == 0) {
    platform::WindowRect client;
    platform::windowSystem().getClientRect(m_window, client);
    if (m_parameters.BackBufferWidth == 0)
      m_parameters.BackBufferWidth = uint32_t(std::max(1, client.right - client.left));
    if (m_parameters.BackBufferHeight == 0)
      m_parameters.BackBufferHeight = uint32_t(std::max(1, client.bottom - client.top));
  }
  if (m_parameters.BackBufferFormat == D3DFMT_UNKNOWN)
    m_parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  const GLsizei width = GLsizei(m_parameters.BackBufferWidth);
  const GLsizei height = GLsizei(m_parameters.BackBufferHeight);

  // A reset to the same size keeps the buffers (a back buffer may start with any contents):
  // making them again cost the start a tenth of its time.
  if (m_backFrame != 0 && width == m_frameWidth && height == m_frameHeight &&
      (m_depthStencil != 0) == (m_parameters.EnableAutoDepthStencil != 0)) {
    // The kept buffers get the depth-stencil attached again, since a Direct3D 8 device may have
    // detached it with useDepthStencil.
    if (FAILED(useDepthStencil(m_depthStencil != 0))) return false;
  } else if (!makeBuffers(width, height)) {
    return false;
  }

  // Only these fields are filled in for the back buffer's surface.
  D3DSURFACE_DESC desc;
  desc.Format = m_parameters.BackBufferFormat;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  desc.Pool = D3DPOOL_DEFAULT;
  desc.Width = m_parameters.BackBufferWidth;
  desc.Height = m_parameters.BackBufferHeight;
  // The old references are dropped; the new back buffer holds one reference in m_backBuffer and a
  // second, added below, in m_target.
  if (m_target) m_target->Release();
  if (m_backBuffer) m_backBuffer->Release();
  // A surface with no container is how the back buffer looks; SetRenderTarget and
  // GetRenderTargetData accept a containerless surface only when it is m_backBuffer.
  m_backBuffer = new GLSurface9(desc, nullptr, 0);
  m_target = m_backBuffer;
  m_target->AddRef();
  attachTarget(m_target);
  m_presented = false;

  // Only the immediate interval gives 0; any other value syncs each swap to the display.
  platform::windowSystem().setSwapInterval(
      m_parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  // A reset while the window is inactive leaves the display to the desktop until it returns.
  if (m_parameters.Windowed) m_displayGivenBack = false;
  // Fullscreen takes the display mode unless the window is inactive and the desktop's mode was
  // already restored.
  if (!m_parameters.Windowed && !m_displayGivenBack) enterDisplayMode();
  // A fullscreen device gives the display back while its window is inactive.
  platform::windowSystem().watchMessages(m_window, m_parameters.Windowed ? nullptr : watchWindow,
                                         this);
  return true;
}

// dropFrames zeroes every name first, so the depth-stencil check when attaching reflects only this
// request.
bool GLDevice9::makeBuffers(GLsizei width, GLsizei height) {
  dropFrames();
  m_gl.genRenderbuffers(1, &m_backColour);
  m_gl.bindRenderbuffer(GL_RENDERBUFFER, m_backColour);
  m_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  m_gl.genRenderbuffers(1, &m_frontColour);
  m_gl.bindRenderbuffer(GL_RENDERBUFFER, m_frontColour);
  m_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  if (m_parameters.EnableAutoDepthStencil) {
    m_gl.genRenderbuffers(1, &m_depthStencil);
    m_gl.bindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    m_gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  }

  m_gl.genFramebuffers(1, &m_frontFrame);
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_frontFrame);
  m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               m_frontColour);
  // The front frame starts opaque black, so a front-buffer read before the first Present gives
  // black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  m_gl.genFramebuffers(1, &m_targetFrame);
  m_gl.genFramebuffers(1, &m_backFrame);
  // Both frames share the one depth-stencil; the loop ends with m_backFrame bound, which is where
  // the back colour buffer is attached next.
  for (GLuint frame : {m_targetFrame, m_backFrame}) {
    m_gl.bindFramebuffer(GL_FRAMEBUFFER, frame);
    if (m_depthStencil) {
      m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   m_depthStencil);
    }
  }
  m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_backColour);
  // New buffers always start with the depth-stencil in use.
  m_depthStencilInUse = true;
  m_frameWidth = width;
  m_frameHeight = height;
  // Only the back frame, the one still bound, is checked for completeness.
  return m_gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLDevice9::enterDisplayMode() {
  platform::DisplayMode mode;
  mode.width = int32_t(m_parameters.BackBufferWidth);
  mode.height = int32_t(m_parameters.BackBufferHeight);
  // R5G6B5 asks for a 16-bit mode; any other format asks for 32.
  mode.bits = m_parameters.BackBufferFormat == D3DFMT_R5G6B5 ? 16 : 32;
  mode.refreshRate = int32_t(m_parameters.FullScreen_RefreshRateInHz);
  platform::windowSystem().changeDisplayMode(m_window, mode);
}

// Only ActivateApp matters; a nonzero wParam means activation. m_displayGivenBack takes
// restoreDisplayMode's result, so a failed restore is tried again on the next deactivation.
void GLDevice9::watchWindow(void* context, platform::WindowMessage id, uintptr_t wParam, intptr_t) {
  if (id != platform::WindowMessage::ActivateApp) return;
  GLDevice9* device = static_cast<GLDevice9*>(context);
  if (wParam != 0 && device->m_displayGivenBack) {
    device->m_displayGivenBack = false;
    device->enterDisplayMode();
  } else if (wParam == 0 && !device->m_displayGivenBack) {
    device->m_displayGivenBack = platform::windowSystem().restoreDisplayMode();
  }
}

void GLDevice9::dropFrames() {
  // A context that never gave the functions never made the frames either.
  if (!m_gl.deleteFramebuffers || !m_gl.bindFramebuffer || !m_gl.deleteRenderbuffers) return;
  // Unbinds before deleting so no deleted frame stays bound.
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  for (GLuint* frame : {&m_backFrame, &m_targetFrame, &m_frontFrame}) {
    if (*frame) m_gl.deleteFramebuffers(1, frame);
    *frame = 0;
  }
  for (GLuint* buffer : {&m_backColour, &m_frontColour, &m_depthStencil}) {
    if (*buffer) m_gl.deleteRenderbuffers(1, buffer);
    *buffer = 0;
  }
}

// The back buffer draws into the back frame, and any texture target into the shared target frame.
GLuint GLDevice9::frameOf(GLSurface9* target) const {
  return target == m_backBuffer ? m_backFrame : m_targetFrame;
}

void GLDevice9::attachTarget(GLSurface9* target) {
  // The target frame has one colour attachment, so only one texture level can be attached at a
  // time, and it is attached again whenever it is chosen.
  if (target != m_backBuffer) {
    m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_targetFrame);
    m_gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                              target->container()->name(), GLint(target->level()));
  }
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, frameOf(target));
}

// A pack alignment of 1 makes the rows tightly packed at Width*4 bytes, so rgba must hold
// Width*Height*4 bytes.
void GLDevice9::readTarget(GLSurface9* target, uint8_t* rgba) {
  attachTarget(target);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, GLsizei(target->desc().Width), GLsizei(target->desc().Height), GL_RGBA,
               GL_UNSIGNED_BYTE, rgba);
  // Puts the current target's frame back after reading another target.
  attachTarget(m_target);
}

HRESULT GLDevice9::TestCooperativeLevel() {
  // Reports OK on every call; no device-lost state is kept.
  return D3D_OK;
}

// Starts from zeroed caps. Lights and clip planes are capped at kLights (8) and kClipPlanes (6): a
// driver with 32 planes reports 6. MaxAnisotropy is truncated, so 16.0 gives 16.
HRESULT GLDevice9::GetDeviceCaps(D3DCAPS9* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = D3DCAPS9();
  GLint lights = 0, planes = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps->PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
  caps->TextureCaps = D3DPTEXTURECAPS_MIPMAP;
  if (m_maxAnisotropy > 0.0f) {
    caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    caps->MaxAnisotropy = uint32_t(m_maxAnisotropy);
  }
  caps->StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT;
  caps->MaxTextureWidth = caps->MaxTextureHeight = uint32_t(m_maxTextureSize);
  caps->MaxActiveLights = uint32_t(std::min<GLint>(lights, kLights));
  caps->MaxUserClipPlanes = uint32_t(std::min<GLint>(planes, kClipPlanes));
  caps->MaxSimultaneousTextures = uint32_t(m_textureUnits);
  caps->MaxPrimitiveCount = kMaxPrimitiveCount;
  caps->NumSimultaneousRTs = 1;
  return D3D_OK;
}

HRESULT GLDevice9::GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) {
  // Only swap chain 0 exists.
  if (!mode || swapChain != 0) return D3DERR_INVALIDCALL;
  platform::DisplayMode current;
  if (!platform::windowSystem().currentDisplayMode(current)) return D3DERR_NOTAVAILABLE;
  mode->Width = uint32_t(current.width);
  mode->Height = uint32_t(current.height);
  mode->RefreshRate = uint32_t(current.refreshRate);
  // 16-bit modes report R5G6B5; anything else reports X8R8G8B8.
  mode->Format = current.bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  return D3D_OK;
}

HRESULT GLDevice9::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  if (!makeFrames(*parameters)) return D3DERR_NOTAVAILABLE;
  *parameters = m_parameters;
  resetStates();
  return D3D_OK;
}

// The source and destination rectangles and the dirty region are ignored; the whole frame is
// shown.
HRESULT GLDevice9::Present(const RECT*, const RECT*, HWND windowOverride, const void*) {
  const platform::WindowId window = windowOverride ? windowOverride : m_window;
  const GLint width = GLint(m_parameters.BackBufferWidth);
  const GLint height = GLint(m_parameters.BackBufferHeight);
  // The scissor test, which Clear leaves on, would also clip the blit.
  glDisable(GL_SCISSOR_TEST);
  m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_backFrame);

  platform::WindowRect client;
  platform::windowSystem().getClientRect(window, client);
  const GLint clientWidth = std::max(1, client.right - client.left);
  const GLint clientHeight = std::max(1, client.bottom - client.top);
  m_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  // Rows run top first in the frame and bottom first in the window.
  const bool sameSize = clientWidth == width && clientHeight == height;
  // The destination y runs from clientHeight down to 0 to flip the rows. A 640x480 frame shown in
  // a 1280x960 client is stretched with GL_LINEAR, while an exact fit uses GL_NEAREST.
  m_gl.blitFramebuffer(0, 0, width, height, 0, clientHeight, clientWidth, 0, GL_COLOR_BUFFER_BIT,
                       sameSize ? GL_NEAREST : GL_LINEAR);
  ++m_frameCopies;
  // The colour buffers below are swapped even when the window swap fails; only the returned code
  // tells the caller.
  const bool swapped = platform::windowSystem().swapBuffers(window);
  // The presented colour buffer is kept as the front one instead of being copied there: a
  // discarded back buffer may start the next frame with any contents.
  std::swap(m_backColour, m_frontColour);
  // Both frames get their colour attachments again to match the swapped names.
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_frontFrame);
  m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               m_frontColour);
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_backFrame);
  m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_backColour);
  attachTarget(m_target);
  m_presented = true;
  return swapped ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

HRESULT GLDevice9::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE,
                                 IDirect3DSurface9** surface) {
  if (!surface || swapChain != 0 || index != 0) return D3DERR_INVALIDCALL;
  *surface = m_backBuffer;
  m_backBuffer->AddRef();
  return D3D_OK;
}

// The destination must be a lockable A8R8G8B8 surface, not a render target. It is filled as if it
// covered the screen, with the frame placed at the window's client position.
HRESULT GLDevice9::GetFrontBufferData(uint32_t swapChain, IDirect3DSurface9* destination) {
  GLSurface9* surface = dynamic_cast<GLSurface9*>(destination);
  if (swapChain != 0 || !surface || surface->isRenderTarget() ||
      surface->desc().Format != D3DFMT_A8R8G8B8) {
    return D3DERR_INVALIDCALL;
  }
  const D3DSURFACE_DESC& desc = surface->desc();
  const uint32_t width = m_parameters.BackBufferWidth, height = m_parameters.BackBufferHeight;
  // Sized by the back buffer, since the front frame has the same size.
  std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_frontFrame);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  attachTarget(m_target);

  int32_t left = 0, top = 0;
  platform::windowSystem().clientToScreen(m_window, left, top);
  // If the client area sits at (100, 50), destination pixel (100, 50) takes frame pixel (0, 0),
  // and (99, 50) stays opaque black.
  uint8_t* bits = surface->bits(false);
  for (uint32_t y = 0; y < desc.Height; ++y) {
    for (uint32_t x = 0; x < desc.Width; ++x) {
      // Signed 64-bit coordinates let pixels left of or above the window go negative instead of
      // wrapping.
      const int64_t fx = int64_t(x) - left, fy = int64_t(y) - top;
      uint32_t argb = 0xFF000000u;
      if (fx >= 0 && fy >= 0 && fx < int64_t(width) && fy < int64_t(height)) {
        const uint8_t* p = rgba.data() + (size_t(fy) * width + size_t(fx)) * 4;
        // RGBA bytes become ARGB with red in bits 16-23, green in 8-15 and blue in 0-7; alpha is
        // forced to 255.
        argb = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      }
      std::memcpy(bits + size_t(y) * surface->pitch() + size_t(x) * 4, &argb, 4);
    }
  }
  // A surface inside a texture has its changed level uploaded so that drawing sees the new pixels.
  if (surface->container()) surface->container()->upload(surface->level());
  return D3D_OK;
}

HRESULT GLDevice9::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                       IDirect3DSurface9* destination) {
  GLSurface9* source = dynamic_cast<GLSurface9*>(renderTarget);
  GLSurface9* target = dynamic_cast<GLSurface9*>(destination);
  // The source must be a render target and the destination must not be; both need the same size,
  // and the destination needs a format with a known pixel size.
  if (!source || !target || !source->isRenderTarget() || target->isRenderTarget() ||
      source->desc().Width != target->desc().Width ||
      source->desc().Height != target->desc().Height ||
      d3d9BytesPerPixel(target->desc().Format) == 0) {
    return D3DERR_INVALIDCALL;
  }
  // A containerless render target is accepted only as the back buffer, since readTarget needs a
  // frame to read it from.
  if (!source->container() && source != m_backBuffer) return D3DERR_INVALIDCALL;
  const uint32_t width = source->desc().Width, height = source->desc().Height;
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  readTarget(source, rgba.data());
  // The RGBA read-back is converted into the destination's own format and pitch.
  d3d9FromRGBA(target->desc().Format, rgba.data(), width, height, target->bits(false),
               target->pitch());
  if (target->container()) target->container()->upload(target->level());
  return D3D_OK;
}

HRESULT GLDevice9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                 void*) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Sizes must lie in 1..the driver's maximum texture size; depth-stencil textures are refused,
  // and sharedHandle is ignored.
  if (width == 0 || height == 0 || width > uint32_t(m_maxTextureSize) ||
      height > uint32_t(m_maxTextureSize) || d3d9BytesPerPixel(format) == 0 ||
      (usage & D3DUSAGE_DEPTHSTENCIL)) {
    return D3DERR_INVALIDCALL;
  }
  // Render-target textures are limited to the default pool and the two 32-bit RGB formats.
  if ((usage & D3DUSAGE_RENDERTARGET) &&
      (pool != D3DPOOL_DEFAULT || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))) {
    return D3DERR_INVALIDCALL;
  }
  *texture = new GLTexture9(width, height, levels, usage, format, pool);
  // Binds the current target's frame again once the texture has been made.
  attachTarget(m_target);
  return D3D_OK;
}

HRESULT GLDevice9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                               D3DPOOL pool, IDirect3DSurface9** surface, void*) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // No upper size limit is checked here, unlike CreateTexture.
  if (width == 0 || height == 0 || d3d9BytesPerPixel(format) == 0 || isDepthFormat(format))
    return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  desc.Format = format;
  desc.Pool = pool;
  desc.Width = width;
  desc.Height = height;
  *surface = new GLSurface9(desc, nullptr, 0);
  return D3D_OK;
}

HRESULT GLDevice9::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) {
  GLSurface9* target = dynamic_cast<GLSurface9*>(surface);
  // Only index 0. A target needs a container, unless it is the back buffer, so that frameOf and
  // attachTarget have something to attach.
  if (index != 0 || !target || !target->isRenderTarget() ||
      (!target->container() && target != m_backBuffer)) {
    return D3DERR_INVALIDCALL;
  }
  // AddRef comes before Release, so setting the current target again never drops its count to zero
  // in between.
  target->AddRef();
  m_target->Release();
  m_target = target;
  attachTarget(m_target);
  // As Direct3D does, a new target resets the view port to the whole of it.
  m_viewport = D3DVIEWPORT9{0, 0, target->desc().Width, target->desc().Height, 0.0f, 1.0f};
  return D3D_OK;
}

HRESULT GLDevice9::useDepthStencil(bool use) {
  // Asking to use a depth-stencil that was never made fails; turning it off always succeeds.
  if (use && !m_depthStencil) return D3DERR_INVALIDCALL;
  m_depthStencilInUse = use;
  // Without an attachment OpenGL passes every depth and stencil test and writes neither.
  for (GLuint frame : {m_targetFrame, m_backFrame}) {
    m_gl.bindFramebuffer(GL_FRAMEBUFFER, frame);
    m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 use ? m_depthStencil : 0);
  }
  attachTarget(m_target);
  return D3D_OK;
}

HRESULT GLDevice9::GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) {
  if (index != 0 || !surface) return D3DERR_INVALIDCALL;
  *surface = m_target;
  // The caller receives a new reference.
  m_target->AddRef();
  return D3D_OK;
}

HRESULT GLDevice9::BeginScene() {
  // Scenes cannot nest: a second BeginScene fails, and so does an EndScene without a matching
  // BeginScene.
  if (m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

HRESULT GLDevice9::EndScene() {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = false;
  // Flushes the commands queued during the scene.
  glFlush();
  return D3D_OK;
}

HRESULT GLDevice9::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color,
                         float z, uint32_t stencil) {
  // Rectangles are needed when count is nonzero. Depth and stencil clears need a depth-stencil
  // that exists and is in use.
  if ((count > 0 && !rects) || ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) &&
                                (!m_depthStencil || !m_depthStencilInUse))) {
    return D3DERR_INVALIDCALL;
  }
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
  if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
  // Nothing to clear succeeds without touching the binding.
  if (mask == 0) return D3D_OK;
  m_gl.bindFramebuffer(GL_FRAMEBUFFER, frameOf(m_target));
  // A clear writes every channel whatever the masks for drawing say.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // The ARGB colour unpacks as 0x80FF0000 to red 1, green 0, blue 0 and alpha 128/255, about
  // 0.502.
  glClearColor(float((color >> 16) & 255) / 255.0f, float((color >> 8) & 255) / 255.0f,
               float(color & 255) / 255.0f, float(color >> 24) / 255.0f);
  // Depth is clamped to 0..1, and only the stencil's low 8 bits are kept.
  glClearDepth(std::clamp(z, 0.0f, 1.0f));
  glClearStencil(GLint(stencil & 0xFF));
  // The scissor stays enabled after the clear, which is why Present turns it off.
  glEnable(GL_SCISSOR_TEST);
  const D3DRECT whole{int32_t(m_viewport.X), int32_t(m_viewport.Y),
                      int32_t(m_viewport.X + m_viewport.Width),
                      int32_t(m_viewport.Y + m_viewport.Height)};
  // A count of 0 clears the whole viewport once. Each rectangle is cut to the viewport, and empty
  // results are skipped.
  const uint32_t areas = count > 0 ? count : 1;
  for (uint32_t i = 0; i < areas; ++i) {
    const D3DRECT& r = count > 0 ? rects[i] : whole;
    const int32_t x1 = std::max(r.x1, whole.x1), y1 = std::max(r.y1, whole.y1);
    const int32_t x2 = std::min(r.x2, whole.x2), y2 = std::min(r.y2, whole.y2);
    if (x2 <= x1 || y2 <= y1) continue;
    // Frame rows run top first, so Direct3D's y goes to glScissor unchanged. With a 640x480
    // viewport, the rectangle (600,400)-(700,500) becomes a 40x80 scissor at (600,400).
    glScissor(x1, y1, x2 - x1, y2 - y1);
    glClear(mask);
  }
  return D3D_OK;
}

HRESULT GLDevice9::SetFVF(uint32_t fvf) {
  // Only stored; each draw reads it.
  m_fvf = fvf;
  return D3D_OK;
}

HRESULT GLDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                   const void* vertices, uint32_t stride) {
  // A draw needs an XYZ position in the vertex format, a stride at least the format's vertex size
  // and at most kMaxPrimitiveCount (0xFFFFF) primitives.
  if (FAILED(d3d9CheckDraw(type, vertices)) || !(m_fvf & D3DFVF_XYZ) ||
      stride < d3d9VertexStride(m_fvf) || primitiveCount > kMaxPrimitiveCount) {
    return D3DERR_INVALIDCALL;
  }
  // A draw of zero primitives succeeds without touching OpenGL state.
  if (primitiveCount == 0) return D3D_OK;
  // States are applied before the vertices are bound, and the vertices are unbound after the draw.
  applyStates(m_fvf);
  bindVertices(static_cast<const uint8_t*>(vertices), stride, m_fvf);
  glDrawArrays(primitiveMode(type), 0, GLsizei(d3d9ElementCount(type, primitiveCount)));
  unbindVertices();
  return D3D_OK;
}

HRESULT GLDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                          uint32_t numVertices, uint32_t primitiveCount,
                                          const void* indices, D3DFORMAT indexFormat,
                                          const void* vertices, uint32_t stride) {
  if (FAILED(d3d9CheckIndexedDraw(type, minVertexIndex, numVertices, primitiveCount, indices,
                                  indexFormat, vertices)) ||
      !(m_fvf & D3DFVF_XYZ) || stride < d3d9VertexStride(m_fvf) ||
      primitiveCount > kMaxPrimitiveCount) {
    return D3DERR_INVALIDCALL;
  }
  if (primitiveCount == 0) return D3D_OK;
  applyStates(m_fvf);
  bindVertices(static_cast<const uint8_t*>(vertices), stride, m_fvf);
  // D3DFMT_INDEX16 gives 16-bit indices; any other format is read as 32-bit.
  glDrawElements(primitiveMode(type), GLsizei(d3d9ElementCount(type, primitiveCount)),
                 indexFormat == D3DFMT_INDEX16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices);
  unbindVertices();
  return D3D_OK;
}

// Shader version 0: no shader can be made, so none is ever current.
HRESULT GLDevice9::CreateVertexShader(const uint32_t*, IDirect3DVertexShader9** shader) {
  if (shader) *shader = nullptr;
  // Creation always fails, and the out pointer is cleared when given.
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice9::SetVertexShader(IDirect3DVertexShader9* shader) {
  // Only clearing the shader, with null, succeeds.
  return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT GLDevice9::GetVertexShader(IDirect3DVertexShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  return D3D_OK;
}

HRESULT GLDevice9::SetVertexShaderConstantF(uint32_t, const float* data, uint32_t) {
  // Constants are accepted and discarded; only a null data pointer fails.
  return data ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GLDevice9::CreatePixelShader(const uint32_t*, IDirect3DPixelShader9** shader) {
  if (shader) *shader = nullptr;
  // Creation always fails, as for vertex shaders.
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice9::SetPixelShader(IDirect3DPixelShader9* shader) {
  // Only null succeeds.
  return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT GLDevice9::SetPixelShaderConstantF(uint32_t, const float* data, uint32_t) {
  // Constants are accepted and discarded; only a null data pointer fails.
  return data ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace yvo
