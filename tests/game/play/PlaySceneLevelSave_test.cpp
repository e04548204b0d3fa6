// The developer's level save over the built content of the first club: Control+S in the middle
// of a day, Control+L back through the level loading scene, and the day restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/device/core/CEventInput.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GGameLevelScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "game/program/GameClassRegistry.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

constexpr int32_t kSaveKey = 83;
constexpr int32_t kLoadKey = 76;

// Text of a save document, without what reading starts afresh: the time each client has
// spent in its state and the day's elapsed time, which run on between the two writes.
std::string comparableSave(const std::string& bytes) {
  std::string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  static const std::regex kStateTime("(<ClientStateTime Value=\")[0-9]+");
  static const std::regex kElapsed("(<ElapsedTime Value=\")[0-9]+");
  return std::regex_replace(std::regex_replace(text, kStateTime, "$1"), kElapsed, "$1");
}

class PlaySceneLevelSaveTest : public testing::ShellTest {
 protected:
  PlaySceneLevelSaveTest() {
    GApplication::resetDebugModeForTests();
    std::filesystem::copy(YVO_ASSETS_DIR, workFolder() + "/assets",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
    // The first level's day made long enough that a slow machine cannot end it before the
    // save: until the waves are released the day races to its end.
    for (const char* name : {"LevelConfigs.xml", "LevelConfigsEasy.xml"}) {
      const std::string path = workFolder() + "/assets/levels/common/" + name;
      std::ifstream in(path, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      const size_t at = text.find("<LevelTime Value=\"");
      if (at == std::string::npos) continue;
      const size_t end = text.find('"', at + 18);
      text.replace(at + 18, end - (at + 18), "100000");
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    const std::string scenes = workFolder() + "/assets/scenes/";
    const char* const shells[][2] = {{"LoadingLevelScene.zscn", "GLoadingLevelScene"},
                                     {"GamePlayScene.zscn", "GGamePlayScene"}};
    for (const auto& shell : shells) {
      if (std::filesystem::exists(scenes + shell[0])) continue;
      writeAsset(std::string("scenes/") + shell[0],
                 std::string("<SceneNode Type=\"") + shell[1] +
                     "\"><SceneNode Type=\"ControlNode\"><Properties><string Name=\"Name\" "
                     "Value=\"Scene\"/></Properties></SceneNode></SceneNode>");
    }
  }
  ~PlaySceneLevelSaveTest() override {
    stop();
    GApplication::resetDebugModeForTests();
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }

  GGamePlayScene* runUntilPlay() {
    for (int32_t i = 0; i < 300 && !yvo::kind_cast<GGamePlayScene>(top()); ++i) frames(1);
    return yvo::kind_cast<GGamePlayScene>(top());
  }

  std::string documentOf(GGameLevelScene* level) const {
    auto file = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"now", 4096));
    {
      auto writer =
          yvo::RefPointer<yvo::CXmlStreamWriter>::adopt(new yvo::CXmlStreamWriter(file.get()));
      level->writeSaveData(*writer);
    }
    std::string bytes(static_cast<size_t>(file->getSize()), '\0');
    file->seek(0);
    if (!bytes.empty()) file->read(&bytes[0], file->getSize());
    return bytes;
  }
};

TEST_F(PlaySceneLevelSaveTest, ControlSThenControlLBringsTheSavedDayBack) {
  ASSERT_TRUE(start()) << log_;
  registerGameClasses(*yvo::CEngineServices::getInstance()->getNodeFactory(),
                      getLoadedGameClasses());
  yvo::CProfileManager* profiles = device()->getProfileManager();
  ASSERT_TRUE(profiles->addProfile(u"Tester"));
  ASSERT_TRUE(profiles->setActiveProfile(0));
  yvo::CProfile* player = profiles->getActiveProfile();
  player->setInt("LevelIndex", 1);
  player->setBool("ShowTutorialOn", false);
  for (char c : std::string("wolfdawn")) {
    yvo::CEventInputKeyUp key(static_cast<char16_t>(c), c - 'a' + 'A', false, false);
    app_->OnKeyUp(&key);
  }
  ASSERT_TRUE(GApplication::isDebugMode());

  auto* loading = yvo::kind_cast<GLoadingLevelScene>(
      top()->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1));
  ASSERT_NE(loading, nullptr);
  GGamePlayScene* first = runUntilPlay();
  ASSERT_NE(first, nullptr) << log_;
  GGameLevelScene* level = first->getLevelScene();
  ASSERT_NE(level, nullptr);
  // The day runs only while the play scene is shown: close the cards it opens over itself.
  for (int32_t i = 0; i < 100; ++i) {
    if (top() != first && !app_->getUiSceneManager()->isInTransition(top())) top()->goBack(0);
    frames(1);
  }
  ASSERT_EQ(top(), first);
  level->startWaves();
  for (int32_t i = 0;
       i < 2000 && comparableSave(documentOf(level)).find("<Client ") == std::string::npos; ++i) {
    frames(1);
  }
  ASSERT_FALSE(level->isDayOver());

  yvo::CEventInputKeyUp save(0, kSaveKey, false, true);
  EXPECT_FALSE(first->OnKeyUp(&save));
  std::ifstream file(userDataFolder() + "/save.dat", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Clients were in the club: the restore has them to bring back.
  ASSERT_NE(comparableSave(saved).find("<Client "), std::string::npos) << comparableSave(saved);

  yvo::CEventInputKeyUp load(0, kLoadKey, false, true);
  EXPECT_FALSE(first->OnKeyUp(&load));
  EXPECT_TRUE(player->getBool("Cheat_LoadAfterRestart"));
  GGamePlayScene* second = runUntilPlay();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_FALSE(player->getBool("Cheat_LoadAfterRestart"));
  EXPECT_EQ(second->getLevelScene(), level);
  EXPECT_TRUE(level->isRestarted());
  EXPECT_EQ(comparableSave(documentOf(level)), comparableSave(saved));
}

}  // namespace
}  // namespace plimova
