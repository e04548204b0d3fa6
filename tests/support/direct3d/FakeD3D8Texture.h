#pragma once

#include <cstdint>

#include "engine/video/ID3D8DriverTexture.h"
#include "tests/support/direct3d/RecordingDevice8.h"

namespace yvo {

// A texture of the Direct3D 8 driver's kind over a texture of the recording device, for tests of
// the driver's binding, drawing and render targets without the driver's own textures.
class FakeD3D8Texture : public ID3D8DriverTexture {
 public:
  // A render target is one level with D3DUSAGE_RENDERTARGET in the default pool.
  FakeD3D8Texture(RecordingDevice8& device, Dimension2d size, bool renderTarget);
  ~FakeD3D8Texture() override;

  IDirect3DTexture8* getD3DTexture() const override { return texture_; }
  IDirect3DSurface8* getTargetSurface() override { return target_; }

  void* lock(bool) override { return nullptr; }
  void unlock() override {}
  Dimension2d getImageSize() const override { return size_; }
  Dimension2d getSize() const override { return size_; }
  int32_t getDriverType() const override { return 1; }
  ColorFormat getColorFormat() const override { return A8R8G8B8; }
  int32_t getPitch() const override { return 0; }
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
  IDirect3DTexture8* texture_ = nullptr;
  IDirect3DSurface8* target_ = nullptr;
};

}  // namespace yvo
