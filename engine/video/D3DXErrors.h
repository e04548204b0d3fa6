#pragma once

#include <string>

#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// The text of a D3DX assembler's or compiler's error buffer, up to its first zero byte.
std::string d3dxErrorText(ID3DXBuffer* errors);

// Logs a program the assembler refused: the failure and the text on one warning line
// (vertex shaders), or each on an information line of its own (pixel shaders).
void logAssemblyErrors(const char* failure, ID3DXBuffer* errors, bool oneLine);

}  // namespace yvo
