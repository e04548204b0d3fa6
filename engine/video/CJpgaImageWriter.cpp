/*
 * Writes an image as a "jpga" file in one pass. The image is converted to A8R8G8B8 and its alpha
 * is pulled out as an R8G8B8 image. The 12-byte header goes out with its offset slot still zero,
 * then the colour JPEG, then the alpha JPEG. When both streams are written, the writer seeks back,
 * fills in the alpha offset and returns to the end.
 */
#include "engine/video/CJpgaImageWriter.h"

#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/TextUtils.h"
#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CJpgaImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ImageConversion.h"
#include "engine/video/PixelWords.h"

namespace yvo {

bool CJpgaImageWriter::isWritableExtension(const WString& fileName) const {
  return getFileExtension(fileName).equalsIgnoreCase(WString("jpga"));
}

bool CJpgaImageWriter::writeImage(IWritableFile* file, const CSoftwareImage* image,
                                  int32_t quality) const {
  if (!file || !image || !image->getPixels()) return false;
  RefPointer<CSoftwareImage> argb = convertImage(image, A8R8G8B8);
  RefPointer<CSoftwareImage> alpha = extractAlphaChannel(argb.get(), R8G8B8);
  bool ok = argb && argb->getPixels() && alpha;

  const int32_t start = file->getPosition();
  uint8_t header[kJpgaHeaderSize] = {'A', 'G', 'P', 'J'};
  pixel::store32(header + 4, kJpgaVersion);
  CJpegImageWriter jpeg;
  ok = ok && file->write(header, kJpgaHeaderSize) == kJpgaHeaderSize &&
       jpeg.writeImage(file, argb.get(), quality);
  // Measured from where the header began, so it is the byte count of the header plus the colour
  // JPEG, which is the offset A the reader splits on.
  const int32_t alphaOffset = file->getPosition() - start;
  ok = ok && jpeg.writeImage(file, alpha.get(), quality);
  const int32_t end = file->getPosition();
  // The offset slot is patched only when every step so far succeeded; after a failure it keeps the
  // zero written with the header, and the position stays wherever writing stopped.
  if (ok) {
    pixel::store32(header + 8, uint32_t(alphaOffset));
    ok = file->seek(start + 8, false) && file->write(header + 8, 4) == 4 && file->seek(end, false);
  }
  return ok;
}

}  // namespace yvo
