/*
 * Holds what the Direct3D 8 and 9 textures share: references to the source image and the device,
 * the chosen texture size, uploading the image into level 0, and locking for processor access. A
 * plain texture is locked directly. A render target is first copied into a separate read-back
 * surface, and unlock follows the same split. Api supplies the device calls and log texts that
 * differ between the two versions.
 */
#include "engine/video/D3DTextureBase.h"

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/D3D8DriverApi.h"
#include "engine/video/D3D9DriverApi.h"
#include "engine/video/D3DTextureRules.h"

namespace yvo {

template <typename Api>
D3DTextureBase<Api>::D3DTextureBase(CSoftwareImage* image, typename Api::Device* device,
                                    bool isRenderTarget)
    : image_(image), device_(device), isRenderTarget_(isRenderTarget) {
  // Both references taken here are dropped in the destructor; the image reference is dropped
  // earlier if releaseSourceImage runs first.
  if (image_) image_->addRef();
  if (device_) device_->AddRef();
}

template <typename Api>
D3DTextureBase<Api>::~D3DTextureBase() {
  releaseSourceImage();
  if (texture_) texture_->Release();
  if (readBack_) readBack_->Release();
  if (device_) device_->Release();
}

template <typename Api>
void D3DTextureBase<Api>::setSizes(const Dimension2d& size, typename Api::Services* driver) {
  // The size depends on the driver's non-power-of-two and non-square texture support and on the
  // device's maximum texture width, all passed to d3dTextureSize.
  CNullDriver* engineDriver = driver->getNullDriver();
  textureSize_ = d3dTextureSize(size, engineDriver->queryFeature(kFeatureNonPowerOfTwoTextures),
                                engineDriver->queryFeature(kFeatureNonSquareTextures),
                                Api::caps(driver).MaxTextureWidth);
}

template <typename Api>
bool D3DTextureBase<Api>::uploadImage() {
  // With no texture or no image there is nothing to copy, and that counts as success.
  if (!texture_ || !image_) return true;
  D3DSURFACE_DESC desc;
  // The size is re-read from level 0 as it was created, so the copy fills the texture's real
  // dimensions even when they differ from the computed ones.
  if (SUCCEEDED(texture_->GetLevelDesc(0, &desc)))
    textureSize_ = Dimension2d(int32_t(desc.Width), int32_t(desc.Height));
  D3DLOCKED_RECT locked;
  if (FAILED(texture_->LockRect(0, &locked, nullptr, 0))) {
    CLogWriter::getInstance()->log(Api::kTextureLockFailedText, kLogError);
    return false;
  }
  pitch_ = locked.Pitch;
  image_->copyTo(locked.pBits, textureSize_.width, textureSize_.height, colorFormat_, pitch_);
  if (FAILED(texture_->UnlockRect(0))) {
    CLogWriter::getInstance()->log(Api::kTextureUnlockFailedText, kLogError);
    return false;
  }
  return true;
}

template <typename Api>
void D3DTextureBase<Api>::releaseSourceImage() {
  if (image_) image_->release();
  image_ = nullptr;
}

template <typename Api>
void* D3DTextureBase<Api>::lock(bool readOnly) {
  if (!texture_) return nullptr;
  const uint32_t flags = readOnly ? D3DLOCK_READONLY : 0;
  D3DLOCKED_RECT locked;
  HRESULT result = D3D_OK;
  if (!isRenderTarget_) {
    result = texture_->LockRect(0, &locked, nullptr, flags);
  } else {
    D3DSURFACE_DESC desc;
    result = texture_->GetLevelDesc(0, &desc);
    // The read-back surface is created on the first lock and kept for later ones; the destructor
    // releases it.
    if (SUCCEEDED(result) && !readBack_) {
      result = Api::createReadBackSurface(device_, desc, &readBack_);
      if (FAILED(result)) readBack_ = nullptr;
    }
    typename Api::Surface* surface = nullptr;
    if (SUCCEEDED(result)) result = texture_->GetSurfaceLevel(0, &surface);
    if (SUCCEEDED(result)) {
      // Copies the render target's current contents into the read-back surface, whose memory is
      // then locked. Each step runs only if the one before it succeeded.
      result = Api::readBack(device_, surface, readBack_);
      surface->Release();
    }
    if (SUCCEEDED(result)) result = readBack_->LockRect(&locked, nullptr, flags);
  }
  if (FAILED(result)) {
    CLogWriter::getInstance()->log(Api::kTargetLockFailedText, kLogError);
    return nullptr;
  }
  // The read-back surface may lay its rows out differently from the texture.
  pitch_ = locked.Pitch;
  return locked.pBits;
}

template <typename Api>
void D3DTextureBase<Api>::unlock() {
  if (!texture_) return;
  // Mirrors lock: a render target's pointer came from the read-back surface, so that surface is
  // what gets unlocked.
  if (isRenderTarget_) {
    if (readBack_) readBack_->UnlockRect();
  } else {
    texture_->UnlockRect(0);
  }
}

template <typename Api>
typename Api::Surface* D3DTextureBase<Api>::getTargetSurface() {
  if (!isRenderTarget_ || !texture_) return nullptr;
  typename Api::Surface* surface = nullptr;
  if (FAILED(texture_->GetSurfaceLevel(0, &surface))) return nullptr;
  // The texture keeps its level alive; the caller borrows it.
  surface->Release();
  return surface;
}

// The definitions live in this file, so both driver APIs are instantiated here.
template class D3DTextureBase<D3D8DriverApi>;
template class D3DTextureBase<D3D9DriverApi>;

}  // namespace yvo
