/*
 * Drives one device through the real window system from construction to the end of its loop. The
 * window is made at the requested 640x480 client size, takes a title, and runs twenty passes 10 ms
 * apart. After closeDevice the loop must end within fifty passes, the window must be destroyed,
 * and its destroy message must be logged. Construction output is swallowed, and the loop's output
 * is captured so the destroy line can be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/foundation/WString.h"
#include "engine/video/IVideoDriver.h"
#include "platform/FakeClock.h"
#include "platform/WindowSystem.h"

namespace yvo {
namespace {

// The window class is registered once per process, so one device covers the whole life.
TEST(CYVODeviceWin32Display, RealWindowFromOpeningToTheEndOfTheLoop) {
  platform::FakeClock clock;
  platform::WindowSystem& system = platform::windowSystem();
  CDeviceParameters parameters;
  parameters.driverType = 3;
  parameters.width = 640;
  parameters.height = 480;
  ::testing::internal::CaptureStdout();
  CYVODeviceWin32* device = new CYVODeviceWin32(parameters);
  ::testing::internal::GetCapturedStdout();
  const platform::WindowId window = device->getWindow();
  ASSERT_NE(window, 0u);
  ASSERT_NE(device->getVideoDriver(), nullptr);

  platform::WindowRect client;
  ASSERT_TRUE(system.getClientRect(window, client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_FALSE(device->isIconified());

  device->setTitleText(WString(u"Caption \u00e9"));
  // Passes of the loop run with the window's own messages coming through.
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 20; ++i) {
    clock.advanceMs(10);
    // Each pass returns true for as long as the window is open.
    ASSERT_TRUE(device->pumpAndStep());
  }
  device->closeDevice();
  bool ended = false;
  // Up to 50 passes are allowed because the close and the quit message can arrive in separate
  // passes.
  for (int i = 0; i < 50 && !ended; ++i) ended = !device->pumpAndStep();
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(system.isWindow(window));
  EXPECT_NE(log.find("WM_DESTROY command received"), std::string::npos) << log;
  device->release();
}

}  // namespace
}  // namespace yvo
