#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

// 'itex': an image file made into a texture of the current video driver. Follows the driver:
// cached image textures lose their driver texture with the driver and are rebuilt from their
// image files when a real driver comes.
class CContentProcessorImageTexture : public IContentProcessor {
 public:
  // Takes a reference on the driver (may be null).
  explicit CContentProcessorImageTexture(IVideoDriver* videoDriver);

  int32_t getDeviceEventOrder() const override { return 1; }
  ContentTypeCode getTypeCode() const override { return kContentTypeImageTexture; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Image textures are not written back.
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }
  void OnCachedContentEvent(CEvent* event, ContentCacheMap& cache) override;

  bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event) override;
  bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) override;

  IVideoDriver* getVideoDriver() const { return videoDriver_.get(); }

 private:
  RefPointer<IVideoDriver> videoDriver_;
};

}  // namespace yvo
