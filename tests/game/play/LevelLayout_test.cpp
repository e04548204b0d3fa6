// The club of the built first levels as a player reads it while a day is played: nothing of
// the level on a face, no label on another, nothing a character shows off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/BaseNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/tutorial/GTutorialController.h"
#include "tests/support/LevelBot.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/LevelLayoutCheck.h"

namespace plimova {
namespace {

using testing::LevelBot;
using testing::LevelBotStyle;
using testing::LevelHarness;
using testing::LevelLayoutCheck;

constexpr uint32_t kSampleMs = 200;
constexpr uint32_t kDayLimitMs = 600000;

// The faults seen, each counted once however many moments show it (the first moment kept).
class Faults {
 public:
  void add(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      const std::string what = line.substr(line.find(": ") + 2);
      if (seen_.emplace(what, line).second) order_.push_back(what);
    }
  }
  std::string report() const {
    std::string text;
    for (size_t i = 0; i < order_.size() && i < 40; ++i) text += "\n  " + seen_.at(order_[i]);
    return text;
  }
  size_t size() const { return order_.size(); }

 private:
  std::map<std::string, std::string> seen_;
  std::vector<std::string> order_;
};

std::string momentOf(int32_t level, uint32_t ms) {
  return "1." + std::to_string(level) + " at " + std::to_string(ms) + " ms";
}

struct Day {
  int32_t level;
  bool careless;
  // The fullest the queue gets at least: a careless player lets it fill on the second day,
  // so its neighbours are looked at side by side.
  int32_t queueAtLeast;
};

class LevelLayout : public ::testing::TestWithParam<Day> {};

// A day looked at every fifth of a second from the first client to the result: well played,
// and carelessly, when the queue fills.
TEST_P(LevelLayout, ADayKeepsFacesLabelsAndTheScreenClear) {
  const Day day = GetParam();
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(day.level)) << harness.getError();
  LevelBot bot(harness, day.careless ? LevelBotStyle::careless() : LevelBotStyle::wellPlayed());
  LevelLayoutCheck check(harness.getLevel());
  Faults faults;
  int32_t samples = 0;
  int32_t mostQueued = 0;
  while (!bot.play(harness.getTime() + kSampleMs) && harness.getTime() < kDayLimitMs) {
    faults.add(check.check(momentOf(day.level, harness.getTime())));
    mostQueued = std::max(mostQueued, check.countQueued());
    ++samples;
  }
  EXPECT_TRUE(harness.isResultPosted());
  EXPECT_GT(samples, 300);
  EXPECT_GE(mostQueued, day.queueAtLeast);
  EXPECT_EQ(faults.size(), 0u) << faults.report();
}

INSTANTIATE_TEST_SUITE_P(Days, LevelLayout,
                         ::testing::Values(Day{1, false, 0}, Day{2, false, 0}, Day{1, true, 1},
                                           Day{2, true, 3}),
                         [](const ::testing::TestParamInfo<Day>& info) {
                           return "Level1_" + std::to_string(info.param.level) +
                                  (info.param.careless ? "Careless" : "WellPlayed");
                         });

// The first level's tutorial followed to its end, its arrows counted as drawn over the club.
TEST(LevelLayoutTutorial, TheTutorialsArrowsPointWithoutCoveringAFace) {
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.startWithTutorial(1, content::kLevel1TutorialPath)) << harness.getError();
  const std::vector<testing::ScriptInput> inputs = testing::levelScript("tutorial");
  LevelLayoutCheck check(harness.getLevel());
  Faults faults;
  int32_t samples = 0;
  int32_t withArrows = 0;
  while (harness.getTutorial() && harness.getTime() < 60000) {
    harness.run(inputs, harness.getTime() + LevelHarness::kStep * 5);
    GTutorialController* tutorial = harness.getTutorial();
    if (!tutorial) break;
    check.clearOverlays();
    check.addOverlay(tutorial->getArrowLayer());
    yvo::BaseNode* arrows = tutorial->getArrowLayer();
    for (uint32_t i = 0; arrows && i < arrows->getChildCount(); ++i) {
      if (arrows->getChild(i)->isVisible()) {
        ++withArrows;
        break;
      }
    }
    faults.add(check.check(momentOf(1, harness.getTime())));
    ++samples;
  }
  EXPECT_EQ(harness.getTutorial(), nullptr) << "the tutorial did not end";
  EXPECT_GT(samples, 50);
  EXPECT_GT(withArrows, 10);
  EXPECT_EQ(faults.size(), 0u) << faults.report();
}

}  // namespace
}  // namespace plimova
