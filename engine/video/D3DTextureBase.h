#pragma once

#include <cstdint>

#include "engine/video/IDriverTexture.h"
#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// What the Direct3D 8 and 9 textures hold and do alike: the sizes and format, the image upload,
// locking (a render target through its read-back surface) and the references they keep. Each
// driver's texture makes its own Direct3D texture and mip levels. Api names the interface set.
template <typename Api>
class D3DTextureBase : public Api::DriverTexture {
 public:
  ~D3DTextureBase() override;
  D3DTextureBase(const D3DTextureBase&) = delete;
  D3DTextureBase& operator=(const D3DTextureBase&) = delete;

  void* lock(bool readOnly) override;
  void unlock() override;
  Dimension2d getImageSize() const override { return imageSize_; }
  Dimension2d getSize() const override { return textureSize_; }
  int32_t getDriverType() const override { return Api::kDriverType; }
  ColorFormat getColorFormat() const override { return colorFormat_; }
  int32_t getPitch() const override { return pitch_; }
  bool hasMipMaps() const override { return hasMipMaps_; }
  bool isRenderTarget() const override { return isRenderTarget_; }
  CSoftwareImage* getSourceImage() const override { return image_; }
  void releaseSourceImage() override;
  bool isFrameBufferObject() const override { return false; }
  // The driver sets render targets through getTargetSurface.
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}

  typename Api::Texture* getD3DTexture() const override { return texture_; }
  // Valid while the texture lives.
  typename Api::Surface* getTargetSurface() override;

 protected:
  // Keeps a reference to the image and the device, either of which may be null.
  D3DTextureBase(CSoftwareImage* image, typename Api::Device* device, bool isRenderTarget);

  // Copies the image into level 0; true when there is nothing to copy.
  bool uploadImage();
  void setSizes(const Dimension2d& size, typename Api::Services* driver);

  CSoftwareImage* image_ = nullptr;
  typename Api::Device* device_ = nullptr;
  typename Api::Texture* texture_ = nullptr;
  typename Api::Surface* readBack_ = nullptr;
  Dimension2d textureSize_;
  Dimension2d imageSize_;
  int32_t pitch_ = 0;
  ColorFormat colorFormat_ = A1R5G5B5;
  bool hasMipMaps_ = false;
  bool isRenderTarget_ = false;
};

}  // namespace yvo
