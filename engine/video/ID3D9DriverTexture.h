#pragma once

#include "engine/video/IDriverTexture.h"

namespace yvo {

class IDirect3DSurface9;
class IDirect3DTexture9;

// What the Direct3D 9 driver needs of its own textures (those whose getDriverType is 2).
class ID3D9DriverTexture : public IDriverTexture {
 public:
  // Null when creating the Direct3D texture failed.
  virtual IDirect3DTexture9* getD3DTexture() const = 0;
  // Level 0 of a render target, borrowed; null for other textures.
  virtual IDirect3DSurface9* getTargetSurface() = 0;
};

}  // namespace yvo
