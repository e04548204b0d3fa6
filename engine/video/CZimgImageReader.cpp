/*
 * Reads a "zimg" file, which keeps its description in a 16-byte trailer at the very end. readImage
 * checks the trailer's size, version, colour length and target format, then decodes the colour
 * part through a range view over bytes 0 to colorLength. When the trailer names an alpha encoding
 * and the target has alpha, it also decodes the alpha part, which lies between the colour part and
 * the trailer. It merges that alpha into an A8R8G8B8 copy of the colour and converts the result to
 * the target format. inTargetFormat consumes its argument whenever it converts, so each step keeps
 * only the pointer it returns.
 */
#include "engine/video/CZimgImageReader.h"

#include <cstring>

#include "engine/device/files/CRangeReadableFile.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ImageConversion.h"
#include "engine/video/PixelWords.h"

namespace yvo {

namespace {

// The caller must first make sure the file holds at least kZimgTrailerSize bytes; readImage checks
// this before calling. The bytes are split as colour length (0 to 3), alpha encoding, colour
// encoding, marker and unused (4 to 7), target format (8 to 9), version (10 to 11) and tag (12 to
// 15). The tag is copied but not compared here.
bool readTrailer(IReadableFile* file, ZimgTrailer& trailer) {
  uint8_t bytes[kZimgTrailerSize];
  if (!file->seek(file->getSize() - kZimgTrailerSize, false)) return false;
  if (file->read(bytes, kZimgTrailerSize) != kZimgTrailerSize) return false;
  trailer.colorLength = pixel::load32(bytes);
  trailer.alphaEncoding = bytes[4];
  trailer.colorEncoding = bytes[5];
  trailer.marker = bytes[6];
  trailer.unused = bytes[7];
  trailer.targetFormat = uint16_t(pixel::load16(bytes + 8));
  trailer.version = uint16_t(pixel::load16(bytes + 10));
  std::memcpy(trailer.tag, bytes + 12, 4);
  return true;
}

// Only these three formats get a decoded alpha part. For example, a file whose target is R5G6B5
// ignores its alpha bytes.
bool hasAlphaChannel(int32_t format) {
  return format == A1R5G5B5 || format == A4R4G4B4 || format == A8R8G8B8;
}

// The colour image in the target format: itself when it already is, else a converted copy.
// Pairs the blitter lacks (an RGBA PNG for R5G6B5, an RGB part for A4R4G4B4) convert through
// A8R8G8B8 rather than coming out blank.
CSoftwareImage* inTargetFormat(CSoftwareImage* image, ColorFormat target,
                               const NodeCreationContext& context) {
  // With a matching format the same pointer comes back untouched. Otherwise the input's reference
  // is released, so the caller must use only the returned image.
  if (image->getColorFormat() == target) return image;
  CSoftwareImage* converted = nullptr;
  // If a direct blit routine exists, the copy constructor converts in one step; otherwise
  // convertImage builds the copy.
  if (findBlitRoutine(kBlitCopy, target, image->getColorFormat())) {
    converted = new CSoftwareImage(context, target, image);
  } else {
    converted = convertImage(image, target, context).detach();
  }
  image->release();
  return converted;
}

}  // namespace

bool CZimgImageReader::isReadableExtension(const WString& extension) const {
  return extension == u"zimg";
}

bool CZimgImageReader::isReadableFormat(IReadableFile* file) const {
  // Only the last four bytes are compared with the tag. The version and the rest of the trailer
  // are checked later by readImage, and files shorter than four bytes are refused.
  if (!file || file->getSize() < 4 || !file->seek(file->getSize() - 4, false)) return false;
  char tag[4];
  return file->read(tag, 4) == 4 && std::memcmp(tag, "GMIZ", 4) == 0;
}

CSoftwareImage* CZimgImageReader::decodePart(int32_t encoding, ColorFormat targetFormat,
                                             IReadableFile* part,
                                             const NodeCreationContext& context) {
  if (!part) return nullptr;
  switch (encoding) {
    case kZimgRaw: {
      uint8_t header[8];
      if (part->read(header, 8) != 8) {
        CLogWriter::getInstance()->log(part->getFileName() + WString(" RAW data size mismatch!"),
                                       2);
        return nullptr;
      }
      const uint32_t width = pixel::load32(header);
      const uint32_t height = pixel::load32(header + 4);
      // Sides larger than kMaxSide are refused before any allocation. The logged numbers are
      // clamped so the int32_t casts stay positive, for example a width of 0xFFFFFFFF is logged as
      // 2147483647.
      if (width > uint32_t(CSoftwareImage::kMaxSide) ||
          height > uint32_t(CSoftwareImage::kMaxSide)) {
        WString text("Image size not supported: ");
        text.append(int32_t(std::min<uint32_t>(width, 0x7FFFFFFF))).append(u"x");
        text.append(int32_t(std::min<uint32_t>(height, 0x7FFFFFFF))).append(u" in ");
        CLogWriter::getInstance()->log(text + part->getFileName(), 3);
        return nullptr;
      }
      // The pixels must all be in the part: a short part would leave pixels unset, and a
      // tiny file could otherwise make us allocate a huge block.
      const uint64_t needed =
          uint64_t(width) * height * uint64_t(getColorFormatBits(targetFormat) / 8);
      // The size is worked out in 64 bits and compared with the bytes left after the 8-byte
      // header. For example, 100x100 pixels in A8R8G8B8 need 40000 bytes, so a part holding 8 +
      // 39999 bytes is refused.
      if (needed > uint64_t(part->getSize() - part->getPosition())) {
        CLogWriter::getInstance()->log(part->getFileName() + WString(" RAW data size mismatch!"),
                                       2);
        return nullptr;
      }
      CSoftwareImage* image =
          new CSoftwareImage(context, targetFormat, int32_t(width), int32_t(height));
      const int32_t size = int32_t(image->getImageDataSize());
      // A zero width or height gives a size of 0, which skips the read and returns the empty
      // image.
      if (size > 0 && (!image->getPixels() || part->read(image->getPixels(), size) != size)) {
        CLogWriter::getInstance()->log(part->getFileName() + WString(" RAW data size mismatch!"),
                                       2);
        image->release();
        return nullptr;
      }
      return image;
    }
    case kZimgPng:
      // PNG and JPEG parts come back in whatever format their decoder produces; readImage converts
      // them afterwards.
      return CPngImageReader::decodePng(part, context);
    case kZimgJpeg:
      return CJpegImageReader::decodeJpeg(part, context);
    default:
      return nullptr;
  }
}

CSoftwareImage* CZimgImageReader::readImage(IReadableFile* file,
                                            const NodeCreationContext& context) const {
  // A file must hold at least the trailer. Versions above kZimgMaxVersion (256) are refused just
  // below.
  if (!file || file->getSize() < kZimgTrailerSize) return nullptr;
  ZimgTrailer trailer;
  if (!readTrailer(file, trailer) || trailer.version > kZimgMaxVersion) return nullptr;

  // The colour part must lie before the trailer; the alpha part is what is left between them.
  const int32_t partsEnd = file->getSize() - kZimgTrailerSize;
  // The comparison is unsigned, so any length past the parts is refused. For example, in a
  // 100-byte file partsEnd is 84, so a colorLength of 90 fails.
  if (trailer.colorLength > uint32_t(partsEnd)) return nullptr;
  const int32_t colorLength = int32_t(trailer.colorLength);
  const ColorFormat target = ColorFormat(trailer.targetFormat);
  // Images hold only the five integer formats; any other target would give an image without
  // pixels.
  if (getColorFormatBits(target) == 0) return nullptr;

  IReadableFile* colorPart = createRangeReadableFile(WString("rgb.zimg"), file, 0, colorLength);
  CSoftwareImage* color = decodePart(trailer.colorEncoding, target, colorPart, context);
  // The range view is released whether or not decoding succeeded.
  if (colorPart) colorPart->release();
  if (!color) return nullptr;

  CSoftwareImage* alpha = nullptr;
  if (trailer.alphaEncoding != kZimgNone && hasAlphaChannel(target)) {
    // The alpha part takes every byte left before the trailer. For example, a 100-byte file with a
    // colorLength of 60 gives an alpha part of 24 bytes, starting at offset 60.
    IReadableFile* alphaPart =
        createRangeReadableFile(WString("alpha.zimg"), file, colorLength, partsEnd - colorLength);
    alpha = decodePart(trailer.alphaEncoding, target, alphaPart, context);
    if (alphaPart) alphaPart->release();
  }

  CSoftwareImage* result = nullptr;
  // If alpha decoding fails or is skipped, the colour alone is converted to the target.
  if (!alpha) {
    result = inTargetFormat(color, target, context);
  } else {
    // The merge works on A8R8G8B8 pixels, so the colour is brought to that format first and then
    // converted again to the target.
    color = inTargetFormat(color, A8R8G8B8, context);
    const ColorFormat alphaFormat = alpha->getColorFormat();
    // Any other alpha format is logged and dropped, and the colour is still returned without that
    // alpha.
    if (alphaFormat == R8G8B8 || alphaFormat == A8R8G8B8) {
      mergeAlphaChannel(color, alpha, file->getFileName());
    } else {
      CLogWriter::getInstance()->log("Conversion from non (A8)R8G8B8 alphaImage is not supported",
                                     2);
    }
    alpha->release();
    result = inTargetFormat(color, target, context);
  }
  // Any nonzero marker byte sets the flag.
  result->setMarker(trailer.marker != 0);
  return result;
}

}  // namespace yvo
