#include "engine/video/CD3D8DriverTexture.h"

#include <algorithm>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/D3DMipLevels.h"
#include "engine/video/D3DTextureRules.h"
#include "engine/video/ID3D8DriverServices.h"

namespace yvo {

namespace {

void logLine(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

}  // namespace

ColorFormat CD3D8DriverTexture::toColorFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return A8R8G8B8;
    case D3DFMT_R8G8B8:
      return R8G8B8;
    case D3DFMT_R5G6B5:
      return R5G6B5;
    case D3DFMT_A4R4G4B4:
      return A4R4G4B4;
    default:
      // X1R5G5B5 and A1R5G5B5 included.
      return A1R5G5B5;
  }
}

int32_t CD3D8DriverTexture::bytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

CD3D8DriverTexture::CD3D8DriverTexture(CSoftwareImage* image, ID3D8DriverServices* driver)
    : image_(image), device_(driver->getD3D8VideoData().device) {
  if (image_) image_->addRef();
  if (device_) device_->AddRef();
  CNullDriver* engineDriver = driver->getNullDriver();
  const bool mipMaps = engineDriver->getTextureCreationFlag(kTextureCreateMipMaps);
  if (!createTexture(driver, mipMaps)) {
    logLine("Could not create DIRECT3D8 Texture.", kLogWarning);
  } else if (uploadImage() && mipMaps) {
    hasMipMaps_ = true;
    regenerateMipMapLevels();
  }
  if (engineDriver->getTextureCreationFlag(kTextureReleaseSourceImage)) releaseSourceImage();
}

CD3D8DriverTexture::CD3D8DriverTexture(const Dimension2d& size, ID3D8DriverServices* driver)
    : device_(driver->getD3D8VideoData().device), isRenderTarget_(true) {
  if (device_) device_->AddRef();
  imageSize_ = Dimension2d(std::max(size.width, 0), std::max(size.height, 0));
  setSizes(imageSize_, driver);
  if (!device_) return;
  IDirect3DSurface8* backBuffer = nullptr;
  D3DSURFACE_DESC desc;
  bool described =
      SUCCEEDED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer;
  if (described) {
    described = SUCCEEDED(backBuffer->GetDesc(&desc));
    backBuffer->Release();
  }
  if (!described) {
    logLine("Could not create RenderTarget texture: could not get BackBuffer.", kLogWarning);
    return;
  }
  const D3DFORMAT format = desc.Format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : desc.Format;
  setFormat(format);
  if (FAILED(device_->CreateTexture(uint32_t(textureSize_.width), uint32_t(textureSize_.height), 1,
                                    D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture_))) {
    texture_ = nullptr;
    logLine("Could not create render target texture", kLogInfo);
  }
}

CD3D8DriverTexture* CD3D8DriverTexture::createRenderTarget(const Dimension2d& size, ColorFormat,
                                                           ID3D8DriverServices* driver) {
  return new CD3D8DriverTexture(size, driver);
}

CD3D8DriverTexture::~CD3D8DriverTexture() {
  releaseSourceImage();
  if (texture_) texture_->Release();
  if (readBack_) readBack_->Release();
  if (device_) device_->Release();
}

void CD3D8DriverTexture::setSizes(const Dimension2d& size, ID3D8DriverServices* driver) {
  CNullDriver* engineDriver = driver->getNullDriver();
  textureSize_ = d3dTextureSize(size, engineDriver->queryFeature(kFeatureNonPowerOfTwoTextures),
                                engineDriver->queryFeature(kFeatureNonSquareTextures),
                                driver->getD3D8Caps().MaxTextureWidth);
}

void CD3D8DriverTexture::setFormat(D3DFORMAT format) {
  colorFormat_ = toColorFormat(format);
  if (const int32_t bytes = bytesPerPixel(format)) pitch_ = textureSize_.width * bytes;
}

bool CD3D8DriverTexture::createTexture(ID3D8DriverServices* driver, bool mipMaps) {
  if (!image_) return false;
  imageSize_ = Dimension2d(image_->getWidth(), image_->getHeight());
  setSizes(imageSize_, driver);
  if (!device_) return false;
  D3DFORMAT format = d3dImageTextureFormat(
      driver->getNullDriver()->getBestTextureFormat(image_->getColorFormat()));
  const uint32_t width = uint32_t(textureSize_.width);
  const uint32_t height = uint32_t(textureSize_.height);
  const uint32_t levels = mipMaps ? 0 : 1;
  if (FAILED(
          device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture_))) {
    texture_ = nullptr;
    format = d3dFallbackTextureFormat(format);
    if (format == D3DFMT_UNKNOWN) return false;
    if (FAILED(
            device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture_))) {
      texture_ = nullptr;
      return false;
    }
  }
  setFormat(format);
  return true;
}

bool CD3D8DriverTexture::uploadImage() {
  if (!texture_ || !image_) return true;
  D3DSURFACE_DESC desc;
  if (SUCCEEDED(texture_->GetLevelDesc(0, &desc)))
    textureSize_ = Dimension2d(int32_t(desc.Width), int32_t(desc.Height));
  D3DLOCKED_RECT locked;
  if (FAILED(texture_->LockRect(0, &locked, nullptr, 0))) {
    logLine("Could not lock D3D8 Texture.", kLogError);
    return false;
  }
  pitch_ = locked.Pitch;
  image_->copyTo(locked.pBits, textureSize_.width, textureSize_.height, colorFormat_, pitch_);
  if (FAILED(texture_->UnlockRect(0))) {
    logLine("Could not unlock D3D8 Texture.", kLogError);
    return false;
  }
  return true;
}

void CD3D8DriverTexture::regenerateMipMapLevels() {
  if (!hasMipMaps_ || !texture_) return;
  buildD3DMipLevels<IDirect3DTexture8, IDirect3DSurface8>(texture_, 1, colorFormat_ == A1R5G5B5);
}

void CD3D8DriverTexture::releaseSourceImage() {
  if (image_) image_->release();
  image_ = nullptr;
}

void* CD3D8DriverTexture::lock(bool readOnly) {
  if (!texture_) return nullptr;
  const uint32_t flags = readOnly ? D3DLOCK_READONLY : 0;
  D3DLOCKED_RECT locked;
  HRESULT result = D3D_OK;
  if (!isRenderTarget_) {
    result = texture_->LockRect(0, &locked, nullptr, flags);
  } else {
    D3DSURFACE_DESC desc;
    result = texture_->GetLevelDesc(0, &desc);
    if (SUCCEEDED(result) && !readBack_) {
      result = device_->CreateImageSurface(desc.Width, desc.Height, desc.Format, &readBack_);
      if (FAILED(result)) readBack_ = nullptr;
    }
    IDirect3DSurface8* surface = nullptr;
    if (SUCCEEDED(result)) result = texture_->GetSurfaceLevel(0, &surface);
    if (SUCCEEDED(result)) {
      result = device_->CopyRects(surface, nullptr, 0, readBack_, nullptr);
      surface->Release();
    }
    if (SUCCEEDED(result)) result = readBack_->LockRect(&locked, nullptr, flags);
  }
  if (FAILED(result)) {
    logLine("Could not lock DIRECT3D8 Texture.", kLogError);
    return nullptr;
  }
  // The read-back surface may lay its rows out differently from the texture.
  pitch_ = locked.Pitch;
  return locked.pBits;
}

void CD3D8DriverTexture::unlock() {
  if (!texture_) return;
  if (isRenderTarget_) {
    if (readBack_) readBack_->UnlockRect();
  } else {
    texture_->UnlockRect(0);
  }
}

IDirect3DSurface8* CD3D8DriverTexture::getTargetSurface() {
  if (!isRenderTarget_ || !texture_) return nullptr;
  IDirect3DSurface8* surface = nullptr;
  if (FAILED(texture_->GetSurfaceLevel(0, &surface))) return nullptr;
  // The texture keeps its level alive; the caller borrows it.
  surface->Release();
  return surface;
}

}  // namespace yvo
