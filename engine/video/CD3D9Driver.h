#pragma once

namespace yvo {

class IFilesManager;
class IVideoDriver;
struct CDeviceParameters;

// The Direct3D 9 driver. Only its creator is known to the device.
class CD3D9Driver {
 public:
  // A driver for the device's window with one reference, or null when the Direct3D 9 runtime
  // cannot be loaded.
  static IVideoDriver* create(const CDeviceParameters& parameters, IFilesManager* filesManager);
};

}  // namespace yvo
