/*
 * Checks the device parameters' defaults: driver type 0 on an 800 by 600, 16-bit screen, with only
 * the second driver option set and version "0.9.0". It also checks that a copy is a separate
 * value.
 */
#include "engine/device/core/CDeviceParameters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace yvo {
namespace {

TEST(CDeviceParametersTest, DefaultsAreTheNullDriverOnSmallScreen) {
  const CDeviceParameters p;
  EXPECT_EQ(p.driverType, 0);
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 600);
  EXPECT_EQ(p.bits, 16);
  EXPECT_EQ(p.zBufferBits, 16);
  EXPECT_FALSE(p.fullscreen);
  EXPECT_FALSE(p.stencilBuffer);
  EXPECT_FALSE(p.vsync);
  EXPECT_EQ(p.antiAlias, 0);
  EXPECT_FALSE(p.useDesktopSize);
  const bool options[5] = {false, true, false, false, false};
  // Only driverOptions[1] starts true.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.driverOptions[i], options[i]) << i;
  EXPECT_FALSE(p.highPrecisionFpu);
  EXPECT_EQ(p.windowHandle, nullptr);
  EXPECT_EQ(p.audioDriverType, 0);
  EXPECT_FALSE(p.audioThreaded);
  ASSERT_NE(p.version, nullptr);
  EXPECT_STREQ(p.version, "0.9.0");
}

TEST(CDeviceParametersTest, CopiesAreIndependentValues) {
  CDeviceParameters a;
  a.driverType = 3;
  a.driverOptions[0] = true;
  // Changing b's array element leaves a's alone, so driverOptions is held inside the struct by
  // value.
  CDeviceParameters b = a;
  b.driverOptions[0] = false;
  b.width = 1024;
  EXPECT_EQ(b.driverType, 3);
  EXPECT_TRUE(a.driverOptions[0]);
  EXPECT_EQ(a.width, 800);
}

}  // namespace
}  // namespace yvo
