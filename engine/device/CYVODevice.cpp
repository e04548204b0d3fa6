/*
 * Holds the process's global device pointer, stored and read without locking or reference
 * counting, and creates the default scheduler.
 */
#include "engine/device/CYVODevice.h"

#include "engine/foundation/CScheduler.h"

namespace yvo {

namespace {
CYVODevice* globalDevice = nullptr;
}  // namespace

CYVODevice* getDevice() {
  return globalDevice;
}

CScheduler* CYVODevice::createScheduler() {
  return new CScheduler();
}

void setGlobalDevice(CYVODevice* device) {
  globalDevice = device;
}

}  // namespace yvo
