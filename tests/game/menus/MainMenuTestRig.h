// The real application with fixture scene files for the main menu and the player selection:
// a plain scene at the bottom of the stack, the menu shown over it as the intro shows it, and
// nodes that note every state they are asked for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/program/GameClassRegistry.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace mainmenu_testing {

// A control that notes the name of every state it is set to or started in.
class StateRecorder : public yvo::ControlNode {
 public:
  // Takes the creation context the node factory hands in; parent and scene manager default to
  // null, so makeTestNode can build it from the context alone.
  explicit StateRecorder(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                         yvo::ISceneManager* sceneManager = nullptr)
      : ControlNode(context, parent, sceneManager) {}
  // Clones through cloneAs with this class as the type, so a cloned node is still a StateRecorder
  // and still overrides setState and startState.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<StateRecorder>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
  // Records the state's registered name before passing the request on, so the request is noted
  // whether or not ControlNode then changes anything.
  void setState(int32_t stateId, yvo::StateFallback fallback) override {
    states.push_back(yvo::NameRegistry::getName(stateId).c_str());
    ControlNode::setState(stateId, fallback);
  }
  // Started states go into the same list as set ones, so count and lastOf cannot tell a setState
  // from a startState.
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    states.push_back(yvo::NameRegistry::getName(stateId).c_str());
    ControlNode::startState(stateId, fallback, notifyId);
  }
  // Counts exact matches over every recorded request: a state asked for twice gives 2, and a name
  // never asked for gives 0.
  int32_t count(const std::string& state) const {
    int32_t n = 0;
    for (const std::string& s : states) n += s == state ? 1 : 0;
    return n;
  }
  // The last of the given states this node was asked for, or empty.
  std::string lastOf(const std::vector<std::string>& among) const {
    // Walks the record from the newest entry back and returns at the first entry found in among,
    // so the order of among does not matter; states {NavTo, Easy, Hard, Easy} with among {Hard,
    // Easy} give "Easy".
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
      for (const std::string& s : among) {
        if (*it == s) return s;
      }
    }
    return std::string();
  }
  // Names in the order they were requested; this class never clears them.
  std::vector<std::string> states;
};

// A stand-in for the level results scene: only its kind matters to the menus.
class LevelCompletedStandIn : public yvo::SceneNode {
  // YVO_TYPE ties this class to SceneNode as its base with the kind number 1117; apart from
  // cloning, this is all the class adds.
  YVO_TYPE(SceneNode, 1117)

 public:
  explicit LevelCompletedStandIn(const yvo::NodeCreationContext& context,
                                 yvo::BaseNode* parent = nullptr,
                                 yvo::ISceneManager* sceneManager = nullptr)
      : SceneNode(context, parent, sceneManager) {}
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<LevelCompletedStandIn>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
};

// Creation function for registerNodeClass: builds the given node type from the factory's context
// alone and returns a new heap object.
template <typename Node>
yvo::BaseNode* makeTestNode(const yvo::NodeCreationContext& context) {
  return new Node(context);
}

// One scene-file node: its class, name, further properties and children.
inline std::string node(const std::string& type, const std::string& name,
                        const std::string& children = std::string(),
                        const std::string& properties = std::string()) {
  // Builds the XML by plain concatenation without escaping, so names and values must not hold
  // quotes or angle brackets; node("ControlNode", "OkButton") gives a SceneNode of Type
  // ControlNode with a single Name property of OkButton and no children.
  return "<SceneNode Type=\"" + type + "\"><Properties><string Name=\"Name\" Value=\"" + name +
         "\"/>" + properties + "</Properties>" + children + "</SceneNode>";
}

// The value is three numbers separated by semicolons, as in "50;100;0".
inline std::string vector3(const std::string& name, const std::string& value) {
  return "<vector3d Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

// Root MainMenu of the given class holds a Scene child with Menu (welcome text, difficulty icon,
// six buttons), the credits tip and Bg; the class parameter lets another scene class get the same
// tree.
inline std::string fullMainMenuText(const std::string& sceneClass = "GMainMenuScene") {
  std::string buttons;
  for (const char* name : {"QuitButton", "ChangePlayerButton", "NewGameButton", "OptionsButton",
                           "CreditsButton", "AwardsButton"}) {
    buttons += node("ControlNode", name);
  }
  // The difficulty icon is a StateRecorder, so a test can read which states the menu set on it.
  const std::string menu =
      node("ControlNode", "Menu",
           node("TextNode", "WelcomeText") + node("TestStateRecorder", "DifficultyIcon") + buttons);
  const std::string bg =
      node("ControlNode", "Bg",
           node("TestStateRecorder", "Velna") + node("TestStateRecorder", "ClipNode"));
  return node(sceneClass, "MainMenu",
              node("ControlNode", "Scene", menu + node("TextNode", "CreditsTipText") + bg));
}

// The list's cells are 300 x 40 and eight fit; the list stands at y = 100.
inline std::string selectPlayerText() {
  // Bounds 300 x 320 with the template's 40-high cells give 320 / 40 = 8 rows.
  std::string children = node("ListNode", "PlayersList", std::string(),
                              vector3("Position", "50;100;0") + vector3("Bounds", "300;320;0") +
                                  "<string Name=\"TemplateName\" Value=\"PlayersListTemplate\"/>");
  for (const char* name : {"OkButton", "CancelButton", "DeletePlayerButton"}) {
    children += node("ControlNode", name);
  }
  children += node("ControlNode", "NewPlayerButton", std::string(), vector3("Position", "70;0;2"));
  return node("GSelectPlayerScene", "SelectPlayer", node("ControlNode", "Scene", children));
}

// Edit field, OK and Cancel, and the two difficulty check boxes, all under the Scene child, where
// click looks for controls.
inline std::string inputNameText() {
  return node("GSelectPlayerInputNameScene", "SelectPlayerInputName",
              node("ControlNode", "Scene",
                   node("EditNode", "NameEdit") + node("ControlNode", "OkButton") +
                       node("ControlNode", "CancelButton") + node("CheckBoxNode", "HardButton") +
                       node("CheckBoxNode", "EasyButton")));
}

// PlayersListTemplate's Element is a 300 x 40 StateRecorder matching the list's cells;
// MessageBox2Buttons is 400 x 200.
inline std::string menuTemplatesText() {
  return node(
      "TemplateCollectionNode", "Templates",
      node("ControlNode", "PlayersListTemplate",
           node("TestStateRecorder", "Element", std::string(), vector3("Bounds", "300;40;0")),
           vector3("Bounds", "300;320;0")) +
          node("ControlNode", "MessageBox2Buttons", std::string(), vector3("Bounds", "400;200;0")));
}

class MainMenuTest : public testing::ShellTest {
 protected:
  // Registers the game's node classes and the test classes, empties the dictionary and writes the
  // fixture files; all of this precedes startGame, which loads those files.
  MainMenuTest() {
    yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
    registerGameClasses(*factory, getLoadedGameClasses());
    // TestStateRecorder is the Type the fixture texts above use for recorders.
    factory->registerNodeClass(u"TestStateRecorder", &makeTestNode<StateRecorder>);
    factory->registerNodeClass(u"TestLevelCompletedScene", &makeTestNode<LevelCompletedStandIn>);
    // The dictionary belongs to the shared engine services; it is emptied here and refilled in
    // startGame with the one fixture string.
    yvo::CEngineServices::getInstance()->getDictionary()->clear();
    // The logos scene is a bare SceneNode named Bottom; startGame keeps the top scene after start
    // as bottom_.
    writeAsset("scenes/LogosScene.zscn", node("SceneNode", "Bottom"));
    writeAsset("scenes/MainMenuScene.zscn", fullMainMenuText());
    writeAsset("scenes/TemplateCollection.zscn", menuTemplatesText());
    writeAsset("strings/Dictionary.xml",
               "<Dictionary><s n=\"MainMenu_WelcomeTxt\">Hello, #p!</s></Dictionary>");
  }

  // Starts the game at its bottom scene, with the dictionary and the menus' templates.
  void startGame() {
    // An ASSERT here returns only from startGame, so a caller that must stop on failure has to
    // check HasFatalFailure.
    ASSERT_TRUE(start()) << log_;
    frames(2);
    bottom_ = app_->getUiSceneManager()->getTopScene();
    ASSERT_NE(bottom_, nullptr);
    yvo::IFilesManager* files = device()->getFilesManager();
    // A missing dictionary file leaves the dictionary empty without failing the test; the reader
    // is released after loading.
    if (yvo::IXmlStreamReader* reader = files->openXmlReaderAt(u"strings/Dictionary.xml")) {
      yvo::CEngineServices::getInstance()->getDictionary()->load(reader);
      reader->release();
    }
    // adopt takes the reference returned by load without adding another one.
    auto templates = yvo::RefPointer<yvo::IContent>::adopt(app_->getContentManager()->load(
        yvo::kContentTypeSceneNode, u"scenes/TemplateCollection.zscn", true));
    // An empty load result and a root of another kind both give null, which the assert below
    // reports.
    auto* collection = templates ? yvo::kind_cast<yvo::TemplateCollectionNode>(
                                       static_cast<yvo::BaseNode*>(templates.get()))
                                 : nullptr;
    ASSERT_NE(collection, nullptr);
    // The select-player list's TemplateName names a template in this collection.
    app_->getUiSceneManager()->setTemplateCollection(collection);
  }

  yvo::CProfileManager* profiles() const { return device()->getProfileManager(); }

  // Adds a player of the given difficulty; makes it active when asked.
  yvo::CProfile* addPlayer(const char16_t* name, int32_t difficulty = 0, bool active = false) {
    // The add is only checked with EXPECT, so after a failed add the test goes on with whichever
    // profile is last.
    EXPECT_TRUE(profiles()->addProfile(name));
    // The new profile is taken to be the last one in the manager.
    const int32_t index = profiles()->getProfileCount() - 1;
    yvo::CProfile* player = profiles()->getProfile(index);
    player->setInt("PlayerDifficulty", difficulty);
    if (active) profiles()->setActiveProfile(index);
    return player;
  }

  // The menu shown over the bottom scene as the intro shows it, its arrival finished.
  template <typename Menu>
  Menu* openMenu() {
    // Opens the menu modally over bottom_ with the NavFrom and NavTo states; the three frames then
    // let it arrive.
    bottom_->showModalFromFile(u"scenes/MainMenuScene.zscn", false, yvo::SceneNode::stateNavFrom(),
                               yvo::SceneNode::stateNavTo());
    frames(3);
    // Searches from the top scene down through getSceneBelow and returns the first scene of the
    // asked kind, or null when none is, so a scene opened above the menu does not hide it.
    for (yvo::SceneNode* s = top(); s; s = s->getSceneBelow()) {
      if (auto* menu = yvo::kind_cast<Menu>(s)) return menu;
    }
    return nullptr;
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }

  // The named control of the scene's "Scene" child finishes a click.
  static bool click(yvo::SceneNode* scene, const char* control) {
    // Scene is looked for with depth 1 and the control with -1; when either is missing, the event
    // carries a null target.
    yvo::BaseNode* inner = scene->findChildByName(name("Scene"), 1);
    yvo::BaseNode* target = nullptr;
    if (inner) target = inner->findChildByName(name(control), -1);
    yvo::CEventNodeClickFinishedNotify event(target);
    // The event goes straight to the scene's onEvent, not through input, so no pointer position is
    // involved.
    return scene->onEvent(&event);
  }
  static bool key(yvo::SceneNode* scene, int32_t virtualKey) {
    // Sends only a key-up for the virtual key.
    yvo::CEventInputKeyUp event(0, virtualKey, false, false);
    return scene->onEvent(&event);
  }
  // Names are interned in the same NameRegistry that StateRecorder reads names back from.
  static int32_t name(const char* text) { return yvo::NameRegistry::intern(yvo::String(text)); }

  // The user profile file with its 16-bit characters narrowed, for looking up plain text.
  std::string profileFile() const {
    std::ifstream in(userDataFolder() + "/profile.dat", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Dropping every zero byte narrows 16-bit text whose high bytes are zero: the bytes A, 0, n,
    // 0, n, 0 become "Ann", while a character outside that range keeps both of its bytes.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
  }

  // Set by startGame and null until then, so openMenu needs startGame to have run first.
  yvo::SceneNode* bottom_ = nullptr;
};

}  // namespace mainmenu_testing
}  // namespace plimova
