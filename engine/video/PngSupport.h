#pragma once

#include <png.h>

namespace yvo {

// libpng callbacks over engine files, shared by the PNG reader and writer. The io pointer of
// the libpng structure is the engine file.

// Logs "PNG FATAL ERROR: " and the message, then jumps back to the decoding or encoding.
[[noreturn]] void pngFatalError(png_structp png, png_const_charp message);
// Reads exactly n bytes or raises "Read Error".
void pngReadFromFile(png_structp png, png_bytep buffer, png_size_t n);
// Writes exactly n bytes or raises "Write Error".
void pngWriteToFile(png_structp png, png_bytep buffer, png_size_t n);
// Engine files need no flush; libpng's default would treat the io pointer as a C stream.
void pngFlushNothing(png_structp png);

}  // namespace yvo
