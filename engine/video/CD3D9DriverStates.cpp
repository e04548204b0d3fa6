/*
 * Applies driver-level states. Named shader constants go to the current material's renderer, and
 * anti-aliasing, alpha-to-coverage and scissor states follow the material flags.
 */
#include "engine/video/CD3D9Driver.h"
#include "engine/video/CD3D9MaterialRenderer.h"

namespace yvo {

bool CD3D9Driver::setVertexShaderConstant(const char* name, const float* floats, int32_t count) {
  // The renderer is looked up from the current material's type, and true marks a vertex constant.
  return CD3D9MaterialRenderer::setShaderVariableIn(getMaterialRenderer(material_.materialType),
                                                    true, name, floats, count);
}

bool CD3D9Driver::setPixelShaderConstant(const char* name, const float* floats, int32_t count) {
  return CD3D9MaterialRenderer::setShaderVariableIn(getMaterialRenderer(material_.materialType),
                                                    false, name, floats, count);
}

void CD3D9Driver::applyAntiAliasStates(const CMaterial& material, const CMaterial& last,
                                       bool resetAll) {
  // The antiAliasing bits are 16 for alpha-to-coverage, mask 3 for multisampling and 4 for
  // antialiased lines. A state is switched on when the new material has its bit, and off only when
  // the last one had it. Going from last 17 to now 1 turns coverage off and keeps multisampling
  // on. When neither material has a bit, nothing is written for it.
  if (resetAll || material.antiAliasing != last.antiAliasing) {
    const uint8_t now = material.antiAliasing;
    const uint8_t before = last.antiAliasing;
    if (alphaToCoverage_) {
      if (now & 16) {
        if (vendorId_ == 0x10DE) setRenderState(D3DRS_ADAPTIVETESS_Y, D3DFMT_ATOC);
        if (vendorId_ == 0x1002) setRenderState(D3DRS_POINTSIZE, D3DFOURCC_A2M1);
      } else if (before & 16) {
        if (vendorId_ == 0x10DE) setRenderState(D3DRS_ADAPTIVETESS_Y, 0);
        if (vendorId_ == 0x1002) setRenderState(D3DRS_POINTSIZE, D3DFOURCC_A2M0);
      }
    }
    // Multisample states are touched only when the device was created with multisampling.
    if (antiAlias_ > 0) {
      if (now & 3) {
        setRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
      } else if (before & 3) {
        setRenderState(D3DRS_MULTISAMPLEANTIALIAS, 0);
      }
      if (now & 4) {
        setRenderState(D3DRS_ANTIALIASEDLINEENABLE, 1);
      } else if (before & 4) {
        setRenderState(D3DRS_ANTIALIASEDLINEENABLE, 0);
      }
    }
  }
}

void CD3D9Driver::setScissorRect(const Rect& area) {
  if (!device_) return;
  RECT rect{area.left, area.top, area.right, area.bottom};
  device_->SetScissorRect(&rect);
}

void CD3D9Driver::enableScissor(bool on) {
  if (device_) setRenderState(D3DRS_SCISSORTESTENABLE, on ? 1 : 0);
}

}  // namespace yvo
