/*
 * Makes an atlas texture from an image file by asking the content manager to load that file as an
 * image texture, then wrapping it with a UV rectangle that covers only the image's part of the
 * driver texture. The driver reference kept here only follows device events; loading takes its
 * texture from the image texture.
 */
#include "engine/device/content/CContentProcessorAtlasTexture.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/widgets/CAtlasTexture.h"

namespace yvo {

CContentProcessorAtlasTexture::CContentProcessorAtlasTexture(IVideoDriver* videoDriver)
    : videoDriver_(RefPointer<IVideoDriver>::retain(videoDriver)) {
  setCategoryMask(kEventCategoryDevice);
}

IContent* CContentProcessorAtlasTexture::load(CContentManager* manager, IReadableFile* file,
                                              const NodeCreationContext& context) {
  if (!manager || !file) return nullptr;
  // Adopting takes over the one reference the load returns, so the image texture is released on
  // return; the atlas texture gets it as a raw pointer.
  auto loaded = RefPointer<IContent>::adopt(manager->loadFromFile(kContentTypeImageTexture, file));
  if (!loaded) return nullptr;
  // The image texture type's result is taken as a CImageTexture without a check.
  auto* imageTexture = static_cast<CImageTexture*>(loaded.get());
  IDriverTexture* texture = imageTexture->getDriverTexture();
  if (!texture) return nullptr;
  // A driver may round the texture up (powers of two): the image covers only its corner.
  const Dimension2d image = texture->getImageSize();
  const Dimension2d size = texture->getSize();
  // A zero-sized texture would make the divisions below divide by zero.
  if (size.width <= 0 || size.height <= 0) return nullptr;
  FloatRect uv;
  // E.g. a 100x60 image in a 128x64 texture gives right 0.78125 and bottom 0.9375.
  uv.right = static_cast<float>(image.width) / static_cast<float>(size.width);
  uv.bottom = static_cast<float>(image.height) / static_cast<float>(size.height);
  return new CAtlasTexture(context, imageTexture, uv, Vector2d(0, 0), Vector2d(0, 0));
}

// False lets the event go on to other handlers.
bool CContentProcessorAtlasTexture::OnVideoDriverRelease(CEventDeviceVideoDriverRelease*) {
  videoDriver_.reset();
  return false;
}

bool CContentProcessorAtlasTexture::OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) {
  videoDriver_ = RefPointer<IVideoDriver>::retain(event->videoDriver);
  return false;
}

}  // namespace yvo
