#pragma once

#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"
#include "engine/video/IDriverTexture.h"

namespace yvo {

// An image loaded into a video driver's texture, shared by every atlas entry cut from it.
class CImageTexture : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = kContentTypeImageTexture;

  // Takes a reference on the driver texture (may be null).
  CImageTexture(const NodeCreationContext& context, const WString& fileName,
                IDriverTexture* driverTexture);

  ContentTypeCode getTypeCode() const override { return kContentType; }

  // The image file the texture was made from.
  const WString& getFileName() const { return fileName_; }
  // Null while no driver holds the texture.
  IDriverTexture* getDriverTexture() const { return driverTexture_.get(); }
  // Whether the driver texture still held its source image when this was made.
  bool keepsSourceImage() const { return keepsSourceImage_; }
  // Holds the texture (may be null) in place of the old one. A texture made after a driver
  // change lets its source image go unless the first one kept it, so memory use stays as it was.
  void setDriverTexture(IDriverTexture* texture);

 private:
  WString fileName_;
  RefPointer<IDriverTexture> driverTexture_;
  bool keepsSourceImage_ = false;
};

}  // namespace yvo
