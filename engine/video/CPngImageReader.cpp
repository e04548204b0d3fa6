/*
 * Decodes PNG files with libpng into engine software images, always as 8-bit R8G8B8 or A8R8G8B8.
 * decodePng checks the signature and creates the libpng structures. It then runs the decoding in a
 * separate function that holds the setjmp, so an error raised through libpng's jump buffer returns
 * there as false. All allocations of one decoding live in a PngDecoding record, and
 * releaseDecoding frees them on both success and failure. On success the image is first taken out
 * of the record, so the caller receives its reference.
 */
#include "engine/video/CPngImageReader.h"

#include <csetjmp>
#include <cstdlib>

#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/PngSupport.h"

namespace yvo {

namespace {

// The signature bytes are read before libpng starts, and libpng is told about them so it does not
// expect them again.
constexpr int32_t kSignatureSize = 8;

void logWithName(const char* message, const IReadableFile* file) {
  CLogWriter::getInstance()->log(WString(message) + file->getFileName(), 3);
}

// Sizes are clamped to the int32_t range that append takes. For example, 0x80000000 is printed as
// 2147483647.
void logRefusedPngSize(const IReadableFile* file, png_uint_32 width, png_uint_32 height) {
  WString text("Image size not supported: ");
  text.append(int32_t(width > 0x7FFFFFFF ? 0x7FFFFFFF : width)).append(u"x");
  text.append(int32_t(height > 0x7FFFFFFF ? 0x7FFFFFFF : height)).append(u" in ");
  text.append(file->getFileName());
  CLogWriter::getInstance()->log(text, 3);
}

// Everything a decoding allocates, kept outside the frame that calls setjmp so that the values
// are still known after libpng jumps back.
struct PngDecoding {
  IReadableFile* file = nullptr;
  NodeCreationContext context;
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_bytepp rows = nullptr;
  CSoftwareImage* image = nullptr;
};

void releaseDecoding(PngDecoding& d) {
  // The info pointer is passed only when it exists. Freeing a null rows pointer does nothing, so
  // this works at any stage of a decoding.
  png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
  std::free(d.rows);
  d.rows = nullptr;
  if (d.image) d.image->release();
  d.image = nullptr;
}

// Returns true with d.image set, or false after logging. Holds no C++ object with a destructor,
// so a jump back from libpng skips nothing that needs running.
bool runPngDecoding(PngDecoding& d) {
  // setjmp returns nonzero when libpng jumps back after an error. Whatever was allocated by then
  // is left in d for releaseDecoding.
  if (setjmp(png_jmpbuf(d.png))) return false;

  png_set_read_fn(d.png, d.file, pngReadFromFile);
  png_set_sig_bytes(d.png, kSignatureSize);
  png_read_info(d.png, d.info);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  png_get_IHDR(d.png, d.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  // Refused before libpng sizes its row buffers for the transformations.
  if (width > uint32_t(CSoftwareImage::kMaxSide) || height > uint32_t(CSoftwareImage::kMaxSide)) {
    logRefusedPngSize(d.file, width, height);
    return false;
  }

  // The transformations below expand palettes, grey levels below 8 bits and tRNS transparency,
  // strip 16-bit samples and widen grey to RGB. Every file therefore ends as 8-bit RGB or RGB with
  // alpha.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
  if (bitDepth < 8) {
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_expand_gray_1_2_4_to_8(d.png);
    else
      png_set_packing(d.png);
  }
  if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
  if (bitDepth == 16) png_set_strip_16(d.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(d.png);

  // Interlaced files are read whole through the row pointers too.
  png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  // The header is read again after the update, giving the colour type the transformations produce.
  png_get_IHDR(d.png, d.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  // A8R8G8B8 keeps its bytes as blue, green, red, alpha.
  if (colorType == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(d.png);

  const ColorFormat format = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? A8R8G8B8 : R8G8B8;
  if (!CSoftwareImage::isSizeAllowed(int32_t(width), int32_t(height), format)) {
    logRefusedPngSize(d.file, width, height);
    return false;
  }
  // After the transformations every row must be exactly one image row, or libpng would write
  // past it.
  if (png_get_rowbytes(d.png, d.info) != png_size_t(width) * (format == A8R8G8B8 ? 4 : 3)) {
    logWithName("Not really a png: ", d.file);
    return false;
  }

  d.image = new CSoftwareImage(d.context, format, int32_t(width), int32_t(height));
  // A zero-sized image legitimately has no pixels, so only a non-empty image with null pixels is a
  // failure.
  if (!d.image->getPixels() && width > 0 && height > 0) {
    logWithName("Internal PNG create image struct failure: ", d.file);
    return false;
  }
  // At least one pointer is allocated, so malloc is never asked for zero bytes when the height is
  // 0.
  d.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * (height ? height : 1)));
  if (!d.rows) {
    logWithName("Internal PNG create row pointers failure: ", d.file);
    return false;
  }
  png_bytep pixels = static_cast<png_bytep>(d.image->getPixels());
  // Each row pointer starts at its row's pitch offset inside the image, so libpng writes straight
  // into the image.
  for (png_uint_32 i = 0; i < height; ++i) d.rows[i] = pixels + size_t(i) * d.image->getPitch();

  png_read_image(d.png, d.rows);
  png_read_end(d.png, nullptr);
  return true;
}

}  // namespace

bool CPngImageReader::isReadableExtension(const WString& extension) const {
  return extension == u"png";
}

bool CPngImageReader::isReadableFormat(IReadableFile* file) const {
  if (!file) return false;
  png_byte signature[kSignatureSize];
  // Reads from the file's current position, and a short read counts as not PNG.
  if (file->read(signature, kSignatureSize) != kSignatureSize) return false;
  return png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

CSoftwareImage* CPngImageReader::readImage(IReadableFile* file,
                                           const NodeCreationContext& context) const {
  return decodePng(file, context);
}

CSoftwareImage* CPngImageReader::decodePng(IReadableFile* file,
                                           const NodeCreationContext& context) {
  if (!file) return nullptr;
  png_byte signature[kSignatureSize];
  if (file->read(signature, kSignatureSize) != kSignatureSize) {
    logWithName("Can't read png file: ", file);
    return nullptr;
  }
  if (png_sig_cmp(signature, 0, kSignatureSize) != 0) {
    logWithName("Not really a png: ", file);
    return nullptr;
  }

  PngDecoding d;
  d.file = file;
  d.context = context;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, nullptr);
  if (!d.png) {
    logWithName("Internal PNG create read struct failure: ", file);
    return nullptr;
  }
  d.info = png_create_info_struct(d.png);
  if (!d.info) {
    logWithName("Internal PNG create info struct failure: ", file);
    png_destroy_read_struct(&d.png, nullptr, nullptr);
    return nullptr;
  }

  // On failure, releaseDecoding also frees a partly made image.
  if (!runPngDecoding(d)) {
    releaseDecoding(d);
    return nullptr;
  }
  CSoftwareImage* image = d.image;
  // Clearing the record's pointer keeps releaseDecoding from releasing the image being returned.
  d.image = nullptr;
  releaseDecoding(d);
  return image;
}

}  // namespace yvo
