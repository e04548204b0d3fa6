#pragma once

#include <cstdint>

#include "engine/video/ID3D8DriverServices.h"
#include "engine/video/ID3D8DriverTexture.h"
#include "platform/direct3d/D3D8.h"

namespace yvo {

// The Direct3D 8 types and calls the shared driver code is written over.
struct D3D8DriverApi {
  using Direct3D = IDirect3D8;
  using Device = IDirect3DDevice8;
  using Surface = IDirect3DSurface8;
  using Caps = D3DCAPS8;
  using PresentParameters = D3DPRESENT_PARAMETERS8;
  using Material = D3DMATERIAL8;
  using Light = D3DLIGHT8;
  using Viewport = D3DVIEWPORT8;
  using VideoData = D3D8VideoData;
  using DriverTexture = ID3D8DriverTexture;

  // Loading
  using CreateFunction = Direct3DCreate8Function;
  using AdapterIdentifier = D3DADAPTER_IDENTIFIER8;
  static constexpr const char* kModuleName = "d3d8.dll";
  static constexpr const char* kCreateName = "Direct3DCreate8";
  static constexpr uint32_t kSdkVersion = D3D8_SDK_VERSION;
  static constexpr uint32_t kAdapterIdentifierFlags = D3DENUM_NO_WHQL_LEVEL;
  static constexpr const char* kNoModuleText = "Error, could not load d3d8.dll.";
  static constexpr const char* kNoCreateText =
      "Error, could not get proc adress of Direct3DCreate8.";

  // States and drawing
  static constexpr int32_t kDriverType = 1;

  // Direct3D 8 has no sampler states: filtering and addressing are texture-stage states.
  using SamplerState = D3DTEXTURESTAGESTATETYPE;
  static constexpr SamplerState kAddressU = D3DTSS_ADDRESSU;
  static constexpr SamplerState kAddressV = D3DTSS_ADDRESSV;
  static constexpr SamplerState kMagFilter = D3DTSS_MAGFILTER;
  static constexpr SamplerState kMinFilter = D3DTSS_MINFILTER;
  static constexpr SamplerState kMipFilter = D3DTSS_MIPFILTER;
  static constexpr SamplerState kMipLodBias = D3DTSS_MIPMAPLODBIAS;
  static constexpr SamplerState kMaxAnisotropy = D3DTSS_MAXANISOTROPY;

  // The image states leave specular alone, address all four stages and filter by points.
  static constexpr bool kImageStatesDisableSpecular = false;
  static constexpr uint32_t kImageAddressStages = 4;
  static constexpr uint32_t kImageFilter = D3DTEXF_POINT;
  static constexpr uint32_t kImageMipFilter = D3DTEXF_NONE;
  static constexpr bool kDrawsUnindexedLineStrips = true;

  static void setSamplerState(Device* device, uint32_t stage, SamplerState state, uint32_t value) {
    device->SetTextureStageState(stage, state, value);
  }
  // A vertex format is a vertex shader handle here.
  static HRESULT setVertexFormat(Device* device, uint32_t format) {
    return device->SetVertexShader(format);
  }
  static void setVertexConstants(Device* device, uint32_t first, const float* data,
                                 uint32_t count) {
    device->SetVertexShaderConstant(first, data, count);
  }
  static void setPixelConstants(Device* device, uint32_t first, const float* data, uint32_t count) {
    device->SetPixelShaderConstant(first, data, count);
  }
  static HRESULT getRenderTarget(Device* device, Surface** surface) {
    return device->GetRenderTarget(surface);
  }
  // Direct3D 8 sets the depth-stencil with the target: the device's current one is kept.
  static HRESULT setRenderTarget(Device* device, Surface* surface) {
    Surface* depthStencil = nullptr;
    if (FAILED(device->GetDepthStencilSurface(&depthStencil))) depthStencil = nullptr;
    const HRESULT result = device->SetRenderTarget(surface, depthStencil);
    if (depthStencil) depthStencil->Release();
    return result;
  }

  // Device, frame and screenshot
  // Render targets need nothing more; there is no HLSL.
  static bool rendersToTargets(const Caps&) { return true; }
  static constexpr bool kHasHlsl = false;

  static constexpr const char* kCreateDeviceFailedText = "Was not able to create Direct3D8 device.";
  static constexpr const char* kNoDeviceText = "Was not able to create Direct3D8 device.";
  static constexpr const char* kClearFailedText = "Direct3D8 clear failed.";
  static constexpr const char* kBeginSceneFailedText = "Direct3D8 begin scene failed.";
  static constexpr const char* kClearZBufferFailedText = "CD3D8Driver clearZBuffer() failed.";

  static HRESULT getDisplayMode(Device* device, D3DDISPLAYMODE* mode) {
    return device->GetDisplayMode(mode);
  }
  // A lockable A8R8G8B8 surface the front buffer is read into.
  static HRESULT createScreenshotSurface(Device* device, uint32_t width, uint32_t height,
                                         Surface** surface) {
    return device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, surface);
  }
  static HRESULT readFrontBuffer(Device* device, Surface* surface) {
    return device->GetFrontBuffer(surface);
  }

  // Textures
  using Texture = IDirect3DTexture8;
  using Services = ID3D8DriverServices;
  static const Caps& caps(const Services* services) { return services->getD3D8Caps(); }
  static constexpr const char* kTextureLockFailedText = "Could not lock D3D8 Texture.";
  static constexpr const char* kTextureUnlockFailedText = "Could not unlock D3D8 Texture.";
  static constexpr const char* kTargetLockFailedText = "Could not lock DIRECT3D8 Texture.";
  // The lockable surface a render target is read back into.
  static HRESULT createReadBackSurface(Device* device, const D3DSURFACE_DESC& desc,
                                       Surface** surface) {
    return device->CreateImageSurface(desc.Width, desc.Height, desc.Format, surface);
  }
  static HRESULT readBack(Device* device, Surface* target, Surface* readBack) {
    return device->CopyRects(target, nullptr, 0, readBack, nullptr);
  }
};

}  // namespace yvo
