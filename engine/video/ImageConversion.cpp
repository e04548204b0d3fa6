#include "engine/video/ImageConversion.h"

#include "engine/video/CSoftwareImage.h"

namespace yvo {

RefPointer<CSoftwareImage> convertImage(const CSoftwareImage* image, ColorFormat format) {
  if (!image || getColorFormatBits(format) == 0 || getColorFormatBits(image->getColorFormat()) == 0)
    return nullptr;
  if (image->getColorFormat() == format)
    return RefPointer<CSoftwareImage>::retain(const_cast<CSoftwareImage*>(image));

  const NodeCreationContext none;
  RefPointer<CSoftwareImage> argb;
  if (image->getColorFormat() == A8R8G8B8) {
    argb = RefPointer<CSoftwareImage>::retain(const_cast<CSoftwareImage*>(image));
  } else if (image->getColorFormat() == A4R4G4B4) {
    argb = RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(none, A8R8G8B8, image));
  } else {
    argb = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(none, A8R8G8B8, image->getWidth(), image->getHeight()));
    convertPixels(image->getPixels(), image->getColorFormat(),
                  image->getWidth() * image->getHeight(), argb->getPixels(), A8R8G8B8);
  }
  if (format == A8R8G8B8) return argb;

  RefPointer<CSoftwareImage> result = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(none, format, image->getWidth(), image->getHeight()));
  convertPixels(argb->getPixels(), A8R8G8B8, image->getWidth() * image->getHeight(),
                result->getPixels(), format);
  result->setMarker(image->getMarker());
  return result;
}

}  // namespace yvo
