// The club of the built first levels as a player reads it while a day is played: nothing of
// the level on a face, no label on another, nothing a character shows off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GClientNode.h"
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

// The first and the busiest day (the most clients) of each club, played carelessly so that
// the queue fills, looked at every second from the first client to the result.
class ClubDayLayout : public ::testing::TestWithParam<int32_t> {};

TEST_P(ClubDayLayout, BubblesFloatJustAboveTheirOwnHeadsOverNoOtherClient) {
  const int32_t level = GetParam();
  LevelHarness harness(YVO_ASSETS_DIR);
  // The placements are read, and gathering brings them up to date: one frame in four is drawn.
  harness.drawOneFrameIn(4);
  ASSERT_TRUE(harness.start(level)) << harness.getError();
  LevelBot bot(harness, LevelBotStyle::careless());
  LevelLayoutCheck check(harness.getLevel());
  Faults faults;
  int32_t samples = 0;
  int32_t mostQueued = 0;
  while (!bot.play(harness.getTime() + 1000) && harness.getTime() < kDayLimitMs) {
    faults.add(check.checkBubbles("day " + std::to_string(level) + " at " +
                                  std::to_string(harness.getTime()) + " ms"));
    mostQueued = std::max(mostQueued, check.countQueued());
    ++samples;
  }
  EXPECT_TRUE(harness.isResultPosted());
  EXPECT_GT(samples, 100);
  EXPECT_GE(mostQueued, 1);
  EXPECT_EQ(faults.size(), 0u) << faults.report();
}

INSTANTIATE_TEST_SUITE_P(FirstAndBusiest, ClubDayLayout,
                         ::testing::Values(1, 8, 12, 18, 23, 30, 34, 37),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return "Day" + std::to_string(info.param);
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

// The second level's tutorial, followed as its hints ask, gesture by gesture in the mode the
// level plays: its arrows count as drawn over the club, and the play scene's "Skip tutorial"
// button (288 by 68 at 724;92) covers no client's bubble.
class Level2TutorialPlayer {
 public:
  explicit Level2TutorialPlayer(LevelHarness& harness) : harness_(harness) {}

  // Answers the hint that shows, once; false while it waits for the club.
  void answer(int32_t hint) {
    if (hint == answered_) return;
    GClientNode* jogger = client("1");
    const uint32_t at = harness_.getTime() + 100;
    switch (hint) {
      case 0:
      case 9:
        click(at, 512, 300);
        break;
      case 2:
        if (!jogger || jogger->getState() != 1 || jogger->getPath().size() > 0) return;
        carry(at, jogger, 600, 480);
        break;
      case 3:
        click(at, 600, 470);
        break;
      case 5:
        click(at, 150, 280);
        break;
      case 6:
        if (!jogger) return;
        click(at, chestX(jogger), chestY(jogger));
        break;
      case 8:
        if (!jogger || jogger->getState() != 1) return;
        carry(at, jogger, 880, 290);
        break;
      default:
        return;
    }
    answered_ = hint;
  }

  const std::vector<testing::ScriptInput>& inputs() const { return inputs_; }

 private:
  GClientNode* client(const char* name) const {
    yvo::ControlNode* characters = harness_.getLevel()->getCharactersNode();
    yvo::BaseNode* node = characters->findChildByName(yvo::NameRegistry::intern(name), 1);
    return yvo::kind_cast<GClientNode>(node);
  }
  static int32_t chestX(const GClientNode* c) {
    return static_cast<int32_t>(c->getAbsoluteTransform()[12]);
  }
  static int32_t chestY(const GClientNode* c) {
    return static_cast<int32_t>(c->getAbsoluteTransform()[13]) - 60;
  }
  void add(uint32_t time, testing::ScriptInput::Kind kind, int32_t x, int32_t y) {
    testing::ScriptInput input;
    input.time = time;
    input.kind = kind;
    input.x = x;
    input.y = y;
    inputs_.push_back(input);
  }
  void click(uint32_t at, int32_t x, int32_t y) {
    add(at, testing::ScriptInput::kDown, x, y);
    add(at + 40, testing::ScriptInput::kUp, x, y);
  }
  // Takes the client to the point: pressed, moved and let go in drag mode; clicked, moved
  // and clicked there in click mode.
  void carry(uint32_t at, const GClientNode* c, int32_t x, int32_t y) {
    const int32_t fromX = chestX(c);
    const int32_t fromY = chestY(c);
    const bool clickMode = harness_.getLevel()->isDragViaClick();
    add(at, testing::ScriptInput::kDown, fromX, fromY);
    if (clickMode) add(at + 40, testing::ScriptInput::kUp, fromX, fromY);
    add(at + 100, testing::ScriptInput::kMove, (fromX + x) / 2, (fromY + y) / 2);
    add(at + 160, testing::ScriptInput::kMove, x, y);
    if (clickMode) add(at + 220, testing::ScriptInput::kDown, x, y);
    add(at + 260, testing::ScriptInput::kUp, x, y);
  }

  LevelHarness& harness_;
  std::vector<testing::ScriptInput> inputs_;
  int32_t answered_ = -1;
};

TEST(LevelLayoutTutorial, TheSecondTutorialKeepsBubblesClearOfItsArrowsAndTheSkipButton) {
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.startWithTutorial(2, "levels/tutorials/Level2.xml")) << harness.getError();
  Level2TutorialPlayer player(harness);
  LevelLayoutCheck check(harness.getLevel());
  check.addKeepOut("the Skip tutorial button", {724.0f, 92.0f, 1012.0f, 160.0f});
  Faults faults;
  int32_t samples = 0;
  int32_t lastHint = -1;
  while (harness.getTutorial() && harness.getTime() < 90000) {
    GTutorialController* tutorial = harness.getTutorial();
    lastHint = tutorial->getHintIndex();
    player.answer(lastHint);
    harness.run(player.inputs(), harness.getTime() + LevelHarness::kStep * 5);
    tutorial = harness.getTutorial();
    if (!tutorial) break;
    check.clearOverlays();
    check.addOverlay(tutorial->getArrowLayer());
    faults.add(check.check("1.2 tutorial at " + std::to_string(harness.getTime()) + " ms"));
    ++samples;
  }
  EXPECT_EQ(harness.getTutorial(), nullptr) << "the tutorial stopped at hint " << lastHint;
  EXPECT_GT(samples, 50);
  EXPECT_EQ(faults.size(), 0u) << faults.report();
}

}  // namespace
}  // namespace plimova
