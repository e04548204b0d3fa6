// The scenes of the start-up, menu and play flow in their shown state, with the key pixels each
// one checks: shared by the scene display tests and the contact sheet that gathers them.
#pragma once

#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/map/GMapLocationButton.h"
#include "game/play/GShopListNode.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
namespace testing {

// Colours of the kit: a button's face in its normal look, the panel's face, the HUD panel's
// face, the loading bar's back, the clock's sector, the logo cards' centres, the map's buttons
// and its medal stars.
namespace colours {
constexpr uint32_t kGreenFace = 0x3FAE5A;
constexpr uint32_t kBlueFace = 0x3E7BD6;
constexpr uint32_t kOrangeFace = 0xF08A2C;
constexpr uint32_t kPinkFace = 0xE8467C;
constexpr uint32_t kDisabledFace = 0x8C8C99;
constexpr uint32_t kPanelFace = 0xF6EBD9;
constexpr uint32_t kHudFace = 0x263252;
constexpr uint32_t kBarBack = 0x24303C;
constexpr uint32_t kBarFill = 0xF2C14E;
constexpr uint32_t kClockSector = 0xF08A2C;
constexpr uint32_t kEngineCard = 0x3FA7D6;
constexpr uint32_t kTitleCard = 0xF29E4C;
constexpr uint32_t kMapTextButton = 0xF2C14E;
constexpr uint32_t kMapButton = 0x3FA7D6;
constexpr uint32_t kMapButtonCurrent = 0xF29E4C;
constexpr uint32_t kBronzeStar = 0xC8803C;
constexpr uint32_t kSilverStar = 0xC9D1DA;
constexpr uint32_t kGoldStar = 0xF2C230;
// The shop's offer cards: an object's, an environment upgrade's, one the budget cannot pay, one
// under the pointer.
constexpr uint32_t kObjectCard = 0xDDF0F8;
constexpr uint32_t kEnvironmentCard = 0xE9E0FA;
constexpr uint32_t kDisabledCard = 0xC9C9CF;
constexpr uint32_t kHoveredCard = 0xFFFFFF;
}  // namespace colours

// A button's face left of its label, half-way down, and the panel's face beside the body text.
inline Probe face(const char* node, uint32_t colour) {
  return Probe{node, 8.0f, -1.0f, colour, 24};
}

inline Probe panel(const char* node) {
  return Probe{node, 16.0f, -1.0f, colours::kPanelFace, 12};
}

inline int32_t nameOf(const char* name);

// What the shop's code shows: the budget, the level, five offers of every look (two the budget
// cannot pay) and the hint of the heroine's offer beside her. The club beneath is left out.
inline void dressShop(SceneShotRig& rig, yvo::SceneNode* scene) {
  using yvo::WString;
  auto* list =
      yvo::kind_cast<GShopListNode>(SceneShotRig::findPath(scene, content::kShopItemsList));
  ASSERT_NE(list, nullptr);
  const struct {
    const char* icon;
    const char* look;
    const char16_t* price;
    bool enabled;
  } offers[] = {{"DancePad1_s1.png", content::kShopItem2RButton, u"$450", true},
                {"Hero2.png", content::kShopItem2Button, u"$400", true},
                {"WaterBar3.png", content::kShopItem2Button, u"$1,550", false},
                {"S1Lights.png", content::kShopItem1RButton, u"$200", true},
                {"S1DiscoBall.png", content::kShopItem1Button, u"$10,650", false}};
  const int32_t count = static_cast<int32_t>(sizeof(offers) / sizeof(offers[0]));
  list->setItemCount(count);
  for (int32_t i = 0; i < count; ++i) {
    const std::string path = std::string(content::kShopIconFolder) + offers[i].icon;
    auto picture = rig.load(yvo::kContentTypeAtlasTexture, path.c_str());
    auto* texture = dynamic_cast<yvo::CAtlasTexture*>(picture.get());
    ASSERT_NE(texture, nullptr) << path;
    list->setItemImage(i, 0, texture);
    list->setItemString(i, 0, WString(offers[i].price));
    list->setItemTemplate(i, nameOf(offers[i].look));
    list->setItemEnabled(i, offers[i].enabled);
  }
  const struct {
    const char* node;
    const char16_t* text;
  } texts[] = {{content::kShopMoneyText, u"$1,250"},
               {content::kShopLevelText, u"1.5"},
               {content::kShopHintTitle, u"%Hero2%"},
               {content::kShopHintText, u"%Hero2_Info%"}};
  for (const auto& t : texts) {
    auto* text = yvo::kind_cast<yvo::TextNode>(SceneShotRig::findPath(scene, t.node));
    ASSERT_NE(text, nullptr) << t.node;
    text->setText(WString(t.text));
  }
  // The pointer rests on the second offer.
  auto* hovered = yvo::kind_cast<yvo::ControlNode>(list->getElement(1));
  ASSERT_NE(hovered, nullptr);
  hovered->setHovered(true);
  // The shop hides the hint on a hover it reports; the hint of the offer comes after it.
  rig.step(100);
  yvo::BaseNode* hint = SceneShotRig::findPath(scene, content::kShopHintNode);
  ASSERT_NE(hint, nullptr);
  hint->startState(nameOf("Hero"), nullptr, -1);
  hint->startState(nameOf("OnAppear"), nullptr, -1);
  rig.step(600);
}

inline std::vector<Shot> playShots() {
  using namespace colours;
  return {
      Shot{content::kLoadingLevelScenePath,
           "LoadingLevel",
           {{"Scene/Progress/Back", 200.0f, -1.0f, kBarBack, 16}},
           {},
           nullptr},
      // The HUD panel above the medal bar, the menu button's face and the day clock's sector:
      // the whole day is left.
      Shot{content::kGamePlayScenePath,
           "GamePlay",
           {{"Scene/GameMenu/Panel", 620.0f, 14.0f, kHudFace, 12},
            face("Scene/GameMenu/MenuButton", kBlueFace),
            {"Scene/GameMenu/Time/Ellipse", 42.0f, -1.0f, kClockSector, 24}},
           {},
           nullptr},
      Shot{content::kBriefingScenePath,
           "Briefing",
           {face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kNewClientScenePath,
           "NewClient",
           {face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      // The cards left of their icons: an object's, one under the pointer, one that cannot be
      // paid, an environment upgrade's.
      Shot{content::kShopScenePath,
           "GameShop",
           {face(content::kShopContinueButton, kGreenFace),
            face(content::kShopMenuButton, kBlueFace),
            {content::kShopItemsList, 12.0f, 40.0f, kObjectCard, 12},
            {content::kShopItemsList, 108.0f + 12.0f, 40.0f, kHoveredCard, 12},
            {content::kShopItemsList, 2 * 108.0f + 12.0f, 40.0f, kDisabledCard, 12},
            {content::kShopItemsList, 3 * 108.0f + 12.0f, 40.0f, kEnvironmentCard, 12},
            // The hint stands at its middle: its panel right of the text.
            {content::kShopHintNode, 140.0f, 0.0f, kPanelFace, 12}},
           {},
           dressShop},
      // Nothing new to buy: the list is empty and the text says so in its place.
      Shot{content::kShopScenePath,
           "GameShopBought",
           {face(content::kShopContinueButton, kGreenFace)},
           {"BoughtText"},
           nullptr},
  };
}

// A later comic's finished strip with every text of every page shown: no two texts of a page
// stand over each other there, so each is checked in its bubble.
inline void showEveryComicText(SceneShotRig&, yvo::SceneNode* scene) {
  yvo::BaseNode* pages = SceneShotRig::findPath(scene, "Scene/Parts");
  ASSERT_NE(pages, nullptr);
  for (uint32_t i = 0; i < pages->getChildCount(); ++i) {
    yvo::BaseNode* page = pages->getChild(i);
    page->setVisible(true);
    yvo::BaseNode* bg = SceneShotRig::findPath(page, "Bg");
    ASSERT_NE(bg, nullptr);
    // The comic's run may have left a text half-way through its leaving: shown at rest.
    bg->stopChildStates(true);
    for (uint32_t k = 0; k < bg->getChildCount(); ++k) {
      yvo::BaseNode* text = bg->getChild(k);
      text->setVisible(true);
      text->setTintColor(yvo::Color(0xFFFFFFFFu));
      text->setScale(yvo::Vector3d(1.0f, 1.0f, 1.0f));
    }
  }
}

// The help turned to a page by its own "ButtonNext", as a player pages through it.
inline std::function<void(SceneShotRig&, yvo::SceneNode*)> helpPage(int32_t page) {
  return [page](SceneShotRig& rig, yvo::SceneNode* scene) {
    yvo::BaseNode* next = SceneShotRig::findPath(scene, "Scene/ButtonNext");
    ASSERT_NE(next, nullptr);
    for (int32_t i = 1; i < page; ++i) {
      yvo::CEventNodeClickFinishedNotify click(next);
      scene->onEvent(&click);
      rig.step(400);
    }
  };
}

// The help's pages after the first: "ButtonPrev" leads back from each, "ButtonNext" is gone
// from the last one, where the panel shows through.
inline void addHelpPages(std::vector<Shot>& shots) {
  using namespace colours;
  static const char* const kPictures[] = {"Help2", "Help3", "Help4", "Help5", "Help6",
                                          "Help7", "Help8", "Help9", "Help10"};
  const int32_t pages = 10;
  for (int32_t page = 2; page <= pages; ++page) {
    std::vector<Probe> probes = {face("Scene/ButtonPrev", kBlueFace),
                                 face("Scene/BackButton", kGreenFace), panel("Scene/Panel")};
    probes.push_back(page < pages ? face("Scene/ButtonNext", kBlueFace)
                                  : Probe{"Scene/ButtonNext", 8.0f, -1.0f, kPanelFace, 12});
    shots.push_back(Shot{content::kHelpScenePath, kPictures[page - 2], probes, {}, helpPage(page)});
  }
}

inline std::vector<Shot> resultSceneShots() {
  using namespace colours;
  return {
      Shot{content::kLevelCompletedScenePath,
           "LevelCompleted",
           {face("Scene/MapButton", kBlueFace), face("Scene/RestartButton", kOrangeFace),
            face("Scene/NextButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kNewAwardScenePath,
           "NewAward",
           {face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kAwardsScenePath,
           "Awards",
           {face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      // Every award won: each shows its own lit medallion.
      Shot{content::kAwardsScenePath,
           "AwardsWon",
           {face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           [](SceneShotRig&, yvo::SceneNode* scene) {
             for (int32_t i = 1; i <= content::kAwardCount; ++i) {
               const std::string award = "Scene/AchievementsNode/Achievement_" + std::to_string(i);
               yvo::BaseNode* node = SceneShotRig::findPath(scene, award);
               ASSERT_NE(node, nullptr) << award;
               node->setState(nameOf("On"));
             }
           }},
      // The finished strip, with a text of each kind.
      Shot{content::kComicsScene1Path,
           "Comics1",
           {face("Scene/NextButton", kGreenFace)},
           {"Parts/Page1", "Parts/Page2", "Parts/Page3", "Parts/Page4",
            "Parts/Page1/Bg/TextBgShowAtStart", "Parts/Page1/Bg/TextBg",
            "Parts/Page3/Bg/TextBgNoDisappear", "Parts/Page4/Bg/TextBg"},
           nullptr},
      Shot{content::kComicsScene2Path,
           "Comics2",
           {face("Scene/NextButton", kGreenFace)},
           {},
           showEveryComicText},
      Shot{content::kComicsScene3Path,
           "Comics3",
           {face("Scene/NextButton", kGreenFace)},
           {},
           showEveryComicText},
      Shot{content::kComicsScene4Path,
           "Comics4",
           {face("Scene/NextButton", kGreenFace)},
           {},
           showEveryComicText},
      Shot{content::kCreditsScenePath,
           "Credits",
           {face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      // "ButtonPrev" is hidden on the first page.
      Shot{content::kHelpScenePath,
           "Help",
           {face("Scene/ButtonNext", kBlueFace), face("Scene/BackButton", kGreenFace),
            face("Scene/TabScene/Tab4Button", kBlueFace), panel("Scene/Panel"),
            Probe{"Scene/ButtonPrev", 8.0f, -1.0f, kPanelFace, 12}},
           {},
           nullptr},
  };
}

inline std::vector<Shot> resultShots() {
  std::vector<Shot> shots = resultSceneShots();
  addHelpPages(shots);
  return shots;
}

inline int32_t nameOf(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// The logo card the scene's code would hand to "Logo2", fully faded in over the leaving one.
inline std::function<void(SceneShotRig&, yvo::SceneNode*)> showCard(const char* card) {
  return [card](SceneShotRig& rig, yvo::SceneNode* scene) {
    auto* coming = yvo::kind_cast<yvo::SpriteNode>(SceneShotRig::findPath(scene, "Scene/Logo2"));
    auto* leaving = yvo::kind_cast<yvo::SpriteNode>(SceneShotRig::findPath(scene, "Scene/Logo1"));
    ASSERT_TRUE(coming && leaving);
    auto picture = rig.load(yvo::kContentTypeAtlasTexture, card);
    auto* texture = dynamic_cast<yvo::CAtlasTexture*>(picture.get());
    ASSERT_NE(texture, nullptr) << card;
    coming->setAtlasTexture(texture);
    coming->setTintColor(yvo::Color(0xFFFFFFFFu));
    leaving->setTintColor(yvo::Color(0x00FFFFFFu));
  };
}

// The first three levels won with a bronze, a silver and a gold medal.
inline void awardMedals(SceneShotRig& rig, yvo::SceneNode* scene) {
  for (int32_t level = 1; level <= 3; ++level) {
    const std::string path = "Scene/LevelButtons/Level" + std::to_string(level);
    auto* button = yvo::kind_cast<GMapLocationButton>(SceneShotRig::findPath(scene, path));
    ASSERT_NE(button, nullptr) << path;
    button->setEnabled(true);
    button->setMedal(level);
  }
  rig.step(1000);
}

// A medal star's centre on the level button.
inline Probe star(const char* button, uint32_t colour) {
  return Probe{button, 50.0f, 9.0f, colour, 32};
}

inline std::vector<Shot> menuShots() {
  using namespace colours;
  return {
      Shot{"scenes/LogosScene.zscn",
           "Logos1",
           {{"Scene/Logo2", 256.0f, 192.0f, kEngineCard, 16}},
           {},
           showCard("logos/Card1.png")},
      Shot{"scenes/LogosScene.zscn",
           "Logos2",
           {{"Scene/Logo2", 256.0f, 192.0f, kTitleCard, 16}},
           {},
           showCard("logos/Card2.png")},
      // Half-way through the loading, the bar part filled.
      Shot{content::kIntroScenePath,
           "Intro",
           {{"Scene/Progress/Back", 390.0f, -1.0f, kBarBack, 16},
            {"Scene/Progress/Fill", 4.0f, -1.0f, kBarFill, 32}},
           {},
           nullptr,
           1200},
      Shot{content::kMainMenuScenePath,
           "MainMenu",
           {face("Scene/Menu/NewGameButton", kGreenFace),
            face("Scene/Menu/ChangePlayerButton", kBlueFace),
            face("Scene/Menu/OptionsButton", kBlueFace),
            face("Scene/Menu/AwardsButton", kBlueFace),
            face("Scene/Menu/CreditsButton", kBlueFace),
            face("Scene/Menu/QuitButton", kOrangeFace),
            {"Scene/Menu/Panel", 16.0f, 50.0f, kPanelFace, 12}},
           {},
           nullptr},
      Shot{content::kSelectPlayerScenePath,
           "SelectPlayer",
           {face("Scene/NewPlayerButton", kGreenFace),
            face("Scene/DeletePlayerButton", kOrangeFace), face("Scene/OkButton", kGreenFace),
            face("Scene/CancelButton", kBlueFace), panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kInputNameScenePath,
           "SelectPlayerInputName",
           // Without a name there is nothing to accept yet.
           {face("Scene/OkButton", kDisabledFace), face("Scene/CancelButton", kBlueFace),
            panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kOptionsScenePath,
           "Options",
           {face("Scene/MuteButton", kPinkFace), face("Scene/FullscreenButton", kPinkFace),
            face("Scene/CursorButton", kPinkFace), face("Scene/DragViaClickButton", kPinkFace),
            face("Scene/BackButton", kGreenFace), panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kInGameMenuScenePath,
           "InGameMenu",
           {face("Scene/ResumeButton", kGreenFace), face("Scene/RestartButton", kBlueFace),
            face("Scene/OptionsButton", kBlueFace), face("Scene/HelpButton", kBlueFace),
            face("Scene/MapButton", kBlueFace), face("Scene/ExitGameButton", kOrangeFace),
            panel("Scene/Panel")},
           {},
           nullptr},
      Shot{content::kMapScenePath,
           "Map",
           {face("Scene/PlayButton", kMapTextButton),
            face("Scene/BackButton", kMapTextButton),
            // The level chosen, and one open to play.
            {"Scene/LevelButtons/Level1", 30.0f, 45.0f, kMapButtonCurrent, 32},
            {"Scene/LevelButtons/Level4", 30.0f, 45.0f, kMapButton, 32},
            star("Scene/LevelButtons/Level1", kBronzeStar),
            star("Scene/LevelButtons/Level2", kSilverStar),
            star("Scene/LevelButtons/Level3", kGoldStar)},
           {},
           awardMedals},
  };
}

// Every scene of the preview, in the order of the flow.
inline std::vector<Shot> allShots() {
  std::vector<Shot> all = menuShots();
  for (auto* part : {&playShots, &resultShots}) {
    for (Shot& shot : (*part)()) all.push_back(std::move(shot));
  }
  return all;
}

}  // namespace testing
}  // namespace plimova
