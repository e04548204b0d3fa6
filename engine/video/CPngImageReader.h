#pragma once

#include "engine/video/IImageReader.h"

namespace yvo {

// Reads PNG files. Every colour type loads as 8-bit R8G8B8, or A8R8G8B8 when the file has an
// alpha channel or a transparency chunk.
class CPngImageReader : public IImageReader {
 public:
  bool isReadableExtension(const WString& extension) const override;
  bool isReadableFormat(IReadableFile* file) const override;
  CSoftwareImage* readImage(IReadableFile* file, const NodeCreationContext& context) const override;

  // The decoding itself, shared with the readers of packed formats whose parts are PNG streams.
  static CSoftwareImage* decodePng(IReadableFile* file, const NodeCreationContext& context);
};

}  // namespace yvo
