#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// 'atxc': atlas collection files, read and written.
class CContentProcessorAtlasTextureCollection : public IContentProcessor {
 public:
  // Takes a reference on the files manager (may be null: nothing then loads or saves).
  explicit CContentProcessorAtlasTextureCollection(IFilesManager* filesManager);

  ContentTypeCode getTypeCode() const override { return kContentTypeAtlasCollection; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Options, when given, point to the collection's uint32_t write flags.
  bool save(CContentManager* manager, IContent* content, IWritableFile* file,
            const void* options) override;

 private:
  RefPointer<IFilesManager> filesManager_;
};

}  // namespace yvo
