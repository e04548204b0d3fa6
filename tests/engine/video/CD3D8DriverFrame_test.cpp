/*
 * Tests the Direct3D 8 driver's frame cycle, device loss, reset, depth clear and screenshots. The
 * fixture adds a FakeClock to the rig, so tests can read how often and how long the driver sleeps.
 * Tests script result codes for named calls and wrap driver calls in logOf to catch what they
 * print. They then compare the recorded calls and device state.
 */
#include <gtest/gtest.h>

#include "engine/video/CD3D8Driver.h"
#include "engine/video/CSoftwareImage.h"
#include "platform/FakeClock.h"
#include "tests/support/direct3d/D3D8DriverRig.h"

namespace yvo {
namespace {

using test::D3D8DriverRig;

class CD3D8DriverFrameTest : public D3D8DriverRig {
 protected:
  platform::FakeClock clock_;
};

TEST_F(CD3D8DriverFrameTest, FailedCallsOfTheFrameLogTheirDirect3D8Texts) {
  struct Case {
    const char* call;
    bool begins;
    bool ends;
    const char* line;
  };
  // A failed Clear still lets the scene begin, and a failed BeginScene stops it. A failed EndScene
  // or Present makes endScene return false. Each case logs one warning.
  const Case cases[] = {
      {"Clear", true, true, "WRN: Direct3D8 clear failed.\r\n"},
      {"BeginScene", false, true, "WRN: Direct3D8 begin scene failed.\r\n"},
      {"EndScene", true, false, "WRN: DIRECT3D8 end scene failed.\r\n"},
      {"Present", true, false, "WRN: DIRECT3D8 present failed.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_NE(create(), nullptr);
    d3d.script().queueResult(c.call, E_FAIL);
    bool began = false;
    bool ended = false;
    // endScene runs only when the scene began.
    const std::string written = logOf([&] {
      began = driver->beginScene(true, true, Color(0u));
      if (began) ended = driver->endScene();
    });
    EXPECT_EQ(began, c.begins);
    if (began) {
      EXPECT_EQ(ended, c.ends);
    }
    EXPECT_EQ(written, c.line);
  }
}

TEST_F(CD3D8DriverFrameTest, ALostPresentSetsTheFlagAndTheNextFrameTestsTheDevice) {
  ASSERT_NE(create(), nullptr);
  ASSERT_TRUE(driver->beginScene(true, true, Color(0u)));
  d3d.script().queueResult("Present", D3DERR_DEVICELOST);
  EXPECT_EQ(logOf([&] { EXPECT_FALSE(driver->endScene()); }), "WRN: DIRECT3D8 device lost.\r\n");
  d3d.clearCalls();
  // Both cooperative-level tests report loss, so beginScene gives up without clearing or beginning
  // a scene. By then the clock has slept 100 ms in total.
  d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
  d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
  EXPECT_FALSE(driver->beginScene(true, true, Color(0u)));
  EXPECT_EQ(clock_.totalSleptMs(), 100u);
  EXPECT_EQ(d3d.callNames(),
            (std::vector<std::string>{"TestCooperativeLevel", "TestCooperativeLevel"}));
}

TEST_F(CD3D8DriverFrameTest, AWindowWithVerticalSyncWaitsForTheBlankOnlyWhenTheScanLineIsRead) {
  struct Case {
    const char* name;
    bool fullscreen;
    bool vsync;
    uint32_t caps;
    std::deque<bool> blanks;
    HRESULT secondRead;
    size_t reads;
    uint32_t sleeps;
  };
  // Only a window with vertical sync and the scan-line cap reads the raster status. The fake
  // reports the given blank flags in order. Reads go on until one is in the blank or fails, with
  // one sleep between consecutive reads, so three reads mean two sleeps.
  const Case cases[] = {
      {"polls until the blank",
       false,
       true,
       D3DCAPS_READ_SCANLINE,
       {false, false, true},
       D3D_OK,
       3,
       2},
      {"already in the blank", false, true, D3DCAPS_READ_SCANLINE, {true}, D3D_OK, 1, 0},
      {"a failed read ends the wait",
       false,
       true,
       D3DCAPS_READ_SCANLINE,
       {false, false},
       E_FAIL,
       2,
       1},
      {"no scan line cap", false, true, 0, {false}, D3D_OK, 0, 0},
      {"no vertical sync", false, false, D3DCAPS_READ_SCANLINE, {false}, D3D_OK, 0, 0},
      {"fullscreen presents at its interval",
       true,
       true,
       D3DCAPS_READ_SCANLINE,
       {false},
       D3D_OK,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parameters.fullscreen = c.fullscreen;
    parameters.vsync = c.vsync;
    d3d.script().caps.Caps = c.caps;
    ASSERT_NE(create(), nullptr);
    d3d.script().verticalBlanks = c.blanks;
    // Earlier scripted results are dropped, so the first read succeeds and the second returns the
    // case's result.
    d3d.script().results.clear();
    d3d.script().queueResult("GetRasterStatus", D3D_OK);
    d3d.script().queueResult("GetRasterStatus", c.secondRead);
    ASSERT_TRUE(driver->beginScene(true, true, Color(0u)));
    d3d.clearCalls();
    const uint32_t sleepsBefore = clock_.sleepCount();
    EXPECT_TRUE(driver->endScene());
    EXPECT_EQ(d3d.countOf("GetRasterStatus"), c.reads);
    EXPECT_EQ(clock_.sleepCount() - sleepsBefore, c.sleeps);
    // Sleeps are counted, but each lasts 0 ms.
    EXPECT_EQ(clock_.totalSleptMs(), 0u);
    EXPECT_EQ(d3d.callNames().back(), "Present");
  }
}

TEST_F(CD3D8DriverFrameTest, ResetTextsAndTheStatesAResetWritesAgain) {
  struct Case {
    HRESULT result;
    const char* log;
    bool lost;
  };
  // Only a lost device sets the flag that makes the next frame test the cooperative level; other
  // reset errors log the plain failure.
  const Case cases[] = {
      {D3DERR_DEVICELOST,
       "INF: Resetting D3D8 device.\r\nWRN: Resetting failed due to device lost.\r\n", true},
      {D3DERR_INVALIDCALL, "INF: Resetting D3D8 device.\r\nWRN: Resetting failed.\r\n", false},
      {D3DERR_DRIVERINTERNALERROR, "INF: Resetting D3D8 device.\r\nWRN: Resetting failed.\r\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    ASSERT_NE(create(), nullptr);
    d3d.script().queueResult("Reset", c.result);
    EXPECT_EQ(logOf([&] { EXPECT_FALSE(driver->resetDevice()); }), c.log);
    // A lost device is tested at the next frame.
    d3d.clearCalls();
    driver->beginScene(true, true, Color(0u));
    EXPECT_EQ(d3d.countOf("TestCooperativeLevel"), c.lost ? 1u : 0u);
    driver->endScene();
  }

  ASSERT_NE(create(), nullptr);
  // Red as ARGB is 0xFFFF0000, which the reset must write again.
  driver->setAmbientLight(Colorf(1.0f, 0.0f, 0.0f, 1.0f));
  d3d.clearCalls();
  EXPECT_EQ(logOf([&] { driver->onScreenResize(Dimension2d(640, 480)); }),
            "INF: Resetting D3D8 device.\r\n");
  // The new size reaches Reset. Afterwards the fixed format, ambient light and linear vertex fog
  // are written again.
  EXPECT_EQ(d3d.callsNamed("Reset"), std::vector<D3D9Call>{d3dCall("Reset", 640, 480)});
  // The type-0 format is given again even though it was the last type.
  EXPECT_EQ(d3d.callsNamed("SetVertexShader").front(),
            d3dCall("SetVertexShader", D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
  EXPECT_EQ(device().vertexShader(), uint32_t(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
  EXPECT_EQ(device().renderState(D3DRS_AMBIENT), 0xFFFF0000u);
  EXPECT_EQ(device().renderState(D3DRS_FOGVERTEXMODE), D3DFOG_LINEAR);
}

TEST_F(CD3D8DriverFrameTest, ClearZBufferFailureLogsItsText) {
  ASSERT_NE(create(), nullptr);
  d3d.script().queueResult("Clear", E_FAIL);
  EXPECT_EQ(logOf([&] { driver->clearZBuffer(); }), "WRN: CD3D8Driver clearZBuffer() failed.\r\n");
  // No rectangles, depth only, colour 0, depth 1.0 and stencil 0.
  EXPECT_EQ(d3d.callsNamed("Clear").back(), d3dCall("Clear", 0, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
}

TEST_F(CD3D8DriverFrameTest, ScreenshotReadsTheWindowsAreaOfTheFrontBuffer) {
  parameters.width = 4;
  parameters.height = 2;
  // The 16x8 display is larger than the 4x2 window, so the screenshot is cut out of a full-screen
  // front buffer.
  d3d.script().displayMode = D3DDISPLAYMODE{16, 8, 60, D3DFMT_X8R8G8B8};
  d3d.script().frontBuffer.assign(16 * 8, 0);
  // Indices are row times 16 plus column. Screen pixel (3, 5) becomes the window's (0, 0) and (6,
  // 6) becomes its (3, 1).
  d3d.script().frontBuffer[5 * 16 + 3] = 0x00112233u;
  d3d.script().frontBuffer[6 * 16 + 6] = 0x00445566u;
  // The window's client area starts at (3, 5) on the screen.
  windows_.registerWindowClass("test", [](platform::WindowId window, platform::WindowMessage id,
                                          uintptr_t wParam, intptr_t lParam) {
    return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
  });
  const platform::WindowId window = windows_.createWindow("test", u"test", 0, 3, 5, 4, 2);
  parameters.windowHandle = reinterpret_cast<void*>(uintptr_t(window));
  ASSERT_NE(create(), nullptr);
  const int live = d3d.liveObjects();
  d3d.clearCalls();
  RefPointer<CSoftwareImage> shot = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_NE(shot.get(), nullptr);
  EXPECT_EQ(d3d.callNames(),
            (std::vector<std::string>{"GetDisplayMode", "CreateImageSurface", "GetFrontBuffer",
                                      "Surface::LockRect", "Surface::UnlockRect"}));
  // The image surface has the display's size and format A8R8G8B8, whatever the display format.
  EXPECT_EQ(d3d.callsNamed("CreateImageSurface").front(),
            d3dCall("CreateImageSurface", 16, 8, D3DFMT_A8R8G8B8));
  // An X8R8G8B8 display whose first pixel is not opaque: every pixel becomes opaque.
  EXPECT_EQ(shot->getPixel(0, 0).color, 0xFF112233u);
  EXPECT_EQ(shot->getPixel(3, 1).color, 0xFF445566u);
  // The temporary surface is released, leaving the live object count as before.
  EXPECT_EQ(d3d.liveObjects(), live);

  // Failing any of the three steps returns null and still releases whatever was created.
  const char* calls[] = {"CreateImageSurface", "GetFrontBuffer", "Surface::LockRect"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    d3d.script().queueResult(call, E_FAIL);
    EXPECT_EQ(driver->takeScreenshot(), nullptr);
    EXPECT_EQ(d3d.liveObjects(), live);
  }
}

}  // namespace
}  // namespace yvo
