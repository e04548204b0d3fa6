#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// 'sndp': sound pack files, read only.
class CContentProcessorSoundPack : public IContentProcessor {
 public:
  // Takes a reference on the files manager (may be null: nothing then loads).
  explicit CContentProcessorSoundPack(IFilesManager* filesManager);

  ContentTypeCode getTypeCode() const override { return kContentTypeSoundPack; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Writes nothing; packs are made by hand, and saving one reports success.
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return true; }

 private:
  RefPointer<IFilesManager> filesManager_;
};

}  // namespace yvo
