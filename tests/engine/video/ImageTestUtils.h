#pragma once

// Small helpers shared by the image tests: images with known pixels, files in memory.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/device/CMemoryReadableFile.h"
#include "engine/device/CVirtualFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ImageConversion.h"

namespace yvo {
namespace testing_images {

using Bytes = std::vector<uint8_t>;

// An A8R8G8B8 image whose pixel (x, y) has red 10x, green 20y, blue x + y, alpha 255 - 30x.
inline RefPointer<CSoftwareImage> gradientImage(int32_t width, int32_t height,
                                                ColorFormat format = A8R8G8B8) {
  CSoftwareImage* argb = new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height);
  uint8_t* p = static_cast<uint8_t*>(argb->getPixels());
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x, p += 4) {
      p[0] = uint8_t(x + y);
      p[1] = uint8_t(20 * y);
      p[2] = uint8_t(10 * x);
      p[3] = uint8_t(255 - 30 * x);
    }
  RefPointer<CSoftwareImage> converted = convertImage(argb, format);
  argb->release();
  return converted;
}

inline Bytes pixelBytes(const CSoftwareImage* image) {
  const uint8_t* p = static_cast<const uint8_t*>(image->getPixels());
  return Bytes(p, p + image->getImageDataSize());
}

// A read-only file over a copy of the bytes, with the given name.
inline RefPointer<CMemoryReadableFile> memoryFile(const Bytes& bytes, const char* name) {
  uint8_t* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block, int32_t(bytes.size()), WString(name), true));
}

// A growable file to write into.
inline RefPointer<CVirtualFile> writeFile(const char* name) {
  return RefPointer<CVirtualFile>::adopt(new CVirtualFile(WString(name), 4096));
}

inline Bytes contents(CVirtualFile* file) {
  Bytes bytes(size_t(file->getSize()));
  file->seek(0, false);
  if (!bytes.empty()) file->read(bytes.data(), int32_t(bytes.size()));
  return bytes;
}

// The largest difference of one channel between two images of the same size, as ARGB.
inline int32_t maxChannelDifference(const CSoftwareImage* a, const CSoftwareImage* b) {
  int32_t worst = 0;
  for (int32_t y = 0; y < a->getHeight(); ++y)
    for (int32_t x = 0; x < a->getWidth(); ++x) {
      const uint32_t ca = a->getPixel(uint32_t(x), uint32_t(y)).color;
      const uint32_t cb = b->getPixel(uint32_t(x), uint32_t(y)).color;
      for (int shift = 0; shift < 32; shift += 8) {
        const int32_t d = int32_t((ca >> shift) & 0xFF) - int32_t((cb >> shift) & 0xFF);
        if (d > worst) worst = d;
        if (-d > worst) worst = -d;
      }
    }
  return worst;
}

}  // namespace testing_images
}  // namespace yvo
