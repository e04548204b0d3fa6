/*
 * Creates Direct3D 9 textures for the driver, either from a software image or as render targets,
 * and converts between engine and Direct3D formats. The image path creates a managed texture in
 * the format the driver picks, retrying once with a fallback format. It then uploads the image and
 * builds mip levels, by hardware when automatic generation was granted and in software otherwise.
 * Render targets get one level in the default pool and no upload.
 */
#include "engine/video/CD3D9DriverTexture.h"

#include <algorithm>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/D3DMipLevels.h"
#include "engine/video/D3DTextureRules.h"
#include "engine/video/ID3D9DriverServices.h"

namespace yvo {

namespace {

// Turns a render-target creation failure code into the logged message. Other codes get the generic
// text.
const char* renderTargetFailure(HRESULT result) {
  switch (result) {
    case D3DERR_INVALIDCALL:
      return "Could not create render target texture: Invalid Call";
    case D3DERR_OUTOFVIDEOMEMORY:
      return "Could not create render target texture: Out of Video Memory";
    case E_OUTOFMEMORY:
      return "Could not create render target texture: Out of Memory";
    default:
      return "Could not create render target texture";
  }
}

}  // namespace

D3DFORMAT CD3D9DriverTexture::toD3DFormat(int32_t format) {
  switch (format) {
    case A1R5G5B5:
      return D3DFMT_A1R5G5B5;
    case R5G6B5:
      return D3DFMT_R5G6B5;
    case R8G8B8:
      return D3DFMT_R8G8B8;
    case A8R8G8B8:
      return D3DFMT_A8R8G8B8;
    case R16F:
      return D3DFMT_R16F;
    case G16R16F:
      return D3DFMT_G16R16F;
    case A16B16G16R16F:
      return D3DFMT_A16B16G16R16F;
    case R32F:
      return D3DFMT_R32F;
    case G32R32F:
      return D3DFMT_G32R32F;
    case A32B32G32R32F:
      return D3DFMT_A32B32G32R32F;
    default:
      // A4R4G4B4 included: no render target of it can be made.
      return D3DFMT_UNKNOWN;
  }
}

// Formats not listed map to A1R5G5B5.
ColorFormat CD3D9DriverTexture::toColorFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
      return R8G8B8;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
      return A8R8G8B8;
    case D3DFMT_R5G6B5:
      return R5G6B5;
    case D3DFMT_A4R4G4B4:
      return A4R4G4B4;
    case D3DFMT_R16F:
      return R16F;
    case D3DFMT_G16R16F:
      return G16R16F;
    case D3DFMT_A16B16G16R16F:
      return A16B16G16R16F;
    case D3DFMT_R32F:
      return R32F;
    case D3DFMT_G32R32F:
      return G32R32F;
    case D3DFMT_A32B32G32R32F:
      return A32B32G32R32F;
    default:
      return A1R5G5B5;
  }
}

// Returns 0 for every floating-point and other unlisted format, which makes pitch_ 0 for such
// textures.
int32_t CD3D9DriverTexture::bytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

CD3D9DriverTexture::CD3D9DriverTexture(CSoftwareImage* image, ID3D9DriverServices* driver)
    : D3DTextureBase(image, driver->getD3D9VideoData().device, false) {
  CNullDriver* engineDriver = driver->getNullDriver();
  // This flag decides both the level count in createTexture and whether mip levels are built after
  // the upload.
  const bool mipMaps = engineDriver->getTextureCreationFlag(kTextureCreateMipMaps);
  if (!createTexture(driver, mipMaps)) {
    logLine("Could not create DIRECT3D9 Texture.", kLogWarning);
  } else if (uploadImage() && mipMaps) {
    buildMipLevel(1);
    hasMipMaps_ = true;
  }
  // When the flag is set, the source image is released even if creation failed.
  if (engineDriver->getTextureCreationFlag(kTextureReleaseSourceImage)) releaseSourceImage();
}

CD3D9DriverTexture::CD3D9DriverTexture(const Dimension2d& size, ColorFormat format,
                                       ID3D9DriverServices* driver)
    : D3DTextureBase(nullptr, driver->getD3D9VideoData().device, true) {
  // Negative sizes become 0 before the texture size is derived.
  imageSize_ = Dimension2d(std::max(size.width, 0), std::max(size.height, 0));
  setSizes(imageSize_, driver);
  D3DFORMAT d3dFormat;
  // kBackBufferFormat takes both formats from the driver, so colorFormat_ and the Direct3D format
  // match the back buffer.
  if (format == kBackBufferFormat) {
    colorFormat_ = driver->getNullDriver()->getBackBufferFormat();
    d3dFormat = driver->getD3D9BackBufferFormat();
  } else {
    colorFormat_ = format;
    d3dFormat = toD3DFormat(format);
  }
  // pitch_ is set from the requested format even when creation fails: width 256 in A8R8G8B8 gives
  // 1024.
  pitch_ = textureSize_.width * bytesPerPixel(d3dFormat);
  if (!device_) return;
  const HRESULT result =
      device_->CreateTexture(uint32_t(textureSize_.width), uint32_t(textureSize_.height), 1,
                             D3DUSAGE_RENDERTARGET, d3dFormat, D3DPOOL_DEFAULT, &texture_, nullptr);
  if (FAILED(result)) {
    texture_ = nullptr;
    logLine(renderTargetFailure(result), kLogInfo);
  }
}

CD3D9DriverTexture* CD3D9DriverTexture::createRenderTarget(const Dimension2d& size,
                                                           ColorFormat format,
                                                           ID3D9DriverServices* driver) {
  return new CD3D9DriverTexture(size, format, driver);
}

bool CD3D9DriverTexture::createTexture(ID3D9DriverServices* driver, bool mipMaps) {
  if (!image_) return false;
  imageSize_ = Dimension2d(image_->getWidth(), image_->getHeight());
  setSizes(imageSize_, driver);
  if (!device_) return false;
  CNullDriver* engineDriver = driver->getNullDriver();
  D3DFORMAT format =
      d3dImageTextureFormat(engineDriver->getBestTextureFormat(image_->getColorFormat()));
  uint32_t usage = 0;
  // Automatic mip generation is used only when three things hold: mip maps are wanted, the driver
  // reports the feature, and the adapter accepts autogen for this format on its display format.
  if (mipMaps && engineDriver->queryFeature(kFeatureAutomaticMipMaps)) {
    const D3D9VideoData& data = driver->getD3D9VideoData();
    if (data.direct3D && data.direct3D->CheckDeviceFormat(
                             data.adapter, data.deviceType, driver->getD3D9AdapterFormat(),
                             D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, format) == D3D_OK) {
      usage = D3DUSAGE_AUTOGENMIPMAP;
      hardwareMipMaps_ = true;
    }
  }
  const uint32_t width = uint32_t(textureSize_.width);
  const uint32_t height = uint32_t(textureSize_.height);
  // A level count of 0 asks Direct3D for the full chain down to 1x1; without mip maps one level is
  // made.
  const uint32_t levels = mipMaps ? 0 : 1;
  HRESULT result = device_->CreateTexture(width, height, levels, usage, format, D3DPOOL_MANAGED,
                                          &texture_, nullptr);
  // The retry uses the fallback format without the autogen usage, so hardwareMipMaps_ is cleared
  // and mips will be built in software. An unknown fallback format ends creation.
  if (FAILED(result)) {
    texture_ = nullptr;
    hardwareMipMaps_ = false;
    format = d3dFallbackTextureFormat(format);
    if (format == D3DFMT_UNKNOWN) return false;
    result = device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture_,
                                    nullptr);
    if (FAILED(result)) {
      texture_ = nullptr;
      return false;
    }
  }
  // Both come from the format that was actually created, which may be the fallback.
  colorFormat_ = toColorFormat(format);
  pitch_ = textureSize_.width * bytesPerPixel(format);
  return true;
}

bool CD3D9DriverTexture::buildMipLevel(uint32_t level) {
  // With autogen usage Direct3D rebuilds all sublevels, so the level argument is ignored and true
  // is returned. Otherwise the levels are built in software from the given level, with a flag that
  // is true only for A1R5G5B5 textures.
  if (hardwareMipMaps_) {
    texture_->GenerateMipSubLevels();
    return true;
  }
  return buildD3DMipLevels<IDirect3DTexture9, IDirect3DSurface9>(texture_, level,
                                                                 colorFormat_ == A1R5G5B5);
}

// Does nothing for textures built without mip maps or whose creation failed.
void CD3D9DriverTexture::regenerateMipMapLevels() {
  if (hasMipMaps_ && texture_) buildMipLevel(1);
}

}  // namespace yvo
