#include "engine/video/PngSupport.h"

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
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

// Moves all n bytes through the engine file in chunks its 32-bit counts can carry; a short
// transfer raises the libpng error.
template <typename File, typename Transfer>
void transferAll(png_structp png, png_bytep buffer, png_size_t n, Transfer transfer,
                 const char* error) {
  File* file = static_cast<File*>(png_get_io_ptr(png));
  while (n > 0) {
    const int32_t chunk = n > 0x40000000 ? 0x40000000 : int32_t(n);
    const int32_t moved = file ? transfer(file, buffer, chunk) : 0;
    if (moved != chunk) png_error(png, error);
    buffer += moved;
    n -= png_size_t(moved);
  }
}

}  // namespace

void pngFatalError(png_structp png, png_const_charp message) {
  logPngError(message);
  png_longjmp(png, 1);
}

void pngReadFromFile(png_structp png, png_bytep buffer, png_size_t n) {
  transferAll<IReadableFile>(
      png, buffer, n,
      [](IReadableFile* file, png_bytep data, int32_t count) { return file->read(data, count); },
      "Read Error");
}

void pngWriteToFile(png_structp png, png_bytep buffer, png_size_t n) {
  transferAll<IWritableFile>(
      png, buffer, n,
      [](IWritableFile* file, png_bytep data, int32_t count) { return file->write(data, count); },
      "Write Error");
}

void pngFlushNothing(png_structp) {}

}  // namespace yvo
