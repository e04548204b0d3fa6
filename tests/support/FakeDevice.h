#pragma once

#include "engine/audio/IAudioDriver.h"
#include "engine/device/core/CYVODevice.h"

namespace yvo {
namespace testing {

// A device that only holds an audio driver; made global for its lifetime.
class FakeDevice : public CYVODevice {
 public:
  explicit FakeDevice(IAudioDriver* driver) : driver_(driver) { setGlobalDevice(this); }
  ~FakeDevice() override { setGlobalDevice(nullptr); }
  IAudioDriver* getAudioDriver() const override { return driver_; }

 private:
  IAudioDriver* driver_;
};

}  // namespace testing
}  // namespace yvo
