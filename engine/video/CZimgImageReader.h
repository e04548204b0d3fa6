#pragma once

#include <cstdint>

#include "engine/video/ColorFormat.h"
#include "engine/video/IImageReader.h"

namespace yvo {

// The 16 bytes at the end of a "zimg" file, all numbers little-endian. The colour part starts
// at byte 0; the alpha part, when there is one, runs from its end to the trailer.
struct ZimgTrailer {
  uint32_t colorLength = 0;
  uint8_t alphaEncoding = 0;  // ZimgEncoding, or 0 for no alpha part
  uint8_t colorEncoding = 0;  // ZimgEncoding
  uint8_t marker = 0;
  uint8_t unused = 0;
  uint16_t targetFormat = 0;  // ColorFormat
  uint16_t version = 0;       // at most kZimgMaxVersion
  char tag[4] = {'G', 'M', 'I', 'Z'};
};

enum ZimgEncoding : uint8_t {
  kZimgNone = 0,
  kZimgRaw = 1,
  kZimgPng = 2,
  kZimgJpeg = 3,
};

constexpr int32_t kZimgTrailerSize = 16;
constexpr uint16_t kZimgMaxVersion = 256;

// Reads "zimg" files: a colour image and an optional separate alpha image, merged into the
// target format the trailer names.
class CZimgImageReader : public IImageReader {
 public:
  bool isReadableExtension(const WString& extension) const override;
  bool isReadableFormat(IReadableFile* file) const override;
  CSoftwareImage* readImage(IReadableFile* file, const NodeCreationContext& context) const override;

  // One part: raw pixels in the target format, or a PNG or JPEG stream. Null for anything else.
  static CSoftwareImage* decodePart(int32_t encoding, ColorFormat targetFormat, IReadableFile* part,
                                    const NodeCreationContext& context);
};

}  // namespace yvo
