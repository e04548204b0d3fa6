#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/IAudioDriver.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CPlatformServices.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {
namespace testing {

// A device with the platform-neutral core only: the test hands it the services a concrete
// device would make, and runs loop passes with chosen update and render flags.
class FakeCoreDevice : public CYVODevice {
 public:
  explicit FakeCoreDevice(const CDeviceParameters& parameters = CDeviceParameters())
      : CYVODevice(parameters) {}

  void supplyFilesManager(IFilesManager* files) {
    filesManager_ = RefPointer<IFilesManager>::retain(files);
  }
  void supplyAudioDriver(IAudioDriver* driver) {
    audioDriver_ = RefPointer<IAudioDriver>::retain(driver);
  }
  void supplyVideoDriver(IVideoDriver* driver) {
    videoDriver_ = RefPointer<IVideoDriver>::retain(driver);
  }
  void supplyMouseCursor(CMouseCursor* cursor) {
    mouseCursor_ = RefPointer<CMouseCursor>::retain(cursor);
  }
  void supplyPlatformServices(CPlatformServices* services) {
    platformServices_ = RefPointer<CPlatformServices>::retain(services);
  }
  void finishConstruction() { initServices(); }

  // One pass of a loop: the clock's current time is stored, then the frame is stepped with
  // the device's own interval and step.
  void step(bool update, bool render, uint32_t maxLag = 200) {
    deviceClock_->setCurrentTime(deviceClock_->getRealTime());
    frameStep(update, render, getMinUpdateInterval(), getMaxUpdateStep(), maxLag);
  }
  void post(CEvent* event) { postEvent(event); }
  using CYVODevice::getLastUpdateTime;

  // The device's own handling, which may keep an event from the handlers.
  bool onEvent(CEvent* event) override { return ownHandling ? ownHandling(event) : false; }
  bool pumpAndStep() override {
    if (onPump) onPump();
    return false;
  }
  void closeDevice() override {
    CYVODevice::closeDevice();
    if (onClose) onClose();
  }

  std::function<bool(CEvent*)> ownHandling;
  std::function<void()> onPump;
  std::function<void()> onClose;
};

}  // namespace testing
}  // namespace yvo
