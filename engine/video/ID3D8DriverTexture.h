#pragma once

#include "engine/video/IDriverTexture.h"

namespace yvo {

class IDirect3DSurface8;
class IDirect3DTexture8;

// What the Direct3D 8 driver needs of its own textures (those whose getDriverType is 1).
class ID3D8DriverTexture : public IDriverTexture {
 public:
  // Null when creating the Direct3D texture failed.
  virtual IDirect3DTexture8* getD3DTexture() const = 0;
  // Level 0 of a render target, borrowed; null for other textures.
  virtual IDirect3DSurface8* getTargetSurface() = 0;
};

}  // namespace yvo
