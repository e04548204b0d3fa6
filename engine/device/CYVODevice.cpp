#include "engine/device/CYVODevice.h"

namespace yvo {

namespace {
CYVODevice* globalDevice = nullptr;
}  // namespace

CYVODevice* getDevice() {
  return globalDevice;
}

void setGlobalDevice(CYVODevice* device) {
  globalDevice = device;
}

}  // namespace yvo
