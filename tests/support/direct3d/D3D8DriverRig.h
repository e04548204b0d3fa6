#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/CD3D8Driver.h"
#include "platform/FakeWindowSystem.h"
#include "tests/support/direct3d/FakeD3D8Texture.h"
#include "tests/support/direct3d/RecordingD3D8.h"

namespace yvo {
namespace test {

// A Direct3D 8 driver over the recording backend: the script is set, then create() makes the
// driver and keeps the log it wrote.
class D3D8DriverRig : public ::testing::Test {
 protected:
  D3D8DriverRig() {
    platform::installWindowSystem(&windows_);
    parameters.driverType = 1;
    parameters.width = 800;
    parameters.height = 600;
    parameters.bits = 32;
    parameters.stencilBuffer = true;
    parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(7));
  }
  ~D3D8DriverRig() override {
    driver.reset();
    platform::installWindowSystem(nullptr);
  }

  // The driver, or null when creation failed; the log holds what creation wrote.
  CD3D8Driver* create() {
    ::testing::internal::CaptureStdout();
    IVideoDriver* made = CD3D8Driver::create(parameters, nullptr);
    log = ::testing::internal::GetCapturedStdout();
    driver = RefPointer<CD3D8Driver>::adopt(static_cast<CD3D8Driver*>(made));
    return driver.get();
  }
  // Runs the action with the log captured and returns what it wrote.
  template <typename F>
  std::string logOf(F action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
  }
  // A texture of the driver's kind on the recording device (the driver must exist).
  RefPointer<FakeD3D8Texture> texture(int32_t width, int32_t height, bool renderTarget = false) {
    return RefPointer<FakeD3D8Texture>::adopt(
        new FakeD3D8Texture(device(), Dimension2d(width, height), renderTarget));
  }
  bool logHas(const std::string& line) const { return log.find(line) != std::string::npos; }
  RecordingDevice8& device() { return *d3d.device(); }

  platform::FakeWindowSystem windows_;
  RecordingD3D8 d3d;
  CDeviceParameters parameters;
  std::string log;
  RefPointer<CD3D8Driver> driver;
};

}  // namespace test
}  // namespace yvo
