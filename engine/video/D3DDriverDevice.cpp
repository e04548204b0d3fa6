/*
 * Device-level work shared by the Direct3D 8 and 9 drivers, with Api supplying the module and
 * function names, log texts, the SDK version and the calls whose signatures differ. openDirect3D
 * stores the window and loads Direct3D into d3d_; chooseDepthStencilFormat reads
 * present_.BackBufferFormat and writes the depth format; createDevice builds device_ from d3d_,
 * window_ and present_; readCaps and exposeDevice both need device_. Each frame, beginScene checks
 * for a lost device and calls the driver's resetDevice, after which restoreAfterReset writes the
 * cached state again. The two explicit instantiations at the end make these definitions available
 * for both Api types.
 */
#include "engine/video/D3DDriverDevice.h"

#include <cstdio>
#include <cstring>

#include "engine/foundation/CLogWriter.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/D3D8DriverApi.h"
#include "engine/video/D3D9DriverApi.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/WindowSystem.h"

namespace yvo {

template <typename Api>
bool D3DDriverDevice<Api>::openDirect3D(const CDeviceParameters& parameters) {
  // Stored before the d3d_ test, so a second call updates size, anti-alias level and window even
  // when Direct3D is already loaded.
  creationSize_ = Dimension2d(parameters.width, parameters.height);
  antiAlias_ = parameters.antiAlias;
  window_ = HWND(reinterpret_cast<uintptr_t>(parameters.windowHandle));
  if (d3d_) return true;
  module_ = platform::loadModule(Api::kModuleName);
  if (!module_) {
    CLogWriter::getInstance()->log(Api::kNoModuleText, 3);
    return false;
  }
  // The creation function is looked up by name in the loaded module; a missing symbol is logged
  // and fails.
  auto create = reinterpret_cast<typename Api::CreateFunction>(
      platform::moduleSymbol(module_, Api::kCreateName));
  if (!create) {
    CLogWriter::getInstance()->log(Api::kNoCreateText, 3);
    return false;
  }
  d3d_ = create(Api::kSdkVersion);
  if (!d3d_) {
    CLogWriter::getInstance()->log("Error initializing D3D.", 3);
    return false;
  }
  return true;
}

template <typename Api>
bool D3DDriverDevice<Api>::logAdapter(typename Api::AdapterIdentifier& identifier) {
  // Queries adapter 0 only, the same adapter every other call in this file uses.
  if (FAILED(d3d_->GetAdapterIdentifier(0, Api::kAdapterIdentifierFlags, &identifier)))
    return false;
  // Forces a terminator into the last byte so the %s below cannot read past either array.
  identifier.Description[sizeof identifier.Description - 1] = 0;
  identifier.Driver[sizeof identifier.Driver - 1] = 0;
  char line[1200];
  // Each 32-bit version part is split into two 16-bit halves; a high part of 0x00060014 prints as
  // "6.20" followed by the low part's two halves.
  std::snprintf(
      line, sizeof line, "%s %s %d.%d.%d.%d", identifier.Description, identifier.Driver,
      int(identifier.DriverVersionHighPart >> 16), int(identifier.DriverVersionHighPart & 0xFFFF),
      int(identifier.DriverVersionLowPart >> 16), int(identifier.DriverVersionLowPart & 0xFFFF));
  CLogWriter::getInstance()->log(line, 1);
  return true;
}

template <typename Api>
bool D3DDriverDevice<Api>::chooseDepthStencilFormat() {
  // The back buffer format stands in as the adapter format for every depth check below.
  const D3DFORMAT format = present_.BackBufferFormat;
  const auto accepted = [&](D3DFORMAT candidate) {
    return SUCCEEDED(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL,
                                             D3DRTYPE_SURFACE, candidate));
  };
  if (stencilBuffer_) {
    // Tried in this order; the first format the device accepts is kept.
    const D3DFORMAT candidates[] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};
    D3DFORMAT chosen = D3DFMT_UNKNOWN;
    for (D3DFORMAT candidate : candidates) {
      if (accepted(candidate)) {
        chosen = candidate;
        break;
      }
    }
    if (chosen == D3DFMT_UNKNOWN) {
      CLogWriter::getInstance()->log(
          "Device does not support stencilbuffer, disabling stencil buffer.", 2);
      stencilBuffer_ = false;
    } else if (chosen == D3DFMT_D24S8 && FAILED(d3d_->CheckDepthStencilMatch(
                                             0, D3DDEVTYPE_HAL, format, format, D3DFMT_D24S8))) {
      CLogWriter::getInstance()->log(
          "Depth-stencil format is not compatible with display format, disabling stencil "
          "buffer.",
          2);
      stencilBuffer_ = false;
    } else {
      present_.AutoDepthStencilFormat = chosen;
    }
  }
  // Also reached when stencil was dropped above, so losing the stencil still succeeds as long as
  // one depth-only format is accepted.
  if (!stencilBuffer_) {
    const D3DFORMAT candidates[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16};
    for (D3DFORMAT candidate : candidates) {
      if (accepted(candidate)) {
        present_.AutoDepthStencilFormat = candidate;
        return true;
      }
    }
    CLogWriter::getInstance()->log("Device does not support required depth buffer.", 2);
    return false;
  }
  return true;
}

template <typename Api>
bool D3DDriverDevice<Api>::createDevice(const CDeviceParameters& parameters) {
  // FPU_PRESERVE is added to every attempt when high FPU precision is requested.
  const uint32_t flags = parameters.highPrecisionFpu ? D3DCREATE_FPU_PRESERVE : 0u;
  const uint32_t processing[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 D3DCREATE_MIXED_VERTEXPROCESSING,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING};
  // The !device_ test ends the loop at the first successful creation.
  for (uint32_t i = 0; i < 3 && !device_; ++i) {
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, flags | processing[i], &present_,
                                  &device_))) {
      // Cleared after a failed call so the loop condition and the check below both see no device.
      device_ = nullptr;
      // The per-attempt failure text is written only after the third, software attempt; the
      // generic no-device text follows below.
      if (i == 2) CLogWriter::getInstance()->log(Api::kCreateDeviceFailedText, 3);
    }
  }
  if (!device_) {
    CLogWriter::getInstance()->log(Api::kNoDeviceText, 3);
    return false;
  }
  return true;
}

template <typename Api>
void D3DDriverDevice<Api>::readCaps() {
  device_->GetDeviceCaps(&caps_);
  // Saturating increment, saturating decrement and keep are the stencil ops the shadow-volume
  // passes use.
  const uint32_t stencilNeeds =
      D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_KEEP;
  if (stencilBuffer_ && (caps_.StencilCaps & stencilNeeds) != stencilNeeds) {
    CLogWriter::getInstance()->log(
        "Device not able to use stencil buffer, disabling stencil buffer.", 2);
    stencilBuffer_ = false;
  }
}

template <typename Api>
void D3DDriverDevice<Api>::exposeDevice() {
  // Slot order is adapter, device type, Direct3D object, device, window; takeScreenshot reads the
  // window back from slot 4.
  exposedData_.words[0] = 0;
  exposedData_.words[1] = D3DDEVTYPE_HAL;
  exposedData_.words[2] = reinterpret_cast<uintptr_t>(d3d_);
  exposedData_.words[3] = reinterpret_cast<uintptr_t>(device_);
  exposedData_.words[4] = window_;
  videoData_.direct3D = d3d_;
  videoData_.device = device_;
  videoData_.adapter = 0;
  videoData_.deviceType = D3DDEVTYPE_HAL;
  videoData_.window = window_;
}

template <typename Api>
void D3DDriverDevice<Api>::restoreAfterReset() {
  deviceLost_ = false;
  resetRenderStates_ = true;
  // Reset clears the device's texture bindings, so the cache is emptied to match and the next bind
  // sets them again.
  forgetTextures();
  // setVertexType writes the format even when lastVertexType_ already says standard, which
  // selectVertexType would skip.
  setVertexType(kVertexStandard);
  // The 3D states are written again whatever mode the driver was in.
  renderMode_ = Base::kModeNone;
  // With renderMode_ at kModeNone, enter3DMode sees a mode change and writes its full state.
  enter3DMode();
  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);
  setAmbientLight(ambientLight_);
}

template <typename Api>
bool D3DDriverDevice<Api>::beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                                      void* presentWindow, const Rect* sourceRect) {
  // The base class and the present window and source rectangle are updated before the device test,
  // so they are current even when no frame can start.
  CNullDriver::beginScene(clearBackBuffer, clearZBuffer, color, presentWindow, sourceRect);
  presentWindow_ = HWND(reinterpret_cast<uintptr_t>(presentWindow));
  hasSourceRect_ = sourceRect != nullptr;
  if (sourceRect) {
    sourceRect_ = RECT{sourceRect->left, sourceRect->top, sourceRect->right, sourceRect->bottom};
  }
  if (!device_) return false;

  if (deviceLost_) {
    // Still lost after one 100 ms wait means the frame is skipped; DEVICENOTRESET needs a reset
    // first, and any other result continues to the clear. deviceLost_ stays set here until
    // restoreAfterReset clears it.
    HRESULT level = device_->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) {
      platform::sleepMs(100);
      level = device_->TestCooperativeLevel();
      if (level == D3DERR_DEVICELOST) return false;
    }
    if (level == D3DERR_DEVICENOTRESET && !resetDevice()) return false;
  }

  uint32_t flags = 0;
  if (clearBackBuffer) flags |= D3DCLEAR_TARGET;
  if (clearZBuffer) flags |= D3DCLEAR_ZBUFFER;
  // The stencil is cleared to 0 whenever a stencil buffer is in use, regardless of the two clear
  // flags.
  if (stencilBuffer_) flags |= D3DCLEAR_STENCIL;
  // A failed clear is only logged; the scene still begins.
  if (FAILED(device_->Clear(0, nullptr, flags, color.color, 1.0f, 0))) {
    CLogWriter::getInstance()->log(Api::kClearFailedText, 2);
  }
  if (FAILED(device_->BeginScene())) {
    CLogWriter::getInstance()->log(Api::kBeginSceneFailedText, 2);
    return false;
  }
  return true;
}

template <typename Api>
void D3DDriverDevice<Api>::forgetTextures() {
  // The reference loop nulls each cached stage binding in place.
  for (IDriverTexture*& texture : currentTextures_) texture = nullptr;
}

template <typename Api>
void D3DDriverDevice<Api>::onScreenResize(const Dimension2d& size) {
  // With no device the base class is not told of the resize either.
  if (!device_) return;
  CNullDriver::onScreenResize(size);
  present_.BackBufferWidth = uint32_t(size.width);
  present_.BackBufferHeight = uint32_t(size.height);
  // The reset's result is ignored; a failure is logged by resetDevice itself.
  resetDevice();
}

template <typename Api>
bool D3DDriverDevice<Api>::queryFeature(int32_t feature) const {
  // Out-of-range or disabled features are false before any caps are consulted.
  if (feature < 0 || feature >= kFeatureCount || !getFeatureEnabled(feature)) return false;
  switch (feature) {
    case kFeatureRenderToTarget:
      return Api::rendersToTargets(caps_);
    case kFeatureHardwareTransformLighting:
      return (caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    case kFeatureMultitexture:
    case kFeatureBilinearFilter:
      return true;
    case kFeatureMipMaps:
      return (caps_.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    case kFeatureStencilBuffer:
      // Needs both the stencil buffer kept at setup and any stencil caps at all.
      return stencilBuffer_ && caps_.StencilCaps != 0;
    case kFeatureVertexShader11:
      return caps_.VertexShaderVersion >= D3DVS_VERSION(1, 1);
    case kFeatureHlsl:
      return Api::kHasHlsl && caps_.VertexShaderVersion >= D3DVS_VERSION(1, 1);
    case kFeatureVertexShader20:
      return caps_.VertexShaderVersion >= D3DVS_VERSION(2, 0);
    case kFeatureVertexShader30:
      return caps_.VertexShaderVersion >= D3DVS_VERSION(3, 0);
    case kFeaturePixelShader11:
      return caps_.PixelShaderVersion >= D3DPS_VERSION(1, 1);
    case kFeaturePixelShader12:
      return caps_.PixelShaderVersion >= D3DPS_VERSION(1, 2);
    case kFeaturePixelShader13:
      return caps_.PixelShaderVersion >= D3DPS_VERSION(1, 3);
    case kFeaturePixelShader14:
      return caps_.PixelShaderVersion >= D3DPS_VERSION(1, 4);
    case kFeaturePixelShader20:
      return caps_.PixelShaderVersion >= D3DPS_VERSION(2, 0);
    case kFeaturePixelShader30:
      return caps_.PixelShaderVersion >= D3DPS_VERSION(3, 0);
    case kFeatureNonSquareTextures:
      // Both texture cases are inverted: true when the device does not report the restriction.
      return (caps_.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) == 0;
    case kFeatureNonPowerOfTwoTextures:
      return (caps_.TextureCaps & D3DPTEXTURECAPS_POW2) == 0;
    case kFeatureColorMask:
      return (caps_.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
    default:
      return false;
  }
}

template <typename Api>
void D3DDriverDevice<Api>::setTextureCreationFlag(uint32_t flag, bool on) {
  // Mip-map creation is forced off when the device cannot mip-map, whatever the caller asked.
  if (flag == kTextureCreateMipMaps && !queryFeature(kFeatureMipMaps)) on = false;
  CNullDriver::setTextureCreationFlag(flag, on);
}

template <typename Api>
void D3DDriverDevice<Api>::clearZBuffer() {
  if (!device_) return;
  if (FAILED(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0))) {
    CLogWriter::getInstance()->log(Api::kClearZBufferFailedText, 2);
  }
}

template <typename Api>
CSoftwareImage* D3DDriverDevice<Api>::takeScreenshot() {
  if (!device_) return nullptr;
  D3DDISPLAYMODE mode;
  if (FAILED(Api::getDisplayMode(device_, &mode))) return nullptr;
  typename Api::Surface* surface = nullptr;
  // The surface is sized to the whole display mode because the front buffer is read in full; only
  // the window's part is locked below.
  if (FAILED(Api::createScreenshotSurface(device_, mode.Width, mode.Height, &surface))) {
    return nullptr;
  }
  if (FAILED(Api::readFrontBuffer(device_, surface))) {
    surface->Release();
    return nullptr;
  }
  int32_t x = 0;
  int32_t y = 0;
  // Turns the client origin into screen coordinates; a client area at (100, 50) of 640 x 480 gives
  // the rectangle (100, 50, 740, 530).
  platform::windowSystem().clientToScreen(platform::WindowId(exposedData_.words[4]), x, y);
  RECT area{x, y, x + screenSize_.width, y + screenSize_.height};
  D3DLOCKED_RECT locked;
  if (FAILED(surface->LockRect(&locked, &area, D3DLOCK_READONLY))) {
    surface->Release();
    return nullptr;
  }
  CSoftwareImage* image =
      new CSoftwareImage(NodeCreationContext(), A8R8G8B8, screenSize_.width, screenSize_.height);
  const auto* source = static_cast<const uint8_t*>(locked.pBits);
  auto* target = static_cast<uint8_t*>(image->getPixels());
  // Four bytes a pixel; rows are copied one at a time because the locked pitch and the image pitch
  // can differ.
  const size_t rowBytes = size_t(screenSize_.width) * 4;
  // Only the first pixel's fourth byte is tested; when it is not 0xFF in X8R8G8B8 mode, that byte
  // of every pixel is set to 0xFF.
  const bool opaque = mode.Format == D3DFMT_X8R8G8B8 && source[3] != 0xFF;
  for (int32_t row = 0; row < screenSize_.height; ++row) {
    const uint8_t* from = source + size_t(row) * size_t(locked.Pitch);
    uint8_t* to = target + size_t(row) * size_t(image->getPitch());
    std::memcpy(to, from, rowBytes);
    if (opaque) {
      for (size_t i = 3; i < rowBytes; i += 4) to[i] = 0xFF;
    }
  }
  // The surface is released on every path; the image made with new is returned to the caller.
  surface->UnlockRect();
  surface->Release();
  return image;
}

template class D3DDriverDevice<D3D8DriverApi>;
template class D3DDriverDevice<D3D9DriverApi>;

}  // namespace yvo
