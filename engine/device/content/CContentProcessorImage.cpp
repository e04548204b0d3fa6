/*
 * Loads and saves system-memory images by passing them to the image loaders registry of the engine
 * services instance. The processor holds no state and ignores the manager.
 */
#include "engine/device/content/CContentProcessorImage.h"

#include "engine/device/content/CImageLoadersRegistry.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/String.h"
#include "engine/scene/CEngineServices.h"
#include "engine/video/CSoftwareImage.h"

namespace yvo {

IContent* CContentProcessorImage::load(CContentManager*, IReadableFile* file,
                                       const NodeCreationContext& context) {
  if (!file) return nullptr;
  // The registry's result is returned as is, carrying whatever reference it has.
  CSoftwareImage* image =
      CEngineServices::getInstance()->getImageLoadersRegistry()->loadImage(file, context);
  if (!image) {
    CLogWriter::getInstance()->log(
        String("Can't load image: ") + String(file->getFileName().c_str()), kLogWarning);
  }
  return image;
}

bool CContentProcessorImage::save(CContentManager*, IContent* content, IWritableFile* file,
                                  const void* options) {
  // Only content of the image type is cast and handed on.
  if (!content || content->getTypeCode() != kContentTypeImage || !file) return false;
  // Options go through as an int pointer, null when none are given.
  return CEngineServices::getInstance()->getImageLoadersRegistry()->saveImage(
      static_cast<CSoftwareImage*>(content), file, static_cast<const int32_t*>(options));
}

}  // namespace yvo
