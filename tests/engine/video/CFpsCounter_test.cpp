#include "engine/video/CFpsCounter.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

// Registers count frames spread over (from, to], the last one exactly at `to`.
void registerFrames(CFpsCounter& counter, uint32_t count, uint32_t from, uint32_t to,
                    uint32_t primitives = 0) {
  for (uint32_t i = 1; i <= count; ++i) {
    counter.registerFrame(from + static_cast<uint32_t>((uint64_t(to - from) * i) / count),
                          primitives);
  }
}

TEST(CFpsCounterTest, ReportsSixtyBeforeAnyWindowCloses) {
  CFpsCounter counter;
  EXPECT_EQ(counter.getFps(), 60);
  EXPECT_EQ(counter.getPrimitiveCount(0), 0u);
  EXPECT_EQ(counter.getPrimitiveCount(1), 0u);
  EXPECT_EQ(counter.getPrimitiveCount(2), 0u);
}

TEST(CFpsCounterTest, FramesOverAFullWindowGiveTheRoundedUpRate) {
  struct Case {
    uint32_t frames;
    int32_t fps;
  } cases[] = {{90, 60}, {91, 61}, {1, 1}, {150, 100}};
  for (const Case& c : cases) {
    CFpsCounter counter;
    registerFrames(counter, c.frames, 0, 1500);
    EXPECT_EQ(counter.getFps(), c.fps) << c.frames << " frames";
  }
}

TEST(CFpsCounterTest, AWindowShorterThanItsLengthKeepsCounting) {
  CFpsCounter counter;
  registerFrames(counter, 45, 0, 1499);
  EXPECT_EQ(counter.getFps(), 60);
  // The frames up to 1499 ms stay in the window that the frame at 1500 ms closes.
  counter.registerFrame(1500, 0);
  EXPECT_EQ(counter.getFps(), 31);  // ceil(46 * 1000 / 1500)
}

TEST(CFpsCounterTest, TheFirstFrameClosesTheWindowThatStartedAtZero) {
  CFpsCounter counter;
  counter.registerFrame(5000, 10);
  EXPECT_EQ(counter.getFps(), 1);
  // The next window starts at 5000: 30 frames up to 6500 give 20.
  registerFrames(counter, 30, 5000, 6500);
  EXPECT_EQ(counter.getFps(), 20);
}

TEST(CFpsCounterTest, PrimitiveStatisticsByMode) {
  CFpsCounter counter;
  counter.registerFrame(2000, 7);  // closes the first window: 7 primitives in 2000 ms
  EXPECT_EQ(counter.getPrimitiveCount(0), 7u);
  EXPECT_EQ(counter.getPrimitiveCount(1), 4u);  // ceil(3.5)
  registerFrames(counter, 3, 2000, 3000, 100);
  EXPECT_EQ(counter.getPrimitiveCount(0), 100u);
  EXPECT_EQ(counter.getPrimitiveCount(1), 4u);  // window still open
  EXPECT_EQ(counter.getPrimitiveCount(2), 307u);
  EXPECT_EQ(counter.getPrimitiveCount(-5), 307u);
  counter.registerFrame(3500, 50);
  EXPECT_EQ(counter.getPrimitiveCount(1), 234u);  // ceil(350 * 1000 / 1500) = ceil(233.33)
  EXPECT_EQ(counter.getPrimitiveCount(2), 357u);
}

TEST(CFpsCounterTest, WindowsSpanTheMillisecondWrapAround) {
  CFpsCounter counter;
  counter.registerFrame(0xFFFFFF00u, 0);  // closes the first window
  registerFrames(counter, 89, 0xFFFFFF00u, 0xFFFFFF00u + 1499u);
  EXPECT_EQ(counter.getFps(), 1);
  counter.registerFrame(0xFFFFFF00u + 1500u, 0);  // wrapped past zero: 1500 ms later
  EXPECT_EQ(counter.getFps(), 60);
}

}  // namespace
}  // namespace yvo
