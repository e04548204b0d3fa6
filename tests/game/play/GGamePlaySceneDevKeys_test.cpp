/*
 * Tests the play scene's developer keys, which act only once the rig has typed the debug code.
 * Numpad plus and E put money in the boost slot, End wins the level, Shift+R restarts the day, and
 * Control+S writes the level's save data to save.dat. Control+L sets Cheat_LoadAfterRestart and
 * goes back to the loading scene, so that the next play scene restores that save. Each test builds
 * level 1 with a money string of six slot values and pushes a play scene over it. Reload tests
 * play the loading scene's part themselves by making and resetting the level and pushing a new
 * play scene. The presses that are checked all return false, whether they act or not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GLevelCompletedScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "tests/game/play/PlayLevelRig.h"

namespace plimova {
namespace {

using testing::PlayLevelTest;
using testing::playNode;

// Key codes as pressKey passes them; each letter's value is its capital letter's ASCII code.
constexpr int32_t kNumpadPlus = 107;
constexpr int32_t kKeyE = 69;
constexpr int32_t kKeyEnd = 35;
constexpr int32_t kKeyS = 83;
constexpr int32_t kKeyL = 76;
constexpr int32_t kKeyR = 82;

// Stands for the level loading scene below the play scene: the type Control+L goes back to.
class StandInLoadingScene : public GBaseSceneNode {
  // Reports GLoadingLevelScene's type id, so a lookup by that type finds this scene, which does no
  // loading of its own.
  YVO_TYPE(GBaseSceneNode, GLoadingLevelScene::kTypeId)

 public:
  StandInLoadingScene() : GBaseSceneNode(yvo::NodeCreationContext()) {}
};

class GGamePlaySceneDevKeysTest : public PlayLevelTest {
 protected:
  void SetUp() override { startWithPlayer(); }

  // Returns null if level 1 cannot be made. The string's six values go into the money slots in
  // order, so "700;0;250;0;0;0" puts 250 in slot 2.
  GGamePlayScene* playWithMoney(const std::string& money) {
    if (!makeLevel(1)) return nullptr;
    setLevelState(money);
    return pushPlay();
  }

  // Sums the real money of every slot, so money added to any slot shows in the total.
  float realTotal() const {
    float sum = 0.0f;
    for (int32_t slot = 0; slot < GGameLevelScene::kMoneySlotCount; ++slot) {
      sum += level->getRealMoney(slot);
    }
    return sum;
  }

  std::string savePath() const { return userDataFolder() + "/save.dat"; }

  // A missing file gives an empty string, because the failed stream yields an empty range.
  static std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // The level's save document as it would be written now.
  std::string documentNow() const {
    // The document is written to an in-memory file, not to disk.
    auto file = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"now", 4096));
    {
      auto writer =
          yvo::RefPointer<yvo::CXmlStreamWriter>::adopt(new yvo::CXmlStreamWriter(file.get()));
      level->writeSaveData(*writer);
    }
    // The writer was dropped at the end of the block above, before the size is taken and the file
    // is read from its start.
    std::string bytes(static_cast<size_t>(file->getSize()), '\0');
    file->seek(0);
    // Guarded because &bytes[0] needs at least one byte.
    if (!bytes.empty()) file->read(&bytes[0], file->getSize());
    return bytes;
  }

  // The document as text with the day's elapsed time left out: the day goes on once shown.
  static std::string withoutElapsed(const std::string& bytes) {
    std::string text;
    // Keeps the bytes at even offsets from 2 on, reading a document of two-byte units as one byte
    // per character; a trailing odd byte is dropped. The elapsed time's digits are then blanked,
    // so two documents taken at different moments compare equal.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
    return std::regex_replace(text, std::regex("<ElapsedTime Value=\"[0-9]+\""),
                              "<ElapsedTime Value=\"\"");
  }
};

TEST_F(GGamePlaySceneDevKeysTest, WithoutDebugModeNoKeyDoesAnything) {
  // LevelIndex is set so that a win, which moves it on, would show.
  player->setInt("LevelIndex", 1);
  GGamePlayScene* play = playWithMoney("0;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  for (int32_t key : {kNumpadPlus, kKeyE, kKeyEnd}) EXPECT_FALSE(pressKey(play, key));
  // These are the modifier combinations that act once debug mode is on: Control+S, Control+L and
  // Shift+R.
  EXPECT_FALSE(pressKey(play, kKeyS, false, true));
  EXPECT_FALSE(pressKey(play, kKeyL, false, true));
  EXPECT_FALSE(pressKey(play, kKeyR, true, false));
  frames(2);
  EXPECT_EQ(realTotal(), 0.0f);
  EXPECT_FALSE(play->isLevelFinished());
  EXPECT_EQ(player->getInt("LevelIndex"), 1);
  EXPECT_FALSE(std::filesystem::exists(savePath()));
  EXPECT_FALSE(player->getBool("Cheat_LoadAfterRestart"));
  EXPECT_EQ(top(), play);
}

TEST_F(GGamePlaySceneDevKeysTest, NumpadPlusBoostsWhateverTheModifiers) {
  typeDebugCode();
  GGamePlayScene* play = playWithMoney("0;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(pressKey(play, kNumpadPlus));
  EXPECT_FALSE(pressKey(play, kNumpadPlus, true, true));
  EXPECT_EQ(level->getRealMoney(kMoneyBoost), 2000.0f);
  EXPECT_EQ(realTotal(), 2000.0f);
}

TEST_F(GGamePlaySceneDevKeysTest, EMovesTheMoneyJustPastAMedalTarget) {
  typeDebugCode();
  struct Row {
    const char* money;  // six slots
    bool shift;
    bool control;
    float boost;  // what slot 5 holds afterwards
  };
  // The rows imply targets of 1000, 2000 and 3000. With no modifier or Control alone, E puts the
  // third target plus one, less the slots' total, in the boost slot (3001 − 500 = 2501). Shift
  // uses the second target (2001 − 500 = 1501), and Shift with Control the first (1001 − 500 =
  // 501, with 400 and 100 summed). A total at or past the chosen target leaves 0. The exception is
  // Shift with Control above the second target, which brings the total to one below the first: 999
  // − 2500 = −1501.
  const Row rows[] = {
      {"0;0;0;0;0;0", false, false, 3001.0f},    // to the third medal
      {"500;0;0;0;0;0", false, true, 2501.0f},   // Control alone as well
      {"3000;0;0;0;0;0", false, false, 0.0f},    // already there
      {"500;0;0;0;0;0", true, false, 1501.0f},   // Shift: the second medal
      {"2000;0;0;0;0;0", true, false, 0.0f},     // at its target
      {"400;100;0;0;0;0", true, true, 501.0f},   // Shift and Control: the first medal
      {"2500;0;0;0;0;0", true, true, -1501.0f},  // above the second: one below the first
      {"1500;0;0;0;0;0", true, true, 0.0f},      // between the first and the second
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.money) + (row.shift ? " shift" : "") +
                 (row.control ? " control" : ""));
    // Each row calls playWithMoney afresh, so every row starts from its own money string.
    GGamePlayScene* play = playWithMoney(row.money);
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(pressKey(play, kKeyE, row.shift, row.control));
    EXPECT_EQ(level->getRealMoney(kMoneyBoost), row.boost);
  }
}

TEST_F(GGamePlaySceneDevKeysTest, EFromNothingGivesTheThreeMedalsAsTheCounterRuns) {
  typeDebugCode();
  GGamePlayScene* play = playWithMoney("0;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  pressKey(play, kKeyE);
  // No star right after the press: the money counter has to run up first.
  int32_t stars = level->getStars();
  EXPECT_EQ(stars, 0);
  std::vector<int32_t> seen;
  // Up to 500 frames; each change in stars is recorded, and the loop stops at three.
  for (int32_t i = 0; i < 500 && stars < 3; ++i) {
    frames(1);
    if (level->getStars() != stars) seen.push_back(stars = level->getStars());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(GGamePlaySceneDevKeysTest, EndWinsTheLevelOnceAndOpensTheResults) {
  typeDebugCode();
  player->setInt("LevelIndex", 1);
  player->setInt("MaxUnlockedLevelIndex", 0);
  GGamePlayScene* play = playWithMoney("1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  // End still wins with both modifiers held, moving LevelIndex from 1 to 2 and putting the results
  // scene on top.
  EXPECT_FALSE(pressKey(play, kKeyEnd, true, true));
  EXPECT_TRUE(play->isLevelFinished());
  EXPECT_EQ(player->getInt("LevelIndex"), 2);
  ASSERT_TRUE(top()->isKindOf(GLevelCompletedScene::kTypeId));
  yvo::SceneNode* results = top();

  // Set back to 1 so that a second win would show as 2 again. It stays 1 and the results stay on
  // top.
  player->setInt("LevelIndex", 1);
  EXPECT_FALSE(pressKey(play, kKeyEnd));
  frames(3);
  EXPECT_EQ(player->getInt("LevelIndex"), 1);
  EXPECT_EQ(top(), results);
}

TEST_F(GGamePlaySceneDevKeysTest, KeysWithTheWrongModifiersDoNothingAndAreNotConsumed) {
  typeDebugCode();
  auto loading = yvo::RefPointer<StandInLoadingScene>::adopt(new StandInLoadingScene());
  ASSERT_TRUE(top()->showModal(loading.get(), false));
  frames(3);
  GGamePlayScene* play = playWithMoney("100;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  struct Row {
    int32_t key;
    bool shift;
    bool control;
  };
  // S and L act only with Control alone, and R only with Shift alone. Holding both modifiers is as
  // wrong as holding neither.
  const Row rows[] = {{kKeyS, false, false}, {kKeyS, true, false}, {kKeyS, true, true},
                      {kKeyL, false, false}, {kKeyL, true, false}, {kKeyL, true, true},
                      {kKeyR, false, false}, {kKeyR, false, true}, {kKeyR, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.key) + (row.shift ? " shift" : "") +
                 (row.control ? " control" : ""));
    EXPECT_FALSE(pressKey(play, row.key, row.shift, row.control));
  }
  frames(3);
  EXPECT_FALSE(std::filesystem::exists(savePath()));
  EXPECT_FALSE(player->getBool("Cheat_LoadAfterRestart"));
  EXPECT_EQ(top(), play);
  EXPECT_FALSE(level->isRestarted());
  EXPECT_EQ(level->getRealMoney(0), 100.0f);
}

TEST_F(GGamePlaySceneDevKeysTest, ShiftRStartsTheDayAgainWithoutItsIntro) {
  typeDebugCode();
  GGamePlayScene* play = playWithMoney("1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  frames(20);
  // Twenty frames run the day past 200, so its reset to 0 can be seen.
  ASSERT_GT(level->getDayClock(), 200);
  EXPECT_FALSE(pressKey(play, kKeyR, true, false));
  EXPECT_TRUE(level->isRestarted());
  EXPECT_EQ(level->getDayClock(), 0);
  EXPECT_EQ(realTotal(), 0.0f);
  // Pause mode 0 after the restart: no intro holds the day.
  EXPECT_EQ(level->getPauseMode(), 0);
}

TEST_F(GGamePlaySceneDevKeysTest, ControlSReplacesSaveDatWithTheLevelsSaveData) {
  typeDebugCode();
  std::filesystem::create_directories(userDataFolder());
  std::ofstream(savePath()) << "an older save";
  GGamePlayScene* play = playWithMoney("700;0;250;0;0;0");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(pressKey(play, kKeyS, false, true));
  const std::string saved = fileBytes(savePath());
  // Compared whole, straight after the press, while the elapsed time is still the same.
  EXPECT_EQ(saved, documentNow());
  EXPECT_NE(withoutElapsed(saved).find("<Money Value=\"700;0;250;0;0;0\""), std::string::npos);
  // Written beside it, then renamed over it: nothing else is left in the folder.
  EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp"));
}

TEST_F(GGamePlaySceneDevKeysTest, ControlSThenControlLRestoresTheLevelAfterItsReload) {
  typeDebugCode();
  writeAsset("scenes/BriefingScene.zscn",
             playNode("GGameBriefingScene", "", playNode("ControlNode", "Scene")));
  auto loading = yvo::RefPointer<StandInLoadingScene>::adopt(new StandInLoadingScene());
  ASSERT_TRUE(top()->showModal(loading.get(), false));
  frames(3);
  ASSERT_NE(makeLevel(1), nullptr);
  // Already a reload itself, so that no card covers the scene.
  level->resetLevel(false);
  // Money of 700;0;250, then 2 lost clients, 5 hearts and a day clock of 4000, as the reload
  // checks below expect.
  setLevelState("700;0;250;0;0;0", 2, 5, 4000);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(pressKey(play, kKeyS, false, true));
  const std::string saved = fileBytes(savePath());
  ASSERT_FALSE(saved.empty());

  EXPECT_FALSE(pressKey(play, kKeyL, false, true));
  EXPECT_TRUE(player->getBool("Cheat_LoadAfterRestart"));
  frames(5);
  ASSERT_EQ(top(), loading.get());

  // The loading scene prepares a fresh level, reset without its intro, and pushes a new play
  // scene: the saved day comes back and no card opens.
  ASSERT_NE(makeLevel(1), nullptr);
  level->resetLevel(false);
  GGamePlayScene* reloaded = pushPlay();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_FALSE(player->getBool("Cheat_LoadAfterRestart"));
  // The restored level writes the same document as the saved one, apart from the elapsed time,
  // which has run on.
  EXPECT_EQ(withoutElapsed(documentNow()), withoutElapsed(saved));
  EXPECT_EQ(level->getRealMoney(2), 250.0f);
  EXPECT_EQ(level->getLostClients(), 2);
  EXPECT_EQ(level->getLevelHearts(), 5.0f);
  // At least 4000, because the restored clock keeps running.
  EXPECT_GE(level->getDayClock(), 4000);
  EXPECT_EQ(top(), reloaded);
  // Ten more frames pass and still no card covers the reloaded scene.
  frames(10);
  EXPECT_EQ(top(), reloaded);
}

TEST_F(GGamePlaySceneDevKeysTest, ControlLWithoutSaveDatReloadsPlainlyAndClearsTheFlag) {
  typeDebugCode();
  auto loading = yvo::RefPointer<StandInLoadingScene>::adopt(new StandInLoadingScene());
  ASSERT_TRUE(top()->showModal(loading.get(), false));
  frames(3);
  GGamePlayScene* play = playWithMoney("700;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(pressKey(play, kKeyL, false, true));
  frames(5);
  // Control+L still goes back to the loading scene when there is no save.dat.
  ASSERT_EQ(top(), loading.get());

  ASSERT_NE(makeLevel(1), nullptr);
  level->resetLevel(false);
  GGamePlayScene* reloaded = pushPlay();
  ASSERT_NE(reloaded, nullptr);
  // The reload clears the flag even without a save file, and it restores no money.
  EXPECT_FALSE(player->getBool("Cheat_LoadAfterRestart"));
  EXPECT_EQ(realTotal(), 0.0f);
  EXPECT_EQ(top(), reloaded);
}

TEST_F(GGamePlaySceneDevKeysTest, TheSaveIsRestoredOnlyInDebugMode) {
  std::filesystem::create_directories(userDataFolder());
  typeDebugCode();
  GGamePlayScene* play = playWithMoney("700;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  pressKey(play, kKeyS, false, true);
  ASSERT_TRUE(std::filesystem::exists(savePath()));

  // With debug mode off and the flag set by hand, the next play scene neither restores the save
  // nor clears the flag.
  GApplication::resetDebugModeForTests();
  player->setBool("Cheat_LoadAfterRestart", true);
  ASSERT_NE(makeLevel(1), nullptr);
  GGamePlayScene* plain = pushPlay();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(realTotal(), 0.0f);
  EXPECT_TRUE(player->getBool("Cheat_LoadAfterRestart"));
}

TEST_F(GGamePlaySceneDevKeysTest, ASaveThatCannotReplaceTheOldOneLeavesNoTemporaryFile) {
  typeDebugCode();
  // A folder where the file should be: the rename fails.
  std::filesystem::create_directories(savePath());
  GGamePlayScene* play = playWithMoney("700;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(pressKey(play, kKeyS, false, true));
  // The save fails: the folder stays where the file would be, and no temporary file remains.
  EXPECT_TRUE(std::filesystem::is_directory(savePath()));
  EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp"));
}

TEST_F(GGamePlaySceneDevKeysTest, ASaveDatWithoutSaveDataRestoresNothing) {
  typeDebugCode();
  std::filesystem::create_directories(userDataFolder());
  // An empty file, a document with another root, and a cut-off document.
  for (const char* bytes : {"", "<?xml version=\"1.0\"?>\n<Other/>", "<SaveData><Money Val"}) {
    SCOPED_TRACE(bytes);
    std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << bytes;
    player->setBool("Cheat_LoadAfterRestart", true);
    ASSERT_NE(makeLevel(1), nullptr);
    level->resetLevel(false);
    GGamePlayScene* play = pushPlay();
    ASSERT_NE(play, nullptr);
    // The flag is cleared even when the save cannot be read, and no money comes back.
    EXPECT_FALSE(player->getBool("Cheat_LoadAfterRestart"));
    EXPECT_EQ(realTotal(), 0.0f);
  }
}

}  // namespace
}  // namespace plimova
