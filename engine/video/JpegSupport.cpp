#include "engine/video/JpegSupport.h"

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"

namespace yvo {

jpeg_error_mgr* initJpegErrorManager(JpegErrorManager& manager) {
  jpeg_error_mgr* standard = jpeg_std_error(&manager.standard);
  standard->error_exit = jpegErrorExit;
  standard->output_message = jpegOutputMessage;
  return standard;
}

void jpegOutputMessage(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX] = {};
  info->err->format_message(info, message);
  CLogWriter::getInstance()->log(WString("JPEG FATAL ERROR: ") + WString(message), 3);
}

void jpegErrorExit(j_common_ptr info) {
  info->err->output_message(info);
  // The manager is the first member of JpegErrorManager, so the pointer is the whole record.
  JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  longjmp(manager->recovery, 1);
}

}  // namespace yvo
