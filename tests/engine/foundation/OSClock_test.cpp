#include "engine/foundation/OSClock.h"

#include <gtest/gtest.h>

#include "platform/FakeClock.h"

namespace yvo {
namespace {

TEST(OSClock, CounterBecomesMilliseconds) {
  platform::FakeClock fake(3579545);
  fake.setCounter(3579545000LL);
  OSClock clock;
  EXPECT_TRUE(clock.hasCounter());
  EXPECT_EQ(clock.now(), 1000000u);
  fake.setCounter(3579545LL * 1000 + 3579);  // 0.99986 ms more: truncated
  EXPECT_EQ(clock.now(), 1000000u);
  fake.advanceTicks(1);
  EXPECT_EQ(clock.now(), 1000001u);
}

TEST(OSClock, LargeCountersDoNotOverflow) {
  // A nanosecond counter a year after start: counter * 1000 would still fit, but ten years
  // of a 10 GHz counter would not; the split computation gives the exact quotient anyway.
  const struct {
    int64_t counter, frequency, ms;
  } cases[] = {
      {0, 1000, 0},
      {999, 1000, 999},
      {3579545000LL, 3579545, 1000000},
      {365LL * 24 * 3600 * 1000000000 + 123456789, 1000000000, 365LL * 24 * 3600 * 1000 + 123},
      {INT64_MAX, 1000000000, INT64_MAX / 1000000000 * 1000 + 854},
      {INT64_MAX, 10000000000LL, INT64_MAX / 10000000000LL * 1000 + 685},
      {7, 3, 2333},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OSClock::counterToMilliseconds(c.counter, c.frequency), c.ms) << c.counter;
  }
}

TEST(OSClock, TimeWrapsAt32Bits) {
  platform::FakeClock fake(1000);
  fake.setCounter((1LL << 32) + 5);
  OSClock clock;
  EXPECT_EQ(clock.now(), 5u);
}

TEST(OSClock, FallsBackToTheTickCount) {
  platform::FakeClock fake(1000);
  fake.setTickCount(777);
  fake.setCounter(5000);

  fake.setFrequencyAvailable(false);
  OSClock without;
  EXPECT_FALSE(without.hasCounter());
  EXPECT_EQ(without.now(), 777u);

  fake.setFrequencyAvailable(true);
  fake.setFrequency(0);  // a zero frequency is no counter either
  OSClock zero;
  EXPECT_FALSE(zero.hasCounter());
  EXPECT_EQ(zero.now(), 777u);

  fake.setFrequency(1000);
  OSClock failing;
  EXPECT_EQ(failing.now(), 5000u);
  fake.setCounterReadable(false);
  EXPECT_EQ(failing.now(), 777u);
}

TEST(OSClock, SystemClockRuns) {
  OSClock clock;
  EXPECT_TRUE(clock.hasCounter());
  uint32_t first = clock.now();
  uint32_t second = clock.now();
  EXPECT_LE(first, second);
}

}  // namespace
}  // namespace yvo
