// The running game with an active player, the game's classes registered, a small level in the
// world scene manager and a game-play scene from a fixture scene file, pushed over a plain first
// scene as the loading scene pushes it. Cues named in the rig play through recording sounds.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/play/GGamePlayScene.h"
#include "game/program/GameClassRegistry.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace testing {
namespace play {

inline int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

// A scene-file node: its type, name, extra properties, children and states (raw XML each).
inline std::string node(const std::string& type, const std::string& name,
                        const std::string& children = "",
                        const std::vector<std::string>& states = {},
                        const std::string& properties = "") {
  std::string text = "<SceneNode Type=\"" + type + "\"><Properties>";
  if (!name.empty()) text += "<string Name=\"Name\" Value=\"" + name + "\"/>";
  text += properties + "</Properties>";
  if (!states.empty()) {
    text += "<States>";
    for (const std::string& state : states) {
      text +=
          state.find('<') == std::string::npos ? "<State Name=\"" + state + "\"></State>" : state;
    }
    text += "</States>";
  }
  return text + children + "</SceneNode>";
}

inline std::string bounds(float x, float y) {
  return "<vector3d Name=\"Bounds\" Value=\"" + std::to_string(x) + ";" + std::to_string(y) +
         ";0\"/>";
}

// A control that notes the states it is set to and started in, leaving out the control's own
// visual states, with the volume sound group 2 had at each setting.
class PlayProbeNode : public yvo::ControlNode {
 public:
  explicit PlayProbeNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                         yvo::ISceneManager* sceneManager = nullptr)
      : ControlNode(context, parent, sceneManager) {}
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<PlayProbeNode>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
  void setState(int32_t stateId, yvo::StateFallback fallback) override {
    const std::string name = yvo::NameRegistry::getName(stateId).c_str();
    if (isVisualState(name)) return ControlNode::setState(stateId, fallback);
    states.push_back(name);
    yvo::CYVODevice* device = yvo::getDevice();
    yvo::CSoundCuePlayer* sounds = device ? device->getSoundCuePlayer() : nullptr;
    group2Volumes.push_back(sounds ? sounds->getGroupVolume(2) : -1.0f);
    ControlNode::setState(stateId, fallback);
  }
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    started.push_back(yvo::NameRegistry::getName(stateId).c_str());
    ControlNode::startState(stateId, fallback, notifyId);
  }
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context) {
    return new PlayProbeNode(context);
  }
  static bool isVisualState(const std::string& name) {
    for (const char* visual :
         {"Normal", "Focus", "KillFocus", "NormalDisable", "FocusDisable", "Pressed", "KillPressed",
          "Press", "NormalHover", "NormalKillHover", "FocusHover", "FocusKillHover"}) {
      if (name == visual) return true;
    }
    return false;
  }

  std::vector<std::string> states;
  std::vector<std::string> started;
  std::vector<float> group2Volumes;
};

// A drift of a floating text, named "Left" or "Right".
inline std::string drift(const char* name) {
  return std::string("<Animator Type=\"KeyFrame\" Name=\"") + name +
         "\" Period=\"30\"><Properties><float Name=\"Alpha\" Value=\"0\"/></Properties>"
         "<KeyFrame t=\"0\" Value0=\"1\"/><KeyFrame t=\"5000\" Value0=\"0\"/></Animator>";
}

// A floating money template: "Holder" with "Text" and "Money" and the two drifts.
inline std::string moneyEffect(const std::string& name) {
  const std::string holder =
      node("ControlNode", "Holder", node("TextNode", "Text") + node("TextNode", "Money"),
           {"<State Name=\"SelfDestruct\">" + drift("Left") + drift("Right") + "</State>"});
  return node("PlayProbeNode", name, holder, {"SelfDestruct"},
              "<bool Name=\"Visible\" Value=\"false\"/>");
}

struct LevelSetup {
  int32_t levelIndex = 1;
  int32_t settingIndex = 1;
  int32_t levelTime = 600;
  float targetMoney = 1000.0f;
  float targetExpertMoney = 2000.0f;
  float targetMasterMoney = 3000.0f;
  const char* newClientName = nullptr;
  // Clients the object configurations know.
  std::vector<std::string> knownClients;
  bool effectsHolder = true;
};

class PlaySceneTest : public ShellTest {
 protected:
  // Cues a test can count, each with a recording sound of its own.
  static std::vector<std::string> cueNames() {
    return {"GameMusicSetting1", "GameMusicSetting2", "Goal1", "Goal2",           "Goal3",
            "Checkout",          "BonusSwap",         "Money", "NewClientWindow", "ButtonClick",
            "ShopBought",        "ShopCantBought"};
  }

  PlaySceneTest() {
    GApplication::resetDebugModeForTests();
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
    writeAsset("scenes/BriefingScene.zscn",
               node("GGameBriefingScene", "Briefing", node("ControlNode", "Scene")));
    writeAsset("scenes/GameNewClientScene.zscn",
               node("GGameNewClientScene", "NewClient", node("ControlNode", "Scene")));
    writeAsset("scenes/InGameMenuScene.zscn", node("SceneNode", "InGameMenu"));
  }
  ~PlaySceneTest() override {
    play_ = nullptr;
    level_ = nullptr;
    stop();
    GApplication::resetDebugModeForTests();
  }

  // The game-play scene file with every named node of the HUD.
  static std::string playSceneText() {
    const std::string money =
        node("ControlNode", "Money",
             node("TextNode", "MoneyText") + node("TextNode", "GoalLabel") +
                 node("TextNode", "GoalText") + node("TextNode", "LevelText"));
    const std::string time =
        node("ControlNode", "Time",
             node("PlayProbeNode", "TimeClosedNode", "", {"Closed", "Opened"}) +
                 node("ControlNode", "Arrow") + node("GEllipseSectorNode", "Ellipse"));
    const std::string gameMenu =
        node("PlayProbeNode", "GameMenu",
             money + time + node("ControlNode", "SkipTutorialButton") +
                 node("GTwoSpritesProgressBarNode", "RankStarNode", "", {}, bounds(200, 40)),
             {"Bronze", "Silver", "Gold", "Shine"});
    const std::string scene =
        node("ControlNode", "Scene",
             node("PlayProbeNode", "DarkFg", "", {"RestartBefore", "RestartAfter"}) +
                 node("ControlNode", "PopupsLayer") + gameMenu);
    return node("GGamePlayScene", "GamePlay", scene);
  }

  // UI templates: medal pop-ups, the swap text and the coin burst.
  static std::string uiTemplatesText() {
    return node(
        "TemplateCollectionNode", "UiTemplates",
        node("ControlNode", "GoalText", "", {}, "<bool Name=\"Visible\" Value=\"false\"/>") +
            node("ControlNode", "ExpertText", "", {}, "<bool Name=\"Visible\" Value=\"false\"/>") +
            node("ControlNode", "MasterText", "", {}, "<bool Name=\"Visible\" Value=\"false\"/>") +
            moneyEffect("SwapText") + moneyEffect("MoneySpawnerEffect"));
  }

  // Level templates: the floating money texts.
  static std::string worldTemplatesText() {
    return node("TemplateCollectionNode", "WorldTemplates",
                moneyEffect("MoneyEffect") + moneyEffect("ChainEffect") + moneyEffect("CMEffect"));
  }

  // Starts the game with player "Ann" active, the game's classes and the cues registered.
  void startGame() {
    ASSERT_TRUE(startWithGameClasses()) << log_;
    yvo::CEngineServices::getInstance()->getNodeFactory()->registerNodeClass(
        u"PlayProbeNode", &PlayProbeNode::create);
    player = addActivePlayer();
    ASSERT_NE(player, nullptr);
    setText("MoneyDollar", u"$#p");
    // Process-wide, and other tests change it.
    setThousandsDelimiter(u',');
    yvo::CSoundCuePlayer* sounds = device()->getSoundCuePlayer();
    const std::vector<std::string> cues = cueNames();
    for (int32_t id = 0; id < static_cast<int32_t>(cues.size()); ++id) {
      const std::string& name = cues[static_cast<size_t>(id)];
      const std::string path = name + ".wav";
      sounds_.addSound(path.c_str(), id);
      yvo::CSoundCue* cue =
          yvo::testing::readCue("<SoundCue GroupID='0'><Sound Filename='" + path + "'/></SoundCue>",
                                name.c_str(), &sounds_);
      sounds->addCue(cue);
      cue->release();
    }
    app_->getUiSceneManager()->setTemplateCollection(
        loadTemplates("scenes/UiTemplates.zscn", uiTemplatesText()).get());
    app_->getWorldSceneManager()->setTemplateCollection(
        loadTemplates("scenes/WorldTemplates.zscn", worldTemplatesText()).get());
  }

  yvo::RefPointer<yvo::TemplateCollectionNode> loadTemplates(const std::string& path,
                                                             const std::string& text) {
    writeAsset(path, text);
    yvo::IContent* content = app_->getContentManager()->load(
        yvo::BaseNode::kContentType, yvo::WString(std::u16string(path.begin(), path.end()).c_str()),
        true);
    auto* node =
        content ? yvo::kind_cast<yvo::TemplateCollectionNode>(static_cast<yvo::BaseNode*>(content))
                : nullptr;
    EXPECT_NE(node, nullptr) << path;
    auto held = yvo::RefPointer<yvo::TemplateCollectionNode>::retain(node);
    if (content) content->release();
    return held;
  }

  void setText(const char* key, const char16_t* text) {
    yvo::CEngineServices::getInstance()->getDictionary()->findOrInsert(key) = text;
  }

  // The level the loading scene would have prepared, as the world scene manager's scene.
  GGameLevelScene* makeLevel(const LevelSetup& setup = LevelSetup()) {
    const yvo::NodeCreationContext context(app_->getContentManager(), -1);
    level_ = yvo::RefPointer<GGameLevelScene>::adopt(new GGameLevelScene(context));
    level_->setBounds(yvo::Vector3d(1024.0f, 768.0f, 0.0f));
    if (setup.effectsHolder) {
      auto* holder = new yvo::ControlNode(context, level_.get(), nullptr);
      holder->setName(nameOf("EffectsHolder"));
      holder->setBounds(yvo::Vector3d(800.0f, 600.0f, 40.0f));
      holder->release();
    }
    level_->bindChildren();
    config_ = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    config_->levelIndex = setup.levelIndex;
    config_->settingIndex = setup.settingIndex;
    config_->levelTime = setup.levelTime;
    config_->targetMoney = setup.targetMoney;
    config_->targetExpertMoney = setup.targetExpertMoney;
    config_->targetMasterMoney = setup.targetMasterMoney;
    config_->newClientName = setup.newClientName ? nameOf(setup.newClientName) : -1;
    objects_ = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
    std::string clients = "<Objects>";
    for (const std::string& name : setup.knownClients) {
      clients += "<Client><Name Value=\"" + name + "\"/></Client>";
    }
    yvo::CXmlStreamReader* reader = yvo::testing::readerOnFirstElement(clients + "</Objects>");
    objects_->load(*reader);
    reader->release();
    // One wave that waits ten minutes once released, so its countdown tells the release.
    ClientsQueueEntry wave;
    wave.time = 600000;
    config_->clientsQueue.append(wave);
    level_->setLevelConfig(config_.get());
    level_->setObjectConfigurations(objects_.get());
    level_->buildClientWaves(config_->clientsQueue, nullptr);
    level_->setDayClockStopped(true);
    app_->getWorldSceneManager()->setScene(level_.get());
    return level_.get();
  }

  // Writes and loads a play scene file; null when it is no play scene. The content manager
  // keeps what it loaded: another text needs another path.
  GGamePlayScene* loadPlayScene(const std::string& text = playSceneText(),
                                const std::string& path = "scenes/GamePlayScene.zscn") {
    writeAsset(path, text);
    yvo::IContent* content = app_->getContentManager()->load(
        yvo::BaseNode::kContentType, yvo::WString(std::u16string(path.begin(), path.end()).c_str()),
        true);
    play_ = yvo::RefPointer<GGamePlayScene>::retain(
        content ? yvo::kind_cast<GGamePlayScene>(static_cast<yvo::BaseNode*>(content)) : nullptr);
    if (content) content->release();
    return play_.get();
  }

  // The whole start: game, level, play scene set and pushed over the first scene.
  void startPlay(const LevelSetup& setup = LevelSetup(), int32_t settleFrames = 10) {
    startGame();
    makeLevel(setup);
    ASSERT_NE(loadPlayScene(), nullptr);
    ASSERT_TRUE(play_->setLevel(level_.get(), nullptr));
    push(settleFrames);
  }

  void push(int32_t settleFrames = 10) {
    ASSERT_TRUE(top()->showModal(play_.get(), false, yvo::SceneNode::stateNavFrom(),
                                 yvo::SceneNode::stateNavTo()));
    frames(settleFrames);
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }

  // The top scene goes back to the one below it.
  void closeTop(int32_t settleFrames = 10) {
    ASSERT_TRUE(top()->goBack(0));
    frames(settleFrames);
  }

  // Starts of the cue since the game started.
  int32_t cueStarts(const char* name) const {
    const std::vector<std::string> cues = cueNames();
    int32_t id = -1;
    for (size_t i = 0; i < cues.size(); ++i) {
      if (cues[i] == name) id = static_cast<int32_t>(i);
    }
    int32_t count = 0;
    for (int32_t started : sounds_.board->starts) count += started == id ? 1 : 0;
    return count;
  }
  void forgetCues() { sounds_.board->starts.clear(); }

  PlayProbeNode* probe(yvo::BaseNode* node) const { return dynamic_cast<PlayProbeNode*>(node); }

  // The level's first wave has been released.
  bool firstWaveReleased() const {
    return level_->getWaves().size() > 0 && level_->getWaves()[0].countdown >= 0;
  }

  yvo::CProfile* player = nullptr;
  yvo::testing::SoundContentManager sounds_;
  yvo::RefPointer<GGameLevelScene> level_;
  yvo::RefPointer<LevelConfig> config_;
  yvo::RefPointer<ObjectConfigurations> objects_;
  yvo::RefPointer<GGamePlayScene> play_;

  // ---- PLAY-B: additions for the result, tutorial and developer-key tests below ----
  // ---- end of PLAY-B's block ----
};

}  // namespace play
}  // namespace testing
}  // namespace plimova
