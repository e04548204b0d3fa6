#pragma once

#include <cstdint>

#include "platform/direct3d/D3D8.h"

namespace yvo {

class CNullDriver;

// The Direct3D objects the device was opened with; none is referenced.
struct D3D8VideoData {
  IDirect3D8* direct3D = nullptr;
  IDirect3DDevice8* device = nullptr;
  uint32_t adapter = 0;
  D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
  HWND window = 0;
};

// What the Direct3D 8 driver gives the textures and material renderers it makes.
class ID3D8DriverServices {
 public:
  virtual ~ID3D8DriverServices() = default;

  // The driver as the engine sees it: features, texture-creation flags, texture formats and
  // the material-renderer table.
  virtual CNullDriver* getNullDriver() = 0;
  virtual const D3D8VideoData& getD3D8VideoData() const = 0;
  virtual const D3DCAPS8& getD3D8Caps() const = 0;
  // The adapter's display-mode format.
  virtual D3DFORMAT getD3D8AdapterFormat() const = 0;
};

}  // namespace yvo
