#include "engine/foundation/CLogWriter.h"
#include "engine/video/CD3D8Driver.h"

namespace yvo {

bool CD3D8Driver::setVertexShaderConstant(const char*, const float*, int32_t) {
  logLine("Cannot set constant, no HLSL supported in D3D8", 1);
  return false;
}

bool CD3D8Driver::setPixelShaderConstant(const char*, const float*, int32_t) {
  logLine("Cannot set constant, no HLSL supported in D3D8", 1);
  return false;
}

void CD3D8Driver::setScissorRect(const Rect& area) {
  scissorRect_ = area;
}

// Direct3D 8 has no scissor test: the rectangle's four edges become user clip planes 0 to 3,
// the same planes clipped nodes use.
void CD3D8Driver::enableScissor(bool on) {
  if (!on) {
    for (int32_t i = 0; i < 4; ++i) enableClipPlane(i, false);
    return;
  }
  const Rect& r = scissorRect_;
  const ClipPlane planes[4] = {{0.0f, 1.0f, 0.0f, -float(r.top)},
                               {-1.0f, 0.0f, 0.0f, float(r.right)},
                               {0.0f, -1.0f, 0.0f, float(r.bottom)},
                               {1.0f, 0.0f, 0.0f, -float(r.left)}};
  for (int32_t i = 0; i < 4; ++i) setClipPlane(i, planes[i], true);
}

}  // namespace yvo
