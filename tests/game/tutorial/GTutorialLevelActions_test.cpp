/*
 * Applies the tutorial action kinds that change the level to a small LevelSceneRig world and
 * checks each effect. Actions are made from the attributes of one Action element by actionOf, or
 * from a whole script where the action has child elements. They act in setTarget, so the tests
 * first pass null, check that the level is unchanged, and then pass the level. Where several
 * clients or locations share a name, the world's order of creation decides which one is found
 * first.
 */
#include "game/tutorial/GTutorialLevelActions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "game/level/GLocationNode.h"
#include "tests/game/tutorial/TutorialTestRig.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::actionOf;
using testing::levelName;

// A client that notes the items it is given.
class GiftedClient : public testing::StandInClient {
 public:
  using StandInClient::StandInClient;
  // Records the item when no giver is passed and -2 otherwise; the GiveItem test expects the item
  // itself, so GiveItem gives with a null giver. Returning true accepts every gift.
  bool receiveItem(GStaffNode* giver, int32_t item) override {
    gifts.push_back(giver == nullptr ? item : -2);
    return true;
  }
  // Gifts in the order they arrived.
  std::vector<int32_t> gifts;
};

// The small level the acting kinds work on: two locations (plus a second "Pad" further on),
// three clients.
class ActingWorld {
 public:
  ActingWorld() {
    rig.addGroups();
    pad = rig.addLocation("Pad", 100.0f, 100.0f);
    bar = rig.addLocation("Bar", 300.0f, 100.0f);
    // pad is added before secondPad, so a lookup of "Pad" meets pad first.
    secondPad = rig.addLocation("Pad", 500.0f, 100.0f);
    rig.bind();
    anna = client("Anna", pad);
    otherAnna = client("Anna", secondPad);
    bob = client("Bob", bar);
    // walker is an Anna at no location, so GiveItem passes it over.
    walker = client("Anna", nullptr);
  }
  GiftedClient* client(const char* name, GLocationNode* at) {
    auto* made = rig.add<GiftedClient>(rig.characters, name);
    // A null location leaves the client outside any location.
    if (at) made->enterLocation(at);
    return made;
  }

  testing::LevelSceneRig rig;
  testing::StandInLocation* pad = nullptr;
  testing::StandInLocation* bar = nullptr;
  testing::StandInLocation* secondPad = nullptr;
  GiftedClient* anna = nullptr;
  GiftedClient* otherAnna = nullptr;
  GiftedClient* bob = nullptr;
  GiftedClient* walker = nullptr;
};

// A queue entry for one client name at the given time, with one default member; addWave turns it
// into a wave whose countdown starts at -1.
ClientsQueueEntry entryOf(const char* client, int32_t time) {
  ClientsQueueEntry entry;
  entry.client = levelName(client);
  entry.time = time;
  entry.members.append(ClientsQueueMember());
  return entry;
}

// AllowNext decides whether the tutorial flag survives, and while the flag holds the first wave is
// released at once.
TEST(GTutorialLevelActionsTest, NextClientRunsTheFirstWaveCheck) {
  struct Case {
    const char* attributes;
    bool tutorialActiveAfter;
    int32_t countdown;  // released at once while the tutorial flag holds
  };
  // No AllowNext and AllowNext 2 keep the tutorial flag and set the countdown to 0; AllowNext 1
  // clears the flag, and the countdown takes the entry's 5000.
  const Case cases[] = {
      {"Type=\"NextClient\"", true, 0},
      {"Type=\"NextClient\" AllowNext=\"2\"", true, 0},
      {"Type=\"NextClient\" AllowNext=\"1\"", false, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    ActingWorld w;
    w.rig.addWave(entryOf("Girl", 5000));
    w.rig.level->setTutorialActive(true);
    auto action = actionOf<GTutorialActionNextClient>(c.attributes);
    ASSERT_TRUE(action);
    // NextClient reports done before it has a target, so it does not hold its hint back.
    EXPECT_TRUE(action->isDone());
    action->setTarget(nullptr);
    // A null target leaves the wave's countdown at -1.
    EXPECT_EQ(w.rig.level->getWaves()[0].countdown, -1);
    action->setTarget(w.rig.level);
    EXPECT_EQ(w.rig.level->isTutorialActive(), c.tutorialActiveAfter);
    EXPECT_EQ(w.rig.level->getWaves()[0].countdown, c.countdown);
  }
}

// Only the first location named "Pad" changes; the second Pad and the Bar stay enabled.
TEST(GTutorialLevelActionsTest, EnableLocationSwitchesTheFirstLocationOfTheName) {
  struct Case {
    const char* attributes;
    bool padBefore;
    bool padAfter;
  };
  const Case cases[] = {
      {"Type=\"EnableLocation\" Name=\"Pad\"", true, false},
      {"Type=\"EnableLocation\" Name=\"Pad\" Enable=\"0\"", true, false},
      {"Type=\"EnableLocation\" Name=\"Pad\" Enable=\"1\"", false, true},
      {"Type=\"EnableLocation\" Name=\"Nowhere\"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    ActingWorld w;
    w.pad->setEnabled(c.padBefore);
    auto action = actionOf<GTutorialActionEnableLocation>(c.attributes);
    ASSERT_TRUE(action);
    action->setTarget(nullptr);
    EXPECT_EQ(w.pad->getEnabled(), c.padBefore);
    action->setTarget(w.rig.level);
    EXPECT_EQ(w.pad->getEnabled(), c.padAfter);
    EXPECT_TRUE(w.secondPad->getEnabled());
    EXPECT_TRUE(w.bar->getEnabled());
    EXPECT_TRUE(action->isDone());
  }
  // A default-built action reports enable true and name -1, unlike one read without an Enable
  // attribute, which switched the pad off above.
  GTutorialActionEnableLocation unread;
  EXPECT_TRUE(unread.getEnable());
  EXPECT_EQ(unread.getLocationName(), -1);
}

// "Anna; Anna;Nobody" lists Anna twice, so each Anna at a location gets the towel twice, and
// "Nobody" matches no client.
TEST(GTutorialLevelActionsTest, GiveItemGivesOncePerListingToEveryClientOfTheNameAtAPlace) {
  ActingWorld w;
  auto action = actionOf<GTutorialActionGiveItem>(
      "Type=\"GiveItem\" Names=\"Anna; Anna;Nobody\" Item=\"Towel\"");
  ASSERT_TRUE(action);
  action->setTarget(nullptr);
  EXPECT_TRUE(w.anna->gifts.empty());
  action->setTarget(w.rig.level);
  // The item is the level name id of "Towel".
  const int32_t towel = levelName("Towel");
  EXPECT_EQ(w.anna->gifts, (std::vector<int32_t>{towel, towel}));
  EXPECT_EQ(w.otherAnna->gifts, (std::vector<int32_t>{towel, towel}));
  // Bob is not listed, and walker is at no location.
  EXPECT_TRUE(w.bob->gifts.empty());
  EXPECT_TRUE(w.walker->gifts.empty());  // at no place
  EXPECT_TRUE(action->isDone());
}

// findLevelLocation answers null for an unknown name, for -1 and for a null level.
TEST(GTutorialLevelActionsTest, ChargeLocationFindsTheFirstLocationOfTheName) {
  ActingWorld w;
  EXPECT_EQ(findLevelLocation(w.rig.level, levelName("Pad")), w.pad);
  EXPECT_EQ(findLevelLocation(w.rig.level, levelName("Bar")), w.bar);
  EXPECT_EQ(findLevelLocation(w.rig.level, levelName("Nowhere")), nullptr);
  EXPECT_EQ(findLevelLocation(w.rig.level, -1), nullptr);
  EXPECT_EQ(findLevelLocation(nullptr, levelName("Pad")), nullptr);
  // The bar ran out of one limited resource and has an unlimited one; it waits for a recharge.
  for (const auto& entry :
       {std::make_pair(0.0f, 3), std::make_pair(1.5f, 4), std::make_pair(0.0f, -1)}) {
    LocationStockEntry stock;
    stock.resource = levelName("TutDrink");
    stock.maximumAmount = entry.second;
    stock.amount = entry.first;
    w.bar->getStock().append(stock);
  }
  w.bar->setLocationState(kLocationNeedsRecharge);
  auto action = actionOf<GTutorialActionChargeLocation>("Type=\"ChargeLocation\" Location=\"Bar\"");
  ASSERT_TRUE(action);
  EXPECT_EQ(action->getLocationName(), levelName("Bar"));
  action->setTarget(nullptr);
  // With a null target the bar still waits for a recharge.
  EXPECT_EQ(w.bar->getState(), kLocationNeedsRecharge);
  action->setTarget(w.rig.level);
  EXPECT_TRUE(action->isDone());
  // Refilled to the full and ready at once; an unlimited entry is left as it was.
  EXPECT_EQ(w.bar->getState(), kLocationReady);
  ASSERT_EQ(w.bar->getStock().size(), 3u);
  EXPECT_EQ(w.bar->getStock()[0].amount, 3.0f);
  EXPECT_EQ(w.bar->getStock()[1].amount, 4.0f);
  EXPECT_EQ(w.bar->getStock()[2].amount, 0.0f);
  EXPECT_FALSE(w.bar->needsRecharge());
  // The first location of another name is untouched.
  EXPECT_TRUE(w.pad->getStock().empty());
  auto unnamed = actionOf<GTutorialActionChargeLocation>("Type=\"ChargeLocation\"");
  // Without a Location attribute the name is -1, which findLevelLocation answers with null.
  EXPECT_EQ(unnamed->getLocationName(), -1);
  unnamed->setTarget(w.rig.level);
}

// Each case runs the level's generator against a fresh CRandom seeded with the expected value.
TEST(GTutorialLevelActionsTest, SetRandomSeedsTheLevelsOwnGenerator) {
  struct Case {
    const char* attributes;
    uint32_t seed;
  };
  const Case cases[] = {
      {"Type=\"SetRandom\"", 134645756u},
      {"Type=\"SetRandom\" Seed=\"134645756\"", 134645756u},
      {"Type=\"SetRandom\" Seed=\"42\" SkipCount=\"3\"", 42u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    ActingWorld w;
    auto action = actionOf<GTutorialActionSetRandom>(c.attributes);
    ASSERT_TRUE(action);
    // This kind keeps no SkipCount: 3 in the file still reads as 0.
    EXPECT_EQ(action->getSkipCount(), 0);
    // Unlike NextClient, it is not done before it has acted.
    EXPECT_FALSE(action->isDone());
    action->setTarget(w.rig.level);
    yvo::CRandom expected;
    expected.seed(c.seed);
    yvo::CRandom* level = w.rig.level->getRandom();
    // Equal next values from both generators show that the level's own generator was seeded with
    // c.seed.
    EXPECT_EQ(level->nextTwister(), expected.nextTwister());
    EXPECT_EQ(level->nextUInt(), expected.nextUInt());
  }
}

// SkipCount 4 reads as 0 for this kind too.
TEST(GTutorialLevelActionsTest, PauseGenerateHoldsTheDayClockUntilItsHintFinishes) {
  ActingWorld w;
  auto action = actionOf<GTutorialActionPauseGenerate>("Type=\"PauseGenerate\" SkipCount=\"4\"");
  ASSERT_TRUE(action);
  EXPECT_EQ(action->getSkipCount(), 0);
  // With a null target, neither setTarget nor update touches the clock.
  action->setTarget(nullptr);
  action->update(20);
  EXPECT_FALSE(w.rig.level->isDayClockStopped());
  action->setTarget(w.rig.level);
  EXPECT_TRUE(w.rig.level->isDayClockStopped());
  // When something restarts the clock, the next update stops it again, and the action does not
  // finish by itself.
  w.rig.level->setDayClockStopped(false);
  action->update(20);
  EXPECT_TRUE(w.rig.level->isDayClockStopped());
  EXPECT_FALSE(action->isDone());
  // finish() releases the clock.
  action->finish();
  EXPECT_FALSE(w.rig.level->isDayClockStopped());
}

// This kind is built through a whole script because its queue is written as child elements.
TEST(GTutorialLevelActionsTest, InsertClientsQueueRebuildsTheWavesFromItsQueue) {
  ActingWorld w;
  w.rig.addWave(entryOf("Old", 0));
  auto script = testing::scriptOf(
      "<Tutorial><Hint><Actions><Action Type=\"InsertClientsQueue\"><ClientsQueue>"
      "<Client Name=\"Girl\"/><Client Name=\"Boy\"/><Client Name=\"Girl\"/>"
      "</ClientsQueue></Action></Actions></Hint></Tutorial>");
  ASSERT_EQ(script->hints.size(), 1u);
  ASSERT_EQ(script->hints[0]->actions.size(), 1u);
  GTutorialAction& action = *script->hints[0]->actions[0];
  action.setTarget(nullptr);
  EXPECT_EQ(w.rig.level->getWaves().size(), 1u);
  // Three Client elements give three waves; the old wave does not remain as a fourth.
  action.setTarget(w.rig.level);
  EXPECT_EQ(w.rig.level->getWaves().size(), 3u);
  EXPECT_TRUE(action.isDone());
}

}  // namespace
}  // namespace plimova
