/*
 * Holds an image's pixels in system memory and moves them between formats. Every constructor ends
 * in setFormat, which sets the channel masks, byte counts and pitch, turns a refused size into 0 x
 * 0, and allocates a block only when pixels_ is still null. An adopted block must therefore be
 * stored before setFormat runs. getPixel, fill and the copy methods switch on the format to pick a
 * per-pixel conversion. Converted copies go through convertPixels or blitImage.
 */
#include "engine/video/CSoftwareImage.h"

#include <cstring>
#include <new>

#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "engine/video/PixelWords.h"

namespace yvo {

namespace {

using namespace pixel;

void logRefusedImageSize(int32_t width, int32_t height, int32_t format) {
  WString text("Image size not supported: ");
  text.append(width).append(u"x").append(height).append(u", format ").append(format);
  CLogWriter::getInstance()->log(text, 3);
}

}  // namespace

bool CSoftwareImage::isSizeAllowed(int32_t width, int32_t height, int32_t format) {
  // The byte count is computed in 64 bits, so it cannot wrap before the compare. For example,
  // 16384 x 16384 A8R8G8B8 is 1073741824 bytes, which is allowed.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
  const uint64_t bytes =
      uint64_t(width) * uint64_t(height) * uint64_t(getColorFormatBits(format) / 8);
  return bytes <= 0xFFFFFFFFu;
}

CSoftwareImage::CSoftwareImage(const NodeCreationContext& context, ColorFormat format,
                               int32_t width, int32_t height)
    : IContent(context, kShared) {
  setFormat(format, width, height);
}

CSoftwareImage::CSoftwareImage(const NodeCreationContext& context, ColorFormat format,
                               int32_t width, int32_t height, void* pixels, bool adopt, bool owns)
    : IContent(context, kShared) {
  ownsPixels_ = owns;
  // An adopted block is kept only when its size is allowed. pixels_ is set first so setFormat does
  // not allocate over it.
  if (adopt && isSizeAllowed(width, height, format)) {
    pixels_ = static_cast<uint8_t*>(pixels);
    setFormat(format, width, height);
    return;
  }
  // A refused adopted block that the image was to own is freed here, because the image will not
  // keep it.
  if (adopt && owns) delete[] static_cast<uint8_t*>(pixels);
  // A copy always lives in a block of the image's own.
  ownsPixels_ = true;
  setFormat(format, width, height);
  // pixels_ is null when the size was refused or the allocation failed, so nothing is copied then.
  if (!adopt && pixels_ && pixels) std::memcpy(pixels_, pixels, getImageDataSize());
}

CSoftwareImage::CSoftwareImage(const NodeCreationContext& context, ColorFormat format,
                               const CSoftwareImage* source)
    : IContent(context, kShared) {
  if (!source) {
    setFormat(format, 0, 0);
    return;
  }
  marker_ = source->marker_;
  setFormat(format, source->width_, source->height_);
  if (!pixels_) return;
  // This converts the whole source into this image's block, which has the same width and height.
  if (!blitImage(nullptr, kBlitCopy, this, nullptr, nullptr, source, Color(0))) {
    // No routine for the pair: leave a defined, fully transparent black image rather than
    // whatever the allocator handed out.
    std::memset(pixels_, 0, getImageDataSize());
    WString text("Blit: blitter == 0, from ");
    text.append(int32_t(source->format_)).append(u", to ").append(int32_t(format));
    CLogWriter::getInstance()->log(text, 2);
  }
}

CSoftwareImage::~CSoftwareImage() {
  // A block whose owner is the caller is left alone.
  if (ownsPixels_) delete[] pixels_;
}

void CSoftwareImage::setFormat(ColorFormat format, int32_t width, int32_t height) {
  format_ = format;
  switch (format) {
    case A1R5G5B5:
      alphaMask_ = 0x8000;
      redMask_ = 0x7C00;
      greenMask_ = 0x3E0;
      blueMask_ = 0x1F;
      break;
    case A4R4G4B4:
      alphaMask_ = 0xF000;
      redMask_ = 0xF00;
      greenMask_ = 0xF0;
      blueMask_ = 0xF;
      break;
    case R5G6B5:
      alphaMask_ = 0;
      redMask_ = 0xF800;
      greenMask_ = 0x7E0;
      blueMask_ = 0x1F;
      break;
    case R8G8B8:
      alphaMask_ = 0;
      redMask_ = 0xFF0000;
      greenMask_ = 0xFF00;
      blueMask_ = 0xFF;
      break;
    case A8R8G8B8:
      alphaMask_ = 0xFF000000u;
      redMask_ = 0xFF0000;
      greenMask_ = 0xFF00;
      blueMask_ = 0xFF;
      break;
    default:
      break;
  }
  bitsPerPixel_ = uint8_t(getColorFormatBits(format));
  // For example, 16 bits give 2 bytes per pixel and 24 bits give 3.
  bytesPerPixel_ = bitsPerPixel_ / 8;
  // A refused size becomes 0 x 0, so the pitch and the data size are 0 and no block is allocated.
  if (!isSizeAllowed(width, height, format)) {
    logRefusedImageSize(width, height, format);
    width = 0;
    height = 0;
  }
  width_ = width;
  height_ = height;
  pitch_ = width * bytesPerPixel_;
  // An adopted block is kept as it is; only a missing block is allocated.
  if (pixels_) return;
  const uint32_t size = getImageDataSize();
  if (size == 0) return;
  // A block allocated here is always the image's own, whatever a caller said of a missing one.
  ownsPixels_ = true;
  pixels_ = new (std::nothrow) uint8_t[size];
  // On failure the size drops to 0 x 0, so later methods that check pixels_ or the size do
  // nothing.
  if (!pixels_) {
    CLogWriter::getInstance()->log("Out of memory for image pixels", 3);
    width_ = 0;
    height_ = 0;
    pitch_ = 0;
  }
}

Color CSoftwareImage::getPixel(uint32_t x, uint32_t y) const {
  if (!pixels_ || x >= uint32_t(width_) || y >= uint32_t(height_)) return Color(0);
  const uint8_t* p = pixels_ + size_t(y) * size_t(pitch_) + size_t(x) * size_t(bytesPerPixel_);
  switch (format_) {
    case A1R5G5B5:
      return Color(a1r5g5b5ToArgb(load16(p)));
    case A4R4G4B4: {
      const uint32_t v = load16(p);
      // Each 4-bit channel moves to the top of its 8-bit channel, so 0xF becomes 0xF0. For
      // example, 0xF84C gives 0xF08040C0.
      return Color(((v & 0xF000) << 16) | ((v & 0xF00) << 12) | ((v & 0xF0) << 8) |
                   ((v & 0xF) << 4));
    }
    case R5G6B5:
      return Color(0xFF000000u | r5g6b5ToRgb(load16(p)));
    case R8G8B8:
      return Color(0xFF000000u | load24(p));
    case A8R8G8B8:
      return Color(load32(p));
    default:
      return Color(0);
  }
}

void CSoftwareImage::fill(const Color& color) {
  if (!pixels_) return;
  const uint32_t c = color.color;
  const size_t count = size_t(width_) * size_t(height_);
  uint32_t value;
  switch (format_) {
    case A1R5G5B5:
      value = argbToA1r5g5b5(c);
      break;
    case A4R4G4B4:
      value = argbToA4r4g4b4(c);
      break;
    case R5G6B5:
      value = rgbToR5g6b5(c);
      break;
    case A8R8G8B8:
      for (size_t i = 0; i < count; ++i) store32(pixels_ + i * 4, c);
      return;
    default:
      return;
  }
  // Two 16-bit pixels per 32-bit word; an odd count leaves one pixel for a single 16-bit store,
  // which must not reach past the block.
  const uint32_t pair = value | (value << 16);
  uint8_t* p = pixels_;
  // For example, a 3 x 1 R5G6B5 image gets one 32-bit store for pixels 0 and 1, then one 16-bit
  // store for pixel 2.
  for (size_t i = 0; i < count / 2; ++i, p += 4) store32(p, pair);
  if (count % 2) store16(p, value);
}

void CSoftwareImage::copyTo(void* block, int32_t width, int32_t height, ColorFormat format,
                            int32_t pitch) const {
  if (!block || width <= 0 || height <= 0 || !pixels_) return;
  // The block must hold the whole image. Any extra area of a larger block is not touched.
  if (width < width_ || height < height_) return;
  const int32_t blockBytesPerPixel = getColorFormatBits(format) / 8;
  // For example, a block 64 wide in A8R8G8B8 gets a pitch of 256.
  if (pitch == 0) pitch = width * blockBytesPerPixel;
  // A pitch too small for the block's own rows would make rows overlap or run past the block.
  if (int64_t(pitch) < int64_t(width) * blockBytesPerPixel) return;
  uint8_t* target = static_cast<uint8_t*>(block);
  if (format == format_) {
    // Equal format and pitch mean an identical row layout, so one copy covers every row.
    if (pitch == pitch_) {
      std::memcpy(target, pixels_, getImageDataSize());
      return;
    }
    // Only pitch_ bytes of each row are written; the rest of each block row is left as it was.
    for (int32_t y = 0; y < height_; ++y)
      std::memcpy(target + size_t(y) * size_t(pitch), pixels_ + size_t(y) * size_t(pitch_),
                  size_t(pitch_));
    return;
  }
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* s = pixels_ + size_t(y) * size_t(pitch_);
    uint8_t* d = target + size_t(y) * size_t(pitch);
    for (int32_t x = 0; x < width_; ++x) {
      // Each pixel is converted on its own, and the source and target advance by their own pixel
      // sizes.
      convertPixels(s, format_, 1, d, format);
      s += bytesPerPixel_;
      d += blockBytesPerPixel;
    }
  }
}

void CSoftwareImage::copyToScaled(void* block, int32_t width, int32_t height, ColorFormat format,
                                  int32_t pitch) const {
  if (!block || width <= 0 || height <= 0 || !pixels_) return;
  const int32_t blockBytesPerPixel = getColorFormatBits(format) / 8;
  if (pitch == 0) pitch = width * blockBytesPerPixel;
  if (int64_t(pitch) < int64_t(width) * blockBytesPerPixel) return;
  uint8_t* target = static_cast<uint8_t*>(block);
  // With the same format and size the image copies straight across. Bytes past each row, up to the
  // block's pitch, are zeroed.
  if (format == format_ && width == width_ && height == height_) {
    if (pitch == pitch_) {
      std::memcpy(target, pixels_, getImageDataSize());
      return;
    }
    for (int32_t y = 0; y < height_; ++y) {
      uint8_t* row = target + size_t(y) * size_t(pitch);
      std::memcpy(row, pixels_ + size_t(y) * size_t(pitch_), size_t(pitch_));
      std::memset(row + pitch_, 0, size_t(pitch - pitch_));
    }
    return;
  }
  // For example, scaling a width of 100 into 40 gives stepX 2.5, so the block's columns sample
  // source columns 0, 2, 5, 7, 10 and so on.
  const float stepX = float(width_) / float(width);
  const float stepY = float(height_) / float(height);
  float sourceY = 0.0f;
  for (int32_t y = 0; y < height; ++y) {
    // Repeated float addition can creep up to the size itself on tall blocks: clamp.
    int32_t sy = int32_t(sourceY);
    if (sy >= height_) sy = height_ - 1;
    const uint8_t* sourceRow = pixels_ + size_t(sy) * size_t(pitch_);
    uint8_t* d = target + size_t(y) * size_t(pitch);
    float sourceX = 0.0f;
    for (int32_t x = 0; x < width; ++x) {
      int32_t sx = int32_t(sourceX);
      if (sx >= width_) sx = width_ - 1;
      convertPixels(sourceRow + size_t(sx) * size_t(bytesPerPixel_), format_, 1, d, format);
      d += blockBytesPerPixel;
      sourceX += stepX;
    }
    sourceY += stepY;
  }
}

void CSoftwareImage::copyInto(CSoftwareImage* destination, const PixelPosition* position) const {
  // Here this image is the source and destination is the target, the reverse of the converting
  // constructor's call.
  blitImage(nullptr, kBlitCopy, destination, nullptr, position, this, Color(0));
}

}  // namespace yvo
