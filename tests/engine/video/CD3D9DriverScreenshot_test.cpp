/*
 * Checks takeScreenshot of the Direct3D 9 driver. The fake display is 16 by 8 with a scripted
 * front buffer, and the 4 by 2 window's client area sits at (3, 5) on it, so the image must be the
 * 4 by 2 block starting there. paint writes one screen pixel, and shoot wraps the result so it is
 * released when it goes out of scope. The tests check pixel values, alpha handling, failures, and
 * that the read surface is released on success and on each failure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/video/CD3D9Driver.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/direct3d/D3D9DriverRig.h"

namespace yvo {
namespace {

using test::D3D9DriverRig;

class CD3D9DriverScreenshotTest : public D3D9DriverRig {
 protected:
  void SetUp() override {
    // The back buffer matches the window, so the screenshot is 4 by 2.
    parameters.width = 4;
    parameters.height = 2;
    d3d.script().displayMode = D3DDISPLAYMODE{16, 8, 60, D3DFMT_X8R8G8B8};
    // One 32-bit ARGB word per screen pixel, all zero, in rows of 16.
    d3d.script().frontBuffer.assign(16 * 8, 0);
    // The window's client area starts at (3, 5) on the screen.
    windows_.registerWindowClass("test", [](platform::WindowId window, platform::WindowMessage id,
                                            uintptr_t wParam, intptr_t lParam) {
      return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
    });
    // Client area from (3, 5), 4 wide and 2 high.
    window_ = windows_.createWindow("test", u"test", 0, 3, 5, 4, 2);
    ASSERT_NE(window_, 0u);
    parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(window_));
    ASSERT_NE(create(), nullptr);
  }
  void paint(uint32_t x, uint32_t y, uint32_t argb) {
    // Row-major: pixel (6, 6) is element 6 * 16 + 6 = 102.
    d3d.script().frontBuffer[size_t(y) * 16 + x] = argb;
  }
  using Image = std::unique_ptr<CSoftwareImage, void (*)(CSoftwareImage*)>;
  Image shoot() {
    // takeScreenshot may return null; the deleter calls release only on a real image.
    return Image(driver->takeScreenshot(), [](CSoftwareImage* image) {
      if (image) image->release();
    });
  }

  platform::WindowId window_ = 0;
};

TEST_F(CD3D9DriverScreenshotTest, ReadsTheWindowsAreaOfTheFrontBuffer) {
  paint(3, 5, 0x00112233u);
  paint(6, 6, 0x00445566u);
  paint(2, 5, 0x00FFFFFFu);  // left of the window
  const int live = d3d.liveObjects();
  Image image = shoot();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 4);
  EXPECT_EQ(image->getHeight(), 2);
  EXPECT_EQ(image->getColorFormat(), A8R8G8B8);
  // An X8R8G8B8 display whose first pixel is not opaque: every pixel becomes opaque.
  EXPECT_EQ(image->getPixel(0, 0).color, 0xFF112233u);
  EXPECT_EQ(image->getPixel(3, 1).color, 0xFF445566u);
  // An unpainted pixel inside the window is zero and is still forced opaque.
  EXPECT_EQ(image->getPixel(1, 0).color, 0xFF000000u);
  EXPECT_EQ(d3d.liveObjects(), live);  // the read surface is gone
}

TEST_F(CD3D9DriverScreenshotTest, AnOpaqueFirstPixelCopiesAlphaUnchanged) {
  // Screen (3, 5) is image (0, 0), and (4, 5) is image (1, 0).
  paint(3, 5, 0xFF112233u);
  paint(4, 5, 0x10445566u);
  Image image = shoot();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getPixel(1, 0).color, 0x10445566u);
}

TEST_F(CD3D9DriverScreenshotTest, EachFailureGivesNoImageAndReleasesTheSurface) {
  // Each listed device call is failed in turn.
  const char* calls[] = {"CreateOffscreenPlainSurface", "GetFrontBufferData", "Surface::LockRect"};
  const int live = d3d.liveObjects();
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    d3d.script().queueResult(call, E_FAIL);
    EXPECT_EQ(shoot(), nullptr);
    EXPECT_EQ(d3d.liveObjects(), live);
  }
  // A window off the display cannot be locked either.
  windows_.window(window_)->outer = platform::WindowRect{14, 5, 18, 7};
  // The outer rectangle spans x 14 to 18, past the 16-pixel-wide display.
  EXPECT_EQ(shoot(), nullptr);
  EXPECT_EQ(d3d.liveObjects(), live);
}

}  // namespace
}  // namespace yvo
