#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;
using testing::ScriptInput;

GLocationNode* placeNamed(GGameLevelScene* level, const char* name) {
  for (GLocationNode* location : level->getLocations()) {
    if (location->getName() == yvo::NameRegistry::intern(yvo::String(name))) return location;
  }
  return nullptr;
}

int32_t countQueued(GGameLevelScene* level) {
  int32_t count = 0;
  for (GLocationNode* place : level->getQueuePlaces()) count += place->getClientCount();
  return count;
}

// The document with what reading may not give back blanked: the clients' state times, which
// restart at 0, and the fractions of the stock amounts, which reading truncates.
std::string comparable(const std::string& document) {
  static const std::regex kStateTime("(<ClientStateTime Value=\")[0-9]+");
  static const std::regex kFraction("( Amount=\"-?[0-9]+)\\.[0-9]+");
  return std::regex_replace(std::regex_replace(document, kStateTime, "$1"), kFraction, "$1");
}

// The first level played by hand to 17.3 s: client 1 danced and paid, client 2 is left
// waiting in the queue, the heroine has fetched a towel and is serving client 3's dance on
// DancePad1.
const char kMidDay[] =
    "1100 down 82 685\n1160 move 250 600\n1220 move 420 480\n1280 up 420 480\n"
    "1400 down 420 470\n1460 up 420 470\n"
    "8600 down 420 420\n8660 up 420 420\n"
    "11000 down 150 290\n11060 up 150 290\n"
    "15100 down 82 685\n15160 move 250 600\n15220 move 420 480\n15280 up 420 480\n"
    "15400 down 420 470\n15460 up 420 470\n";
constexpr uint32_t kSaveTime = 17300;

TEST(LevelPlaySave, ALevelSavedMidPlayIsWrittenAgainAsItWasRead) {
  std::vector<ScriptInput> inputs;
  std::string error;
  ASSERT_TRUE(testing::parseScript(kMidDay, inputs, &error)) << error;
  LevelHarness played(YVO_ASSETS_DIR);
  ASSERT_TRUE(played.start(1)) << played.getError();
  ASSERT_FALSE(played.run(inputs, kSaveTime - 300));
  GGameLevelScene* level = played.getLevel();
  // The shelf, a towel short, recharges by itself as a place without a staff part does.
  GLocationNode* shelf = placeNamed(level, "TowelShelf");
  ASSERT_NE(shelf, nullptr);
  ASSERT_TRUE(shelf->startStaffRecharge(nullptr));
  ASSERT_FALSE(played.run(inputs, kSaveTime));
  ASSERT_EQ(shelf->getState(), kLocationSelfRecharging);
  ASSERT_EQ(countQueued(level), 1);
  ASSERT_EQ(level->getServedClients(), 1);
  GHeroNode* hero = level->getHero();
  ASSERT_EQ(hero->getStaffState(), kStaffWorking);
  ASSERT_EQ(hero->getHands()[0], yvo::NameRegistry::intern(yvo::String("Towel")));
  GClientNode* dancing = level->findClient(yvo::NameRegistry::intern(yvo::String("3")));
  ASSERT_NE(dancing, nullptr);
  ASSERT_EQ(dancing->getState(), kClientServedByStaff);
  const std::string saved = played.savedText();

  LevelHarness restored(YVO_ASSETS_DIR);
  ASSERT_TRUE(restored.start(1)) << restored.getError();
  ASSERT_TRUE(restored.restore(played.savedBytes()));
  const std::string again = restored.savedText();
  EXPECT_EQ(comparable(again), comparable(saved));
  // The two parts that reading does not give back were there to differ.
  EXPECT_TRUE(std::regex_search(saved, std::regex("<ClientStateTime Value=\"[1-9]"))) << saved;
  const size_t amount = saved.find("<R Name=\"Towel\"");
  ASSERT_NE(amount, std::string::npos);
  EXPECT_EQ(saved.compare(saved.find(" Amount=", amount), 11, " Amount=\"5."), 0) << saved;
  EXPECT_NE(again.find("Amount=\"5.000000\""), std::string::npos);

  // The restored objects stand linked as the played ones did.
  GGameLevelScene* back = restored.getLevel();
  GClientNode* again3 = back->findClient(yvo::NameRegistry::intern(yvo::String("3")));
  ASSERT_NE(again3, nullptr);
  EXPECT_EQ(again3->getLocation(), placeNamed(back, "DancePad1"));
  EXPECT_EQ(again3->getState(), kClientServedByStaff);
  EXPECT_EQ(again3->getWorker(), back->getHero());
  EXPECT_EQ(again3->getOrderProgress(), dancing->getOrderProgress());
  EXPECT_EQ(countQueued(back), 1);
  ASSERT_EQ(back->getHero()->getVisits().size(), 1u);
  EXPECT_EQ(back->getHero()->getVisits()[0].location, placeNamed(back, "DancePad1"));
  EXPECT_EQ(back->getHero()->getHands()[0], hero->getHands()[0]);
  EXPECT_EQ(placeNamed(back, "TowelShelf")->getState(), kLocationSelfRecharging);
}

}  // namespace
}  // namespace plimova
