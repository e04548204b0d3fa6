#include "platform/FakeClock.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace yvo {
namespace platform {
namespace {

TEST(FakeClockTest, StandsInForTheSystemClocksWhileItLives) {
  {
    FakeClock fake(3579545);
    fake.setCounter(3579545000LL);
    int64_t ticks = 0;
    int64_t frequency = 0;
    ASSERT_TRUE(queryCounter(ticks));
    ASSERT_TRUE(queryCounterFrequency(frequency));
    EXPECT_EQ(ticks, 3579545000LL);
    EXPECT_EQ(frequency, 3579545);
    EXPECT_EQ(ticks * 1000 / frequency, 1000000);

    fake.setTickCount(0xFFFFFFF0u);
    const uint32_t before = tickCount();
    // A sleep returns at once and moves both clocks; the tick count wraps.
    sleepMs(20);
    EXPECT_EQ(tickCount(), 4u);
    EXPECT_EQ(static_cast<uint32_t>(tickCount() - before), 20u);
    ASSERT_TRUE(queryCounter(ticks));
    EXPECT_EQ(ticks, 3579545000LL + 20 * 3579545LL / 1000);
    EXPECT_EQ(fake.totalSleptMs(), 20u);
    // A sleep of 0 only yields, yet it is counted.
    sleepMs(0);
    EXPECT_EQ(fake.totalSleptMs(), 20u);
    EXPECT_EQ(fake.sleepCount(), 2u);

    LocalDateTime when;
    when.year = 2026;
    when.month = 3;
    when.day = 7;
    when.hour = 9;
    when.minute = 5;
    when.second = 1;
    fake.setLocalDateTime(when);
    EXPECT_EQ(localDateTime().month, 3);
    EXPECT_EQ(localDateTime().minute, 5);
  }
  // Gone again: the real counter runs from the start of the program.
  int64_t frequency = 0;
  ASSERT_TRUE(queryCounterFrequency(frequency));
  EXPECT_EQ(frequency, 1000000);
}

TEST(FakeClockTest, ReportsAMissingCounter) {
  FakeClock fake;
  int64_t value = 42;
  fake.setFrequencyAvailable(false);
  EXPECT_FALSE(queryCounterFrequency(value));
  fake.setFrequencyAvailable(true);
  fake.setCounterReadable(false);
  EXPECT_FALSE(queryCounter(value));
  EXPECT_EQ(value, 42);
  fake.setFrequency(0);
  EXPECT_FALSE(queryCounterFrequency(value));
}

}  // namespace
}  // namespace platform
}  // namespace yvo
