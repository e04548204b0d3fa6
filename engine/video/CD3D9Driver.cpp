/*
 * Sets up and runs the Direct3D 9 device of the driver. initDevice opens Direct3D, reads the
 * adapter and its display mode, fills the presentation parameters, picks multisampling and a depth
 * format, and creates the device. It then derives caps-based limits and the back buffer format
 * before registering the fixed-function renderers; each step needs the ones before it, and a
 * failure up to device creation ends with false. endScene presents each frame and flags a lost
 * device, and resetDevice resets with the same parameters. Texture and shader-material creation is
 * handed to the texture and renderer classes.
 */
#include "engine/video/CD3D9Driver.h"

#include <cstdio>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CD3D9AsmShaderRenderer.h"
#include "engine/video/CD3D9DriverTexture.h"
#include "engine/video/CD3D9FixedFunctionRenderer.h"
#include "engine/video/CD3D9HlslShaderRenderer.h"

namespace yvo {

namespace {

// Maps a PCI vendor id to the name that getVendorInfo reports. It returns null for ids not listed,
// and the caller formats those itself.
const char* vendorNameOf(uint32_t vendorId) {
  switch (vendorId) {
    case 0x1002:
      return "ATI Technologies Inc.";
    case 0x102B:
      return "Matrox Electronic Systems Ltd.";
    case 0x10DE:
      return "NVIDIA Corporation";
    case 0x121A:
      return "3dfx Interactive Inc";
    case 0x5333:
      return "S3 Graphics Co., Ltd.";
    case 0x8086:
      return "Intel Corporation";
    default:
      return nullptr;
  }
}

// The reverse format table of the textures.
ColorFormat colorFormatOf(D3DFORMAT format) {
  // The X8R8G8B8 and A8B8G8R8 formats both report as A8R8G8B8, and any format not listed falls
  // back to A1R5G5B5.
  switch (format) {
    case D3DFMT_R8G8B8:
      return R8G8B8;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
      return A8R8G8B8;
    case D3DFMT_R5G6B5:
      return R5G6B5;
    case D3DFMT_A4R4G4B4:
      return A4R4G4B4;
    case D3DFMT_R16F:
      return ColorFormat(5);
    case D3DFMT_G16R16F:
      return ColorFormat(6);
    case D3DFMT_A16B16G16R16F:
      return ColorFormat(7);
    case D3DFMT_R32F:
      return ColorFormat(8);
    case D3DFMT_G32R32F:
      return ColorFormat(9);
    case D3DFMT_A32B32G32R32F:
      return ColorFormat(10);
    default:
      return A1R5G5B5;
  }
}

}  // namespace

IVideoDriver* CD3D9Driver::create(const CDeviceParameters& parameters,
                                  IFilesManager* filesManager) {
  // create owns the single reference until it returns. A failed initDevice drops that reference
  // before null is returned.
  CD3D9Driver* driver = new CD3D9Driver(parameters, filesManager);
  if (!driver->initDevice(parameters)) {
    driver->release();
    return nullptr;
  }
  return driver;
}

CD3D9Driver::CD3D9Driver(const CDeviceParameters& parameters, IFilesManager* filesManager)
    : D3DDriverDevice(parameters, filesManager, u"Direct3D 9.0"),
      fullscreen_(parameters.fullscreen) {}

CD3D9Driver::~CD3D9Driver() = default;

bool CD3D9Driver::initDevice(const CDeviceParameters& parameters) {
  fullscreen_ = parameters.fullscreen;
  if (!openDirect3D(parameters)) return false;

  D3DADAPTER_IDENTIFIER9 identifier;
  // Vendor id and name are set only when the adapter identifier could be read. Otherwise the id
  // stays 0 and the name stays as constructed.
  if (logAdapter(identifier)) {
    vendorId_ = uint16_t(identifier.VendorId);
    if (const char* name = vendorNameOf(vendorId_)) {
      vendorName_ = String(name);
    } else {
      char unknown[48];
      // Ids without a name are shown in decimal: 0x1234 gives "Unknown VendorId: 4660". A 16-bit
      // id needs at most five digits, well within the buffer.
      std::snprintf(unknown, sizeof unknown, "Unknown VendorId: %u", unsigned(vendorId_));
      vendorName_ = String(unknown);
    }
  }

  if (FAILED(d3d_->GetAdapterDisplayMode(0, &displayMode_))) {
    logLine("Could not get Adapter Display mode.", 3);
    return false;
  }

  // Every presentation field not set below stays zero from this reset, including the multisample
  // type unless chooseAntiAliasing finds one.
  present_ = D3DPRESENT_PARAMETERS();
  present_.BackBufferCount = 1;
  present_.EnableAutoDepthStencil = true;
  present_.PresentationInterval =
      parameters.vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  if (fullscreen_) {
    present_.BackBufferWidth = uint32_t(creationSize_.width);
    present_.BackBufferHeight = uint32_t(creationSize_.height);
    // Fullscreen uses the creation size and X8R8G8B8 for 32 bits, R5G6B5 for any other depth. A
    // windowed back buffer matches the desktop format read above.
    present_.BackBufferFormat = parameters.bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    present_.Windowed = false;
    present_.FullScreen_RefreshRateInHz = 0;
  } else {
    present_.hDeviceWindow = window_;
    present_.BackBufferFormat = displayMode_.Format;
    present_.Windowed = true;
  }

  // Both choices need the back buffer format and windowed flag just set, and createDevice needs
  // what they choose.
  chooseAntiAliasing();
  if (!chooseDepthStencilFormat()) return false;
  if (!createDevice(parameters)) return false;

  readCaps();

  selectVertexType(kVertexStandard);
  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);

  exposeDevice();
  resetRenderStates_ = true;

  // Capped at four: a device reporting 8 stages gets 4, and one reporting 2 keeps 2.
  textureUnits_ = caps_.MaxSimultaneousTextures < 4 ? caps_.MaxSimultaneousTextures : 4;
  userClipPlanes_ = caps_.MaxUserClipPlanes;

  // Vendor 0x10DE is asked about the ATOC format through CheckDeviceFormat, vendor 0x1002 is
  // assumed to have it, and every other vendor gets false. applyAntiAliasStates writes coverage
  // states only when this is set.
  if (vendorId_ == 0x10DE) {
    alphaToCoverage_ = d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0,
                                               D3DRTYPE_SURFACE, D3DFMT_ATOC) == D3D_OK;
  } else {
    alphaToCoverage_ = vendorId_ == 0x1002;
  }

  enter3DMode();

  // If the back buffer or its description cannot be read, the format stays A8R8G8B8. An X8R8G8B8
  // buffer is also recorded as A8R8G8B8.
  backBufferFormat_ = D3DFMT_A8R8G8B8;
  IDirect3DSurface9* backBuffer = nullptr;
  if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
    D3DSURFACE_DESC desc;
    if (SUCCEEDED(backBuffer->GetDesc(&desc))) {
      backBufferFormat_ = desc.Format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : desc.Format;
    }
    backBuffer->Release();
  }
  backBufferColorFormat_ = colorFormatOf(backBufferFormat_);

  // Registered last, once the device and its formats are known.
  CD3D9FixedFunctionRenderer::registerAll(this);
  return true;
}

void CD3D9Driver::chooseAntiAliasing() {
  // antiAlias_ is the requested sample count, and 0 keeps multisampling off. A request above 16 is
  // clamped, then the count steps down by one until the adapter accepts that type. A request of 8
  // on an adapter that takes 6 but not 7 or 8 ends with 6.
  if (antiAlias_ == 0) return;
  if (antiAlias_ > 16) antiAlias_ = 16;
  for (; antiAlias_ > 0; --antiAlias_) {
    uint32_t qualityLevels = 0;
    if (SUCCEEDED(d3d_->CheckDeviceMultiSampleType(
            0, D3DDEVTYPE_HAL, present_.BackBufferFormat, present_.Windowed,
            D3DMULTISAMPLE_TYPE(antiAlias_), &qualityLevels))) {
      present_.MultiSampleType = D3DMULTISAMPLE_TYPE(antiAlias_);
      // No quality levels reported leaves the quality at 0 instead of wrapping.
      present_.MultiSampleQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
      present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
      return;
    }
  }
  // Reached with antiAlias_ counted down to 0, so applyAntiAliasStates later skips the multisample
  // states.
  logLine("Anti aliasing disabled because hardware/driver lacks necessary caps.", 2);
}

IDriverTexture* CD3D9Driver::createTextureFromImage(CSoftwareImage* image) {
  return new CD3D9DriverTexture(image, this);
}

IDriverTexture* CD3D9Driver::createRenderTargetTexture(const Dimension2d& size,
                                                       ColorFormat format) {
  return CD3D9DriverTexture::createRenderTarget(size, format, this);
}

// Returns the new material type, or -1 when a given program cannot be made into a shader.
int32_t CD3D9Driver::addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                                       IShaderConstantCallback* callback, int32_t baseMaterialType,
                                       int32_t userData) {
  return CD3D9AsmShaderRenderer::create(this, vertexProgram, pixelProgram, callback,
                                        baseMaterialType, userData);
}

int32_t CD3D9Driver::addHighLevelShaderMaterial(const char* vertexProgram, const char* vertexEntry,
                                                int32_t vertexTarget, const char* pixelProgram,
                                                const char* pixelEntry, int32_t pixelTarget,
                                                IShaderConstantCallback* callback,
                                                int32_t baseMaterialType, int32_t userData) {
  return CD3D9HlslShaderRenderer::create(this, vertexProgram, vertexEntry, vertexTarget,
                                         pixelProgram, pixelEntry, pixelTarget, callback,
                                         baseMaterialType, userData);
}

// The base endScene runs first. wasReset_ is cleared even when the device is missing or the scene
// fails.
bool CD3D9Driver::endScene() {
  CNullDriver::endScene();
  wasReset_ = false;
  if (!device_) return false;
  if (FAILED(device_->EndScene())) {
    logLine("DIRECT3D9 end scene failed.", 2);
    return false;
  }
  // A copy of the source rectangle is passed only when one was set; otherwise the whole back
  // buffer is presented.
  RECT source = sourceRect_;
  HRESULT result =
      device_->Present(hasSourceRect_ ? &source : nullptr, nullptr, presentWindow_, nullptr);
  if (SUCCEEDED(result)) return true;
  // Only a lost device sets deviceLost_. The other failure codes are just logged, and every
  // failure returns false.
  if (result == D3DERR_DEVICELOST) {
    deviceLost_ = true;
    logLine("Present failed: DIRECT3D9 device lost.", 2);
  } else if (result == D3DERR_DEVICEREMOVED) {
    logLine("Present failed: Device removed.", 2);
  } else if (result == D3DERR_INVALIDCALL) {
    logLine("Present failed: Invalid Call", 2);
  } else {
    logLine("DIRECT3D9 present failed.", 2);
  }
  return false;
}

bool CD3D9Driver::resetDevice() {
  logLine("Resetting D3D9 device.", 1);
  wasReset_ = true;
  // Resets with the presentation parameters chosen in initDevice, so the multisample and depth
  // choices carry over.
  HRESULT result = device_->Reset(&present_);
  if (FAILED(result)) {
    switch (result) {
      case D3DERR_DEVICELOST:
        logLine("Resetting failed due to device lost.", 2);
        break;
      case D3DERR_DEVICEREMOVED:
        logLine("Resetting failed due to device removed.", 2);
        break;
      case D3DERR_DRIVERINTERNALERROR:
        logLine("Resetting failed due to internal error.", 2);
        break;
      case D3DERR_OUTOFVIDEOMEMORY:
        logLine("Resetting failed due to out of memory.", 2);
        break;
      case D3DERR_DEVICENOTRESET:
        logLine("Resetting failed due to not reset.", 2);
        break;
      case D3DERR_INVALIDCALL:
        logLine("Resetting failed due to invalid call.", 2);
        break;
      default: {
        char line[80];
        std::snprintf(line, sizeof line, "Resetting failed due to unknown reason: %d", int(result));
        logLine(line, 2);
      }
    }
    return false;
  }
  // Restoration runs only after a successful reset.
  restoreAfterReset();
  return true;
}

}  // namespace yvo
