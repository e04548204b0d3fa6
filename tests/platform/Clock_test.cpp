#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace yvo {
namespace platform {
namespace {

TEST(ClockTest, CounterStartsNearZeroAndNeverGoesBack) {
  int64_t frequency = 0;
  ASSERT_TRUE(queryCounterFrequency(frequency));
  EXPECT_EQ(frequency, 1000000);
  int64_t first = -1;
  ASSERT_TRUE(queryCounter(first));
  EXPECT_GE(first, 0);
  // Counted from the start of this test program, not from the start of the system.
  EXPECT_LT(first, 600 * frequency);
  int64_t previous = first;
  for (int i = 0; i < 1000; ++i) {
    int64_t now = 0;
    ASSERT_TRUE(queryCounter(now));
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(ClockTest, SleepWaitsAtLeastTheTimeAsked) {
  int64_t before = 0;
  int64_t after = 0;
  const uint32_t ticksBefore = tickCount();
  ASSERT_TRUE(queryCounter(before));
  sleepMs(3);
  ASSERT_TRUE(queryCounter(after));
  EXPECT_GE(after - before, 3000);
  // The tick count moves with it (unsigned difference, so a wrap in between is harmless).
  EXPECT_GE(static_cast<uint32_t>(tickCount() - ticksBefore), 2u);
  sleepMs(0);
}

TEST(ClockTest, LocalDateTimeMatchesTheSystemClock) {
  const std::time_t now = std::time(nullptr);
  std::tm expected;
  localtime_r(&now, &expected);
  const LocalDateTime local = localDateTime();
  // Read a moment later; only a change of day between the two reads could break this.
  EXPECT_EQ(local.year, expected.tm_year + 1900);
  EXPECT_EQ(local.month, expected.tm_mon + 1);
  EXPECT_EQ(local.day, expected.tm_mday);
  EXPECT_EQ(local.hour, expected.tm_hour);
  EXPECT_GE(local.millisecond, 0);
  EXPECT_LT(local.millisecond, 1000);
  EXPECT_LE(local.second, 60);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
