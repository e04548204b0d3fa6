#pragma once

// Shared by the image fuzz targets: the input as an engine file, and the checks every loaded
// image must pass.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/video/CSoftwareImage.h"

namespace yvo {

// A file over a copy of the input, so a reader that wrote to it could not touch the fuzzer's
// buffer.
inline CMemoryReadableFile* fuzzFile(const uint8_t* data, size_t size, const char* name) {
  uint8_t* block = new uint8_t[size + 1];
  if (size) std::memcpy(block, data, size);
  return new CMemoryReadableFile(block, int32_t(size), WString(name), true);
}

// A loaded image has a format it can hold, a size within the limits, a block of exactly its
// pixels, and every pixel readable.
inline void checkImage(CSoftwareImage* image) {
  if (!image) return;
  const int32_t width = image->getWidth();
  const int32_t height = image->getHeight();
  if (width < 0 || height < 0 || width > CSoftwareImage::kMaxSide ||
      height > CSoftwareImage::kMaxSide || getColorFormatBits(image->getColorFormat()) == 0 ||
      image->getPitch() != width * image->getBytesPerPixel() ||
      (width * height > 0 && !image->getPixels()))
    std::abort();
  uint32_t sum = 0;
  for (int32_t y = 0; y < height; y += 1 + height / 8)
    for (int32_t x = 0; x < width; x += 1 + width / 8)
      sum += image->getPixel(uint32_t(x), uint32_t(y)).color;
  if (width > 0 && height > 0)
    sum += image->getPixel(uint32_t(width - 1), uint32_t(height - 1)).color;
  (void)sum;
  image->release();
}

}  // namespace yvo
