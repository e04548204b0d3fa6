#include "engine/foundation/OSClock.h"

#include <gtest/gtest.h>

#include "tests/support/FakeClockSource.h"

namespace yvo {
namespace {

TEST(OSClock, CounterBecomesMilliseconds) {
  test::FakeClockSource source;
  source.frequency = 3579545;
  source.counter = 3579545000LL;
  OSClock clock(&source);
  EXPECT_TRUE(clock.hasCounter());
  EXPECT_EQ(clock.now(), 1000000u);
  source.counter = 3579545LL * 1000 + 3579;  // 0.99986 ms more: truncated
  EXPECT_EQ(clock.now(), 1000000u);
  source.counter += 1;
  EXPECT_EQ(clock.now(), 1000001u);
}

TEST(OSClock, LargeCountersDoNotOverflow) {
  // A nanosecond counter a year after start: counter * 1000 would not fit in 64 bits.
  const int64_t frequency = 1000000000;
  const int64_t counter = 365LL * 24 * 3600 * frequency + 123456789;
  EXPECT_EQ(OSClock::counterToMilliseconds(counter, frequency), 365LL * 24 * 3600 * 1000 + 123);

  const struct {
    int64_t counter, frequency, ms;
  } cases[] = {
      {0, 1000, 0},
      {999, 1000, 999},
      {3579545000LL, 3579545, 1000000},
      {INT64_MAX, 1000000000, INT64_MAX / 1000000000 * 1000 + 854},
      {7, 3, 2333},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OSClock::counterToMilliseconds(c.counter, c.frequency), c.ms) << c.counter;
  }
}

TEST(OSClock, TimeWrapsAt32Bits) {
  test::FakeClockSource source;
  source.frequency = 1000;
  source.counter = (1LL << 32) + 5;
  OSClock clock(&source);
  EXPECT_EQ(clock.now(), 5u);
}

TEST(OSClock, FallsBackToTheTickCount) {
  test::FakeClockSource source;
  source.tickCount = 777;
  source.counter = 5000;

  source.hasCounter = false;
  OSClock without(&source);
  EXPECT_FALSE(without.hasCounter());
  EXPECT_EQ(without.now(), 777u);

  source.hasCounter = true;
  source.frequency = 0;  // a zero frequency is no counter either
  OSClock zero(&source);
  EXPECT_FALSE(zero.hasCounter());
  EXPECT_EQ(zero.now(), 777u);

  source.frequency = 1000;
  OSClock failing(&source);
  EXPECT_EQ(failing.now(), 5000u);
  source.counterFails = true;
  EXPECT_EQ(failing.now(), 777u);
}

TEST(OSClock, SystemClockRuns) {
  OSClock clock;
  EXPECT_TRUE(clock.hasCounter());
  uint32_t first = clock.now();
  uint32_t second = clock.now();
  EXPECT_LE(first, second);
  // Counted from process start, not from boot.
  EXPECT_LT(first, 24u * 3600 * 1000);
}

}  // namespace
}  // namespace yvo
