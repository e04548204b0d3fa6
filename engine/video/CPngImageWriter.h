#pragma once

#include "engine/video/IImageWriter.h"

namespace yvo {

// Writes 8-bit RGB PNG files, with alpha for A1R5G5B5 and A8R8G8B8 images. A4R4G4B4 and the
// float formats are refused. The quality is not used.
class CPngImageWriter : public IImageWriter {
 public:
  bool isWritableExtension(const WString& fileName) const override;
  bool writeImage(IWritableFile* file, const CSoftwareImage* image, int32_t quality) const override;
};

}  // namespace yvo
