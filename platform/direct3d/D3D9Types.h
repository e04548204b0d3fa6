#pragma once

// Direct3D 9 shaped values and records the Direct3D 8 layer does not share: only what the
// engine's Direct3D 9 driver calls. The SDK version is Direct3D 9's own.

#include <cstdint>

#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// D3DX names constants by these; null means "the table itself".
using D3DXHANDLE = const char*;

constexpr uint32_t D3D_SDK_VERSION = 32;

// Render-state values of the alpha-to-coverage vendor trick.
constexpr uint32_t D3DFOURCC_A2M1 = MAKEFOURCC('A', '2', 'M', '1');
constexpr uint32_t D3DFOURCC_A2M0 = MAKEFOURCC('A', '2', 'M', '0');

constexpr uint32_t D3DUSAGE_AUTOGENMIPMAP = 0x400;

enum D3DSAMPLERSTATETYPE : uint32_t {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
  D3DSAMP_MIPMAPLODBIAS = 8,
  D3DSAMP_MAXANISOTROPY = 10,
};

struct D3DPRESENT_PARAMETERS {
  uint32_t BackBufferWidth = 0;
  uint32_t BackBufferHeight = 0;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  uint32_t BackBufferCount = 0;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  uint32_t MultiSampleQuality = 0;
  D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
  HWND hDeviceWindow = 0;
  bool Windowed = false;
  bool EnableAutoDepthStencil = false;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  uint32_t Flags = 0;
  uint32_t FullScreen_RefreshRateInHz = 0;
  uint32_t PresentationInterval = 0;
};

struct D3DCAPS9 {
  uint32_t DevCaps = 0;
  uint32_t PrimitiveMiscCaps = 0;
  uint32_t TextureCaps = 0;
  uint32_t TextureFilterCaps = 0;
  uint32_t StencilCaps = 0;
  uint32_t MaxTextureWidth = 0;
  uint32_t MaxTextureHeight = 0;
  uint32_t MaxAnisotropy = 0;
  uint32_t MaxActiveLights = 0;
  uint32_t MaxUserClipPlanes = 0;
  uint32_t MaxSimultaneousTextures = 0;
  uint32_t MaxPrimitiveCount = 0;
  uint32_t VertexShaderVersion = 0;
  uint32_t PixelShaderVersion = 0;
  uint32_t NumSimultaneousRTs = 0;
};

}  // namespace yvo
