#pragma once

#include "engine/video/ID3D9DriverTexture.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {
namespace test {

// A texture of the Direct3D 9 driver over a Direct3D texture made on the device (one reference
// held); a render target when made with that usage.
class FakeD3D9Texture : public ID3D9DriverTexture {
 public:
  FakeD3D9Texture(IDirect3DDevice9* device, int32_t width, int32_t height, bool renderTarget)
      : size_(width, height), renderTarget_(renderTarget) {
    device->CreateTexture(uint32_t(width), uint32_t(height), 1,
                          renderTarget ? D3DUSAGE_RENDERTARGET : 0, D3DFMT_A8R8G8B8,
                          renderTarget ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &texture_, nullptr);
  }
  ~FakeD3D9Texture() override {
    if (surface_) surface_->Release();
    if (texture_) texture_->Release();
  }

  // Another driver's texture, as far as the driver can tell.
  int32_t driverType = 2;

  IDirect3DTexture9* getD3DTexture() const override { return texture_; }
  IDirect3DSurface9* getTargetSurface() override {
    if (!renderTarget_ || !texture_) return nullptr;
    if (!surface_) texture_->GetSurfaceLevel(0, &surface_);
    return surface_;
  }
  void* lock(bool) override { return nullptr; }
  void unlock() override {}
  Dimension2d getImageSize() const override { return size_; }
  Dimension2d getSize() const override { return size_; }
  int32_t getDriverType() const override { return driverType; }
  ColorFormat getColorFormat() const override { return A8R8G8B8; }
  int32_t getPitch() const override { return size_.width * 4; }
  bool hasMipMaps() const override { return false; }
  void regenerateMipMapLevels() override {}
  bool isRenderTarget() const override { return renderTarget_; }
  CSoftwareImage* getSourceImage() const override { return nullptr; }
  void releaseSourceImage() override {}
  bool isFrameBufferObject() const override { return false; }
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}

 private:
  Dimension2d size_;
  bool renderTarget_;
  IDirect3DTexture9* texture_ = nullptr;
  IDirect3DSurface9* surface_ = nullptr;
};

}  // namespace test
}  // namespace yvo
