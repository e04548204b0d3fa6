#include "engine/video/CD3D9Driver.h"

namespace yvo {

IVideoDriver* CD3D9Driver::create(const CDeviceParameters& parameters,
                                  IFilesManager* filesManager) {
  (void)parameters;
  (void)filesManager;
  // No system this engine runs on has the Direct3D 9 runtime to load.
  return nullptr;
}

}  // namespace yvo
