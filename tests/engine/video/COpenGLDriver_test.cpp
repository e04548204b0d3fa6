/*
 * Checks COpenGLDriver's static helpers and its creation failures against a fake window system.
 * SetUp installs the fake and creates a 320 by 240 popup window, and each test then calls create,
 * makeName, parseVersion or pixelFormatFor directly. TearDown uninstalls the fake. Creation
 * failures are seen only through the log captured from stdout, since create gives back nothing but
 * a null pointer.
 */
#include "engine/video/COpenGLDriver.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/video/COpenGLExtensionHandler.h"
#include "platform/FakeWindowSystem.h"

namespace yvo {
namespace {

// Forwards every message to whichever window system is installed at call time, so the registered
// class works with the fake.
intptr_t defaultProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                     intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

class COpenGLDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake must be installed before the class is registered and the window created, because
    // both go through the installed window system.
    platform::installWindowSystem(&fake);
    ASSERT_TRUE(fake.registerWindowClass("GLTest", defaultProc));
    window = fake.createWindow("GLTest", u"GL", platform::kStylePopup, 0, 0, 320, 240);
    ASSERT_NE(window, 0u);
  }
  // Installing nullptr leaves no pointer to this fixture's fake, which is destroyed with the
  // fixture.
  void TearDown() override { platform::installWindowSystem(nullptr); }

  platform::FakeWindowSystem fake;
  platform::WindowId window = 0;
  CDeviceParameters parameters;
};

TEST_F(COpenGLDriverTest, CreationFailsWithOneErrorWhenNoContextCanBeMade) {
  struct Case {
    bool validWindow;
    bool glAvailable;
    const char* error;
  };
  const Case cases[] = {
      {false, true, "ERR: Cannot create a GL device context.\r\n"},
      {true, false, "ERR: Cannot create a GL rendering context.\r\n"},
  };
  for (const Case& c : cases) {
    // Each case resets GL availability on the same fake before calling create.
    fake.setGLAvailable(c.glAvailable);
    ::testing::internal::CaptureStdout();
    COpenGLDriver* driver =
        COpenGLDriver::create(parameters, nullptr, c.validWindow ? window : 999);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver, nullptr);
    // Using find rather than equality lets other log lines surround the one expected error.
    EXPECT_NE(log.find(c.error), std::string::npos) << log;
  }
}

TEST_F(COpenGLDriverTest, NameKeepsTheVersionNumberUpToTheFirstSpace) {
  struct Case {
    const char* version;
    const char16_t* name;
  };
  const Case cases[] = {
      {"2.1.2 NVIDIA 190.00", u"OpenGL 2.1.2"},
      {"1.5.0", u"OpenGL 1.5.0"},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", u"OpenGL 4.5"},
      {nullptr, u"OpenGL "},
  };
  // Everything before the first space is kept, so "4.5 (Compatibility Profile) Mesa 22.3.6"
  // becomes "OpenGL 4.5". A null version leaves just the prefix and its space.
  for (const Case& c : cases) EXPECT_EQ(COpenGLDriver::makeName(c.version), c.name);
}

TEST_F(COpenGLDriverTest, VersionTextsBecomeMajorTimesHundredPlusMinor) {
  struct Case {
    const char* text;
    uint32_t version;
  };
  // Only the first minor digit counts: "1.10" gives 1 * 100 + 1 = 101 and "4.60" gives 406. Empty
  // and null texts give 0.
  const Case cases[] = {{"1.2", 102}, {"2.1.2 Mesa", 201}, {"1.10", 101}, {"4.60 NVIDIA", 406},
                        {"", 0},      {nullptr, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(COpenGLExtensionHandler::parseVersion(c.text), c.version) << (c.text ? c.text : "");
}

TEST_F(COpenGLDriverTest, PixelFormatFollowsColourBitsStencilAndSamples) {
  parameters.bits = 32;
  parameters.stencilBuffer = true;
  // A request of 40 samples comes back as 16, and a stencil buffer is asked for with a single bit.
  parameters.antiAlias = 40;
  platform::GLFormat format = COpenGLDriver::pixelFormatFor(parameters);
  EXPECT_EQ(format.redBits, 8);
  EXPECT_EQ(format.alphaBits, 8);
  EXPECT_EQ(format.depthBits, 24);
  EXPECT_EQ(format.stencilBits, 1);
  EXPECT_EQ(format.samples, 16);
  EXPECT_TRUE(format.doubleBuffer);

  // At 16 bits the colour splits 5-6-5 with no alpha, and with antialiasing off no samples are
  // requested.
  parameters.bits = 16;
  parameters.stencilBuffer = false;
  parameters.antiAlias = 0;
  format = COpenGLDriver::pixelFormatFor(parameters);
  EXPECT_EQ(format.redBits, 5);
  EXPECT_EQ(format.greenBits, 6);
  EXPECT_EQ(format.alphaBits, 0);
  EXPECT_EQ(format.stencilBits, 0);
  EXPECT_EQ(format.samples, 0);
}

}  // namespace
}  // namespace yvo
