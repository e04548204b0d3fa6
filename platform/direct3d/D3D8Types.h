#pragma once

// Direct3D 8 shaped values and records: only what the engine's Direct3D 8 driver calls, beside
// what it shares with Direct3D 9 (D3DCommonTypes.h). The SDK version is Direct3D 8's own.

#include <cstdint>

#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

constexpr uint32_t D3D8_SDK_VERSION = 120;

// GetAdapterIdentifier without asking the driver's certification level.
constexpr uint32_t D3DENUM_NO_WHQL_LEVEL = 0x2;

// D3DCAPS8::Caps: the raster status can be read.
constexpr uint32_t D3DCAPS_READ_SCANLINE = 0x20000;

// Direct3D 8 filters and addresses textures through its stage states (Direct3D 9 moved these
// to sampler states).
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSU = D3DTEXTURESTAGESTATETYPE(13);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ADDRESSV = D3DTEXTURESTAGESTATETYPE(14);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAGFILTER = D3DTEXTURESTAGESTATETYPE(16);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MINFILTER = D3DTEXTURESTAGESTATETYPE(17);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPFILTER = D3DTEXTURESTAGESTATETYPE(18);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MIPMAPLODBIAS = D3DTEXTURESTAGESTATETYPE(19);
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_MAXANISOTROPY = D3DTEXTURESTAGESTATETYPE(21);

// Vertex shaders are handles. A flexible vertex format is its own handle (its bit 0 is always
// clear); CreateVertexShader hands out odd handles, so the two never meet. 0 is no shader.
constexpr uint32_t D3DVS_SHADER_HANDLE_BIT = 0x1;

// Vertex declaration tokens: a stream token, then one register token per input, then the end.
enum D3DVSDT_TYPE : uint32_t {
  D3DVSDT_FLOAT1 = 0,
  D3DVSDT_FLOAT2 = 1,
  D3DVSDT_FLOAT3 = 2,
  D3DVSDT_FLOAT4 = 3,
  D3DVSDT_D3DCOLOR = 4,
};
constexpr uint32_t D3DVSD_TOKEN_STREAM = 0x10000000;
constexpr uint32_t D3DVSD_TOKEN_REG = 0x20000000;
constexpr uint32_t D3DVSD_TOKEN_MASK = 0xF0000000;
constexpr uint32_t D3DVSD_STREAM(uint32_t stream) {
  return D3DVSD_TOKEN_STREAM | (stream & 0xFFFF);
}
constexpr uint32_t D3DVSD_REG(uint32_t reg, D3DVSDT_TYPE type) {
  return D3DVSD_TOKEN_REG | (uint32_t(type) << 16) | (reg & 0xFFFF);
}
constexpr uint32_t D3DVSD_END() {
  return 0xFFFFFFFF;
}

// Direct3D 8's records of the same shape as Direct3D 9's.
using D3DVIEWPORT8 = D3DVIEWPORT9;
using D3DMATERIAL8 = D3DMATERIAL9;
using D3DLIGHT8 = D3DLIGHT9;
using D3DADAPTER_IDENTIFIER8 = D3DADAPTER_IDENTIFIER9;

struct D3DRASTER_STATUS {
  bool InVBlank = false;
  uint32_t ScanLine = 0;
};

// Direct3D 8's D3DPRESENT_PARAMETERS: the suffix keeps it apart from Direct3D 9's in code that
// serves both (the OpenGL backend). No multisample quality; the presentation interval is a
// fullscreen field and a windowed device must leave it 0.
struct D3DPRESENT_PARAMETERS8 {
  uint32_t BackBufferWidth = 0;
  uint32_t BackBufferHeight = 0;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  uint32_t BackBufferCount = 0;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
  HWND hDeviceWindow = 0;
  bool Windowed = false;
  bool EnableAutoDepthStencil = false;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  uint32_t Flags = 0;
  uint32_t FullScreen_RefreshRateInHz = 0;
  uint32_t FullScreen_PresentationInterval = 0;
};

// No simultaneous render targets; Caps holds D3DCAPS_READ_SCANLINE.
struct D3DCAPS8 {
  uint32_t Caps = 0;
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
};

}  // namespace yvo
