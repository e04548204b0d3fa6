// The boombox, the queue box and the sparks of a closing day in built levels, played by the
// level bot through the level's own input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/scene/ControlNode.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GQueueBoxEffectNode.h"
#include "game/widgets/GSpeedUpNode.h"
#include "tests/support/LevelBot.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {
namespace clubitems {

using testing::LevelBot;
using testing::LevelBotStyle;
using testing::LevelHarness;

constexpr uint32_t kDayLimitMs = 900000;
// A client loses a little patience in the update in which an item acts on it.
constexpr float kTickLoss = 0.02f;

// Hearts after a gain as the client keeps them: in halves, just short of the half or whole
// reached, and never beyond the capacity.
float gained(float hearts, float gain, int32_t capacity) {
  float result = hearts + gain;
  const float whole = std::floor(result);
  const float fraction = result - whole;
  if (fraction > 0.001f && fraction < 0.501f) result = whole + 0.499f;
  if (fraction >= 0.501f) result = whole + 0.999f;
  return std::min(result, static_cast<float>(capacity));
}

int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

GLocationNode* findLocation(GGameLevelScene* level, const char* name) {
  for (GLocationNode* location : level->getLocations()) {
    if (location->getName() == nameOf(name)) return location;
  }
  return nullptr;
}

// Starts the level with the item's model bought, as the shop leaves the club.
GLocationNode* startWithItem(LevelHarness& harness, int32_t levelIndex, const char* line,
                             const char* model) {
  if (!harness.start(levelIndex)) {
    ADD_FAILURE() << harness.getError();
    return nullptr;
  }
  UpgradesConfiguration* upgrades = harness.getUpgrades();
  if (!upgrades) {
    ADD_FAILURE() << "level " << levelIndex << " has no upgrades";
    return nullptr;
  }
  upgrades->setCurrentStep(nameOf(line), nameOf(model));
  GGameLevelScene* level = harness.getLevel();
  level->applyUpgrades(upgrades, false);
  level->arrangeDancePads();
  GLocationNode* item = findLocation(level, line);
  if (!item || !item->getLocationConfig()) {
    ADD_FAILURE() << "level " << levelIndex << " has no " << model << " at " << line;
    return nullptr;
  }
  return item;
}

std::map<GClientNode*, float> heartsAt(const yvo::Array<GLocationNode*>& places, bool queue) {
  std::map<GClientNode*, float> hearts;
  for (GLocationNode* place : places) {
    for (GClientNode* first : place->getClients()) {
      for (GClientNode* client = first; client; client = queue ? client->getNext() : nullptr) {
        if (client->getState() != kClientLeaving) hearts[client] = client->getHearts();
        if (client->getNext() == first) break;
      }
    }
  }
  return hearts;
}

int32_t countMagnets(GGameLevelScene* level) {
  yvo::BaseNode* holder = level->getEffectsHolder();
  int32_t count = 0;
  for (uint32_t i = 0; holder && i < holder->getChildCount(); ++i) {
    count += yvo::kind_cast<GMagnetMovableNode>(holder->getChild(i)) ? 1 : 0;
  }
  return count;
}

// Plays well until the item is switched on, keeping what the clients had just before; false
// when the day ends first.
// The boombox's hearts are counted as well, when it has them.
bool playUntilUsed(LevelHarness& harness, LevelBot& bot, GLocationNode* item,
                   const yvo::Array<GLocationNode*>& places, bool queue,
                   std::map<GClientNode*, float>& before,
                   const GBoomboxHeartsEffectNode* hearts = nullptr, uint32_t* objects = nullptr) {
  while (!harness.isResultPosted() && harness.getTime() < kDayLimitMs) {
    const bool ready = item->getState() == kLocationReady;
    before = heartsAt(places, queue);
    if (hearts) *objects = hearts->getObjectCount();
    bot.play(harness.getTime() + LevelHarness::kStep);
    if (ready && item->getState() != kLocationReady) return true;
  }
  return false;
}

// Act 2, day 4, with the boombox bought: the well-played bot clicks it for a dancer running
// low, and one of its hearts flies to the client with the fewest hearts at a place, who gains
// a heart once it lands.
TEST(LevelClubItems, TheBoomboxSendsAHeartToTheNeediestClient) {
  LevelHarness harness(YVO_ASSETS_DIR);
  GLocationNode* boombox = startWithItem(harness, 15, "Boombox", "Boombox1");
  ASSERT_NE(boombox, nullptr);
  GGameLevelScene* level = harness.getLevel();
  ASSERT_NE(boombox->getTemplateRoot(), nullptr);
  auto* hearts = yvo::kind_cast<GBoomboxHeartsEffectNode>(
      boombox->getTemplateRoot()->findChildByName(nameOf("Hearts"), 1));
  ASSERT_NE(hearts, nullptr) << "the boombox has no hearts to send";
  LevelBot bot(harness, LevelBotStyle::wellPlayed());
  std::map<GClientNode*, float> before;
  uint32_t objects = 0;
  while (playUntilUsed(harness, bot, boombox, level->getLocations(), false, before, hearts,
                       &objects) &&
         before.empty()) {
  }
  ASSERT_FALSE(before.empty()) << "the bot never switched the boombox on for a client";
  EXPECT_GT(objects, 0u) << "no heart circled over the boombox";

  GClientNode* neediest = nullptr;
  for (const auto& entry : before) {
    if (!neediest || entry.second < before[neediest]) neediest = entry.first;
  }
  EXPECT_NEAR(neediest->getHearts(), gained(before[neediest], 1.0f, neediest->getHeartCapacity()),
              kTickLoss);
  for (const auto& entry : before) {
    if (entry.first != neediest) {
      EXPECT_LE(entry.first->getHearts(), entry.second + 1e-4f);
    }
  }
  EXPECT_EQ(hearts->getObjectCount(), objects - 1);
  EXPECT_EQ(countMagnets(level), 1);
  EXPECT_TRUE(neediest->areHeartIconsLocked());

  // The heart lands: the flight leaves and the client's hearts show the gain.
  harness.advance(3000);
  EXPECT_EQ(countMagnets(level), 0);
  EXPECT_FALSE(neediest->areHeartIconsLocked());
  // Spent, the boombox recharges by itself and then has a fresh set of hearts.
  EXPECT_NE(boombox->getState(), kLocationReady);
  harness.advance(20000);
  EXPECT_EQ(boombox->getState(), kLocationReady);
  EXPECT_GT(hearts->getObjectCount(), 0u);
}

// Act 3, day 4, with the queue box bought: its tune gives everyone waiting in the queue half a
// heart, and its notes rise.
TEST(LevelClubItems, TheQueueBoxCheersTheQueue) {
  LevelHarness harness(YVO_ASSETS_DIR);
  GLocationNode* box = startWithItem(harness, 26, "QueueBox", "QueueBox1");
  ASSERT_NE(box, nullptr);
  GGameLevelScene* level = harness.getLevel();
  LevelBot bot(harness, LevelBotStyle::wellPlayed());
  std::map<GClientNode*, float> before;
  while (playUntilUsed(harness, bot, box, level->getQueuePlaces(), true, before) &&
         before.size() < 2) {
  }
  ASSERT_GE(before.size(), 2u) << "the bot never switched the queue box on for a queue";
  for (const auto& entry : before) {
    EXPECT_NEAR(entry.first->getHearts(),
                gained(entry.second, 0.5f, entry.first->getHeartCapacity()), kTickLoss);
  }
  int32_t notes = 0;
  yvo::ControlNode* root = box->getTemplateRoot();
  ASSERT_NE(root, nullptr);
  harness.advance(2 * LevelHarness::kStep);
  for (uint32_t i = 0; i < root->getChildCount(); ++i) {
    auto* note = yvo::kind_cast<GQueueBoxEffectNode>(root->getChild(i));
    if (!note) continue;
    ++notes;
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->isRunning());
    ASSERT_NE(note->getNote(), nullptr);
    EXPECT_NE(note->getNote()->getAtlasTexture(), nullptr) << "a note without its picture";
  }
  EXPECT_GT(notes, 0);
}

// Once the last wave has come and the club has emptied, the rest of the day runs fast and the
// club closes early with its sparks, in every club (on days whose clients stop coming before
// the clock runs out).
class LevelSpeedUp : public ::testing::TestWithParam<int32_t> {};

TEST_P(LevelSpeedUp, SparksFlyWhenTheEmptyClubCloses) {
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(GetParam())) << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  ASSERT_NE(level->getBackground(), nullptr);
  yvo::BaseNode* sparks = level->getBackground()->findChildByName(nameOf("SpeedUp"), 1);
  ASSERT_NE(sparks, nullptr);
  EXPECT_FALSE(sparks->isVisible());
  const uint32_t sparkCount = sparks->getChildCount();
  ASSERT_GT(sparkCount, 0u);
  LevelBot bot(harness, LevelBotStyle::wellPlayed());
  while (!level->isDayOver() && harness.getTime() < kDayLimitMs) {
    bot.play(harness.getTime() + LevelHarness::kStep);
  }
  ASSERT_TRUE(level->isDayOver());
  EXPECT_LT(level->getDayClock(), level->getLevelConfig()->levelTime * 1000)
      << "the day ran out its clock";
  EXPECT_GT(level->getSpeedUpClock(), 0);
  for (const ClientWave& wave : level->getWaves()) EXPECT_TRUE(wave.spawned);
  harness.advance(2 * LevelHarness::kStep);
  EXPECT_TRUE(sparks->isVisible());
  ASSERT_EQ(sparks->getChildCount(), sparkCount);
  for (uint32_t i = 0; i < sparks->getChildCount(); ++i) {
    auto* spark = yvo::kind_cast<GSpeedUpNode>(sparks->getChild(i));
    ASSERT_NE(spark, nullptr);
    EXPECT_GT(spark->getPhase(), 0) << "a spark that never started";
  }
  // They fly off and leave.
  harness.advance(3000);
  EXPECT_EQ(sparks->getChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryClub, LevelSpeedUp, ::testing::Values(3, 12, 24, 34));

}  // namespace clubitems
}  // namespace
}  // namespace plimova
