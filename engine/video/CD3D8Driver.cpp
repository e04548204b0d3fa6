/*
 * Sets up and drives a Direct3D 8 device for the engine. create builds the driver and runs
 * initDevice, dropping its only reference when that fails. initDevice reads adapter 0's display
 * mode, fills the presentation parameters, picks anti-aliasing and depth format, creates the
 * device, and then sets up caps, default states, fog, the fixed-function materials and texture
 * limits. endScene presents each frame and marks the device lost when Present reports it, and
 * resetDevice resets with the same presentation parameters before restoring state.
 */
#include "engine/video/CD3D8Driver.h"

#include <cstdio>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CD3D8AsmShaderRenderer.h"
#include "engine/video/CD3D8DriverTexture.h"
#include "engine/video/CD3D8FixedFunctionRenderer.h"
#include "platform/Clock.h"

namespace yvo {

IVideoDriver* CD3D8Driver::create(const CDeviceParameters& parameters,
                                  IFilesManager* filesManager) {
  CD3D8Driver* driver = new CD3D8Driver(parameters, filesManager);
  if (!driver->initDevice(parameters)) {
    // release drops the reference new gave, so a failed setup leaves nothing alive.
    driver->release();
    return nullptr;
  }
  return driver;
}

CD3D8Driver::CD3D8Driver(const CDeviceParameters& parameters, IFilesManager* filesManager)
    : D3DDriverDevice(parameters, filesManager, u"Direct3D 8.1") {}

CD3D8Driver::~CD3D8Driver() = default;

bool CD3D8Driver::initDevice(const CDeviceParameters& parameters) {
  if (!openDirect3D(parameters)) return false;

  D3DADAPTER_IDENTIFIER8 identifier;
  // Direct3D 8 names no vendor.
  logAdapter(identifier);

  // In windowed mode the back buffer takes this format, and getD3D8AdapterFormat reports it.
  if (FAILED(d3d_->GetAdapterDisplayMode(0, &displayMode_))) {
    logLine("Error: Could not get Adapter Display mode.", 3);
    return false;
  }

  // Value-initialising zeroes every field, so in windowed mode the back buffer width and height
  // stay 0, which Direct3D reads as the window's client size.
  present_ = D3DPRESENT_PARAMETERS8();
  present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present_.EnableAutoDepthStencil = true;
  present_.BackBufferCount = 1;
  present_.hDeviceWindow = window_;
  if (parameters.fullscreen) {
    present_.BackBufferWidth = uint32_t(creationSize_.width);
    present_.BackBufferHeight = uint32_t(creationSize_.height);
    // A depth of 32 gets X8R8G8B8; any other value, such as 16 or 24, gets R5G6B5.
    present_.BackBufferFormat = parameters.bits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    present_.Windowed = false;
    // 0 asks Direct3D for the adapter's default refresh rate.
    present_.FullScreen_RefreshRateInHz = 0;
    present_.FullScreen_PresentationInterval =
        parameters.vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  } else {
    present_.BackBufferFormat = displayMode_.Format;
    present_.Windowed = true;
    // Direct3D 8 takes no interval for a window: the end of the frame waits for the blank.
    windowedVsync_ = parameters.vsync;
  }

  // Must follow the presentation setup, because the multisample check reads its back buffer format
  // and Windowed flag; the device is then created from the finished present_.
  chooseAntiAliasing();
  if (!chooseDepthStencilFormat()) return false;
  if (!createDevice(parameters)) return false;

  readCaps();

  setVertexType(kVertexStandard);
  // Set only when chooseAntiAliasing kept a multisample type, since otherwise it leaves antiAlias_
  // at 1.
  if (antiAlias_ > 1) setRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);

  // Reapplies the stored fog settings to the new device.
  setFog(fog_.color, fog_.linear, fog_.start, fog_.end, fog_.density, fog_.pixelFog, fog_.rangeFog);

  exposeDevice();
  resetRenderStates_ = true;
  // Each renderer reads the device through getD3D8VideoData, so this runs after the device exists.
  CD3D8FixedFunctionRenderer::registerAll(this);

  // Capped at 4, e.g. a card reporting 8 stages gets 4 and one reporting 2 gets 2; the anisotropy
  // loop below also covers exactly four stages.
  textureUnits_ = caps_.MaxSimultaneousTextures < 4 ? caps_.MaxSimultaneousTextures : 4;
  userClipPlanes_ = caps_.MaxUserClipPlanes;

  enter3DMode();

  // Capped at 16, so a reported 8 stays 8 and a reported 32 becomes 16.
  const uint32_t anisotropy = caps_.MaxAnisotropy < 16 ? caps_.MaxAnisotropy : 16;
  for (uint32_t stage = 0; stage < 4; ++stage) {
    device_->SetTextureStageState(stage, D3DTSS_MAXANISOTROPY, anisotropy);
  }
  return true;
}

void CD3D8Driver::chooseAntiAliasing() {
  // A level of 0 or 1 means anti-aliasing is off.
  if (antiAlias_ <= 1) return;
  if (antiAlias_ > 16) antiAlias_ = 16;
  // Steps down from the level asked for until the hardware device takes it. For example, a request
  // of 8 that fails at 8 through 5 but passes at 4 ends at 4. If every level fails, the loop ends
  // with antiAlias_ at 1 and MultiSampleType left at none.
  for (; antiAlias_ > 1; --antiAlias_) {
    if (SUCCEEDED(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, present_.BackBufferFormat,
                                                   present_.Windowed,
                                                   D3DMULTISAMPLE_TYPE(antiAlias_)))) {
      present_.MultiSampleType = D3DMULTISAMPLE_TYPE(antiAlias_);
      // Direct3D 8 allows multisampling only with the discard swap effect.
      present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
      return;
    }
  }
  logLine("Anti aliasing disabled because hardware/driver lacks necessary caps.", 2);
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

void CD3D8Driver::waitForVerticalBlank() {
  D3DRASTER_STATUS status;
  // A failed status read ends the wait instead of polling forever.
  if (FAILED(device_->GetRasterStatus(&status))) return;
  while (!status.InVBlank) {
    // Yields the rest of the time slice between polls of the raster status.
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
  // Waits only for windowed vsync and only when the caps say the scanline can be read; otherwise
  // the frame is presented at once.
  if (windowedVsync_ && (caps_.Caps & D3DCAPS_READ_SCANLINE)) waitForVerticalBlank();
  RECT source = sourceRect_;
  // Presents only the stored source rectangle when one was set, otherwise the whole back buffer.
  HRESULT result =
      device_->Present(hasSourceRect_ ? &source : nullptr, nullptr, presentWindow_, nullptr);
  if (SUCCEEDED(result)) return true;
  if (result == D3DERR_DEVICELOST) {
    // Marks the device lost so that a later reset can recover it.
    deviceLost_ = true;
    logLine("DIRECT3D8 device lost.", 2);
  } else {
    logLine("DIRECT3D8 present failed.", 2);
  }
  return false;
}

bool CD3D8Driver::resetDevice() {
  logLine("Resetting D3D8 device.", 1);
  // Reuses the presentation parameters from initDevice, including the chosen multisample type.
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
  restoreAfterReset();
  return true;
}

}  // namespace yvo
