#include "engine/video/CJpgaImageReader.h"

#include <cstring>

#include "engine/device/files/CRangeReadableFile.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ImageConversion.h"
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
  if (!file->seek(0, false) || file->read(header, kJpgaHeaderSize) != kJpgaHeaderSize)
    return nullptr;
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
  if (colorPart) colorPart->release();
  if (!color) {
    if (alphaPart) alphaPart->release();
    return nullptr;
  }
  // The colour image is converted and let go before the alpha stream is decoded, so at most two
  // of the three images are held at once.
  CSoftwareImage* result = new CSoftwareImage(context, A8R8G8B8, color);
  color->release();
  CSoftwareImage* alpha = decodeJpeg(alphaPart);
  if (alphaPart) alphaPart->release();
  if (alpha) {
    mergeAlphaChannel(result, alpha, file->getFileName());
    alpha->release();
  }
  return result;
}

}  // namespace yvo
