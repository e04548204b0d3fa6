#include "engine/video/PngSupport.h"

#include <cstdint>

#include "engine/device/IReadableFile.h"
#include "engine/device/IWritableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"

namespace yvo {

namespace {

// Kept apart so the text is gone before the jump back skips this frame.
void logPngError(png_const_charp message) {
  WString text("PNG FATAL ERROR: ");
  text.append(WString(message ? message : ""));
  CLogWriter::getInstance()->log(text, 3);
}

}  // namespace

void pngFatalError(png_structp png, png_const_charp message) {
  logPngError(message);
  png_longjmp(png, 1);
}

void pngReadFromFile(png_structp png, png_bytep buffer, png_size_t n) {
  IReadableFile* file = static_cast<IReadableFile*>(png_get_io_ptr(png));
  while (n > 0) {
    const int32_t chunk = n > 0x40000000 ? 0x40000000 : int32_t(n);
    const int32_t got = file ? file->read(buffer, chunk) : 0;
    if (got != chunk) png_error(png, "Read Error");
    buffer += got;
    n -= png_size_t(got);
  }
}

void pngWriteToFile(png_structp png, png_bytep buffer, png_size_t n) {
  IWritableFile* file = static_cast<IWritableFile*>(png_get_io_ptr(png));
  while (n > 0) {
    const int32_t chunk = n > 0x40000000 ? 0x40000000 : int32_t(n);
    const int32_t put = file ? file->write(buffer, chunk) : 0;
    if (put != chunk) png_error(png, "Write Error");
    buffer += put;
    n -= png_size_t(put);
  }
}

void pngFlushNothing(png_structp) {}

}  // namespace yvo
