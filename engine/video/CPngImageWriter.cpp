/*
 * Encodes a CSoftwareImage as an 8-bit PNG through libpng. writeImage checks the file, the format
 * and the size, then creates the libpng write and info structures and hands them to encode in a
 * PngEncoding record. encode converts the pixels into one packed RGB or RGBA block, points a row
 * table into it and has libpng write the rows through pngWriteToFile. releaseEncoding then frees
 * everything in the record, whether encode returned normally or libpng jumped out of it. That is
 * why the allocations sit in the record and not in locals.
 */
#include "engine/video/CPngImageWriter.h"

#include <csetjmp>
#include <cstdlib>
#include <new>

#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/TextUtils.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/PngSupport.h"

namespace yvo {

namespace {

void logWithWrittenName(const char* message, const IWritableFile* file) {
  CLogWriter::getInstance()->log(WString(message) + file->getFileName(), 3);
}

struct PngEncoding {
  IWritableFile* file = nullptr;
  const CSoftwareImage* image = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  uint8_t* block = nullptr;
  png_bytepp rows = nullptr;
};

void releaseEncoding(PngEncoding& e) {
  // This works on a partly built record: std::free and delete[] do nothing on null, and info is
  // passed only once it exists.
  png_destroy_write_struct(&e.png, e.info ? &e.info : nullptr);
  std::free(e.rows);
  e.rows = nullptr;
  delete[] e.block;
  e.block = nullptr;
}

// No C++ object with a destructor lives in this frame: libpng may jump back into it.
bool encode(PngEncoding& e) {
  // A libpng error jumps back here with a nonzero result, and encode reports failure. Whatever it
  // had allocated is still in e, ready for releaseEncoding.
  if (setjmp(png_jmpbuf(e.png))) return false;
  png_set_write_fn(e.png, e.file, pngWriteToFile, pngFlushNothing);

  const CSoftwareImage* image = e.image;
  const ColorFormat format = image->getColorFormat();
  // A1R5G5B5 is widened to a full 8-bit alpha channel. R5G6B5 and R8G8B8 are written as plain RGB.
  const bool alpha = format == A1R5G5B5 || format == A8R8G8B8;
  const int32_t width = image->getWidth();
  const int32_t height = image->getHeight();
  png_set_IHDR(e.png, e.info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

  const ColorFormat blockFormat = alpha ? A8R8G8B8 : R8G8B8;
  // For example, a 100 x 50 A1R5G5B5 image gives 400-byte rows and a block of 20001 bytes.
  const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
  e.block = new (std::nothrow) uint8_t[rowBytes * size_t(height) + 1];
  if (!e.block) {
    logWithWrittenName("Internal PNG create image failure: ", e.file);
    return false;
  }
  convertPixels(image->getPixels(), format, width * height, e.block, blockFormat);
  e.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * size_t(height ? height : 1)));
  if (!e.rows) {
    logWithWrittenName("Internal PNG create row pointers failure: ", e.file);
    return false;
  }
  // Each row pointer addresses the start of one packed row in the block, top row first.
  for (int32_t i = 0; i < height; ++i) e.rows[i] = e.block + size_t(i) * rowBytes;

  png_set_rows(e.png, e.info, e.rows);
  // A8R8G8B8 rows are the bytes blue, green, red, alpha.
  png_write_png(e.png, e.info, alpha ? PNG_TRANSFORM_BGR : PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool CPngImageWriter::isWritableExtension(const WString& fileName) const {
  return getFileExtension(fileName).equalsIgnoreCase(WString("png"));
}

bool CPngImageWriter::writeImage(IWritableFile* file, const CSoftwareImage* image,
                                 int32_t /*quality*/) const {
  if (!file || !image) return false;
  const ColorFormat format = image->getColorFormat();
  // A4R4G4B4 and every other format are refused before any libpng structure is created.
  if (format != A1R5G5B5 && format != A8R8G8B8 && format != R5G6B5 && format != R8G8B8) {
    logWithWrittenName("Can't write this image format as png: ", file);
    return false;
  }
  // libpng refuses empty images with an error of its own; say why here instead.
  if (!image->getPixels() || image->getWidth() <= 0 || image->getHeight() <= 0) {
    logWithWrittenName("Internal PNG create image failure: ", file);
    return false;
  }

  PngEncoding e;
  e.file = file;
  e.image = image;
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, nullptr);
  if (!e.png) {
    logWithWrittenName("Internal PNG create write struct failure: ", file);
    return false;
  }
  e.info = png_create_info_struct(e.png);
  if (!e.info) {
    logWithWrittenName("Internal PNG create info struct failure: ", file);
    // Only the write struct exists at this point, so it is destroyed here and neither encode nor
    // releaseEncoding runs.
    png_destroy_write_struct(&e.png, nullptr);
    return false;
  }
  const bool ok = encode(e);
  // This runs after both outcomes of encode, so neither path leaks the block, the row table or the
  // libpng structures.
  releaseEncoding(e);
  return ok;
}

}  // namespace yvo
