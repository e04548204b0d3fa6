#pragma once

#include <cstdint>

#include "platform/direct3d/D3D9.h"

namespace yvo {

class CNullDriver;

// The Direct3D objects the device was opened with; none is referenced.
struct D3D9VideoData {
  IDirect3D9* direct3D = nullptr;
  IDirect3DDevice9* device = nullptr;
  uint32_t adapter = 0;
  D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
  HWND window = 0;
};

// What the Direct3D 9 driver gives the textures and material renderers it makes.
class ID3D9DriverServices {
 public:
  virtual ~ID3D9DriverServices() = default;

  // The driver as the engine sees it: features, texture-creation flags, texture formats and
  // the material-renderer table.
  virtual CNullDriver* getNullDriver() = 0;
  virtual const D3D9VideoData& getD3D9VideoData() const = 0;
  virtual const D3DCAPS9& getD3D9Caps() const = 0;
  // The adapter's display-mode format.
  virtual D3DFORMAT getD3D9AdapterFormat() const = 0;
  // The back buffer's format, X8R8G8B8 read as A8R8G8B8; its ColorFormat is the driver's
  // getBackBufferFormat.
  virtual D3DFORMAT getD3D9BackBufferFormat() const = 0;
};

}  // namespace yvo
