#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

// 'font': font files; only bitmap fonts exist.
class CContentProcessorFont : public IContentProcessor {
 public:
  // Takes a reference on each service (either may be null).
  CContentProcessorFont(IFilesManager* filesManager, IVideoDriver* videoDriver);

  ContentTypeCode getTypeCode() const override { return kContentTypeFont; }
  // A font for a "Font" element of "Type" "Bitmap"; null for any other type.
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override;
  // Fonts are made by tools, not written by the engine.
  bool save(CContentManager*, IContent*, IWritableFile*, const void*) override { return false; }

  bool OnVideoDriverRelease(CEventDeviceVideoDriverRelease* event) override;
  bool OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) override;

  IVideoDriver* getVideoDriver() const { return videoDriver_.get(); }

 private:
  RefPointer<IFilesManager> filesManager_;
  RefPointer<IVideoDriver> videoDriver_;
};

}  // namespace yvo
