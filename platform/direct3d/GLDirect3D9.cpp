/*
 * Answers the Direct3D 9 adapter, display-mode and format queries for one adapter, numbered 0, and
 * creates devices. The format checks rest on three fixed sets in the helpers below: adapter
 * formats, texture formats and depth formats. CheckDeviceFormat picks one of these sets by the
 * usage bits. CreateDevice checks the window and the present parameters before handing them to
 * GLDevice9::create. No OpenGL call is made here; the display mode comes from the window system.
 */
#include "platform/direct3d/GLDirect3D9.h"

#include <cstdio>

#include "platform/WindowSystem.h"
#include "platform/direct3d/GLDevice9.h"

namespace yvo {

namespace {

// The formats accepted as the display's format; any other adapterFormat makes CheckDeviceFormat
// and CheckDepthStencilMatch return D3DERR_INVALIDCALL.
bool isAdapterFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_A8R8G8B8;
}

// The colour formats CheckDeviceFormat accepts for plain use, the same seven d3d9KeptByOpenGL
// lists.
bool isTextureFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return true;
    default:
      return false;
  }
}

// Every depth format is served by one 24-bit depth, 8-bit stencil buffer.
bool isDepthStencilFormat(D3DFORMAT format) {
  // CreateDevice also checks AutoDepthStencilFormat against these four formats.
  return format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D16 ||
         format == D3DFMT_D32;
}

}  // namespace

HRESULT GLDirect3D9::GetAdapterIdentifier(uint32_t adapter, uint32_t,
                                          D3DADAPTER_IDENTIFIER9* identifier) {
  // Only adapter 0 exists; the flags are not looked at.
  if (!identifier || adapter != 0) return D3DERR_INVALIDCALL;
  *identifier = D3DADAPTER_IDENTIFIER9();
  // The value-initialisation above zeroes every field first, so the other fields read as zero;
  // snprintf truncates to the array size and terminates the string.
  std::snprintf(identifier->Driver, sizeof(identifier->Driver), "%s", "opengl");
  std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
                "OpenGL Direct3D 9 layer");
  return D3D_OK;
}

HRESULT GLDirect3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) {
  if (!mode || adapter != 0) return D3DERR_INVALIDCALL;
  platform::DisplayMode current;
  // Fails with NOTAVAILABLE when the window system cannot report the current mode.
  if (!platform::windowSystem().currentDisplayMode(current)) return D3DERR_NOTAVAILABLE;
  mode->Width = uint32_t(current.width);
  mode->Height = uint32_t(current.height);
  mode->RefreshRate = uint32_t(current.refreshRate);
  // Any depth but 16 bits, e.g. 24 or 32, reports X8R8G8B8; both answers lie in the adapter format
  // set.
  mode->Format = current.bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  return D3D_OK;
}

// The back buffer is a plain framebuffer object: no multisampling.
HRESULT GLDirect3D9::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, bool,
                                                D3DMULTISAMPLE_TYPE multiSample,
                                                uint32_t* qualityLevels) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  // Any type other than NONE is refused.
  if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  // NONE reports one quality level, so only quality 0 is valid.
  if (qualityLevels) *qualityLevels = 1;
  return D3D_OK;
}

HRESULT GLDirect3D9::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE, D3DFORMAT adapterFormat,
                                       uint32_t usage, D3DRESOURCETYPE, D3DFORMAT checkFormat) {
  if (adapter != 0 || !isAdapterFormat(adapterFormat)) return D3DERR_INVALIDCALL;
  // Depth-stencil usage is tested first, so a usage with both DEPTHSTENCIL and RENDERTARGET set is
  // judged as depth.
  if (usage & D3DUSAGE_DEPTHSTENCIL)
    return isDepthStencilFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (usage & D3DUSAGE_RENDERTARGET) {
    // Render targets are only the 32-bit formats; e.g. R5G6B5 passes as a texture but not as a
    // target.
    return checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_X8R8G8B8 ? D3D_OK
                                                                            : D3DERR_NOTAVAILABLE;
  }
  // Any other usage, including 0, falls to the texture set; the resource type is not looked at.
  return isTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT GLDirect3D9::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE, D3DFORMAT adapterFormat,
                                            D3DFORMAT renderTargetFormat,
                                            D3DFORMAT depthStencilFormat) {
  if (adapter != 0 || !isAdapterFormat(adapterFormat)) return D3DERR_INVALIDCALL;
  // The render target format is judged against the texture set, not the narrower set
  // CheckDeviceFormat uses for RENDERTARGET, and any listed pair matches.
  return isTextureFormat(renderTargetFormat) && isDepthStencilFormat(depthStencilFormat)
             ? D3D_OK
             : D3DERR_NOTAVAILABLE;
}

HRESULT GLDirect3D9::CreateDevice(uint32_t adapter, D3DDEVTYPE, HWND focusWindow, uint32_t,
                                  D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
  // The output is nulled right after this check, so on every later failure the caller sees
  // nullptr.
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (!parameters || adapter != 0) return D3DERR_INVALIDCALL;
  // hDeviceWindow wins; a null one falls back to the focus window, and the chosen handle must name
  // a window.
  const HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
  if (!platform::windowSystem().isWindow(window)) return D3DERR_INVALIDCALL;
  if (parameters->EnableAutoDepthStencil &&
      !isDepthStencilFormat(parameters->AutoDepthStencilFormat)) {
    return D3DERR_INVALIDCALL;
  }
  // Matches CheckDeviceMultiSampleType: anything but NONE is refused rather than ignored.
  if (parameters->MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
  GLDevice9* created = GLDevice9::create(window, *parameters);
  // A failed create is NOTAVAILABLE, distinct from the INVALIDCALL given for bad parameters.
  if (!created) return D3DERR_NOTAVAILABLE;
  *device = created;
  return D3D_OK;
}

IDirect3D9* glDirect3DCreate9(uint32_t sdkVersion) {
  // A mismatched SDK version gives null rather than an object.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return new GLDirect3D9();
}

}  // namespace yvo
