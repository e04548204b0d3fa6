#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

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
 public:
  // Creates a driver with the output captured into log; null when creation failed.
  static IVideoDriver* createCapturing(const CDeviceParameters& parameters, std::string& log) {
    ::testing::internal::CaptureStdout();
    IVideoDriver* made = Driver::create(parameters, nullptr);
    log = ::testing::internal::GetCapturedStdout();
    return made;
  }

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
    IVideoDriver* made = createCapturing(parameters, log);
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
  // From a fresh script and backend, as arranged: creation fails, writes that line and leaves
  // no object alive.
  template <typename Arrange>
  void expectCreationFails(Arrange arrange, const char* line) {
    d3d.script() = std::decay_t<decltype(d3d.script())>();
    d3d.reinstall();
    arrange(d3d);
    EXPECT_EQ(create(), nullptr);
    EXPECT_TRUE(logHas(line)) << log;
    EXPECT_EQ(d3d.liveObjects(), 0);
  }
  // The argument at that index of every call of that name, in order.
  std::vector<double> argsOf(const std::string& name, size_t index) const {
    std::vector<double> args;
    for (const D3D9Call& call : d3d.callsNamed(name)) args.push_back(call.args.at(index));
    return args;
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
