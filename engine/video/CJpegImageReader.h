#pragma once

#include "engine/video/IImageReader.h"

namespace yvo {

// Reads JPEG files as R8G8B8 images; grey files give three equal bytes per pixel.
class CJpegImageReader : public IImageReader {
 public:
  bool isReadableExtension(const WString& extension) const override;
  bool isReadableFormat(IReadableFile* file) const override;
  CSoftwareImage* readImage(IReadableFile* file, const NodeCreationContext& context) const override;

  // The decoding itself, shared with the readers of packed formats whose parts are JPEG streams.
  static CSoftwareImage* decodeJpeg(IReadableFile* file, const NodeCreationContext& context);
};

}  // namespace yvo
