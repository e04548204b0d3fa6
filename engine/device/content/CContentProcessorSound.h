#pragma once

#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// 'isnd': playable sounds made by the current audio driver. When the driver goes, the cached
// sounds go with it; sounds held elsewhere live on.
class CContentProcessorSound : public IContentProcessor {
 public:
  // Takes a reference on the driver (may be null: nothing then loads).
  explicit CContentProcessorSound(IAudioDriver* audioDriver);

  int32_t getDeviceEventOrder() const override { return 1; }
  ContentTypeCode getTypeCode() const override { return kContentTypeSound; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Sounds are not written back.
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }
  void OnCachedContentEvent(CEvent* event, ContentCacheMap& cache) override;

  bool OnAudioDriverRelease(CEventDeviceAudioDriverRelease* event) override;
  bool OnAudioDriverCreated(CEventDeviceAudioDriverCreated* event) override;

  IAudioDriver* getAudioDriver() const { return audioDriver_.get(); }

 private:
  RefPointer<IAudioDriver> audioDriver_;
};

}  // namespace yvo
