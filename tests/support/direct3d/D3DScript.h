#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// What the recording backends of Direct3D 8 and 9 both answer; tests change it before (or
// between) the calls.
struct D3DScript {
  // Direct3DCreate gives no object.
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
  // CreateDevice fails when its behaviour flags hold any of these bits.
  uint32_t failingBehaviours = 0;
  // Display-sized A8R8G8B8 pixels (row after row) the front buffer holds; missing ones are 0.
  std::vector<uint32_t> frontBuffer;
  // Scripted results by call name, taken one per call before the call does its work; a failure
  // makes the call do nothing but return it.
  std::map<std::string, std::deque<HRESULT>> results;
  // Non-empty: assembling (or compiling) fails with this in the error buffer.
  std::string shaderErrors;

  void queueResult(const std::string& call, HRESULT result) { results[call].push_back(result); }

  static D3DADAPTER_IDENTIFIER9 defaultIdentifier();
};

}  // namespace yvo
