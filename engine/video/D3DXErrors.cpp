/*
 * Reads a D3DX error buffer as text and logs it after a failure message, either as one warning or
 * as two information lines.
 */
#include "engine/video/D3DXErrors.h"

#include "engine/foundation/CLogWriter.h"

namespace yvo {

std::string d3dxErrorText(ID3DXBuffer* errors) {
  if (!errors || !errors->GetBufferPointer()) return std::string();
  const char* text = static_cast<const char*>(errors->GetBufferPointer());
  std::string result(text, errors->GetBufferSize());
  // Cutting at the first zero drops a terminator the size may count; with no zero, find gives npos
  // and all the text stays.
  return result.substr(0, result.find('\0'));
}

void logAssemblyErrors(const char* failure, ID3DXBuffer* errors, bool oneLine) {
  CLogWriter* log = CLogWriter::getInstance();
  const std::string text = d3dxErrorText(errors);
  if (oneLine) {
    log->log((failure + text).c_str(), kLogWarning);
  } else {
    log->log(failure, kLogInfo);
    log->log(text.c_str(), kLogInfo);
  }
}

}  // namespace yvo
