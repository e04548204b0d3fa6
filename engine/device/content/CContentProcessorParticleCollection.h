#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// 'prtc': particle collection files, read only.
class CContentProcessorParticleCollection : public IContentProcessor {
 public:
  // Takes a reference on the files manager (may be null: nothing then loads).
  explicit CContentProcessorParticleCollection(IFilesManager* filesManager);

  ContentTypeCode getTypeCode() const override { return kContentTypeParticleCollection; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Refused with "Particle collection can't be saved: " and the file's name.
  bool save(CContentManager* manager, IContent* content, IWritableFile* file,
            const void* options) override;

 private:
  RefPointer<IFilesManager> filesManager_;
};

}  // namespace yvo
