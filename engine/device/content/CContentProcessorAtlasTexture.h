#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

// 'atex' for a name no atlas collection registered: the whole image of an image file as one
// atlas texture without margins, so fonts and widgets may name image files directly.
class CContentProcessorAtlasTexture : public IContentProcessor {
 public:
  // Takes a reference on the driver (may be null).
  explicit CContentProcessorAtlasTexture(IVideoDriver* videoDriver);

  ContentTypeCode getTypeCode() const override { return kContentTypeAtlasTexture; }
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Atlas textures are written only as part of their collection.
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }

  bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event) override;
  bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) override;

  IVideoDriver* getVideoDriver() const { return videoDriver_.get(); }

 private:
  RefPointer<IVideoDriver> videoDriver_;
};

}  // namespace yvo
