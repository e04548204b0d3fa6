#pragma once

#include <csetjmp>

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

namespace yvo {

// libjpeg's standard error manager with a way back: a fatal error logs its message and jumps to
// the recovery point instead of ending the process.
struct JpegErrorManager {
  jpeg_error_mgr standard;
  jmp_buf recovery;
};

// Sets up the standard manager with jpegErrorExit and jpegOutputMessage; returns its base.
jpeg_error_mgr* initJpegErrorManager(JpegErrorManager& manager);

// Logs "JPEG FATAL ERROR: " and libjpeg's current message (warnings come here too).
void jpegOutputMessage(j_common_ptr info);
// Logs the message and jumps to the recovery point of the manager.
[[noreturn]] void jpegErrorExit(j_common_ptr info);

}  // namespace yvo
