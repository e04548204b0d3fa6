#include "engine/video/CD3D8Driver.h"

#include <cstdio>
#include <cstring>

#include "engine/foundation/CLogWriter.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CD3D8AsmShaderRenderer.h"
#include "engine/video/CD3D8DriverTexture.h"
#include "engine/video/CD3D8FixedFunctionRenderer.h"
#include "engine/video/CSoftwareImage.h"
#include "platform/Clock.h"
#include "platform/WindowSystem.h"

namespace yvo {

namespace {

void logLine(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

}  // namespace

IVideoDriver* CD3D8Driver::create(const CDeviceParameters& parameters,
                                  IFilesManager* filesManager) {
  CD3D8Driver* driver = new CD3D8Driver(parameters, filesManager);
  if (!driver->initDevice(parameters)) {
    driver->release();
    return nullptr;
  }
  return driver;
}

CD3D8Driver::CD3D8Driver(const CDeviceParameters& parameters, IFilesManager* filesManager)
    : D3DDriverDrawing(parameters, filesManager, u"Direct3D 8.1") {}

CD3D8Driver::~CD3D8Driver() = default;

bool CD3D8Driver::loadDirect3D() {
  module_ = platform::loadModule("d3d8.dll");
  if (!module_) {
    logLine("Error, could not load d3d8.dll.", 3);
    return false;
  }
  auto create =
      reinterpret_cast<Direct3DCreate8Function>(platform::moduleSymbol(module_, "Direct3DCreate8"));
  if (!create) {
    logLine("Error, could not get proc adress of Direct3DCreate8.", 3);
    return false;
  }
  d3d_ = create(D3D8_SDK_VERSION);
  if (!d3d_) {
    logLine("Error initializing D3D.", 3);
    return false;
  }
  return true;
}

bool CD3D8Driver::initDevice(const CDeviceParameters& parameters) {
  creationSize_ = Dimension2d(parameters.width, parameters.height);
  antiAlias_ = parameters.antiAlias;
  window_ = HWND(reinterpret_cast<uintptr_t>(parameters.windowHandle));
  if (!d3d_ && !loadDirect3D()) return false;

  D3DADAPTER_IDENTIFIER8 identifier;
  if (SUCCEEDED(d3d_->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier))) {
    identifier.Description[sizeof identifier.Description - 1] = 0;
    identifier.Driver[sizeof identifier.Driver - 1] = 0;
    char line[1200];
    std::snprintf(
        line, sizeof line, "%s %s %d.%d.%d.%d", identifier.Description, identifier.Driver,
        int(identifier.DriverVersionHighPart >> 16), int(identifier.DriverVersionHighPart & 0xFFFF),
        int(identifier.DriverVersionLowPart >> 16), int(identifier.DriverVersionLowPart & 0xFFFF));
    logLine(line, 1);
  }

  if (FAILED(d3d_->GetAdapterDisplayMode(0, &displayMode_))) {
    logLine("Error: Could not get Adapter Display mode.", 3);
    return false;
  }

  present_ = D3DPRESENT_PARAMETERS8();
  present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present_.EnableAutoDepthStencil = true;
  present_.BackBufferCount = 1;
  present_.hDeviceWindow = window_;
  if (parameters.fullscreen) {
    present_.BackBufferWidth = uint32_t(creationSize_.width);
    present_.BackBufferHeight = uint32_t(creationSize_.height);
    present_.BackBufferFormat = parameters.bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    present_.Windowed = false;
    present_.FullScreen_RefreshRateInHz = 0;
    present_.FullScreen_PresentationInterval =
        parameters.vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  } else {
    present_.BackBufferFormat = displayMode_.Format;
    present_.Windowed = true;
    // Direct3D 8 takes no interval for a window: the end of the frame waits for the blank.
    windowedVsync_ = parameters.vsync;
  }

  chooseAntiAliasing();
  if (!chooseDepthStencilFormat()) return false;
  if (!createDevice(parameters)) return false;

  device_->GetDeviceCaps(&caps_);
  const uint32_t stencilNeeds =
      D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_KEEP;
  if (stencilBuffer_ && (caps_.StencilCaps & stencilNeeds) != stencilNeeds) {
    logLine("Device not able to use stencil buffer, disabling stencil buffer.", 2);
    stencilBuffer_ = false;
  }

  setVertexType(kVertexStandard);
  if (antiAlias_ > 1) setRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);

  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);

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
  resetRenderStates_ = true;
  CD3D8FixedFunctionRenderer::registerAll(this);

  textureUnits_ = caps_.MaxSimultaneousTextures < 4 ? caps_.MaxSimultaneousTextures : 4;
  userClipPlanes_ = caps_.MaxUserClipPlanes;

  enter3DMode();

  const uint32_t anisotropy = caps_.MaxAnisotropy < 16 ? caps_.MaxAnisotropy : 16;
  for (uint32_t stage = 0; stage < 4; ++stage) {
    device_->SetTextureStageState(stage, D3DTSS_MAXANISOTROPY, anisotropy);
  }
  return true;
}

void CD3D8Driver::chooseAntiAliasing() {
  if (antiAlias_ <= 1) return;
  if (antiAlias_ > 16) antiAlias_ = 16;
  for (; antiAlias_ > 1; --antiAlias_) {
    if (SUCCEEDED(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, present_.BackBufferFormat,
                                                   present_.Windowed,
                                                   D3DMULTISAMPLE_TYPE(antiAlias_)))) {
      present_.MultiSampleType = D3DMULTISAMPLE_TYPE(antiAlias_);
      present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
      return;
    }
  }
  logLine("Anti aliasing disabled because hardware/driver lacks necessary caps.", 2);
}

bool CD3D8Driver::chooseDepthStencilFormat() {
  const D3DFORMAT format = present_.BackBufferFormat;
  const auto accepted = [&](D3DFORMAT candidate) {
    return SUCCEEDED(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL,
                                             D3DRTYPE_SURFACE, candidate));
  };
  if (stencilBuffer_) {
    const D3DFORMAT candidates[] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};
    D3DFORMAT chosen = D3DFMT_UNKNOWN;
    for (D3DFORMAT candidate : candidates) {
      if (accepted(candidate)) {
        chosen = candidate;
        break;
      }
    }
    if (chosen == D3DFMT_UNKNOWN) {
      logLine("Device does not support stencilbuffer, disabling stencil buffer.", 2);
      stencilBuffer_ = false;
    } else if (chosen == D3DFMT_D24S8 && FAILED(d3d_->CheckDepthStencilMatch(
                                             0, D3DDEVTYPE_HAL, format, format, D3DFMT_D24S8))) {
      logLine(
          "Depth-stencil format is not compatible with display format, disabling stencil "
          "buffer.",
          2);
      stencilBuffer_ = false;
    } else {
      present_.AutoDepthStencilFormat = chosen;
    }
  }
  if (!stencilBuffer_) {
    const D3DFORMAT candidates[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16};
    for (D3DFORMAT candidate : candidates) {
      if (accepted(candidate)) {
        present_.AutoDepthStencilFormat = candidate;
        return true;
      }
    }
    logLine("Device does not support required depth buffer.", 2);
    return false;
  }
  return true;
}

bool CD3D8Driver::createDevice(const CDeviceParameters& parameters) {
  const uint32_t flags = parameters.highPrecisionFpu ? D3DCREATE_FPU_PRESERVE : 0u;
  const uint32_t processing[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 D3DCREATE_MIXED_VERTEXPROCESSING,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING};
  for (uint32_t i = 0; i < 3 && !device_; ++i) {
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, flags | processing[i], &present_,
                                  &device_))) {
      device_ = nullptr;
      if (i == 2) logLine("Was not able to create Direct3D8 device.", 3);
    }
  }
  if (!device_) {
    logLine("Was not able to create Direct3D8 device.", 3);
    return false;
  }
  return true;
}

IDriverTexture* CD3D8Driver::createTextureFromImage(CSoftwareImage* image) {
  return new CD3D8DriverTexture(image, this);
}

IDriverTexture* CD3D8Driver::createRenderTargetTexture(const Dimension2d& size,
                                                       ColorFormat format) {
  return CD3D8DriverTexture::createRenderTarget(size, format, this);
}

int32_t CD3D8Driver::addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                                       IShaderConstantCallback* callback, int32_t baseMaterialType,
                                       int32_t userData) {
  return CD3D8AsmShaderRenderer::create(this, vertexProgram, pixelProgram, callback,
                                        baseMaterialType, userData);
}

bool CD3D8Driver::beginScene(bool clearBackBuffer, bool clearZBuffer, Color color,
                             void* presentWindow, const Rect* sourceRect) {
  CNullDriver::beginScene(clearBackBuffer, clearZBuffer, color, presentWindow, sourceRect);
  presentWindow_ = HWND(reinterpret_cast<uintptr_t>(presentWindow));
  hasSourceRect_ = sourceRect != nullptr;
  if (sourceRect) {
    sourceRect_ = RECT{sourceRect->left, sourceRect->top, sourceRect->right, sourceRect->bottom};
  }
  if (!device_) return false;

  if (deviceLost_) {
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
  if (stencilBuffer_) flags |= D3DCLEAR_STENCIL;
  if (FAILED(device_->Clear(0, nullptr, flags, color.color, 1.0f, 0))) {
    logLine("Direct3D8 clear failed.", 2);
  }
  if (FAILED(device_->BeginScene())) {
    logLine("Direct3D8 begin scene failed.", 2);
    return false;
  }
  return true;
}

void CD3D8Driver::waitForVerticalBlank() {
  D3DRASTER_STATUS status;
  if (FAILED(device_->GetRasterStatus(&status))) return;
  while (!status.InVBlank) {
    platform::sleepMs(0);
    if (FAILED(device_->GetRasterStatus(&status))) return;
  }
}

bool CD3D8Driver::endScene() {
  CNullDriver::endScene();
  if (!device_) return false;
  if (FAILED(device_->EndScene())) {
    logLine("DIRECT3D8 end scene failed.", 2);
    return false;
  }
  if (windowedVsync_ && (caps_.Caps & D3DCAPS_READ_SCANLINE)) waitForVerticalBlank();
  RECT source = sourceRect_;
  HRESULT result =
      device_->Present(hasSourceRect_ ? &source : nullptr, nullptr, presentWindow_, nullptr);
  if (SUCCEEDED(result)) return true;
  if (result == D3DERR_DEVICELOST) {
    deviceLost_ = true;
    logLine("DIRECT3D8 device lost.", 2);
  } else {
    logLine("DIRECT3D8 present failed.", 2);
  }
  return false;
}

bool CD3D8Driver::resetDevice() {
  logLine("Resetting D3D8 device.", 1);
  HRESULT result = device_->Reset(&present_);
  if (FAILED(result)) {
    if (result == D3DERR_DEVICELOST) {
      deviceLost_ = true;
      logLine("Resetting failed due to device lost.", 2);
    } else {
      logLine("Resetting failed.", 2);
    }
    return false;
  }
  deviceLost_ = false;
  resetRenderStates_ = true;
  forgetTextures();
  setVertexType(kVertexStandard);
  // The 3D states are written again whatever mode the driver was in.
  renderMode_ = kModeNone;
  enter3DMode();
  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);
  setAmbientLight(ambientLight_);
  return true;
}

void CD3D8Driver::forgetTextures() {
  for (IDriverTexture*& texture : currentTextures_) texture = nullptr;
}

void CD3D8Driver::onScreenResize(const Dimension2d& size) {
  if (!device_) return;
  CNullDriver::onScreenResize(size);
  present_.BackBufferWidth = uint32_t(size.width);
  present_.BackBufferHeight = uint32_t(size.height);
  resetDevice();
}

bool CD3D8Driver::queryFeature(int32_t feature) const {
  if (feature < 0 || feature >= kFeatureCount || !getFeatureEnabled(feature)) return false;
  switch (feature) {
    case kFeatureRenderToTarget:
    case kFeatureMultitexture:
    case kFeatureBilinearFilter:
      return true;
    case kFeatureHardwareTransformLighting:
      return (caps_.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    case kFeatureMipMaps:
      return (caps_.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    case kFeatureStencilBuffer:
      return stencilBuffer_ && caps_.StencilCaps != 0;
    case kFeatureVertexShader11:
      return caps_.VertexShaderVersion >= D3DVS_VERSION(1, 1);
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
      return (caps_.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) == 0;
    case kFeatureNonPowerOfTwoTextures:
      return (caps_.TextureCaps & D3DPTEXTURECAPS_POW2) == 0;
    case kFeatureColorMask:
      return (caps_.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
    default:
      return false;
  }
}

void CD3D8Driver::setTextureCreationFlag(uint32_t flag, bool on) {
  if (flag == kTextureCreateMipMaps && !queryFeature(kFeatureMipMaps)) on = false;
  CNullDriver::setTextureCreationFlag(flag, on);
}

void CD3D8Driver::clearZBuffer() {
  if (!device_) return;
  if (FAILED(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0))) {
    logLine("CD3D8Driver clearZBuffer() failed.", 2);
  }
}

CSoftwareImage* CD3D8Driver::takeScreenshot() {
  if (!device_) return nullptr;
  D3DDISPLAYMODE mode;
  if (FAILED(device_->GetDisplayMode(&mode))) return nullptr;
  IDirect3DSurface8* surface = nullptr;
  if (FAILED(device_->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface))) {
    return nullptr;
  }
  if (FAILED(device_->GetFrontBuffer(surface))) {
    surface->Release();
    return nullptr;
  }
  int32_t x = 0;
  int32_t y = 0;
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
  const size_t rowBytes = size_t(screenSize_.width) * 4;
  const bool opaque = mode.Format == D3DFMT_X8R8G8B8 && source[3] != 0xFF;
  for (int32_t row = 0; row < screenSize_.height; ++row) {
    const uint8_t* from = source + size_t(row) * size_t(locked.Pitch);
    uint8_t* to = target + size_t(row) * size_t(image->getPitch());
    std::memcpy(to, from, rowBytes);
    if (opaque) {
      for (size_t i = 3; i < rowBytes; i += 4) to[i] = 0xFF;
    }
  }
  surface->UnlockRect();
  surface->Release();
  return image;
}

}  // namespace yvo
