#pragma once

// D3DX 8 shaped shader assembly. The program links it directly, so it is always there: it is
// answered by whichever backend installDirect3D8 installed.

#include <cstdint>

#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// The backend's answer to D3DXAssembleShader.
using D3DXAssembleShader8Function = HRESULT (*)(const void* source, uint32_t sourceLength,
                                                uint32_t flags, ID3DXBuffer** constants,
                                                ID3DXBuffer** code, ID3DXBuffer** errors);

// Code and errors come back with one reference each (either may be null); constants may be
// null when not wanted. Without an installed backend: D3DERR_NOTAVAILABLE and nothing.
HRESULT D3DXAssembleShader(const void* source, uint32_t sourceLength, uint32_t flags,
                           ID3DXBuffer** constants, ID3DXBuffer** code, ID3DXBuffer** errors);

}  // namespace yvo
