#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// 'pemt': one emitter read from a file, whatever its class; read only.
class CContentProcessorParticleEmitter : public IContentProcessor {
 public:
  // Takes a reference on the files manager (may be null: nothing then loads).
  explicit CContentProcessorParticleEmitter(IFilesManager* filesManager);

  ContentTypeCode getTypeCode() const override { return kContentTypeParticleEmitter; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Refused with "Particle collection can't be saved: " and the file's name.
  bool save(CContentManager* manager, IContent* content, IWritableFile* file,
            const void* options) override;

 private:
  RefPointer<IFilesManager> filesManager_;
};

}  // namespace yvo
