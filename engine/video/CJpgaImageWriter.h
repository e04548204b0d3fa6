#pragma once

#include "engine/video/IImageWriter.h"

namespace yvo {

// Writes "jpga" files for the asset tools and the tests: the colour as one JPEG and the alpha
// channel as a grey JPEG. The engine itself only reads them.
class CJpgaImageWriter : public IImageWriter {
 public:
  bool isWritableExtension(const WString& fileName) const override;
  // Quality applies to both streams (0 means 75). The file must be able to seek back, since the
  // header holds the offset of the second stream.
  bool writeImage(IWritableFile* file, const CSoftwareImage* image, int32_t quality) const override;
};

}  // namespace yvo
