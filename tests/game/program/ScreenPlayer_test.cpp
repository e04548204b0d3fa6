// The screen player's rule for a wish bubble that shows no picture, over a seat's readings.
#include "tests/support/ScreenPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yvo {
namespace testing {
namespace {

constexpr uint64_t kBlank = 2500;

struct Reading {
  uint64_t at;
  const char* wish;  // "" no bubble, "?" a bubble whose picture is not read
};

struct WatchCase {
  const char* what;
  bool queue;  // the seat is a queue place, not a club place
  std::vector<Reading> readings;
  // The first reading the watch refuses; -1: none.
  int refused;
};

class BubbleWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(BubbleWatchTest, RefusesOnlyABubbleThatNeverShowedItsPicture) {
  const WatchCase& c = GetParam();
  ScreenPlayer::BubbleWatch watch;
  int refused = -1;
  for (size_t i = 0; i < c.readings.size() && refused < 0; ++i) {
    if (!watch.read(c.readings[i].wish, c.queue, c.readings[i].at, kBlank))
      refused = static_cast<int>(i);
  }
  EXPECT_EQ(refused, c.refused) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, BubbleWatchTest,
    ::testing::Values(
        WatchCase{"a blank bubble in the queue", true, {{1000, "?"}, {3000, "?"}, {3600, "?"}}, 2},
        WatchCase{
            "a blank bubble on a club place", false, {{1000, "?"}, {3000, "?"}, {3600, "?"}}, 2},
        WatchCase{
            "a blank bubble read in time", true, {{1000, "?"}, {3400, "Dance"}, {9000, "?"}}, -1},
        WatchCase{"the pie over a picture once read",
                  false,
                  {{1000, "Dance"}, {2000, "?"}, {9000, "?"}},
                  -1},
        // Her bubble hides while she dances with the heroine and while she asks for a towel,
        // and comes back with the pie over its picture.
        WatchCase{"back on her club place after her dance began",
                  false,
                  {{1000, "Dance"}, {3700, ""}, {7400, ""}, {11200, "?"}, {14000, "?"}},
                  -1},
        // In the queue a bubble that goes is hers no more: the next client's comes up.
        WatchCase{"the next client's in the queue",
                  true,
                  {{1000, "Dance"}, {2000, ""}, {3000, "?"}, {5600, "?"}},
                  3}));

}  // namespace
}  // namespace testing
}  // namespace yvo
