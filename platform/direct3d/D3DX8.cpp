/*
 * Forwards Direct3D 8 style shader assembly to the assembler that installDirect3D8 stored. It
 * clears every requested output first, so the outputs read null when no backend is installed.
 */
#include "platform/direct3d/D3DX8.h"

#include "platform/direct3d/Direct3DModules.h"

namespace yvo {

HRESULT D3DXAssembleShader(const void* source, uint32_t sourceLength, uint32_t flags,
                           ID3DXBuffer** constants, ID3DXBuffer** code, ID3DXBuffer** errors) {
  if (constants) *constants = nullptr;
  if (code) *code = nullptr;
  if (errors) *errors = nullptr;
  D3DXAssembleShader8Function assemble = installedD3DXAssembleShader8();
  if (!assemble) return D3DERR_NOTAVAILABLE;
  return assemble(source, sourceLength, flags, constants, code, errors);
}

}  // namespace yvo
