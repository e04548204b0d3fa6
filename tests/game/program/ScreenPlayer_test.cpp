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
  bool request;      // her request's bubble shows
};

struct WatchCase {
  const char* what;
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
    const Reading& r = c.readings[i];
    if (!watch.read(r.wish, r.request, r.at, kBlank)) refused = static_cast<int>(i);
  }
  EXPECT_EQ(refused, c.refused) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, BubbleWatchTest,
    ::testing::Values(
        WatchCase{"a blank bubble from the start",
                  {{1000, "?", false}, {3000, "?", false}, {3600, "?", false}},
                  2},
        WatchCase{"a blank bubble read in time",
                  {{1000, "?", false}, {3400, "Dance", false}, {9000, "?", false}},
                  -1},
        WatchCase{"the pie over a picture once read",
                  {{1000, "Dance", false}, {2000, "?", false}, {9000, "?", false}},
                  -1},
        // The wish gives way to a request and comes back with the pie over it.
        WatchCase{
            "back after her request",
            {{1000, "Dance", false}, {2000, "", true}, {5000, "?", false}, {9000, "?", false}},
            -1},
        // A new client's bubble: the one before her left, and neither bubble showed.
        WatchCase{"a new client after the seat emptied",
                  {{1000, "Dance", false},
                   {2000, "", false},
                   {2200, "", false},
                   {3000, "?", false},
                   {5600, "?", false}},
                  4}));

}  // namespace
}  // namespace testing
}  // namespace yvo
