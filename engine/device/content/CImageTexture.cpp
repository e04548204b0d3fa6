/*
 * Holds an image file's driver texture and applies the source-image choice made at construction to
 * later replacements.
 */
#include "engine/device/content/CImageTexture.h"

namespace yvo {

CImageTexture::CImageTexture(const NodeCreationContext& context, const WString& fileName,
                             IDriverTexture* driverTexture)
    : IContent(context, kShared),
      fileName_(fileName),
      driverTexture_(RefPointer<IDriverTexture>::retain(driverTexture)),
      keepsSourceImage_(driverTexture != nullptr && driverTexture->getSourceImage() != nullptr) {}

void CImageTexture::setDriverTexture(IDriverTexture* texture) {
  driverTexture_ = RefPointer<IDriverTexture>::retain(texture);
  // Example: if the first texture held no source image, keepsSourceImage_ is false, so each
  // replacement releases its image; passing null just clears the texture.
  if (texture && !keepsSourceImage_) texture->releaseSourceImage();
}

}  // namespace yvo
