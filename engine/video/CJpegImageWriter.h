#pragma once

#include "engine/video/IImageWriter.h"

namespace yvo {

// Writes baseline JPEG files from A1R5G5B5, R5G6B5, R8G8B8 and A8R8G8B8 images (alpha dropped).
// Quality 0 means 75.
class CJpegImageWriter : public IImageWriter {
 public:
  bool isWritableExtension(const WString& fileName) const override;
  bool writeImage(IWritableFile* file, const CSoftwareImage* image, int32_t quality) const override;
};

}  // namespace yvo
