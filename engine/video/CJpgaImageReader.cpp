#include "engine/video/CJpgaImageReader.h"

#include <algorithm>
#include <cstring>

#include "engine/device/CRangeReadableFile.h"
#include "engine/device/IReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/PixelWords.h"

namespace yvo {

bool CJpgaImageReader::isReadableExtension(const WString& extension) const {
  return extension == u"jpga";
}

bool CJpgaImageReader::isReadableFormat(IReadableFile* file) const {
  if (!file) return false;
  char tag[4];
  return file->read(tag, 4) == 4 && std::memcmp(tag, "AGPJ", 4) == 0;
}

CSoftwareImage* CJpgaImageReader::decodeJpeg(IReadableFile* part) {
  return CJpegImageReader::decodeJpeg(part, NodeCreationContext());
}

CSoftwareImage* CJpgaImageReader::readImage(IReadableFile* file,
                                            const NodeCreationContext& context) const {
  if (!file) return nullptr;
  uint8_t header[kJpgaHeaderSize];
  if (file->read(header, kJpgaHeaderSize) != kJpgaHeaderSize) return nullptr;
  if (pixel::load32(header + 4) != kJpgaVersion) return nullptr;
  const uint32_t alphaOffset = pixel::load32(header + 8);
  const int32_t size = file->getSize();
  // The two streams must lie inside the file, the colour one after the header.
  if (alphaOffset < uint32_t(kJpgaHeaderSize) || alphaOffset > uint32_t(size)) return nullptr;
  const int32_t split = int32_t(alphaOffset);

  IReadableFile* colorPart =
      createRangeReadableFile(WString("rgb.jpga"), file, kJpgaHeaderSize, split - kJpgaHeaderSize);
  IReadableFile* alphaPart =
      createRangeReadableFile(WString("alpha.jpga"), file, split, size - split);
  CSoftwareImage* color = decodeJpeg(colorPart);
  CSoftwareImage* alpha = color ? decodeJpeg(alphaPart) : nullptr;
  if (colorPart) colorPart->release();
  if (alphaPart) alphaPart->release();
  if (!color) return nullptr;

  CSoftwareImage* result = new CSoftwareImage(context, A8R8G8B8, color);
  color->release();
  if (alpha && result->getPixels()) {
    if (alpha->getWidth() != result->getWidth() || alpha->getHeight() != result->getHeight()) {
      CLogWriter::getInstance()->log(
          file->getFileName() + WString(": alpha part size differs from the colour part"), 2);
    }
    // Only where both images have pixels: never past the smaller one.
    const int32_t width = std::min(result->getWidth(), alpha->getWidth());
    const int32_t height = std::min(result->getHeight(), alpha->getHeight());
    uint8_t* target = static_cast<uint8_t*>(result->getPixels());
    const uint8_t* source = static_cast<const uint8_t*>(alpha->getPixels());
    for (int32_t y = 0; source && y < height; ++y) {
      uint8_t* t = target + size_t(y) * result->getPitch() + 3;
      const uint8_t* s = source + size_t(y) * alpha->getPitch();
      for (int32_t x = 0; x < width; ++x, t += 4, s += 3) *t = *s;
    }
  }
  if (alpha) alpha->release();
  return result;
}

}  // namespace yvo
