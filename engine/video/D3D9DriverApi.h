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

  static constexpr int32_t kDriverType = 2;

  // Filtering and addressing are sampler states here.
  using SamplerState = D3DSAMPLERSTATETYPE;
  static constexpr SamplerState kAddressU = D3DSAMP_ADDRESSU;
  static constexpr SamplerState kAddressV = D3DSAMP_ADDRESSV;
  static constexpr SamplerState kMagFilter = D3DSAMP_MAGFILTER;
  static constexpr SamplerState kMinFilter = D3DSAMP_MINFILTER;
  static constexpr SamplerState kMipFilter = D3DSAMP_MIPFILTER;
  static constexpr SamplerState kMipLodBias = D3DSAMP_MIPMAPLODBIAS;
  static constexpr SamplerState kMaxAnisotropy = D3DSAMP_MAXANISOTROPY;

  // The image states turn specular off, address stage 0 only and filter linearly.
  static constexpr bool kImageStatesDisableSpecular = true;
  static constexpr uint32_t kImageAddressStages = 1;
  static constexpr uint32_t kImageFilter = D3DTEXF_LINEAR;
  static constexpr uint32_t kImageMipFilter = D3DTEXF_POINT;
  // A line strip without indices still goes to the indexed call, which refuses it.
  static constexpr bool kDrawsUnindexedLineStrips = false;

  static void setSamplerState(Device* device, uint32_t stage, SamplerState state, uint32_t value) {
    device->SetSamplerState(stage, state, value);
  }
  static HRESULT setVertexFormat(Device* device, uint32_t format) { return device->SetFVF(format); }
  static void setVertexConstants(Device* device, uint32_t first, const float* data,
                                 uint32_t count) {
    device->SetVertexShaderConstantF(first, data, count);
  }
  static void setPixelConstants(Device* device, uint32_t first, const float* data, uint32_t count) {
    device->SetPixelShaderConstantF(first, data, count);
  }
  static HRESULT getRenderTarget(Device* device, Surface** surface) {
    return device->GetRenderTarget(0, surface);
  }
  static HRESULT setRenderTarget(Device* device, Surface* surface) {
    return device->SetRenderTarget(0, surface);
  }
};

}  // namespace yvo
