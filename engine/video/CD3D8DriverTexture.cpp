/*
 * Makes Direct3D 8 textures from software images and empty render targets. An image texture takes
 * the driver's best format for the image, is created in the managed pool (with one fallback format
 * on failure), has the image uploaded and, when asked, has its lower mip levels built. A render
 * target reads the back buffer's format and is created as a single level in the default pool. In
 * both paths setFormat records the engine colour format and the row pitch from the format finally
 * used.
 */
#include "engine/video/CD3D8DriverTexture.h"

#include <algorithm>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/D3DMipLevels.h"
#include "engine/video/D3DTextureRules.h"
#include "engine/video/ID3D8DriverServices.h"

namespace yvo {

ColorFormat CD3D8DriverTexture::toColorFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    // X8R8G8B8 shares A8R8G8B8's 32-bit layout, so both map to the same engine format.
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

// Any format not listed gives 0, which setFormat reads as "leave the pitch alone".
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
    : D3DTextureBase(image, driver->getD3D8VideoData().device, false) {
  CNullDriver* engineDriver = driver->getNullDriver();
  const bool mipMaps = engineDriver->getTextureCreationFlag(kTextureCreateMipMaps);
  // Mip levels are built only when creation and upload both succeed and the mip-map flag is on.
  if (!createTexture(driver, mipMaps)) {
    logLine("Could not create DIRECT3D8 Texture.", kLogWarning);
  } else if (uploadImage() && mipMaps) {
    hasMipMaps_ = true;
    regenerateMipMapLevels();
  }
  // The source image is released whenever the flag asks for it, even when the texture could not be
  // made.
  if (engineDriver->getTextureCreationFlag(kTextureReleaseSourceImage)) releaseSourceImage();
}

CD3D8DriverTexture::CD3D8DriverTexture(const Dimension2d& size, ID3D8DriverServices* driver)
    : D3DTextureBase(nullptr, driver->getD3D8VideoData().device, true) {
  // Negative sizes are clamped to 0; for example -5 by 64 becomes 0 by 64.
  imageSize_ = Dimension2d(std::max(size.width, 0), std::max(size.height, 0));
  setSizes(imageSize_, driver);
  if (!device_) return;
  IDirect3DSurface8* backBuffer = nullptr;
  D3DSURFACE_DESC desc;
  // The back buffer is only read for its description, and its reference is released right
  // afterwards.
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
  // A single level with render-target usage; such textures must be in the default pool.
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

void CD3D8DriverTexture::setFormat(D3DFORMAT format) {
  colorFormat_ = toColorFormat(format);
  // For example, a texture 256 wide in A8R8G8B8 gets a pitch of 256 × 4 = 1024 bytes.
  if (const int32_t bytes = bytesPerPixel(format)) pitch_ = textureSize_.width * bytes;
}

bool CD3D8DriverTexture::createTexture(ID3D8DriverServices* driver, bool mipMaps) {
  // Without an image, there is nothing to size or upload.
  if (!image_) return false;
  imageSize_ = Dimension2d(image_->getWidth(), image_->getHeight());
  setSizes(imageSize_, driver);
  if (!device_) return false;
  D3DFORMAT format = d3dImageTextureFormat(
      driver->getNullDriver()->getBestTextureFormat(image_->getColorFormat()));
  const uint32_t width = uint32_t(textureSize_.width);
  const uint32_t height = uint32_t(textureSize_.height);
  // Asking for 0 levels makes Direct3D create the full mip chain; 1 gives only the top level.
  const uint32_t levels = mipMaps ? 0 : 1;
  if (FAILED(
          device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture_))) {
    texture_ = nullptr;
    // One retry with the fallback format; D3DFMT_UNKNOWN means there is none to try.
    format = d3dFallbackTextureFormat(format);
    if (format == D3DFMT_UNKNOWN) return false;
    if (FAILED(
            device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture_))) {
      texture_ = nullptr;
      return false;
    }
  }
  // Records the format actually created, which may be the fallback.
  setFormat(format);
  return true;
}

void CD3D8DriverTexture::regenerateMipMapLevels() {
  if (!hasMipMaps_ || !texture_) return;
  // Starts at level 1, because level 0 holds the uploaded image; it also passes whether the format
  // is A1R5G5B5.
  buildD3DMipLevels<IDirect3DTexture8, IDirect3DSurface8>(texture_, 1, colorFormat_ == A1R5G5B5);
}

}  // namespace yvo
