#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CSoftwareImage.h"
#include "platform/FakeWindowSystem.h"

namespace yvo {
namespace test {

// A Direct3D driver over the recording backend: the script is set, then create() makes the
// driver and keeps the log it wrote. Driver asks for kDriverType; its textures are DriverTexture.
template <typename Driver, typename DriverTexture, typename Recording, int32_t kDriverType>
class D3DDriverRig : public ::testing::Test {
 protected:
  D3DDriverRig() {
    platform::installWindowSystem(&windows_);
    parameters.driverType = kDriverType;
    parameters.width = 800;
    parameters.height = 600;
    parameters.bits = 32;
    parameters.stencilBuffer = true;
    parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(7));
  }
  ~D3DDriverRig() override {
    driver.reset();
    platform::installWindowSystem(nullptr);
  }

  // The driver, or null when creation failed; the log holds what creation wrote.
  Driver* create() {
    ::testing::internal::CaptureStdout();
    IVideoDriver* made = Driver::create(parameters, nullptr);
    log = ::testing::internal::GetCapturedStdout();
    driver = RefPointer<Driver>::adopt(static_cast<Driver*>(made));
    return driver.get();
  }
  // Runs the action with the log captured and returns what it wrote.
  template <typename F>
  std::string logOf(F action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
  }
  // A texture the driver made from an empty A8R8G8B8 image.
  RefPointer<IDriverTexture> texture(int32_t width, int32_t height) {
    RefPointer<CSoftwareImage> image = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height));
    return RefPointer<IDriverTexture>::adopt(driver->createTextureFromImage(image.get()));
  }
  RefPointer<IDriverTexture> renderTarget(int32_t width, int32_t height) {
    return RefPointer<IDriverTexture>::adopt(
        driver->createRenderTargetTexture(Dimension2d(width, height), A8R8G8B8));
  }
  static auto* d3dTextureOf(IDriverTexture* made) {
    return static_cast<DriverTexture*>(made)->getD3DTexture();
  }
  static auto* targetSurfaceOf(IDriverTexture* made) {
    return static_cast<DriverTexture*>(made)->getTargetSurface();
  }
  bool logHas(const std::string& line) const { return log.find(line) != std::string::npos; }
  auto& device() { return *d3d.device(); }

  platform::FakeWindowSystem windows_;
  Recording d3d;
  CDeviceParameters parameters;
  std::string log;
  RefPointer<Driver> driver;
};

}  // namespace test
}  // namespace yvo
