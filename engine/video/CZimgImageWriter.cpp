/*
 * Writes "zimg" files in the layout CZimgImageReader expects: an encoded colour part, an optional
 * encoded alpha part, then a 16-byte trailer. writeImage first refuses encoding and format
 * combinations the reader cannot decode. It then picks the pixel format for the colour part and
 * measures the part's length from the file position. When an alpha part is wanted, it extracts
 * alpha from an A8R8G8B8 copy of the image. The encodings and target come from the constructor;
 * the marker and version come from setters and default to false and kZimgMaxVersion.
 */
#include "engine/video/CZimgImageWriter.h"

#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/TextUtils.h"
#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ImageConversion.h"
#include "engine/video/PixelWords.h"

namespace yvo {

namespace {

// A short write counts as a failure.
bool writeAll(IWritableFile* file, const void* data, int32_t size) {
  return file->write(data, size) == size;
}

// The layout matches the reader's raw case: width and height as little-endian 32-bit words,
// followed by the pixel bytes in the image's own format.
bool writeRaw(IWritableFile* file, const CSoftwareImage* image) {
  uint8_t header[8];
  pixel::store32(header, uint32_t(image->getWidth()));
  pixel::store32(header + 4, uint32_t(image->getHeight()));
  return writeAll(file, header, 8) &&
         writeAll(file, image->getPixels(), int32_t(image->getImageDataSize()));
}

// Quality is passed through to the PNG and JPEG writers; raw parts ignore it.
bool writeEncoded(ZimgEncoding encoding, IWritableFile* file, const CSoftwareImage* image,
                  int32_t quality) {
  switch (encoding) {
    case kZimgRaw:
      return writeRaw(file, image);
    case kZimgPng:
      return CPngImageWriter().writeImage(file, image, quality);
    case kZimgJpeg:
      return CJpegImageWriter().writeImage(file, image, quality);
    default:
      return false;
  }
}

}  // namespace

CZimgImageWriter::CZimgImageWriter(ZimgEncoding colorEncoding, ZimgEncoding alphaEncoding,
                                   ColorFormat targetFormat)
    : colorEncoding_(colorEncoding), alphaEncoding_(alphaEncoding), targetFormat_(targetFormat) {}

bool CZimgImageWriter::isWritableExtension(const WString& fileName) const {
  return getFileExtension(fileName).equalsIgnoreCase(WString("zimg"));
}

bool CZimgImageWriter::writeImage(IWritableFile* file, const CSoftwareImage* image,
                                  int32_t quality) const {
  if (!file || !image || !image->getPixels()) return false;
  // Targets the reader cannot hold, such as the float formats, are refused.
  if (getColorFormatBits(targetFormat_) == 0) return false;
  // A colour part is required. Encodings above kZimgJpeg (3) are refused for either part.
  if (colorEncoding_ == kZimgNone || colorEncoding_ > kZimgJpeg || alphaEncoding_ > kZimgJpeg)
    return false;
  if (alphaEncoding_ == kZimgRaw && targetFormat_ != A8R8G8B8) return false;
  const bool separateAlpha = alphaEncoding_ != kZimgNone;

  // Raw colour is stored in the target format. PNG and JPEG colour parts carry no alpha when a
  // separate alpha part follows; without one a PNG keeps the image's own alpha.
  RefPointer<CSoftwareImage> color;
  // For example, PNG colour with an alpha part is written as R8G8B8. PNG colour from an A4R4G4B4
  // image without an alpha part is written as A8R8G8B8. Any other image keeps its own format.
  if (colorEncoding_ == kZimgRaw)
    color = convertImage(image, targetFormat_);
  else if (separateAlpha || image->getColorFormat() == A4R4G4B4)
    color = convertImage(image, separateAlpha ? R8G8B8 : A8R8G8B8);
  else
    color = convertImage(image, image->getColorFormat());

  if (!color || !color->getPixels()) return false;

  // colorLength is the number of bytes the colour encoder wrote, measured from the position before
  // it started.
  const int32_t start = file->getPosition();
  if (!writeEncoded(colorEncoding_, file, color.get(), quality)) return false;
  const int32_t colorLength = file->getPosition() - start;

  if (separateAlpha) {
    // Images without alpha convert with full alpha, so their alpha part is opaque throughout.
    RefPointer<CSoftwareImage> argb = convertImage(image, A8R8G8B8);
    if (!argb || !argb->getPixels()) return false;
    // Raw alpha parts keep the target A8R8G8B8 layout, whose first byte is the one merged.
    RefPointer<CSoftwareImage> alpha =
        extractAlphaChannel(argb.get(), alphaEncoding_ == kZimgRaw ? A8R8G8B8 : R8G8B8);
    if (!alpha || !writeEncoded(alphaEncoding_, file, alpha.get(), quality)) return false;
  }

  uint8_t trailer[kZimgTrailerSize];
  // The fields are stored in the same order and at the same offsets readTrailer loads them from.
  pixel::store32(trailer, uint32_t(colorLength));
  trailer[4] = alphaEncoding_;
  trailer[5] = colorEncoding_;
  trailer[6] = marker_ ? 1 : 0;
  trailer[7] = 0;
  pixel::store16(trailer + 8, uint32_t(targetFormat_));
  pixel::store16(trailer + 10, version_);
  trailer[12] = 'G';
  trailer[13] = 'M';
  trailer[14] = 'I';
  trailer[15] = 'Z';
  return writeAll(file, trailer, kZimgTrailerSize);
}

}  // namespace yvo
