// The whole-game bot on one day of the built content: level 3, with the money of levels 1 and
// 2 already earned, so that its shop has something to sell and a bought place's tutorial runs.
#include "tests/support/GameBot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GApplication.h"
#include "game/level/GGameLevelScene.h"
#include "game/play/GGamePlayScene.h"
#include "tests/support/HeadlessGame.h"

namespace plimova {
namespace {

using testing::GameBot;
using testing::GameDay;
using testing::LevelBotStyle;

// The budget the shop before 1.3 has: what levels 1 and 2 earned.
constexpr const char* kLevel1Stats = "600;150000;30";
constexpr const char* kLevel2Stats = "700;180000;30";

// The money file named for a while: a test's days never reach the file of an economy run.
class MoneyFileFor {
 public:
  explicit MoneyFileFor(const char* path) {
    const char* before = std::getenv(kName);
    had_ = before != nullptr;
    if (had_) before_ = before;
    if (path) {
      setenv(kName, path, 1);
    } else {
      unsetenv(kName);
    }
  }
  ~MoneyFileFor() {
    if (had_) {
      setenv(kName, before_.c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }

 private:
  static constexpr const char* kName = "PLIMOVA_BOT_MONEY";
  bool had_ = false;
  std::string before_;
};

struct ShopDay {
  GameDay day;
  std::string savedLocations;
  std::string savedEnv;
  bool tutorialSeen = false;
  std::string moneyFile;
};

// One tutorial hint that waits for a click, for the better water bar the shop sells first. Its
// position is out of range, which the game refuses with a warning as it loads the tutorial.
std::string upgradeTutorial() {
  return "<?xml version=\"1.0\"?>\n<Tutorial><Hint><Position Value=\"1e999;0;0\"/>"
         "<Text Value=\"New bar\"/><Actions><Action Type=\"MouseClick\"/></Actions></Hint>"
         "</Tutorial>";
}

const ShopDay& shopDay() {
  static const ShopDay played = [] {
    ShopDay result;
    testing::HeadlessGame game;
    game.writeAsset("levels/tutorials/WaterBar2.xml", upgradeTutorial());
    if (!game.open()) return result;
    GameBot bot(game.app(), game.clock(), game.windowSystem(), LevelBotStyle::wellPlayed());
    if (!bot.addPlayer(u"Bot", false)) {
      ADD_FAILURE() << "no player";
      return result;
    }
    yvo::CProfile* player = game.device()->getProfileManager()->getActiveProfile();
    player->setString("Level1Stats", kLevel1Stats);
    player->setString("Level2Stats", kLevel2Stats);
    const std::string money = std::filesystem::temp_directory_path().string() + "/bot-money-" +
                              std::to_string(::getpid()) + ".txt";
    std::filesystem::remove(money);
    std::vector<GameDay> days;
    {
      MoneyFileFor file(money.c_str());
      days = bot.playGame({3});
    }
    if (days.size() != 1) {
      ADD_FAILURE() << "played " << days.size() << " days";
      return result;
    }
    result.day = days[0];
    std::printf("%s", GameBot::table(days).c_str());
    result.savedLocations = player->getString("Level3Locations").c_str();
    result.savedEnv = player->getString("Level3Env").c_str();
    result.tutorialSeen = player->getBool("ShownTutorialWaterBar2");
    std::ifstream in(money);
    std::ostringstream text;
    text << in.rdbuf();
    result.moneyFile = text.str();
    std::filesystem::remove(money);
    return result;
  }();
  return played;
}

// The shop sells its dearest recommended offers first while the budget lasts, and saves each
// purchase under the level's keys, where the next load reads them.
TEST(GameBot, TheShopBuysInListOrderAndSavesWhatWasBought) {
  const ShopDay& played = shopDay();
  ASSERT_TRUE(played.day.error.empty()) << played.day.error;
  ASSERT_FALSE(played.day.bought.empty());
  EXPECT_EQ(played.day.bought.front(), "WaterBar2");
  for (const std::string& type : played.day.bought) {
    const bool saved = played.savedLocations.find(type) != std::string::npos ||
                       played.savedEnv.find(type) != std::string::npos;
    EXPECT_TRUE(saved) << type << " not in " << played.savedLocations << " / " << played.savedEnv;
  }
}

// The game-play scene dresses the club from what the shop saved, not from what it holds.
TEST(GameBot, TheDayAfterTheShopHasWhatWasBought) {
  const std::vector<std::string>& places = shopDay().day.places;
  EXPECT_NE(std::find(places.begin(), places.end(), "WaterBar=WaterBar2"), places.end());
  EXPECT_NE(std::find(places.begin(), places.end(), "TowelShelf=TowelShelf2"), places.end());
}

// The bought bar's tutorial runs before the day; the bot skips it, the day starts again and is
// played to its result.
TEST(GameBot, ASkippedUpgradeTutorialRestartsTheDayWhichIsPlayedToItsResult) {
  const ShopDay& played = shopDay();
  EXPECT_TRUE(played.tutorialSeen);
  EXPECT_TRUE(played.day.restarted);
  EXPECT_TRUE(played.day.finished) << played.day.error;
  EXPECT_GT(played.day.served, 0);
}

// What the game logs as a warning while a level runs is noted against that level.
TEST(GameBot, AWarningOfTheDayIsNotedWithIt) {
  const std::vector<std::string>& problems = shopDay().day.problems;
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("WRN: Tutorial file", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find("not finite"), std::string::npos) << problems[0];
}

TEST(GameBot, EachPlayedDayIsAppendedToTheMoneyFile) {
  const ShopDay& played = shopDay();
  char line[128];
  std::snprintf(line, sizeof(line), "standard well-played 3 %.0f\n",
                static_cast<double>(played.day.money));
  EXPECT_EQ(played.moneyFile, line);
}

// The filter that plays a few days of a whole-game run: numbers and ranges, in its order; a
// malformed one names nothing, so that the run complains rather than plays the wrong days.
TEST(GameBot, ALevelsFilterNamesItsNumbersAndRanges) {
  const struct {
    const char* text;
    std::vector<int32_t> levels;
  } cases[] = {
      {"12", {12}},      {"1-3,12", {1, 2, 3, 12}},
      {"34,2", {34, 2}}, {"5-5", {5}},
      {"", {}},          {"1,", {}},
      {"3-1", {}},       {"0", {}},
      {"1-", {}},        {"a", {}},
      {"2 x", {}},       {"1-99999999999999999999", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameBot::levelsFilter(c.text), c.levels) << c.text;
  }
  EXPECT_TRUE(GameBot::levelsFilter(nullptr).empty());
}

// The built levels file with its first level moved to a setting the game does not have.
std::string levelsWithAMissingSetting() {
  std::ifstream in(std::string(YVO_ASSETS_DIR) + "/levels/common/LevelConfigs.xml",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string xml = text.str();
  const std::string first = "<SettingIndex Value=\"1\"/>";
  const size_t at = xml.find(first);
  if (at != std::string::npos) xml.replace(at, first.size(), "<SettingIndex Value=\"9\"/>");
  return xml;
}

// A level that does not load is noted with the game's reason, and the next one is played.
TEST(GameBot, ALevelThatDoesNotLoadIsNotedAndTheNextOneIsPlayed) {
  testing::HeadlessGame game;
  game.writeAsset("levels/common/LevelConfigs.xml", levelsWithAMissingSetting());
  ASSERT_TRUE(game.open());
  GameBot bot(game.app(), game.clock(), game.windowSystem(), LevelBotStyle::wellPlayed());
  ASSERT_TRUE(bot.addPlayer(u"Bot", false));
  MoneyFileFor none(nullptr);
  const std::vector<GameDay> days = bot.playGame({1, 2});
  ASSERT_EQ(days.size(), 2u);
  EXPECT_FALSE(days[0].finished);
  EXPECT_NE(days[0].error.find("loading"), std::string::npos) << days[0].error;
  ASSERT_FALSE(days[0].problems.empty());
  EXPECT_NE(days[0].problems[0].find("Could not load level 1"), std::string::npos)
      << days[0].problems[0];
  EXPECT_TRUE(days[1].error.empty()) << days[1].error;
  EXPECT_TRUE(days[1].finished);
  EXPECT_GT(days[1].served, 0);
}

// An opened day is left to the caller, running from its start with the play scene on top and
// the club as the shop left it; closing it goes back to the scene it was opened from, and the
// same day opens again. (The benchmark of a busy frame plays its days so.)
TEST(GameBot, AnOpenedDayRunsForItsCallerUntilItIsClosed) {
  testing::HeadlessGame game;
  ASSERT_TRUE(game.open());
  GameBot bot(game.app(), game.clock(), game.windowSystem(), LevelBotStyle::wellPlayed());
  ASSERT_TRUE(bot.addPlayer(u"Bot", false));
  // Act 2's earnings, enough for every offer of the shop before 2.10.
  yvo::CProfile* player = game.device()->getProfileManager()->getActiveProfile();
  for (int32_t level = 12; level < 21; ++level) {
    player->setString(("Level" + std::to_string(level) + "Stats").c_str(), "20000;100000;30");
  }
  yvo::SceneNode* base = game.app().getUiSceneManager()->getTopScene();
  for (int32_t round = 0; round < 2; ++round) {
    GameDay day;
    ASSERT_TRUE(bot.openDay(21, day)) << day.error;
    ASSERT_NE(bot.getLevel(), nullptr);
    EXPECT_EQ(game.app().getUiSceneManager()->getTopScene(),
              static_cast<yvo::SceneNode*>(bot.getPlayScene()));
    EXPECT_EQ(bot.getTime(), 0u);
    EXPECT_FALSE(bot.isResultPosted());
    EXPECT_EQ(bot.getLevel()->getStaff().size(), 1u) << "the coach was not bought";
    if (round == 0) {
      EXPECT_FALSE(day.bought.empty());
    }
    EXPECT_FALSE(bot.run({}, 1000));
    EXPECT_GE(bot.getTime(), 1000u);
    bot.closeDay();
    EXPECT_EQ(bot.getLevel(), nullptr);
    EXPECT_EQ(game.app().getUiSceneManager()->getTopScene(), base);
  }
}

}  // namespace
}  // namespace plimova
