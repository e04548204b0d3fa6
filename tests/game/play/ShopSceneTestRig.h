// The running game with an active player, a small club loaded from a fixture level file with
// its upgrade table, and the shop from a fixture scene file, pushed over a plain first scene
// as the loading scene pushes it.
//
// The club: pads "DancePad1" (owned) and "DancePad2" (a required pad at 3), the bar "Bar" (a
// better bar at 3, a third one at 4), the massage table "MassageTable1" (not owned, and its
// look "Table1" has no configuration), the sandwich machine (a second one at 3), the bin (given
// free at 3), the heroine (faster at 3), a masseur (hired at 3, but only with a table), a
// fitness line (only with "FitnessPlace1") and the environment lines "Up1" (plants from level
// 2) and "Up3" (a lamp, then a disco light, both from level 3). Before level 3 the shop offers,
// in order: Hero2 (400, recommended), Bar2 (300, recommended), Plants (100, recommended),
// Table1 (1500), DancePad1 on "DancePad2" (200, required), SandwichMachine2 (120) and Lamp
// (150).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/CXmlStreamReader.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GShopListNode.h"
#include "tests/game/play/PlaySceneTestRig.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace testing {
namespace shop {

using play::bounds;
using play::nameOf;
using play::node;

inline std::string stringProperty(const char* name, const char* value) {
  return std::string("<string Name=\"") + name + "\" Value=\"" + value + "\"/>";
}

inline std::string hidden() {
  return "<bool Name=\"Visible\" Value=\"false\"/>";
}

inline std::string at(float x, float y) {
  return "<vector3d Name=\"Position\" Value=\"" + std::to_string(x) + ";" + std::to_string(y) +
         ";0\"/>";
}

// A slide of the element from dx to its place, written relative to it.
inline std::string slide(const char* name, int dx) {
  return std::string("<State Name=\"") + name +
         "\"><Animator Type=\"KeyFrame\" Period=\"30\"><Properties>"
         "<vector3d Name=\"Position\" Value=\"0;0;0\"/></Properties>"
         "<KeyFrame t=\"0\" Value0=\"" +
         std::to_string(dx) + ";0;0\"/><KeyFrame t=\"200\" Value0=\"0;0;0\"/></Animator></State>";
}

// A fade of 300 ms.
inline std::string fadeOut(const char* name) {
  return std::string("<State Name=\"") + name +
         "\"><Animator Type=\"KeyFrame\" Period=\"30\"><Properties>"
         "<float Name=\"Alpha\" Value=\"1\"/></Properties><KeyFrame t=\"0\" Value0=\"1\"/>"
         "<KeyFrame t=\"300\" Value0=\"0\"/></Animator></State>";
}

class ShopSceneTest : public play::PlaySceneTest {
 protected:
  static constexpr float kElementWidth = 100.0f;

  ShopSceneTest() { writeAsset("scenes/GamePlayScene.zscn", playSceneText()); }
  ~ShopSceneTest() override {
    shop_ = nullptr;
    upgrades_ = nullptr;
  }

  // The shop file: the list shows three cards of 100.
  static std::string shopSceneText() {
    const std::string money =
        node("ControlNode", "Money", node("TextNode", "MoneyText") + node("TextNode", "LevelText"));
    const std::string menu = node(
        "ControlNode", "Menu",
        money + node("ControlNode", "ContinueButton") + node("ControlNode", "SkipTutorialButton") +
            node("GShopListNode", "ItemsList", "", {},
                 stringProperty("TemplateName", "ShopList") + bounds(300, 100)) +
            node("ControlNode", "MenuButton"));
    const std::string hint =
        node("PlayProbeNode", "HintNode", node("TextNode", "Title") + node("TextNode", "Text"),
             {"OnAppear", "OnDisappear", "Bar", "Hero", "DancePad2"},
             "<vector3d Name=\"Position\" Value=\"40;50;7\"/>");
    const std::string scene = node("ControlNode", "Scene",
                                   menu + hint + node("TextNode", "BoughtText", "", {}, hidden()));
    return node("GGameShopScene", "Shop", scene);
  }

  // UI templates: the list with its scroll buttons and a card that records its states, and
  // the four looks of a card.
  static std::string shopUiTemplatesText() {
    const std::string element =
        node("PlayProbeNode", "Element", node("TextNode", "Text") + node("SpriteNode", "Image"),
             {"Grow", slide("SlideL", 100), slide("SlideR", -100), fadeOut("SelfDestruct")},
             bounds(kElementWidth, 100));
    const std::string list =
        node("ControlNode", "ShopList",
             node("ControlNode", "PrevButton") + node("ControlNode", "NextButton") + element);
    std::string looks;
    for (const char* look :
         {"Shop_Item1Button", "Shop_Item1RButton", "Shop_Item2Button", "Shop_Item2RButton"}) {
      looks += node("ControlNode", look);
    }
    // The shop's tutorial opens its window.
    const std::string window = node("ControlNode", "TutorialWindow", node("TextNode", "Text"));
    return node("TemplateCollectionNode", "ShopUi", list + looks + window);
  }

  // Level templates: the looks of the places, the heroine and the masseur, and the floating
  // price.
  static std::string shopWorldTemplatesText() {
    std::string looks;
    for (const char* look : {"DancePad1", "Bar1", "Bar2", "Bar3", "Table1", "Bin1",
                             "SandwichMachine1", "SandwichMachine2"}) {
      looks += node("ControlNode", look);
    }
    looks += node("GHeroNode", "Hero1") + node("GStaffNode", "Masseur1");
    return node("TemplateCollectionNode", "ShopWorld",
                looks + play::moneyEffect("MoneyEffectShop") + play::moneyEffect("MoneyEffect"));
  }

  static std::string shopLevelText() {
    const std::string background =
        node("PlayProbeNode", "Bg",
             node("ControlNode", "Wall") + node("ControlNode", "PlantsDecor", "", {"Plants"}) +
                 node("ControlNode", "Sandwich2", node("ControlNode", "Panel")),
             {"Plants", "PlantsShow", "PlantsHide", "PlantsHideBought", "Lamp", "LampShow",
              "LampHide", "LampHideBought", "Disco", "DiscoShow", "Up1Back", "Up3Back"});
    const std::string appear = node("ControlNode", "AppearLocations",
                                    node("GLocationNode", "Hero", "", {}, at(500, 600)) +
                                        node("GLocationNode", "Masseur", "", {}, at(900, 600)));
    const std::string locations =
        node("ControlNode", "LocationsNode",
             node("GLocationNode", "DancePad1", "", {"ShopAppear", "ShopDisappear", "HideBought"},
                  at(400, 480)) +
                 node("GLocationNode", "DancePad2", "", {"HideBought"}, at(600, 480)) +
                 node("GLocationNode", "Bar", "", {"HideBought"}, at(880, 330)) +
                 node("GLocationNode", "MassageTable1", "", {"HideBought"}, at(150, 330)) +
                 node("GLocationNode", "SandwichMachine", "", {"HideBought"}, at(700, 300)) +
                 node("GLocationNode", "Bin", "", {"HideBought"}, at(930, 620)));
    const std::string layout = node("BaseNode", "DancePadsLayout4",
                                    node("BaseNode", "P1", "", {}, at(240, 480)) +
                                        node("BaseNode", "P2", "", {}, at(420, 480)) +
                                        node("BaseNode", "P3", "", {}, at(600, 480)) +
                                        node("BaseNode", "P4", "", {}, at(780, 480)));
    return node("GGameLevelScene", "Level",
                background + appear + locations + node("ControlNode", "CharactersNode") + layout +
                    node("ControlNode", "EffectsHolder", "", {}, bounds(1024, 768)),
                {}, bounds(1024, 768));
  }

  static std::string objectsText() {
    std::string text = "<Objects>";
    for (const char* location :
         {"DancePad1", "Bar1", "Bar2", "Bar3", "Bin1", "SandwichMachine1", "SandwichMachine2"}) {
      text += std::string("<Location><Name Value=\"") + location + "\"/></Location>";
    }
    for (const char* staff : {"Hero1", "Hero2"}) {
      text +=
          std::string("<Staff><Name Value=\"") + staff + "\"/><Template Value=\"Hero1\"/></Staff>";
    }
    text += "<Staff><Name Value=\"Masseur1\"/><Template Value=\"Masseur1\"/></Staff>";
    return text + "</Objects>";
  }

  static std::string upgradesText() {
    return R"(<Upgrades>
      <Level Index="1">
        <Locations>
          <U Name="DancePad1" Type="DancePad1" Price="0" Required="1"/>
          <U Name="DancePad2" Price="0"/>
          <U Name="Bar" Type="Bar1" Price="0"/>
          <U Name="MassageTable1" Price="0"/>
          <U Name="SandwichMachine" Type="SandwichMachine1" Price="0"/>
          <U Name="Bin" Price="0"/>
          <U Name="FitnessPlace1" Price="0"/>
        </Locations>
        <Staff>
          <U Name="Hero" Type="Hero1" Price="0"/>
          <U Name="Masseur" Price="0"/>
          <U Name="Fitness" Price="0"/>
        </Staff>
        <Env><U Name="Up1" Price="0"/><U Name="Up3" Price="0"/></Env>
      </Level>
      <Level Index="2"><Env><U Name="Up1" Type="Plants" Price="100" RecommendedLevel="3"/></Env>
      </Level>
      <Level Index="3">
        <Locations>
          <U Name="Bar" Type="Bar2" Price="300" RecommendedLevel="3"/>
          <U Name="DancePad2" Type="DancePad1" Price="200" Required="1" RecommendedLevel="5"/>
          <U Name="MassageTable1" Type="Table1" Price="1500" RecommendedLevel="9"/>
          <U Name="SandwichMachine" Type="SandwichMachine2" Price="120" RecommendedLevel="9"/>
          <U Name="Bin" Type="Bin1" Price="0"/>
          <U Name="FitnessPlace1" Type="Place1" Price="100"/>
        </Locations>
        <Staff>
          <U Name="Hero" Type="Hero2" Price="400" RecommendedLevel="3"/>
          <U Name="Masseur" Type="Masseur1" Price="500" RecommendedLevel="3"/>
          <U Name="Fitness" Type="Fitness1" Price="500"/>
        </Staff>
        <Env>
          <U Name="Up3" Type="Lamp" Price="150" RecommendedLevel="9"/>
          <U Name="Up3" Type="Disco" Price="250" RecommendedLevel="9"/>
        </Env>
      </Level>
      <Level Index="4"><Locations><U Name="Bar" Type="Bar3" Price="450"/></Locations></Level>
    </Upgrades>)";
  }

  template <typename Content>
  yvo::RefPointer<Content> loadFile(const std::string& path, const std::string& text) {
    writeAsset(path, text);
    yvo::IContent* content = app_->getContentManager()->load(
        yvo::BaseNode::kContentType, yvo::WString(std::u16string(path.begin(), path.end()).c_str()),
        true);
    auto* found = content ? yvo::kind_cast<Content>(static_cast<yvo::BaseNode*>(content)) : nullptr;
    auto held = yvo::RefPointer<Content>::retain(found);
    if (content) content->release();
    return held;
  }

  // The game with the shop's templates, the club of the level and its upgrade table with
  // what the player owned before it.
  void startClub(int32_t levelIndex = 3, const std::string& upgrades = upgradesText()) {
    startGame();
    app_->getUiSceneManager()->setTemplateCollection(
        loadTemplates("scenes/ShopUiTemplates.zscn", shopUiTemplatesText()).get());
    app_->getWorldSceneManager()->setTemplateCollection(
        loadTemplates("levels/ShopWorldTemplates.zscn", shopWorldTemplatesText()).get());
    setText("Bar2", u"Juice bar");
    setText("Bar2_Info", u"Pours faster.");
    setText("Hero2", u"Trainers");
    setText("Hero2_Info", u"Velna walks faster.");

    level_ = loadFile<GGameLevelScene>("levels/ShopLevel.zscn", shopLevelText());
    ASSERT_NE(level_, nullptr);
    config_ = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    config_->levelIndex = levelIndex;
    config_->settingIndex = (levelIndex - 1) / 11 + 1;
    config_->levelTime = 600;
    objects_ = yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
    yvo::CXmlStreamReader* reader = yvo::testing::readerOnFirstElement(objectsText());
    objects_->load(*reader);
    reader->release();
    level_->setLevelConfig(config_.get());
    level_->setObjectConfigurations(objects_.get());
    level_->buildClientWaves(config_->clientsQueue, nullptr);
    level_->setDayClockStopped(true);
    app_->getWorldSceneManager()->setScene(level_.get());

    upgrades_ = yvo::RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
    yvo::CXmlStreamReader* table = yvo::testing::readerOnFirstElement(upgrades);
    upgrades_->load(*table);
    table->release();
    upgrades_->loadOwned(levelIndex, yvo::String("Level").append(levelIndex - 1));
  }

  GGameShopScene* loadShop(const std::string& text = shopSceneText(),
                           const std::string& path = "scenes/GameShopScene.zscn") {
    shop_ = loadFile<GGameShopScene>(path, text);
    return shop_.get();
  }

  // The whole start: club, shop set and pushed with stats of 1500 and 2500 before level 3.
  void openShop(int32_t levelIndex = 3, int32_t settleFrames = 10) {
    startClub(levelIndex);
    player->setString("Level1Stats", "1500;60000;10");
    player->setString("Level2Stats", "2500;60000;10");
    ASSERT_NE(loadShop(), nullptr);
    ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
    pushShop(settleFrames);
  }

  void pushShop(int32_t settleFrames = 10) {
    ASSERT_TRUE(top()->showModal(shop_.get(), false, yvo::SceneNode::stateNavFrom(),
                                 yvo::SceneNode::stateNavTo()));
    frames(settleFrames);
  }

  GShopListNode* list() const { return shop_->getItemsList(); }

  // The nearest scene of the class from the top down, or null.
  template <typename Scene>
  Scene* sceneOnStack() const {
    for (yvo::SceneNode* scene = top(); scene; scene = scene->getSceneBelow()) {
      if (auto* found = yvo::kind_cast<Scene>(scene)) return found;
    }
    return nullptr;
  }

  // The Type of the next step of every offer in list order, "-" for none.
  std::vector<std::string> offerTypes() const {
    std::vector<std::string> types;
    for (int32_t i = 0; i < list()->getItemCount(); ++i) {
      GShopOffer* offer = shop_->offerAt(i);
      types.push_back(offer ? yvo::NameRegistry::getName(offer->next->type).c_str() : "-");
    }
    return types;
  }

  int32_t indexOfOffer(const char* type) const {
    const std::vector<std::string> types = offerTypes();
    for (size_t i = 0; i < types.size(); ++i) {
      if (types[i] == type) return static_cast<int32_t>(i);
    }
    return -1;
  }

  GLocationNode* location(const char* name) const {
    for (GLocationNode* found : level_->getLocations()) {
      if (found->getName() == nameOf(name)) return found;
    }
    return nullptr;
  }

  yvo::BaseNode* background() const { return level_->getBackground(); }
  play::PlayProbeNode* backgroundProbe() const { return probe(background()); }
  play::PlayProbeNode* hintProbe() const { return probe(shop_->getHintNode()); }
  play::PlayProbeNode* elementProbe(int32_t slot) const { return probe(list()->getElement(slot)); }

  static std::string currentStateName(const yvo::BaseNode* node) {
    const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
    return state ? state->getName().c_str() : "";
  }

  static std::string text(const yvo::TextNode* node) {
    std::string out;
    if (!node) return out;
    for (const char16_t* c = node->getText().c_str(); *c; ++c) out.push_back(static_cast<char>(*c));
    return out;
  }

  // The current step's Type of a line, "-" without one.
  std::string owned(const char* line) const {
    UpgradeStep* current = nullptr;
    UpgradeStep* next = nullptr;
    if (!upgrades_->getSteps(nameOf(line), current, next) || current->type == -1) return "-";
    return yvo::NameRegistry::getName(current->type).c_str();
  }

  yvo::RefPointer<UpgradesConfiguration> upgrades_;
  yvo::RefPointer<GGameShopScene> shop_;
};

}  // namespace shop
}  // namespace testing
}  // namespace plimova
