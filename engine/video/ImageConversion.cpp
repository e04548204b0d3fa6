/*
 * Converts software images between colour formats, and moves an alpha channel into or out of an
 * A8R8G8B8 image. convertImage always passes through an A8R8G8B8 image: it reuses the source,
 * copies it with the image constructor, or converts pixels into a new one, then converts once more
 * when another target is wanted. mergeAlphaChannel and extractAlphaChannel work on raw bytes,
 * where the alpha byte of each A8R8G8B8 pixel is its fourth byte because pixel words are
 * little-endian.
 */
#include "engine/video/ImageConversion.h"

#include <algorithm>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CSoftwareImage.h"

namespace yvo {

RefPointer<CSoftwareImage> convertImage(const CSoftwareImage* image, ColorFormat format,
                                        const NodeCreationContext& context) {
  // A format with zero bits cannot hold pixels, so both the target and the source format are
  // checked before anything is allocated.
  if (!image || getColorFormatBits(format) == 0 || getColorFormatBits(image->getColorFormat()) == 0)
    return nullptr;
  if (image->getColorFormat() == format)
    return RefPointer<CSoftwareImage>::retain(const_cast<CSoftwareImage*>(image));

  RefPointer<CSoftwareImage> argb;
  if (image->getColorFormat() == A8R8G8B8) {
    argb = RefPointer<CSoftwareImage>::retain(const_cast<CSoftwareImage*>(image));
  } else if (image->getColorFormat() == A4R4G4B4) {
    // A4R4G4B4 to A8R8G8B8 is the one conversion out of A4R4G4B4 the blitter has, so this step
    // uses the constructor that copies the image instead of convertPixels.
    argb = RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(context, A8R8G8B8, image));
  } else {
    argb = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(context, A8R8G8B8, image->getWidth(), image->getHeight()));
    // Converts all width times height pixels in one run, and copies the marker to the new image.
    convertPixels(image->getPixels(), image->getColorFormat(),
                  image->getWidth() * image->getHeight(), argb->getPixels(), A8R8G8B8);
    argb->setMarker(image->getMarker());
  }
  // For example, R5G6B5 to A1R5G5B5 makes two new images, R5G6B5 to A8R8G8B8 and then A8R8G8B8 to
  // A1R5G5B5; only the second is returned.
  if (format == A8R8G8B8) return argb;

  RefPointer<CSoftwareImage> result = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(context, format, image->getWidth(), image->getHeight()));
  convertPixels(argb->getPixels(), A8R8G8B8, image->getWidth() * image->getHeight(),
                result->getPixels(), format);
  result->setMarker(image->getMarker());
  return result;
}

void mergeAlphaChannel(CSoftwareImage* argb, const CSoftwareImage* alpha, const WString& fileName) {
  if (!argb || !alpha || argb->getColorFormat() != A8R8G8B8) return;
  const ColorFormat alphaFormat = alpha->getColorFormat();
  if (alphaFormat != R8G8B8 && alphaFormat != A8R8G8B8) return;
  if (alpha->getWidth() != argb->getWidth() || alpha->getHeight() != argb->getHeight())
    CLogWriter::getInstance()->log(
        fileName + WString(": alpha part size differs from the colour part"), 2);
  // Only the overlap is merged: a 100x50 colour image with an 80x60 alpha image gets alpha in its
  // left 80 columns of all 50 rows.
  const int32_t width = std::min(argb->getWidth(), alpha->getWidth());
  const int32_t height = std::min(argb->getHeight(), alpha->getHeight());
  uint8_t* target = static_cast<uint8_t*>(argb->getPixels());
  const uint8_t* source = static_cast<const uint8_t*>(alpha->getPixels());
  if (width <= 0 || height <= 0 || !target || !source) return;
  const int32_t step = alpha->getBytesPerPixel();
  for (int32_t y = 0; y < height; ++y) {
    // Offset 3 is the alpha byte of a little-endian 0xAARRGGBB word; rows advance by pitch, so
    // padding after a row is skipped.
    uint8_t* t = target + size_t(y) * size_t(argb->getPitch()) + 3;
    const uint8_t* s = source + size_t(y) * size_t(alpha->getPitch());
    // The first byte of each alpha pixel is taken, which is red for R8G8B8 and blue for A8R8G8B8;
    // a grey image has the same value in both.
    for (int32_t x = 0; x < width; ++x, t += 4, s += step) *t = *s;
  }
}

RefPointer<CSoftwareImage> extractAlphaChannel(const CSoftwareImage* argb, ColorFormat format) {
  if (!argb || argb->getColorFormat() != A8R8G8B8 || (format != R8G8B8 && format != A8R8G8B8))
    return nullptr;
  RefPointer<CSoftwareImage> alpha = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), format, argb->getWidth(), argb->getHeight()));
  const uint8_t* s = static_cast<const uint8_t*>(argb->getPixels());
  uint8_t* d = static_cast<uint8_t*>(alpha->getPixels());
  if (!s || !d) return nullptr;
  const int32_t count = argb->getWidth() * argb->getHeight();
  for (int32_t i = 0; i < count; ++i, s += 4) {
    // Alpha is copied into the first three bytes, so the pixel is grey; the A8R8G8B8 form adds
    // 0xFF as its alpha byte, making it opaque.
    const uint8_t a = s[3];
    *d++ = a;
    *d++ = a;
    *d++ = a;
    if (format == A8R8G8B8) *d++ = 0xFF;
  }
  return alpha;
}

}  // namespace yvo
