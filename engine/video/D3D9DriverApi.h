/*
 * Maps the names the shared driver code uses onto Direct3D 9. Each static function forwards to one
 * IDirect3DDevice9 call and supplies the render-target or swap-chain index 0 those calls take. The
 * constants give the library and entry point to load, the SDK version, the state identifiers, the
 * image-drawing settings and the log texts for failures.
 */
#pragma once

#include <cstdint>

#include "engine/video/ID3D9DriverServices.h"
#include "engine/video/ID3D9DriverTexture.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

// The Direct3D 9 types and calls the shared driver code is written over.
struct D3D9DriverApi {
  using Direct3D = IDirect3D9;
  using Device = IDirect3DDevice9;
  using Surface = IDirect3DSurface9;
  using Caps = D3DCAPS9;
  using PresentParameters = D3DPRESENT_PARAMETERS;
  using Material = D3DMATERIAL9;
  using Light = D3DLIGHT9;
  using Viewport = D3DVIEWPORT9;
  using VideoData = D3D9VideoData;
  using DriverTexture = ID3D9DriverTexture;

  // Loading
  using CreateFunction = Direct3DCreate9Function;
  using AdapterIdentifier = D3DADAPTER_IDENTIFIER9;
  // These are the library and entry point names loaded at run time.
  static constexpr const char* kModuleName = "d3d9.dll";
  static constexpr const char* kCreateName = "Direct3DCreate9";
  // This is the value Direct3DCreate9 expects as its argument.
  static constexpr uint32_t kSdkVersion = D3D_SDK_VERSION;
  static constexpr uint32_t kAdapterIdentifierFlags = 0;
  static constexpr const char* kNoModuleText = "Error, could not load d3d9.dll.";
  static constexpr const char* kNoCreateText =
      "Error, could not get proc adress of Direct3DCreate9.";

  // States and drawing
  static constexpr int32_t kDriverType = 2;

  // Filtering and addressing are sampler states here.
  using SamplerState = D3DSAMPLERSTATETYPE;
  // In Direct3D 9 these are set per sampler through SetSamplerState rather than per texture stage.
  static constexpr SamplerState kAddressU = D3DSAMP_ADDRESSU;
  static constexpr SamplerState kAddressV = D3DSAMP_ADDRESSV;
  static constexpr SamplerState kMagFilter = D3DSAMP_MAGFILTER;
  static constexpr SamplerState kMinFilter = D3DSAMP_MINFILTER;
  static constexpr SamplerState kMipFilter = D3DSAMP_MIPFILTER;
  static constexpr SamplerState kMipLodBias = D3DSAMP_MIPMAPLODBIAS;
  static constexpr SamplerState kMaxAnisotropy = D3DSAMP_MAXANISOTROPY;

  // The image states turn specular off, address stage 0 only and filter linearly.
  static constexpr bool kImageStatesDisableSpecular = true;
  // Image drawing addresses stage 0 only, whereas the Direct3D 8 mapping addresses four stages.
  static constexpr uint32_t kImageAddressStages = 1;
  static constexpr uint32_t kImageFilter = D3DTEXF_LINEAR;
  static constexpr uint32_t kImageMipFilter = D3DTEXF_POINT;
  // A line strip without indices still goes to the indexed call, which refuses it.
  static constexpr bool kDrawsUnindexedLineStrips = false;

  static void setSamplerState(Device* device, uint32_t stage, SamplerState state, uint32_t value) {
    device->SetSamplerState(stage, state, value);
  }
  // Here a vertex format is a flexible vertex format code, not a shader handle.
  static HRESULT setVertexFormat(Device* device, uint32_t format) { return device->SetFVF(format); }
  static void setVertexConstants(Device* device, uint32_t first, const float* data,
                                 uint32_t count) {
    // The count is in four-float registers, so data must hold four times count floats.
    device->SetVertexShaderConstantF(first, data, count);
  }
  static void setPixelConstants(Device* device, uint32_t first, const float* data, uint32_t count) {
    device->SetPixelShaderConstantF(first, data, count);
  }
  static HRESULT getRenderTarget(Device* device, Surface** surface) {
    return device->GetRenderTarget(0, surface);
  }
  static HRESULT setRenderTarget(Device* device, Surface* surface) {
    // Index 0 is the first render target. Unlike the Direct3D 8 call, this leaves the
    // depth-stencil surface as it is.
    return device->SetRenderTarget(0, surface);
  }

  // Device, frame and screenshot
  // Feature 0 needs simultaneous render targets; HLSL goes with vertex shaders 1.1.
  static bool rendersToTargets(const Caps& caps) { return caps.NumSimultaneousRTs != 0; }
  static constexpr bool kHasHlsl = true;

  static constexpr const char* kCreateDeviceFailedText = "Was not able to create Direct3D9 device.";
  static constexpr const char* kNoDeviceText = "Was not able to create DIRECT3D9 device.";
  static constexpr const char* kClearFailedText = "DIRECT3D9 clear failed.";
  static constexpr const char* kBeginSceneFailedText = "DIRECT3D9 begin scene failed.";
  static constexpr const char* kClearZBufferFailedText = "CD3D9Driver clearZBuffer() failed.";

  static HRESULT getDisplayMode(Device* device, D3DDISPLAYMODE* mode) {
    // Swap chain 0 is the device's implicit swap chain.
    return device->GetDisplayMode(0, mode);
  }
  // A lockable A8R8G8B8 surface the front buffer is read into.
  static HRESULT createScreenshotSurface(Device* device, uint32_t width, uint32_t height,
                                         Surface** surface) {
    // A scratch-pool surface lives in system memory and can be locked, but the device cannot
    // render to it.
    return device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                               surface, nullptr);
  }
  static HRESULT readFrontBuffer(Device* device, Surface* surface) {
    // The front buffer of swap chain 0 is copied into the surface in its A8R8G8B8 format.
    return device->GetFrontBufferData(0, surface);
  }

  // Textures
  using Texture = IDirect3DTexture9;
  using Services = ID3D9DriverServices;
  static const Caps& caps(const Services* services) { return services->getD3D9Caps(); }
  static constexpr const char* kTextureLockFailedText = "Could not lock D3D9 Texture.";
  static constexpr const char* kTextureUnlockFailedText = "Could not unlock D3D9 Texture.";
  static constexpr const char* kTargetLockFailedText = "Could not lock DIRECT3D9 Texture.";
  // The lockable surface a render target is read back into.
  static HRESULT createReadBackSurface(Device* device, const D3DSURFACE_DESC& desc,
                                       Surface** surface) {
    // GetRenderTargetData needs a system-memory destination with the target's size and format, so
    // both are taken from the target's description.
    return device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                               D3DPOOL_SYSTEMMEM, surface, nullptr);
  }
  static HRESULT readBack(Device* device, Surface* target, Surface* readBack) {
    // The copy lets the render target's pixels be read by locking the system-memory surface.
    return device->GetRenderTargetData(target, readBack);
  }
};

}  // namespace yvo
