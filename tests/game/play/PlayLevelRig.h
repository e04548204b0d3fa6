// The running game with an active player and a level pushed in the game-play scene, both from
// fixture scene files, for the end of a level, the tutorials and the developer keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/app/GAchievements.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/GGamePlayScene.h"
#include "game/program/GameClassRegistry.h"
#include "game/tutorial/GTutorialController.h"
#include "game/tutorial/GTutorialHint.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace testing {

inline int32_t playName(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

// A scene-file node with its type, name, children and empty states.
inline std::string playNode(const std::string& type, const std::string& name,
                            const std::string& children = "",
                            const std::vector<std::string>& states = {}) {
  std::string text = "<SceneNode Type=\"" + type + "\"><Properties>";
  if (!name.empty()) text += "<string Name=\"Name\" Value=\"" + name + "\"/>";
  text += "</Properties>";
  if (!states.empty()) {
    text += "<States>";
    for (const std::string& state : states) text += "<State Name=\"" + state + "\"></State>";
    text += "</States>";
  }
  return text + children + "</SceneNode>";
}

// The play scene's tree; DarkFg only when asked for.
inline std::string playSceneText(bool withDarkFg) {
  const std::string gameMenu =
      playNode("ControlNode", "GameMenu",
               playNode("BaseNode", "Money", playNode("TextNode", "MoneyText")) +
                   playNode("ControlNode", "SkipTutorialButton"));
  return playNode(
      "GGamePlayScene", "",
      playNode("ControlNode", "Scene",
               (withDarkFg ? playNode("BaseNode", "DarkFg", "", {"RestartBefore", "RestartAfter"})
                           : std::string()) +
                   playNode("BaseNode", "PopupsLayer") + gameMenu));
}

class PlayLevelTest : public ShellTest {
 protected:
  // Targets of the fixture level's three medals.
  static constexpr float kT1 = 1000.0f;
  static constexpr float kT2 = 2000.0f;
  static constexpr float kT3 = 3000.0f;

  PlayLevelTest() {
    GApplication::resetDebugModeForTests();
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
    writeAsset("levels/TestLevel.zscn", playNode("GGameLevelScene", "Level"));
    writeAsset("scenes/NewAwardScene.zscn",
               playNode("GAwardUnlockedScene", "", playNode("ControlNode", "Scene")));
    writeAsset("scenes/LevelCompletedScene.zscn",
               playNode("GLevelCompletedScene", "", playNode("ControlNode", "Scene")));
  }
  ~PlayLevelTest() override {
    level = nullptr;
    stop();
    GApplication::resetDebugModeForTests();
  }

  void startWithPlayer() {
    ASSERT_TRUE(startWithGameClasses());
    player = addActivePlayer();
    ASSERT_NE(player, nullptr);
    player->setBool("ShowTutorialOn", true);
  }

  // A scene file loaded as a node, one reference for the caller.
  yvo::RefPointer<yvo::BaseNode> loadNode(const char16_t* path) {
    yvo::IContent* content =
        app_->getContentManager()->load(yvo::BaseNode::kContentType, path, true);
    if (!content) return nullptr;
    return yvo::RefPointer<yvo::BaseNode>::adopt(static_cast<yvo::BaseNode*>(content));
  }

  // The fixture level of the number in the setting, shown by the world scene manager as the
  // loading scene leaves it.
  GGameLevelScene* makeLevel(int32_t levelIndex, int32_t setting = 1, int32_t levelTime = 100000) {
    yvo::RefPointer<yvo::BaseNode> node = loadNode(u"levels/TestLevel.zscn");
    auto* made = yvo::kind_cast<GGameLevelScene>(node.get());
    if (!made) return nullptr;
    level = yvo::RefPointer<GGameLevelScene>::retain(made);
    config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    config->levelIndex = levelIndex;
    config->settingIndex = setting;
    config->levelTime = levelTime;
    config->targetMoney = kT1;
    config->targetExpertMoney = kT2;
    config->targetMasterMoney = kT3;
    level->setLevelConfig(config.get());
    level->setObjectConfigurations(app_->getObjectConfigurations());
    app_->getWorldSceneManager()->setScene(level.get());
    level->resetLevel(true);
    return made;
  }

  // The play scene given the level and pushed over the top scene, settled.
  GGamePlayScene* pushPlay(bool withDarkFg = false, UpgradesConfiguration* upgrades = nullptr) {
    writeAsset("scenes/GamePlayScene.zscn", playSceneText(withDarkFg));
    yvo::RefPointer<yvo::BaseNode> node = loadNode(u"scenes/GamePlayScene.zscn");
    auto* scene = yvo::kind_cast<GGamePlayScene>(node.get());
    if (!scene || !scene->setLevel(level.get(), upgrades)) return nullptr;
    if (!top()->showModal(scene, false)) return nullptr;
    frames(5);
    return scene;
  }

  // The level's counters as a save document gives them.
  void setLevelState(const std::string& money, int32_t lost = 0, int32_t hearts = 0,
                     int32_t elapsed = 0) {
    const std::string path = root_ + "/state.xml";
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<SaveData><LostClients Value=\"" << lost
                        << "\"/><Money Value=\"" << money << "\"/><Hearts Value=\"" << hearts
                        << "\"/><ElapsedTime Value=\"" << elapsed << "\"/></SaveData>";
    yvo::IXmlStreamReader* reader =
        device()->getFilesManager()->openXmlReaderAt(yvo::WString(path.c_str()));
    ASSERT_NE(reader, nullptr);
    while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
    }
    level->readSaveData(*reader);
    reader->release();
  }

  void typeDebugCode() {
    for (char c : std::string("wolfdawn")) {
      yvo::CEventInputKeyUp key(static_cast<char16_t>(c), c - 'a' + 'A', false, false);
      app_->OnKeyUp(&key);
    }
    ASSERT_TRUE(GApplication::isDebugMode());
  }

  // A key released over the play scene; true when the scene consumed it.
  static bool pressKey(GGamePlayScene* scene, int32_t virtualKey, bool shift = false,
                       bool control = false) {
    yvo::CEventInputKeyUp key(0, virtualKey, shift, control);
    return scene->OnKeyUp(&key);
  }

  // The tutorial templates in the UI scene manager's collection: the window the controller
  // needs to run a script.
  void installTutorialTemplates() {
    writeAsset("scenes/Templates.zscn",
               playNode("TemplateCollectionNode", "",
                        playNode("BaseNode", "TutorialWindow", playNode("TextNode", "Text"),
                                 {"NavTo", "NavFrom"})));
    yvo::RefPointer<yvo::BaseNode> node = loadNode(u"scenes/Templates.zscn");
    auto* collection = yvo::kind_cast<yvo::TemplateCollectionNode>(node.get());
    ASSERT_NE(collection, nullptr);
    app_->getUiSceneManager()->setTemplateCollection(collection);
  }

  // A tutorial file of one hint with the text, waiting for a click.
  void writeTutorial(const std::string& name, const std::string& text) {
    writeAsset("levels/tutorials/" + name + ".xml",
               "<?xml version=\"1.0\"?>\n<Tutorial><Hint><Text Value=\"" + text +
                   "\"/><Actions><Action Type=\"MouseClick\"></Action></Actions></Hint>"
                   "</Tutorial>");
  }

  // The first hint's text of each tutorial in the list, in order.
  static std::vector<std::string> tutorialTexts(const GGamePlayScene* scene) {
    std::vector<std::string> texts;
    for (const auto& tutorial : scene->getTutorials()) {
      GTutorialScript* script = tutorial->getScript();
      texts.push_back(script && !script->hints.empty()
                          ? std::string(yvo::String(script->hints[0]->text.c_str()).c_str())
                          : std::string());
    }
    return texts;
  }

  // Cues of the names on the device's player over recording sounds, counted by cueStarts.
  void recordCues(const std::vector<std::string>& cues) {
    yvo::CSoundCuePlayer* cuePlayer = app_->getDevice()->getSoundCuePlayer();
    for (const std::string& cue : cues) {
      const std::string path = cue + ".wav";
      sounds.addSound(path.c_str(), static_cast<int32_t>(cueNames.size()));
      yvo::CSoundCue* made =
          yvo::testing::readCue("<SoundCue GroupID='0'><Sound Filename='" + path + "'/></SoundCue>",
                                cue.c_str(), &sounds);
      cuePlayer->addCue(made);
      made->release();
      cueNames.push_back(cue);
    }
  }
  int32_t cueStarts(const std::string& cue) const {
    int32_t count = 0;
    for (int32_t id : sounds.board->starts) count += cueNames[static_cast<size_t>(id)] == cue;
    return count;
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }
  GAchievements* awards() const { return app_->getAchievements(); }

  yvo::RefPointer<GGameLevelScene> level;
  yvo::RefPointer<LevelConfig> config;
  yvo::CProfile* player = nullptr;
  yvo::testing::SoundContentManager sounds;
  std::vector<std::string> cueNames;
};

}  // namespace testing
}  // namespace plimova
