// The map scene over a running headless game from fixture files: ten level buttons and four
// act buttons that note the states they are asked for, a hint panel with its four texts, level
// configurations with the goals 1000, 2000 and 3000, the map dictionary entries and the star
// pictures. Arrivals are delivered to the map as the scene manager delivers them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapScene.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/support/MenuSceneTestRig.h"

namespace plimova {
namespace testing {

// A node of the given class that notes the name of every state it is set to or started in.
template <typename Base>
class MapStateRecorder : public Base {
 public:
  // Forwards the context, parent and scene manager to Base unchanged, so makeMapTestNode can build
  // it from a context alone while the other two stay null.
  explicit MapStateRecorder(const yvo::NodeCreationContext& context,
                            yvo::BaseNode* parent = nullptr,
                            yvo::ISceneManager* sceneManager = nullptr)
      : Base(context, parent, sceneManager) {}
  // Overridden so that a clone is built as MapStateRecorder rather than as Base, keeping the
  // recording in copies of the node.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return this->template cloneAs<MapStateRecorder>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
  // The name is pushed before Base acts, so a requested state is logged even if Base then does
  // nothing with it.
  void setState(int32_t stateId, yvo::StateFallback fallback) override {
    states.push_back(yvo::NameRegistry::getName(stateId).c_str());
    Base::setState(stateId, fallback);
  }
  // setState and startState feed the same log, so a test sees one list in call order, whichever
  // way a state was asked for.
  void startState(int32_t stateId, yvo::StateFallback fallback, int32_t notifyId) override {
    states.push_back(yvo::NameRegistry::getName(stateId).c_str());
    Base::startState(stateId, fallback, notifyId);
  }
  // State names in the order they were asked for, repeats kept; countOf counts them.
  std::vector<std::string> states;
};

using RecordingMapNode = MapStateRecorder<yvo::BaseNode>;
using RecordingActButton = MapStateRecorder<yvo::ButtonNode>;

// A factory function of the shape registerNodeClass takes, one instantiation per recorder class.
template <typename Node>
yvo::BaseNode* makeMapTestNode(const yvo::NodeCreationContext& context) {
  return new Node(context);
}

// startMapGame prepares the game, then showMap loads the scene text and keeps the map; the
// accessors below all read through map, so they need a showMap that returned non-null.
class MapSceneTest : public MenuSceneTest {
 protected:
  // Long enough that no test sees it end unless it waits for it.
  static constexpr int32_t kChangeActMs = 400;

  // Builds one property element, e.g. property("bool", "Visible", "false") gives <bool
  // Name="Visible" Value="false"/>.
  static std::string property(const std::string& kind, const std::string& name,
                              const std::string& value) {
    return "<" + kind + " Name=\"" + name + "\" Value=\"" + value + "\"/>";
  }
  // A node with properties beyond its name.
  static std::string nodeWith(const std::string& type, const std::string& name,
                              const std::string& properties, const std::string& children = "",
                              const std::string& states = "") {
    // Name always comes first in Properties, followed by the extra properties; States goes before
    // the children.
    std::string text = "<SceneNode Type=\"" + type + "\"><Properties>" +
                       property("string", "Name", name) + properties + "</Properties>";
    // A States element is written only when states were given.
    if (!states.empty()) text += "<States>" + states + "</States>";
    return text + children + "</SceneNode>";
  }

  static std::string buttonLook(const std::string& name) {
    // Each button look holds a Star sprite and a Text node as direct children.
    return node("ControlNode", name, node("SpriteNode", "Star") + node("TextNode", "Text"));
  }

  // Level buttons 70 apart in a row at (100, 600); the hint at (5, 5).
  static std::string mapSceneText(int32_t levelButtons = 10) {
    std::string buttons;
    for (int32_t i = 0; i < levelButtons; ++i) {
      // Slot i gets x offset 70 * i, so Level1 is at 0 and Level10 at 630 within the row.
      buttons += nodeWith("GMapLocationButton", "Level" + std::to_string(i + 1),
                          property("vector3d", "Position", std::to_string(70 * i) + ";0;0") +
                              property("string", "TemplateName", "MapButton"));
    }
    // Children of another kind are not buttons of the row.
    buttons += node("BaseNode", "RowDecoration");
    // A child of another kind placed ahead of the act buttons, so the acts are not the only
    // children of ActButtons.
    std::string acts = node("BaseNode", "ActDecoration");
    for (int32_t i = 0; i < 4; ++i) {
      // This class exists in the factory only after startMapGame registered it, so the text must
      // be loaded after that.
      acts += node("TestRecordingActButton", "Act" + std::to_string(i + 1));
    }
    std::string texts;
    for (const char* name : {"ActText", "LevelText", "MoneyLabelText", "MoneyText"}) {
      texts += node("TextNode", name);
    }
    // Hidden at first, with OnAppear and OnDisappear lasting 200 ms each, so a test must advance
    // 200 ms to see either end.
    const std::string hint =
        nodeWith("TestRecordingMapNode", "Hint",
                 property("vector3d", "Position", "5;5;7") + property("bool", "Visible", "false"),
                 texts, timedState("OnAppear", 200) + timedState("OnDisappear", 200));
    const std::string layers = node("BaseNode", "Sea") + node("BaseNode", "Birds") +
                               node("BaseNode", "Human") + node("BaseNode", "Cars");
    // The row records the states asked of it and carries ChangeActBefore lasting kChangeActMs.
    const std::string scene = node("BaseNode", "Bg", layers) +
                              nodeWith("TestRecordingMapNode", "LevelButtons",
                                       property("vector3d", "Position", "100;600;0"), buttons,
                                       timedState("ChangeActBefore", kChangeActMs)) +
                              node("BaseNode", "ActButtons", acts) + hint +
                              node("BaseNode", "Effects") + node("ButtonNode", "PlayButton") +
                              node("ButtonNode", "BackButton");
    // The Scene child records too and has a 100 ms FirstTimeAnim.
    return "<SceneNode Type=\"GMapScene\">" +
           node("TestRecordingMapNode", "Scene", scene, timedState("FirstTimeAnim", 100)) +
           "</SceneNode>";
  }

  // Debug mode is reset both before and after each test, so one that switched it on does not carry
  // into the next.
  MapSceneTest() { GApplication::resetDebugModeForTests(); }
  ~MapSceneTest() override { GApplication::resetDebugModeForTests(); }

  // The game with player "Ann", the map's templates, dictionary, goals and star pictures.
  void startMapGame() {
    startWithPlayer();
    // Registration has to come before showMap, since the scene text names these two classes.
    yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
    factory->registerNodeClass(u"TestRecordingMapNode", &makeMapTestNode<RecordingMapNode>);
    factory->registerNodeClass(u"TestRecordingActButton", &makeMapTestNode<RecordingActButton>);
    useTemplates(buttonLook("MapButton") + buttonLook("MapButtonCurrent"));
    yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
    // Cleared first, so the map finds only these three entries.
    dictionary->clear();
    dictionary->findOrInsert("Map_Act") = u"Act #p";
    dictionary->findOrInsert("Map_Level") = u"Level #p";
    dictionary->findOrInsert("MoneyDollar") = u"$#p";
    // A comma delimiter, so amounts show grouped with commas.
    setThousandsDelimiter(u',');
    LevelsConfiguration* levels = app_->getLevelConfigurations();
    levels->clear();
    // 44 identical levels, each with the goals 1000, 2000 and 3000.
    for (int32_t i = 0; i < 44; ++i) {
      auto level = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
      level->targetMoney = 1000.0f;
      level->targetExpertMoney = 2000.0f;
      level->targetMasterMoney = 3000.0f;
      levels->levels.append(level);
    }
    // Each star picture is one flat colour, so a test can tell bronze, silver and gold apart by
    // pixel.
    writePng("scenes/images/Map/BronzeStar.png", 0xFFA05020u);
    writePng("scenes/images/Map/SilverStar.png", 0xFFC0C0C0u);
    writePng("scenes/images/Map/GoldStar.png", 0xFFFFD000u);
  }

  // Shows the map over the bottom scene; its arrival has run.
  GMapScene* showMap(const std::string& text = mapSceneText()) {
    // The asset is overwritten on every call, so a test can show a changed text.
    writeAsset("scenes/MapScene.zscn", text);
    yvo::SceneNode* shown = top()->showModalFromFile(u"scenes/MapScene.zscn", false);
    // kind_cast yields null when the loaded root is not a GMapScene; map and the result are then
    // null.
    map = shown ? yvo::kind_cast<GMapScene>(shown) : nullptr;
    return map;
  }

  // The map arrives again, from the given scene.
  bool arrive(yvo::SceneNode* from) {
    // The event the scene manager sends on arrival, with from as the scene being left; the result
    // is whether the map handled it.
    yvo::CEventNodeSceneTransitionBegin event(from, map, true);
    return map->onEvent(&event);
  }

  yvo::BaseNode* sceneChild(const char* name) const {
    // Searches one level deep for Scene under the map, then for the name under Scene; null if
    // either is missing.
    yvo::BaseNode* scene = map->findChildByName(nameOf("Scene"), 1);
    return scene ? scene->findChildByName(nameOf(name), 1) : nullptr;
  }
  RecordingMapNode* levelRow() const {
    // The cast relies on the scene text giving LevelButtons the recorder type, as mapSceneText
    // does.
    return static_cast<RecordingMapNode*>(map->getLevelButtonsNode());
  }
  RecordingActButton* actButton(uint32_t act) const {
    // The cast needs every act button to be a TestRecordingActButton, as in mapSceneText.
    return static_cast<RecordingActButton*>(map->getActButtons()[act]);
  }
  GMapLocationButton* levelButton(uint32_t slot) const { return map->getLevelButtons()[slot]; }
  RecordingMapNode* hint() const { return static_cast<RecordingMapNode*>(map->getHintNode()); }
  std::u16string hintText(const char* name) const {
    // Empty when the named child is missing or is not a TextNode.
    auto* text = yvo::kind_cast<yvo::TextNode>(hint()->findChildByName(nameOf(name), 1));
    return text ? std::u16string(text->getText().c_str()) : std::u16string();
  }

  // Counts exact matches, e.g. {"A", "B", "A"} with "A" gives 2.
  static int32_t countOf(const std::vector<std::string>& states, const std::string& state) {
    int32_t n = 0;
    for (const std::string& s : states) n += s == state ? 1 : 0;
    return n;
  }
  static bool isCurrent(const GMapLocationButton* button) {
    // A button is current when its template name equals the one GMapLocationButton gives for the
    // current look.
    return button->getTemplateName() == GMapLocationButton::templateMapButtonCurrent();
  }
  // The row's labels, "1.1" to "1.10" for act 0.
  std::vector<std::u16string> labels() const {
    std::vector<std::u16string> texts;
    for (GMapLocationButton* button : map->getLevelButtons()) {
      texts.push_back(button->getText().c_str());
    }
    return texts;
  }
  // act counts from 0, so labelsOfAct(1) gives "2.1" to "2.10".
  static std::vector<std::u16string> labelsOfAct(int32_t act) {
    std::vector<std::u16string> texts;
    for (int32_t i = 1; i <= 10; ++i) {
      const std::string label = std::to_string(act + 1) + "." + std::to_string(i);
      // Widening byte by byte is enough because the labels hold only digits and dots.
      texts.push_back(std::u16string(label.begin(), label.end()));
    }
    return texts;
  }
  // The enabled flag of every button of the row.
  std::vector<bool> enabledButtons() const {
    std::vector<bool> enabled;
    // In getLevelButtons order, the same order labels() uses.
    for (GMapLocationButton* button : map->getLevelButtons())
      enabled.push_back(button->getEnabled());
    return enabled;
  }

  // The saved profile inside the user data folder, for tests that read or write it.
  std::string profileFile() const { return userDataFolder() + "/profile.dat"; }

  // Set by showMap; null before it runs or when the shown scene was not a GMapScene.
  GMapScene* map = nullptr;
};

}  // namespace testing
}  // namespace plimova
