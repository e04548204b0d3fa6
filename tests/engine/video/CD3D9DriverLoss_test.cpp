/*
 * Drives the Direct3D 9 driver through device loss, reset and failing frame calls against the
 * rig's scripted fake device. The tests check return values, log text, the recorded device calls
 * and the fake clock's sleep total. Each test queues HRESULTs by call name before the driver call
 * that should meet them. loseDevice first leaves the driver after a Present that reported a lost
 * device, so the next beginScene tests the cooperative level before drawing. Calls are cleared
 * before each checked step so that only that step's calls are compared.
 */
#include <gtest/gtest.h>

#include "engine/video/CD3D9Driver.h"
#include "platform/FakeClock.h"
#include "tests/support/direct3d/D3D9DriverRig.h"

namespace yvo {
namespace {

using test::D3D9DriverRig;

// Fixture adding a fake clock and a helper that puts the driver into the lost state the tests
// start from.
class CD3D9DriverLossTest : public D3D9DriverRig {
 protected:
  // A driver whose last Present reported the device lost.
  void loseDevice() {
    // An ASSERT in this void helper returns only from the helper, so the calling test goes on even
    // if creation or the first frame fails.
    ASSERT_NE(create(), nullptr);
    ASSERT_TRUE(driver->beginScene(true, true, Color(0u)));
    // Queued before endScene so that the Present made inside it returns the lost error.
    d3d.script().queueResult("Present", D3DERR_DEVICELOST);
    EXPECT_EQ(logOf([&] { EXPECT_FALSE(driver->endScene()); }),
              "WRN: Present failed: DIRECT3D9 device lost.\r\n");
    // Drops the creation and first-frame calls so the tests see only what happens after the loss.
    d3d.clearCalls();
  }

  // The tests read its sleep total to see how long beginScene waited on a lost device.
  platform::FakeClock clock_;
};

// Both cooperative-level tests report a lost device, so beginScene gives up and returns false.
TEST_F(CD3D9DriverLossTest, StillLostAfterTheWaitSkipsTheFrame) {
  loseDevice();
  d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
  d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
  EXPECT_FALSE(driver->beginScene(true, true, Color(0u)));
  // One wait of 100 ms in all while the two tests are made.
  EXPECT_EQ(clock_.totalSleptMs(), 100u);
  // Only the two tests reach the device: no Clear, BeginScene or Reset while it stays lost.
  EXPECT_EQ(d3d.callNames(),
            (std::vector<std::string>{"TestCooperativeLevel", "TestCooperativeLevel"}));
}

// Lost at the first test and resettable at the second, so the driver resets the device and
// continues the frame.
TEST_F(CD3D9DriverLossTest, LostThenResettableResetsAndTheFrameGoesOn) {
  loseDevice();
  // Set while lost so the test can see the value written again after Reset.
  driver->setAmbientLight(Colorf(1.0f, 0.0f, 0.0f, 1.0f));
  d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
  d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
  std::string written;
  written = logOf([&] { EXPECT_TRUE(driver->beginScene(true, false, Color(0u))); });
  EXPECT_EQ(written, "INF: Resetting D3D9 device.\r\n");
  EXPECT_EQ(clock_.totalSleptMs(), 100u);
  // Exactly one Reset, with no retry.
  EXPECT_EQ(d3d.countOf("Reset"), 1u);
  // The reset device lost its states: fog and ambient light are written again.
  EXPECT_EQ(device().renderState(D3DRS_FOGCOLOR), 0x00FFFFFFu);
  EXPECT_EQ(device().renderState(D3DRS_FOGVERTEXMODE), D3DFOG_LINEAR);
  EXPECT_EQ(device().renderState(D3DRS_AMBIENT), 0xFFFF0000u);
  // The vertex format is rewritten along with the render states.
  EXPECT_EQ(device().fvf(), D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  // The flag stays set for the whole frame after a reset and is cleared by endScene.
  EXPECT_TRUE(driver->wasDeviceReset());
  EXPECT_TRUE(device().inScene());
  driver->endScene();
  EXPECT_FALSE(driver->wasDeviceReset());
  // Present succeeded again: the next frame tests nothing.
  d3d.clearCalls();
  EXPECT_TRUE(driver->beginScene(true, false, Color(0u)));
  // The next beginScene makes no cooperative-level test.
  EXPECT_EQ(d3d.countOf("TestCooperativeLevel"), 0u);
}

// After a reset the fake device holds no texture, so the driver must forget which texture it last
// bound; otherwise the next draw would skip SetTexture and draw with nothing bound.
TEST_F(CD3D9DriverLossTest, AfterAResetTheNextDrawBindsItsTextureAgain) {
  ASSERT_NE(create(), nullptr);
  RefPointer<IDriverTexture> texture = this->texture(4, 4);
  const Rect source(0, 0, 4, 4);
  driver->drawImage(texture.get(), Position2d(0, 0), source, nullptr, Color(0xFFFFFFFFu), false);
  d3d.clearCalls();
  // Same texture as the previous draw, so the driver skips the bind.
  driver->drawImage(texture.get(), Position2d(0, 0), source, nullptr, Color(0xFFFFFFFFu), false);
  EXPECT_EQ(d3d.countOf("SetTexture"), 0u);
  // A resize resets the device with the new back-buffer size and logs it like a loss recovery.
  EXPECT_EQ(logOf([&] { driver->onScreenResize(Dimension2d(640, 480)); }),
            "INF: Resetting D3D9 device.\r\n");
  EXPECT_EQ(d3d.callsNamed("Reset"), std::vector<D3D9Call>{d3dCall("Reset", 640, 480)});
  EXPECT_EQ(driver->getScreenSize(), Dimension2d(640, 480));
  // Reset dropped the fake device's stage bindings.
  EXPECT_EQ(device().texture(0), nullptr);
  d3d.clearCalls();
  driver->drawImage(texture.get(), Position2d(0, 0), source, nullptr, Color(0xFFFFFFFFu), false);
  // The first draw after the reset binds stage 0 once.
  EXPECT_EQ(d3d.callsNamed("SetTexture"), std::vector<D3D9Call>{d3dCall("SetTexture", 0, true)});
  EXPECT_EQ(device().texture(0), d3dTextureOf(texture.get()));
}

// Each Reset HRESULT gets its own warning after the info line; a code outside the list is printed
// in signed decimal.
TEST_F(CD3D9DriverLossTest, EveryResetFailureHasItsText) {
  const std::pair<HRESULT, const char*> cases[] = {
      {D3DERR_DEVICELOST, "WRN: Resetting failed due to device lost.\r\n"},
      {D3DERR_DEVICEREMOVED, "WRN: Resetting failed due to device removed.\r\n"},
      {D3DERR_DRIVERINTERNALERROR, "WRN: Resetting failed due to internal error.\r\n"},
      {D3DERR_OUTOFVIDEOMEMORY, "WRN: Resetting failed due to out of memory.\r\n"},
      {D3DERR_DEVICENOTRESET, "WRN: Resetting failed due to not reset.\r\n"},
      {D3DERR_INVALIDCALL, "WRN: Resetting failed due to invalid call.\r\n"},
      {-2005530516, "WRN: Resetting failed due to unknown reason: -2005530516\r\n"},
  };
  // One loss is enough: after a failed Reset the driver tests the cooperative level again at the
  // next beginScene, which is why each round queues a fresh result.
  loseDevice();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    d3d.script().queueResult("Reset", c.first);
    const std::string written =
        logOf([&] { EXPECT_FALSE(driver->beginScene(true, true, Color(0u))); });
    EXPECT_EQ(written, std::string("INF: Resetting D3D9 device.\r\n") + c.second);
    // The flag is set even though Reset failed.
    EXPECT_TRUE(driver->wasDeviceReset());
  }
  // No round started a frame: every failed reset stops beginScene before Clear and BeginScene.
  EXPECT_EQ(d3d.countOf("Clear"), 0u);
  EXPECT_EQ(d3d.countOf("BeginScene"), 0u);
}

// Each Present HRESULT has its own warning; any other failure gets the general present text.
TEST_F(CD3D9DriverLossTest, PresentFailuresHaveTheirTexts) {
  const std::pair<HRESULT, const char*> cases[] = {
      {D3DERR_DEVICELOST, "WRN: Present failed: DIRECT3D9 device lost.\r\n"},
      {D3DERR_DEVICEREMOVED, "WRN: Present failed: Device removed.\r\n"},
      {D3DERR_INVALIDCALL, "WRN: Present failed: Invalid Call\r\n"},
      {E_FAIL, "WRN: DIRECT3D9 present failed.\r\n"},
  };
  ASSERT_NE(create(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    ASSERT_TRUE(driver->beginScene(false, false, Color(0u)));
    // Queued after beginScene so that only this round's endScene meets it.
    d3d.script().queueResult("Present", c.first);
    EXPECT_EQ(logOf([&] { EXPECT_FALSE(driver->endScene()); }), c.second);
    // Only a lost device is tested at the next frame; the queue is empty, so it carries on.
  }
}

// A failed Clear is only a warning, and the frame still begins. A failed BeginScene or EndScene
// makes the call return false. endScene hands the window and source rectangle given to beginScene
// on to Present.
TEST_F(CD3D9DriverLossTest, FrameFailuresAndThePresentArguments) {
  ASSERT_NE(create(), nullptr);
  d3d.script().queueResult("Clear", E_FAIL);
  std::string written = logOf([&] { EXPECT_TRUE(driver->beginScene(true, true, Color(0u))); });
  EXPECT_EQ(written, "WRN: DIRECT3D9 clear failed.\r\n");
  const Rect source(1, 2, 30, 40);
  d3d.clearCalls();
  // Ends the frame that the failed Clear began.
  driver->endScene();
  // Window handle 9 and the source rectangle are kept for this frame's Present.
  ASSERT_TRUE(driver->beginScene(false, false, Color(0u), reinterpret_cast<void*>(9), &source));
  driver->endScene();
  // Present gets the handle followed by the rectangle's four coordinates 1, 2, 30, 40.
  EXPECT_EQ(d3d.callsNamed("Present").back(), d3dCall("Present", 9, 1, 2, 30, 40));
  d3d.script().queueResult("BeginScene", E_FAIL);
  written = logOf([&] { EXPECT_FALSE(driver->beginScene(true, true, Color(0u))); });
  EXPECT_EQ(written, "WRN: DIRECT3D9 begin scene failed.\r\n");
  d3d.script().queueResult("EndScene", E_FAIL);
  // Succeeds: the failed BeginScene before it left no frame open.
  ASSERT_TRUE(driver->beginScene(true, true, Color(0u)));
  written = logOf([&] { EXPECT_FALSE(driver->endScene()); });
  EXPECT_EQ(written, "WRN: DIRECT3D9 end scene failed.\r\n");
  d3d.script().queueResult("Clear", E_FAIL);
  // clearZBuffer reports its failure only through the log.
  written = logOf([&] { driver->clearZBuffer(); });
  EXPECT_EQ(written, "WRN: CD3D9Driver clearZBuffer() failed.\r\n");
  // Depth only, cleared to 1.0, with colour and stencil 0.
  EXPECT_EQ(d3d.callsNamed("Clear").back(), d3dCall("Clear", 0, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
}

}  // namespace
}  // namespace yvo
