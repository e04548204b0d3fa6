#pragma once

#include "platform/direct3d/D3DX9.h"

namespace yvo {

// The D3DX shader tools, looked up in "d3dx9_30.dll" at most once each per process: the first
// failure is logged and the tool then stays unavailable.
class CD3DX9Functions {
 public:
  // Null when the tool is unavailable.
  static D3DXAssembleShaderFunction assembleShader();
  static D3DXCompileShaderFunction compileShader();

  // Forgets both lookups, so that each test starts as a fresh process would.
  static void resetForTesting();
};

}  // namespace yvo
