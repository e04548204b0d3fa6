/*
 * Turns image files into textures of the current video driver and keeps cached image textures in
 * step with driver changes. Loading asks the manager for the file as an image, makes a driver
 * texture from it and wraps that with the file's name in an image texture. On a driver release
 * each cached image texture drops its driver texture; when a new driver is created, each one is
 * reloaded from its file name through its creation context's manager. The driver kept here is
 * swapped by the device event handlers.
 */
#include "engine/device/content/CContentProcessorImageTexture.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/video/CSoftwareImage.h"

namespace yvo {

namespace {

// A driver texture with one reference made from the image, or null.
IDriverTexture* textureFromImage(IVideoDriver* driver, IContent* image) {
  if (!driver || !image) return nullptr;
  // The image is taken as a CSoftwareImage, as the image type's processor returns.
  return driver->createTextureFromImage(static_cast<CSoftwareImage*>(image));
}

}  // namespace

CContentProcessorImageTexture::CContentProcessorImageTexture(IVideoDriver* videoDriver)
    : videoDriver_(RefPointer<IVideoDriver>::retain(videoDriver)) {
  setCategoryMask(kEventCategoryDevice);
}

IContent* CContentProcessorImageTexture::load(CContentManager* manager, IReadableFile* file,
                                              const NodeCreationContext& context) {
  if (!manager || !file) return nullptr;
  // The same file is loaded as an image through the manager, and its adopted reference is held
  // only until the texture is made.
  auto image = RefPointer<IContent>::adopt(manager->loadFromFile(kContentTypeImage, file));
  if (!image) return nullptr;
  auto texture =
      RefPointer<IDriverTexture>::adopt(textureFromImage(videoDriver_.get(), image.get()));
  // The system-memory image is not kept; a rebuild later reloads it by its file name.
  image.reset();
  if (!texture) return nullptr;
  // The file name is stored so the texture can be rebuilt after a driver change.
  return new CImageTexture(context, file->getFileName(), texture.get());
}

void CContentProcessorImageTexture::OnCachedContentEvent(CEvent* event, ContentCacheMap& cache) {
  if (event->getTypeId() == CEventDeviceVideoDriverRelease::kTypeId) {
    // Every entry is taken as a CImageTexture, since this cache holds only this type.
    for (auto& entry : cache) static_cast<CImageTexture*>(entry.second)->setDriverTexture(nullptr);
    return;
  }
  if (event->getTypeId() != CEventDeviceVideoDriverCreated::kTypeId) return;
  IVideoDriver* driver = static_cast<CEventDeviceVideoDriverCreated*>(event)->videoDriver;
  // The null driver makes no textures: they stay empty until a real one comes.
  if (!driver || driver->getDriverType() == 0) return;
  for (auto& entry : cache) {
    auto* imageTexture = static_cast<CImageTexture*>(entry.second);
    CContentManager* manager = imageTexture->getCreationContext().contentManager;
    if (!manager) continue;
    auto image = RefPointer<IContent>::adopt(
        manager->load(kContentTypeImage, imageTexture->getFileName(), false));
    auto texture =
        RefPointer<IDriverTexture>::adopt(textureFromImage(videoDriver_.get(), image.get()));
    image.reset();
    // A failed rebuild leaves the entry without a driver texture.
    if (texture) imageTexture->setDriverTexture(texture.get());
  }
}

bool CContentProcessorImageTexture::OnVideoDriverRelease(CEventDeviceVideoDriverRelease*) {
  videoDriver_.reset();
  return false;
}

bool CContentProcessorImageTexture::OnVideoDriverCreated(CEventDeviceVideoDriverCreated* event) {
  videoDriver_ = RefPointer<IVideoDriver>::retain(event->videoDriver);
  return false;
}

}  // namespace yvo
