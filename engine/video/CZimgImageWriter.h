#pragma once

#include <cstdint>

#include "engine/video/CZimgImageReader.h"
#include "engine/video/IImageWriter.h"

namespace yvo {

// Writes "zimg" files for the asset tools and the tests: a colour part, an optional alpha part
// taken from the image's alpha channel, and the trailer. The engine itself only reads them.
class CZimgImageWriter : public IImageWriter {
 public:
  CZimgImageWriter(ZimgEncoding colorEncoding, ZimgEncoding alphaEncoding,
                   ColorFormat targetFormat);

  void setMarker(bool marker) { marker_ = marker; }
  void setVersion(uint16_t version) { version_ = version; }

  bool isWritableExtension(const WString& fileName) const override;
  // Quality applies to JPEG parts (0 means 75). Raw alpha parts need the target A8R8G8B8, the
  // only raw layout whose alpha the reader merges; other combinations are refused.
  bool writeImage(IWritableFile* file, const CSoftwareImage* image, int32_t quality) const override;

 private:
  ZimgEncoding colorEncoding_;
  ZimgEncoding alphaEncoding_;
  ColorFormat targetFormat_;
  bool marker_ = false;
  uint16_t version_ = kZimgMaxVersion;
};

}  // namespace yvo
