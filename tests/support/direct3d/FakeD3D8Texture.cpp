/*
 * Wraps a recording-device texture. The constructor creates one A8R8G8B8 level and, for a render
 * target, also gets its level-0 surface. The destructor releases both.
 */
#include "tests/support/direct3d/FakeD3D8Texture.h"

namespace yvo {

FakeD3D8Texture::FakeD3D8Texture(RecordingDevice8& device, Dimension2d size, bool renderTarget)
    : size_(size), renderTarget_(renderTarget) {
  device.CreateTexture(uint32_t(size.width), uint32_t(size.height), 1,
                       renderTarget ? D3DUSAGE_RENDERTARGET : 0u, D3DFMT_A8R8G8B8,
                       renderTarget ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &texture_);
  // A failed CreateTexture leaves texture_ null, so no surface is requested.
  if (texture_ && renderTarget) texture_->GetSurfaceLevel(0, &target_);
}

FakeD3D8Texture::~FakeD3D8Texture() {
  // The surface is released before the texture it belongs to.
  if (target_) target_->Release();
  if (texture_) texture_->Release();
}

}  // namespace yvo
