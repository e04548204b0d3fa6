#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CD3D8Driver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/ID3D8DriverTexture.h"
#include "platform/FakeWindowSystem.h"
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
  static IDirect3DTexture8* d3dTextureOf(IDriverTexture* made) {
    return static_cast<ID3D8DriverTexture*>(made)->getD3DTexture();
  }
  static IDirect3DSurface8* targetSurfaceOf(IDriverTexture* made) {
    return static_cast<ID3D8DriverTexture*>(made)->getTargetSurface();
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
