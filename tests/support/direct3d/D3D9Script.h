#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/direct3d/D3D9Types.h"

namespace yvo {

// What the recording backend answers; tests change it before (or between) the calls.
struct D3D9Script {
  // Direct3DCreate9 gives no object.
  bool createFails = false;
  // GetAdapterIdentifier answers these; a queued failure makes it fail.
  D3DADAPTER_IDENTIFIER9 identifier = defaultIdentifier();
  D3DDISPLAYMODE displayMode{1024, 768, 60, D3DFMT_X8R8G8B8};
  // A windowed back buffer of width and height 0 takes this client size.
  uint32_t clientWidth = 800;
  uint32_t clientHeight = 600;
  // Formats CheckDeviceFormat accepts (whatever the usage).
  std::set<uint32_t> checkFormats{D3DFMT_D24S8,    D3DFMT_D32,      D3DFMT_D24X8,  D3DFMT_D16,
                                  D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5,
                                  D3DFMT_A4R4G4B4, D3DFMT_R8G8B8};
  // Formats textures and surfaces may be created in.
  std::set<uint32_t> resourceFormats{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                     D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R8G8B8,
                                     D3DFMT_X1R5G5B5};
  bool depthStencilMatch = true;
  // Accepted multisample levels and the quality levels each reports.
  std::map<uint32_t, uint32_t> multiSampleQualities;
  // CreateDevice fails when its behaviour flags hold any of these bits.
  uint32_t failingBehaviours = 0;
  D3DCAPS9 caps = defaultCaps();
  // Display-sized A8R8G8B8 pixels (row after row) GetFrontBufferData copies; missing ones are 0.
  std::vector<uint32_t> frontBuffer;
  // Scripted results by call name, taken one per call before the call does its work; a failure
  // makes the call do nothing but return it.
  std::map<std::string, std::deque<HRESULT>> results;

  // The optional "d3dx9_30.dll".
  bool withD3DX = false;
  // Non-empty: assembling or compiling fails with this in the error buffer.
  std::string shaderErrors;
  struct Constant {
    std::string name;
    uint32_t registerIndex = 0;
    uint32_t registerCount = 0;
  };
  // The constant table a compiled shader comes with.
  std::vector<Constant> constants;

  void queueResult(const std::string& call, HRESULT result) { results[call].push_back(result); }

  static D3DADAPTER_IDENTIFIER9 defaultIdentifier();
  static D3DCAPS9 defaultCaps();
};

}  // namespace yvo
