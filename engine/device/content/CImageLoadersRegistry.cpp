/*
 * Picks an image reader or writer for a file, by extension and, for reading, also by content.
 * Readers and writers are tried in the order the constructor appends them, and each read attempt
 * starts from a rewound file.
 */
#include "engine/device/content/CImageLoadersRegistry.h"

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/TextUtils.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CJpgaImageReader.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/CZimgImageReader.h"

namespace yvo {

namespace {

// Used when saveImage gets no options.
constexpr int32_t kDefaultSaveQuality = 100;

}  // namespace

CImageLoadersRegistry::CImageLoadersRegistry() {
  readers_.append(RefPointer<IImageReader>::adopt(new CJpegImageReader));
  readers_.append(RefPointer<IImageReader>::adopt(new CJpgaImageReader));
  readers_.append(RefPointer<IImageReader>::adopt(new CPngImageReader));
  readers_.append(RefPointer<IImageReader>::adopt(new CZimgImageReader));
  writers_.append(RefPointer<IImageWriter>::adopt(new CJpegImageWriter));
  writers_.append(RefPointer<IImageWriter>::adopt(new CPngImageWriter));
}

CImageLoadersRegistry::~CImageLoadersRegistry() {
  // Readers go first, then writers.
  readers_.clear();
  writers_.clear();
}

CSoftwareImage* CImageLoadersRegistry::loadImage(IReadableFile* file,
                                                 const NodeCreationContext& context) const {
  if (!file) return nullptr;
  // Lower-cased so that PHOTO.JPG and photo.jpg both give jpg.
  WString extension = getFileExtension(file->getFileName());
  extension.makeLower();

  for (const RefPointer<IImageReader>& reader : readers_) {
    if (!reader->isReadableExtension(extension)) continue;
    // Rewinds before each attempt because a failed reader may have left the position anywhere.
    file->seek(0, false);
    if (CSoftwareImage* image = reader->readImage(file, context)) return image;
  }
  // The fallback tries every reader by its bytes, including readers that already failed in the
  // first pass.
  for (const RefPointer<IImageReader>& reader : readers_) {
    file->seek(0, false);
    if (!reader->isReadableFormat(file)) continue;
    // Rewinds again because the format check has read the file's first bytes.
    file->seek(0, false);
    if (CSoftwareImage* image = reader->readImage(file, context)) return image;
  }
  return nullptr;
}

bool CImageLoadersRegistry::saveImage(const CSoftwareImage* image, IWritableFile* file,
                                      const int32_t* options) const {
  if (!file) return false;
  const int32_t quality = options ? *options : kDefaultSaveQuality;
  for (const RefPointer<IImageWriter>& writer : writers_) {
    // The file name is passed as given, not lower-cased. A writer that accepts the name but fails
    // to write lets later writers try.
    if (writer->isWritableExtension(file->getFileName()) &&
        writer->writeImage(file, image, quality))
      return true;
  }
  return false;
}

}  // namespace yvo
