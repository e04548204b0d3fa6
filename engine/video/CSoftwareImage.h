#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/scene/IContent.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/Blitter.h"
#include "engine/video/ColorFormat.h"

namespace yvo {

// An image in system memory: what the image readers produce, what the drivers make textures
// from, and what the sprite hit test samples. Rows run top to bottom with no padding. The size
// and format never change after construction.
class CSoftwareImage : public IContent {
 public:
  // Images larger than this on a side, or whose pixel block would not fit 32 bits, are refused.
  static constexpr int32_t kMaxSide = 16384;

  // A new block of the given size, owned by the image; pixel values are not set.
  CSoftwareImage(const NodeCreationContext& context, ColorFormat format, int32_t width,
                 int32_t height);
  // With adopt the image uses the block as it is, else it copies pitch x height bytes of it into
  // a block of its own. With owns the image frees its block (allocated with new[]) when
  // destroyed; an adopted owned block of a refused size is freed at once.
  CSoftwareImage(const NodeCreationContext& context, ColorFormat format, int32_t width,
                 int32_t height, void* pixels, bool adopt, bool owns);
  // A copy of source converted to format through the blitter; null gives a 0 x 0 image.
  CSoftwareImage(const NodeCreationContext& context, ColorFormat format,
                 const CSoftwareImage* source);
  ~CSoftwareImage() override;

  CSoftwareImage(const CSoftwareImage&) = delete;
  CSoftwareImage& operator=(const CSoftwareImage&) = delete;

  // True when an image of this size and format may be created. Logs nothing.
  static bool isSizeAllowed(int32_t width, int32_t height, int32_t format);

  // The pixel as ARGB, or 0 outside the image (negative coordinates wrap to large values).
  Color getPixel(uint32_t x, uint32_t y) const;
  // Sets every pixel to the colour; R8G8B8 and formats without pixels are left as they are.
  void fill(const Color& color);
  // Writes the image to the top-left corner of a block, converting pixels when the formats
  // differ. Nothing happens for a null or smaller block. A pitch of 0 means packed rows.
  void copyTo(void* block, int32_t width, int32_t height, ColorFormat format,
              int32_t pitch = 0) const;
  // Writes the image into the whole block, scaled by nearest-neighbour sampling.
  void copyToScaled(void* block, int32_t width, int32_t height, ColorFormat format,
                    int32_t pitch = 0) const;
  // Blits the whole image into another at the position (null: 0, 0) with format conversion.
  void copyInto(CSoftwareImage* destination, const PixelPosition* position = nullptr) const;

  void* getPixels() { return pixels_; }
  const void* getPixels() const { return pixels_; }
  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }
  int32_t getPitch() const { return pitch_; }
  ColorFormat getColorFormat() const { return format_; }
  uint8_t getBitsPerPixel() const { return bitsPerPixel_; }
  int32_t getBytesPerPixel() const { return bytesPerPixel_; }
  // Bytes of the pixel block: pitch x height.
  uint32_t getImageDataSize() const { return uint32_t(pitch_) * uint32_t(height_); }
  bool ownsPixels() const { return ownsPixels_; }

  uint32_t getRedMask() const { return redMask_; }
  uint32_t getGreenMask() const { return greenMask_; }
  uint32_t getBlueMask() const { return blueMask_; }
  uint32_t getAlphaMask() const { return alphaMask_; }

  // A flag the "zimg" reader takes from its file; converted copies keep it.
  bool getMarker() const { return marker_; }
  void setMarker(bool marker) { marker_ = marker; }

  // 'imag'
  static constexpr ContentTypeCode kTypeCode = 0x67616D69u;
  ContentTypeCode getTypeCode() const override { return kTypeCode; }
  // Images are shared by the content manager, never cloned.
  IContent* clone() const override { return nullptr; }

 private:
  // Sets the masks, bit and byte counts and pitch, and allocates a block when none is set.
  void setFormat(ColorFormat format, int32_t width, int32_t height);

  uint8_t* pixels_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t bitsPerPixel_ = 0;
  int32_t bytesPerPixel_ = 0;
  int32_t pitch_ = 0;
  ColorFormat format_ = A8R8G8B8;
  bool marker_ = false;
  bool ownsPixels_ = true;
  uint32_t redMask_ = 0;
  uint32_t greenMask_ = 0;
  uint32_t blueMask_ = 0;
  uint32_t alphaMask_ = 0;
};

}  // namespace yvo
