#pragma once

#include <cstdint>
#include <deque>
#include <set>

#include "platform/direct3d/D3D8Types.h"
#include "tests/support/direct3d/D3DScript.h"

namespace yvo {

// What the Direct3D 8 recording backend answers besides the shared script. shaderErrors makes
// D3DXAssembleShader fail with that text.
struct D3D8Script : D3DScript {
  // Accepted multisample levels.
  std::set<uint32_t> multiSampleLevels;
  D3DCAPS8 caps = defaultCaps();
  // GetRasterStatus reports these InVBlank values, one per call; with none left it is in the
  // blank.
  std::deque<bool> verticalBlanks;

  static D3DCAPS8 defaultCaps();
};

}  // namespace yvo
