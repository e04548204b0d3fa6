#pragma once

#include <cstdint>

#include "engine/video/IImageReader.h"

namespace yvo {

// A "jpga" file: "AGPJ", the version (u32, kJpgaVersion), the offset A of the alpha stream (u32),
// then the colour JPEG up to A and the alpha JPEG from A to the end.
constexpr int32_t kJpgaHeaderSize = 12;
constexpr uint32_t kJpgaVersion = 256;

// Reads "jpga" files into A8R8G8B8 images whose alpha is the red channel of the alpha JPEG.
class CJpgaImageReader : public IImageReader {
 public:
  bool isReadableExtension(const WString& extension) const override;
  bool isReadableFormat(IReadableFile* file) const override;
  CSoftwareImage* readImage(IReadableFile* file, const NodeCreationContext& context) const override;

  // The JPEG decoding of one part, as an R8G8B8 image without a creation context.
  static CSoftwareImage* decodeJpeg(IReadableFile* part);
};

}  // namespace yvo
