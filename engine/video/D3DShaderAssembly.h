#pragma once

#include <cstdint>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/D3DXErrors.h"
#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// Makes one shader of an assembly program the way both Direct3D drivers do. assemble(&code,
// &errors) runs the driver's assembler. An error buffer is logged with failure (as
// logAssemblyErrors does) and gives false. Otherwise create(words) makes the shader of the code;
// when there is no code or it cannot, notCreated is logged at level 1 and the result is false.
template <typename Assemble, typename Create>
bool assembleD3DShader(Assemble assemble, Create create, const char* failure, bool failureOnOneLine,
                       const char* notCreated) {
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  assemble(&code, &errors);
  if (errors) {
    logAssemblyErrors(failure, errors, failureOnOneLine);
    errors->Release();
    if (code) code->Release();
    return false;
  }
  const bool created = code && create(static_cast<const uint32_t*>(code->GetBufferPointer()));
  if (code) code->Release();
  if (!created) CLogWriter::getInstance()->log(notCreated, kLogInfo);
  return created;
}

}  // namespace yvo
