#pragma once

#include "engine/device/content/IContentProcessor.h"

namespace yvo {

// 'imag': images in system memory, read and written by the engine's image loaders registry.
class CContentProcessorImage : public IContentProcessor {
 public:
  ContentTypeCode getTypeCode() const override { return kContentTypeImage; }
  // Logs "Can't load image: " with the file's name when no reader takes the file.
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Options, when given, point to the int quality.
  bool save(CContentManager* manager, IContent* content, IWritableFile* file,
            const void* options) override;
};

}  // namespace yvo
