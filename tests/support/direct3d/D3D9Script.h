#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/direct3d/D3D9Types.h"
#include "tests/support/direct3d/D3DScript.h"

namespace yvo {

// What the Direct3D 9 recording backend answers besides the shared script.
struct D3D9Script : D3DScript {
  // Accepted multisample levels and the quality levels each reports.
  std::map<uint32_t, uint32_t> multiSampleQualities;
  D3DCAPS9 caps = defaultCaps();

  // The optional "d3dx9_30.dll".
  bool withD3DX = false;
  struct Constant {
    std::string name;
    uint32_t registerIndex = 0;
    uint32_t registerCount = 0;
  };
  // The constant table a compiled shader comes with.
  std::vector<Constant> constants;

  static D3DCAPS9 defaultCaps();
};

}  // namespace yvo
