// A towel asked for during a dance, in the built 2.1, handed over the player's way: a click on
// the towel shelf, then a click on the dancer, quickly or slowly, with the heroine free or busy
// with another dancer. The towel reaches the dancer each time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelBot.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {
namespace handover {

using testing::LevelBot;
using testing::LevelBotStyle;
using testing::LevelHarness;
using testing::ScriptInput;

// Act 2, day 1: every dance asks for a towel during it.
constexpr int32_t kLevel = 12;

int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

bool wantsTowel(const GClientNode* client) {
  const ResourceConfig* requested = client->getRequestedResource();
  return requested && requested->name == nameOf("Towel");
}

// The club played through its own input, one gesture at a time.
class Club {
 public:
  Club() : bot_(harness_, LevelBotStyle::wellPlayed()) {}

  bool start() {
    if (harness_.start(kLevel)) return true;
    ADD_FAILURE() << harness_.getError();
    return false;
  }
  GGameLevelScene* level() const { return harness_.getLevel(); }
  GHeroNode* hero() const { return level()->getHero(); }
  uint32_t now() const { return harness_.getTime(); }

  void runFor(uint32_t ms) { harness_.run(inputs_, now() + ms); }
  bool runUntil(const std::function<bool()>& condition, uint32_t limitMs) {
    const uint32_t until = now() + limitMs;
    while (!condition() && now() < until && !harness_.isResultPosted()) {
      harness_.run(inputs_, now() + LevelHarness::kStep);
    }
    return condition();
  }

  void clickAt(int32_t x, int32_t y) {
    const uint32_t at = now();
    inputs_.push_back({at, ScriptInput::kMove, x, y});
    inputs_.push_back({at, ScriptInput::kDown, x, y});
    inputs_.push_back({at + 2 * LevelHarness::kStep, ScriptInput::kUp, x, y});
    runFor(3 * LevelHarness::kStep);
  }
  bool click(GClientNode* client) {
    int32_t x = 0, y = 0;
    if (!bot_.clientPoint(client, x, y)) return false;
    clickAt(x, y);
    return true;
  }
  bool click(GLocationNode* place) {
    int32_t x = 0, y = 0;
    if (!bot_.locationPoint(place, x, y)) return false;
    clickAt(x, y);
    return true;
  }
  // Carries a waiting client onto the place in the level's mode.
  bool carry(GClientNode* client, GLocationNode* place) {
    int32_t x = 0, y = 0, toX = 0, toY = 0;
    if (!bot_.clientPoint(client, x, y) || !bot_.locationPoint(place, toX, toY)) return false;
    const bool clickMode = level()->isDragViaClick();
    const uint32_t at = now();
    const uint32_t step = 2 * LevelHarness::kStep;
    inputs_.push_back({at, ScriptInput::kMove, x, y});
    inputs_.push_back({at, ScriptInput::kDown, x, y});
    if (clickMode) inputs_.push_back({at + step, ScriptInput::kUp, x, y});
    inputs_.push_back({at + 2 * step, ScriptInput::kMove, (x + toX) / 2, (y + toY) / 2});
    inputs_.push_back({at + 3 * step, ScriptInput::kMove, toX, toY});
    if (clickMode) inputs_.push_back({at + 3 * step, ScriptInput::kDown, toX, toY});
    inputs_.push_back({at + 4 * step, ScriptInput::kUp, toX, toY});
    runFor(5 * step);
    return client->getLocation() == place;
  }

  GLocationNode* place(const char* prefix) const {
    for (GLocationNode* location : level()->getLocations()) {
      const std::string name = yvo::NameRegistry::getName(location->getName()).c_str();
      if (name.rfind(prefix, 0) == 0 && location->getLocationConfig()) return location;
    }
    return nullptr;
  }
  // A client waiting in the queue who wants a dance, and a free pad that serves her.
  bool findDancer(GClientNode*& client, GLocationNode*& pad) const {
    yvo::ControlNode* characters = level()->getCharactersNode();
    for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
      auto* waiting = yvo::kind_cast<GClientNode>(characters->getChild(i));
      if (!waiting || waiting->getState() != kClientWaitingForPlace || waiting->getNext()) continue;
      int32_t x = 0, y = 0;
      if (!bot_.clientPoint(waiting, x, y)) continue;
      for (GLocationNode* location : level()->getLocations()) {
        const std::string name = yvo::NameRegistry::getName(location->getName()).c_str();
        if (name.rfind("DancePad", 0) != 0 || location->getClientCount() > 0) continue;
        if (location->canAcceptClient(waiting) && waiting->wantsServiceAt(location)) {
          client = waiting;
          pad = location;
          return true;
        }
      }
    }
    return false;
  }
  // A dancer set on a pad and clicked, so the heroine dances along.
  GClientNode* startDance() {
    GClientNode* client = nullptr;
    GLocationNode* pad = nullptr;
    if (!runUntil([&] { return findDancer(client, pad); }, 60000)) return nullptr;
    if (!carry(client, pad)) return nullptr;
    if (client->getState() == kClientAtLocation && !click(client)) return nullptr;
    return client;
  }

 private:
  LevelHarness harness_{YVO_ASSETS_DIR};
  LevelBot bot_;
  std::vector<ScriptInput> inputs_;
};

struct Row {
  uint32_t gapMs;  // between the click on the shelf and the click on the dancer
  bool busy;       // the heroine is on her way to dance with another dancer
};

class TowelHandOverTest : public ::testing::TestWithParam<Row> {};

TEST_P(TowelHandOverTest, TheTowelReachesTheDancer) {
  const Row& row = GetParam();
  Club club;
  ASSERT_TRUE(club.start());
  GLocationNode* shelf = club.place("TowelShelf");
  ASSERT_NE(shelf, nullptr);
  GClientNode* dancer = club.startDance();
  ASSERT_NE(dancer, nullptr);
  ASSERT_TRUE(club.runUntil([&] { return dancer->getState() == kClientWantsItem; }, 30000))
      << "state " << dancer->getState();
  ASSERT_TRUE(wantsTowel(dancer));
  if (row.busy) {
    ASSERT_NE(club.startDance(), nullptr);
    ASSERT_FALSE(club.hero()->getVisits().empty());
  } else {
    ASSERT_TRUE(club.runUntil(
        [&] {
          return club.hero()->getVisits().empty() && club.hero()->getStaffState() == kStaffIdle;
        },
        10000));
  }
  ASSERT_EQ(dancer->getState(), kClientWantsItem);
  ASSERT_TRUE(club.click(shelf));
  club.runFor(row.gapMs);
  ASSERT_TRUE(club.click(dancer));
  const bool handed = club.runUntil([&] { return !wantsTowel(dancer); }, 20000);
  EXPECT_TRUE(handed) << "state " << dancer->getState() << ", heroine's visits "
                      << club.hero()->getVisits().size();
  EXPECT_NE(dancer->getState(), kClientLeaving);
  EXPECT_NE(dancer->getState(), kClientWantsItem);
}

INSTANTIATE_TEST_SUITE_P(ShelfThenDancer, TowelHandOverTest,
                         ::testing::Values(Row{100, false}, Row{1000, false}, Row{3000, false},
                                           Row{100, true}, Row{1000, true}, Row{3000, true}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::to_string(info.param.gapMs) + "ms" +
                                  (info.param.busy ? "Busy" : "Idle");
                         });

}  // namespace handover
}  // namespace
}  // namespace plimova
