/*
 * Tests GSelectPlayerScene over the real GMainMenuScene, using scene assets and two level
 * configuration files written by the fixture. openSelection opens the menu and finds the selection
 * by walking down from the top scene, since with no player the name input sits above it. Helpers
 * fill in the name input, answer the delete question with a message box result, and read the look
 * that each StateRecorder cell last recorded. Tests cover binding, the empty state, adding,
 * choosing by key or button, switching the screen mode, list layout, the eight-player limit and
 * deleting.
 */
#include "game/menus/GSelectPlayerScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/content/CImageTexture.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/EditNode.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/MessageBoxNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "game/level/LevelsConfiguration.h"
#include "game/menus/GMainMenuScene.h"
#include "game/menus/GSelectPlayerInputNameScene.h"
#include "tests/game/menus/MainMenuTestRig.h"

namespace plimova {
namespace {

using mainmenu_testing::StateRecorder;

constexpr int32_t kEsc = 27;
constexpr int32_t kEnter = 13;

class GSelectPlayerSceneTest : public mainmenu_testing::MainMenuTest {
 protected:
  GSelectPlayerSceneTest() {
    writeAsset("scenes/SelectPlayerScene.zscn", mainmenu_testing::selectPlayerText());
    writeAsset("scenes/SelectPlayerInputNameScene.zscn", mainmenu_testing::inputNameText());
    // One hard level, two easy ones.
    writeAsset("levels/common/LevelConfigs.xml",
               "<LevelsConfiguration><Level LevelIndex=\"1\"/></LevelsConfiguration>");
    writeAsset("levels/common/LevelConfigsEasy.xml",
               "<LevelsConfiguration><Level LevelIndex=\"1\"/><Level LevelIndex=\"2\"/>"
               "</LevelsConfiguration>");
  }

  // The menu, and over it the selection: opened by the menu itself without an active player,
  // by "ChangePlayerButton" with one.
  void openSelection() {
    menu_ = openMenu<GMainMenuScene>();
    ASSERT_NE(menu_, nullptr);
    if (profiles()->getActiveProfile()) {
      ASSERT_TRUE(click(menu_, "ChangePlayerButton"));
      frames(3);
    }
    // Walks down because the name input may be on top of the selection.
    for (yvo::SceneNode* s = top(); s; s = s->getSceneBelow()) {
      if ((select_ = yvo::kind_cast<GSelectPlayerScene>(s))) break;
    }
    ASSERT_NE(select_, nullptr);
    list_ = select_->getPlayersList();
    ASSERT_NE(list_, nullptr);
  }

  // Null whenever the top scene is not the name input.
  GSelectPlayerInputNameScene* input() const {
    return yvo::kind_cast<GSelectPlayerInputNameScene>(top());
  }

  // Types a name into the open name input and picks the difficulty.
  void enterPlayer(const char16_t* name, bool easy) {
    GSelectPlayerInputNameScene* scene = input();
    ASSERT_NE(scene, nullptr);
    scene->getNameEdit()->setText(name);
    yvo::CEventValueChanged typed(scene->getNameEdit());
    // The return values of onEvent are ignored here; the scene's own tests check them.
    scene->onEvent(&typed);
    yvo::CheckBoxNode* box = easy ? scene->getEasyButton() : scene->getHardButton();
    box->setChecked(true);
    yvo::CEventValueChanged checked(box);
    scene->onEvent(&checked);
    ASSERT_TRUE(click(scene, "OkButton"));
    frames(3);
  }

  // The user answers the delete question.
  void answerDelete(int32_t button) {
    // Button 0 confirms the deletion and 1 declines it, and the selection consumes the result.
    yvo::CEventNodeMessageBoxResult result(button);
    EXPECT_TRUE(select_->onEvent(&result));
  }

  std::string cellLook(int32_t cell) const {
    // Assumes every cell is a StateRecorder. lastOf gives whichever of Easy or Hard was recorded
    // last.
    return static_cast<StateRecorder*>(list_->getCell(cell))->lastOf({"Easy", "Hard"});
  }
  yvo::WString activeName() const {
    yvo::CProfile* active = profiles()->getActiveProfile();
    // "(none)" gives comparisons a readable value when no player is active.
    return active ? active->getName() : yvo::WString(u"(none)");
  }

  GMainMenuScene* menu_ = nullptr;
  GSelectPlayerScene* select_ = nullptr;
  yvo::ListNode* list_ = nullptr;
};

TEST_F(GSelectPlayerSceneTest, BindsItsNamedChildren) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openSelection();
  EXPECT_NE(select_->getOkButton(), nullptr);
  EXPECT_NE(select_->getNewPlayerButton(), nullptr);
  EXPECT_NE(select_->getDeletePlayerButton(), nullptr);
  EXPECT_EQ(top(), select_);
  EXPECT_EQ(select_->getSceneBelow(), menu_);
  EXPECT_TRUE(menu_->isVisible()) << "the menu stays visible below";
}

TEST_F(GSelectPlayerSceneTest, WithoutAPlayerTheNameInputReopensAfterEveryCancel) {
  startGame();
  openSelection();
  // With no profiles, the name input opens over the selection straight away, while OK and delete
  // are disabled.
  ASSERT_NE(input(), nullptr);
  EXPECT_EQ(input()->getSceneBelow(), select_);
  EXPECT_TRUE(select_->isVisible());
  EXPECT_FALSE(select_->getOkButton()->getEnabled());
  EXPECT_FALSE(select_->getDeletePlayerButton()->getEnabled());
  // Rounds 0 and 2 cancel with Esc and round 1 with CancelButton. The input reopens over the
  // selection each time, and no profile is ever made.
  for (int32_t round = 0; round < 3; ++round) {
    GSelectPlayerInputNameScene* shown = input();
    ASSERT_NE(shown, nullptr) << round;
    if (round == 1) {
      EXPECT_TRUE(click(shown, "CancelButton"));
    } else {
      EXPECT_TRUE(key(shown, kEsc));
    }
    frames(3);
    ASSERT_NE(input(), nullptr) << "reopened after cancel " << round;
    EXPECT_EQ(input()->getSceneBelow(), select_);
  }
  EXPECT_EQ(profiles()->getProfileCount(), 0);
}

TEST_F(GSelectPlayerSceneTest, ANewPlayerComesBackSelectedAndFocusedButNotActive) {
  startGame();
  addPlayer(u"Ann", 0, true);
  addPlayer(u"Bob", 0);
  openSelection();
  // On opening, the selection marks the active player.
  EXPECT_EQ(list_->getSelectedItem(), 0) << "the active player is selected";
  EXPECT_TRUE(click(select_, "NewPlayerButton"));
  frames(3);
  ASSERT_NE(input(), nullptr);
  EXPECT_TRUE(select_->isVisible());
  enterPlayer(u"Cleo", true);
  ASSERT_EQ(top(), select_);
  ASSERT_EQ(profiles()->getProfileCount(), 3);
  EXPECT_EQ(list_->getItemsCount(), 3);
  EXPECT_EQ(list_->getItemText(2, 0), u"Cleo");
  // The new player is appended at index 2, selected and focused, while Ann stays active.
  EXPECT_EQ(list_->getSelectedItem(), 2);
  EXPECT_TRUE(list_->isFocused());
  EXPECT_EQ(activeName(), u"Ann");
  EXPECT_NE(profileFile().find("Cleo"), std::string::npos) << "saved at once";

  // Enter chooses it: the menu greets Cleo and shows the easy look.
  EXPECT_TRUE(key(select_, kEnter));
  frames(3);
  EXPECT_EQ(activeName(), u"Cleo");
  EXPECT_EQ(top(), menu_);
  EXPECT_EQ(menu_->getWelcomeText()->getText(), u"Hello, Cleo!");
  EXPECT_EQ(static_cast<StateRecorder*>(menu_->getDifficultyIcon())->lastOf({"Easy", "Hard"}),
            "Easy");
  // Cleo chose easy, so the easy file's two levels are loaded.
  EXPECT_EQ(app_->getLevelConfigurations()->levels.size(), 2u) << "LevelConfigsEasy.xml";
}

TEST_F(GSelectPlayerSceneTest, ACancelledSelectionLeavesTheActivePlayer) {
  startGame();
  addPlayer(u"Ann", 0, true);
  addPlayer(u"Bob", 0);
  openSelection();
  // Bob is only selected: cancelling keeps Ann active.
  list_->setSelectedItem(1, true);
  EXPECT_TRUE(click(select_, "CancelButton"));
  frames(3);
  EXPECT_EQ(top(), menu_);
  EXPECT_EQ(activeName(), u"Ann");
}

TEST_F(GSelectPlayerSceneTest, EscEnterAndOkChooseTheSelectedPlayer) {
  const struct {
    const char* how;
    int32_t item;
    const char16_t* chosen;
    uint32_t levels;
  } cases[] = {{"Esc", 1, u"Bob", 1u}, {"Enter", 0, u"Ann", 2u}, {"OkButton", 1, u"Bob", 1u}};
  startGame();
  addPlayer(u"Ann", 1, true);
  yvo::CProfile* bob = addPlayer(u"Bob", 0);
  // Choosing Bob must give achievement 1 progress 7 and view state 2 from these strings. Choosing
  // Ann must leave both at 0.
  bob->setString("AchievementsProgress", "5;abc;7");
  bob->setString("AchievementsViewState", "1;2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    if (!menu_) {
      openSelection();
    } else {
      ASSERT_TRUE(click(menu_, "ChangePlayerButton"));
      frames(3);
      select_ = yvo::kind_cast<GSelectPlayerScene>(top());
      ASSERT_NE(select_, nullptr);
      list_ = select_->getPlayersList();
    }
    list_->setSelectedItem(c.item, true);
    const std::string how = c.how;
    // Esc chooses the selected player here; it does not cancel.
    if (how == "Esc") {
      EXPECT_TRUE(key(select_, kEsc));
    }
    if (how == "Enter") {
      EXPECT_TRUE(key(select_, kEnter));
    }
    if (how == "OkButton") {
      EXPECT_TRUE(click(select_, "OkButton"));
    }
    frames(3);
    EXPECT_EQ(activeName(), c.chosen);
    EXPECT_EQ(top(), menu_);
    EXPECT_EQ(app_->getLevelConfigurations()->levels.size(), c.levels);
    const bool isBob = c.item == 1;
    EXPECT_EQ(app_->getAchievements()->getProgress(1), isBob ? 7 : 0);
    EXPECT_EQ(app_->getAchievements()->getViewState(1), isBob ? 2 : 0);
    // Choosing writes the active marker to the profile file.
    EXPECT_NE(profileFile().find("Active"), std::string::npos);
  }
}

// Enter on a player whose screen mode differs from the window's switches it, which makes a new
// video driver and new textures for every picture: the menu under the selection must then draw
// with those, not with the freed ones (the screen went black).
TEST_F(GSelectPlayerSceneTest, EnterOnAPlayerWhoSwitchesTheScreenLeavesTheMenusPicturesDrawable) {
  setDesktop(1280, 1024);
  writePng("scenes/images/Backdrop.png", 0xFF336699u);
  const std::string backdrop = mainmenu_testing::node(
      "SpriteNode", "Backdrop", std::string(),
      "<atlasTexture Name=\"AtlasTexture\" Value=\"../scenes/images/Backdrop.png\"/>");
  std::string menuText = mainmenu_testing::fullMainMenuText();
  const std::string velna = mainmenu_testing::node("TestStateRecorder", "Velna");
  // Inserts the Backdrop sprite just before the Velna node in the full menu markup.
  menuText.replace(menuText.find(velna), velna.size(), backdrop + velna);
  writeAsset("scenes/MainMenuScene.zscn", menuText);
  startGame();
  // Ann is windowed and applied first, so the device starts windowed. Bob is full screen, so
  // choosing him switches.
  addPlayer(u"Ann", 1, true)->setBool("FullScreen", false);
  app_->applyDisplaySettings();
  ASSERT_FALSE(device()->getParameters().fullscreen);
  addPlayer(u"Bob", 0)->setBool("FullScreen", true);
  openSelection();
  auto* sprite = yvo::kind_cast<yvo::SpriteNode>(
      menu_->findChildByName(yvo::NameRegistry::intern(yvo::String("Backdrop")), 3));
  ASSERT_NE(sprite, nullptr);
  yvo::CImageTexture* image = sprite->getAtlasTexture()->getImageTexture();
  // Two frames create the image's driver texture and bind it to the sprite.
  frames(2);
  ASSERT_NE(image->getDriverTexture(), nullptr);
  EXPECT_EQ(sprite->getMaterial().layers[0].texture, image->getDriverTexture());

  list_->setSelectedItem(1, true);
  EXPECT_TRUE(key(select_, kEnter));
  frames(3);
  ASSERT_EQ(activeName(), u"Bob");
  ASSERT_TRUE(device()->getParameters().fullscreen);
  EXPECT_EQ(top(), menu_);
  EXPECT_NE(image->getDriverTexture(), nullptr);
  // After the switch, the sprite draws with the image's current driver texture.
  EXPECT_EQ(sprite->getMaterial().layers[0].texture, image->getDriverTexture());
}

TEST_F(GSelectPlayerSceneTest, OtherKeysAreLeftAlone) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openSelection();
  // A letter key is not handled, and the selection stays on top.
  EXPECT_FALSE(key(select_, 'A'));
  EXPECT_EQ(top(), select_);
}

TEST_F(GSelectPlayerSceneTest, ChoosingWithAnEmptyListKeepsTheSelectionOpen) {
  startGame();
  openSelection();
  GSelectPlayerInputNameScene* shown = input();
  ASSERT_NE(shown, nullptr);
  // With an empty list, both choosePlayer and Enter leave no active player and keep the input over
  // the selection.
  select_->choosePlayer();
  EXPECT_TRUE(key(select_, kEnter));
  frames(3);
  EXPECT_EQ(profiles()->getActiveProfile(), nullptr);
  EXPECT_EQ(top(), shown);
  EXPECT_EQ(shown->getSceneBelow(), select_);
}

TEST_F(GSelectPlayerSceneTest, CellsShowTheDifficultyAndNewPlayerSitsUnderTheLastCell) {
  startGame();
  // The list stands at y = 100 with cells 40 high.
  const int32_t difficulties[] = {0, 1, 5, 0};
  // The expected y of NewPlayerButton for 0 to 4 players is 100 + 40 × n, for example 140 with one
  // player.
  const float below[] = {100.0f, 140.0f, 180.0f, 220.0f, 260.0f};
  addPlayer(u"P0", difficulties[0], true);
  openSelection();
  EXPECT_FLOAT_EQ(select_->getNewPlayerButton()->getPosition().y, below[1]);
  EXPECT_FLOAT_EQ(select_->getNewPlayerButton()->getPosition().x, 70.0f);
  for (int32_t n = 2; n <= 4; ++n) {
    // Names the added players P1, P2 and P3.
    const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + n - 1));
    addPlayer(name.c_str(), difficulties[n - 1]);
    // Refreshing after each addition moves NewPlayerButton below the new last cell.
    select_->refreshPlayersList(false);
    EXPECT_FLOAT_EQ(select_->getNewPlayerButton()->getPosition().y, below[n]) << n;
  }
  // Difficulty 0 looks hard, while 1 and also 5 look easy.
  EXPECT_EQ(cellLook(0), "Hard");
  EXPECT_EQ(cellLook(1), "Easy");
  EXPECT_EQ(cellLook(2), "Easy");
  EXPECT_EQ(cellLook(3), "Hard");
  // Removed from the last index down, so each remaining index stays valid.
  profiles()->removeProfile(3);
  profiles()->removeProfile(2);
  profiles()->removeProfile(1);
  profiles()->removeProfile(0);
  select_->refreshPlayersList(false);
  EXPECT_FLOAT_EQ(select_->getNewPlayerButton()->getPosition().y, below[0]);
}

TEST_F(GSelectPlayerSceneTest, EightPlayersHideNewPlayerUntilOneIsDeleted) {
  startGame();
  // Players A to H, with A active.
  for (char16_t c = u'A'; c < u'A' + 8; ++c) addPlayer(std::u16string(1, c).c_str(), 0, c == u'A');
  openSelection();
  EXPECT_FALSE(select_->getNewPlayerButton()->getEnabled());
  EXPECT_FALSE(select_->getNewPlayerButton()->isVisible());
  // Index 3 is D.
  list_->setSelectedItem(3, true);
  answerDelete(0);
  EXPECT_EQ(profiles()->getProfileCount(), 7);
  EXPECT_EQ(profiles()->findProfile(u"D"), nullptr);
  EXPECT_TRUE(select_->getNewPlayerButton()->getEnabled());
  EXPECT_TRUE(select_->getNewPlayerButton()->isVisible());
}

TEST_F(GSelectPlayerSceneTest, DeleteAsksFirstAndOnlyYesDeletes) {
  startGame();
  addPlayer(u"Ann", 0, true);
  addPlayer(u"Bob", 0);
  openSelection();
  EXPECT_TRUE(click(select_, "DeletePlayerButton"));
  auto* box = yvo::kind_cast<yvo::MessageBoxNode>(top());
  ASSERT_NE(box, nullptr);
  // The texts are %-wrapped keys, and the title stays empty.
  EXPECT_EQ(box->getBodyText(), u"%SelectPlayer_WantDelete%");
  EXPECT_EQ(box->getTitleText(), u"");
  ASSERT_EQ(box->getButtonTexts().size(), 2u);
  EXPECT_EQ(box->getButtonTexts()[0], u"%Yes%");
  EXPECT_EQ(box->getButtonTexts()[1], u"%No%");
  // Answering No leaves both profiles and both items.
  answerDelete(1);
  EXPECT_EQ(profiles()->getProfileCount(), 2);
  EXPECT_EQ(list_->getItemsCount(), 2);
}

TEST_F(GSelectPlayerSceneTest, DeletingTheLastItemSelectsTheNewLastItem) {
  startGame();
  addPlayer(u"Ann", 0, true);
  addPlayer(u"Bob", 0);
  addPlayer(u"Cleo", 1);
  openSelection();
  // Deleting the selected last item, Cleo at 2, moves the selection to the new last index 1. The
  // file is rewritten at once, and the active player is cleared even though Ann remains.
  list_->setSelectedItem(2, true);
  answerDelete(0);
  EXPECT_EQ(list_->getItemsCount(), 2);
  EXPECT_EQ(list_->getSelectedItem(), 1);
  EXPECT_EQ(profileFile().find("Cleo"), std::string::npos) << "the file is written at once";
  EXPECT_EQ(profiles()->getActiveProfile(), nullptr) << "deleting clears the active player";
  // An earlier item keeps its place.
  list_->setSelectedItem(0, true);
  // Deleting Ann at 0 brings Bob to index 0, still selected, so OK stays enabled.
  answerDelete(0);
  EXPECT_EQ(list_->getItemText(0, 0), u"Bob");
  EXPECT_EQ(list_->getSelectedItem(), 0);
  EXPECT_TRUE(select_->getOkButton()->getEnabled());
}

TEST_F(GSelectPlayerSceneTest, DeletingTheOnlyPlayerDisablesOkAndDelete) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openSelection();
  // Ann is selected on opening, so the answer deletes her and leaves the list empty.
  answerDelete(0);
  EXPECT_EQ(profiles()->getProfileCount(), 0);
  EXPECT_EQ(profiles()->getActiveProfile(), nullptr);
  EXPECT_FALSE(select_->getOkButton()->getEnabled());
  EXPECT_FALSE(select_->getDeletePlayerButton()->getEnabled());
  EXPECT_TRUE(select_->getNewPlayerButton()->getEnabled());
}

TEST_F(GSelectPlayerSceneTest, WithNoItemSelectedNothingIsDeleted) {
  startGame();
  addPlayer(u"Ann", 0, true);
  addPlayer(u"Bob", 0);
  openSelection();
  // The list shows nothing: no item can be the selected one.
  list_->setItemsCount(0);
  // A confirmation with nothing selected deletes nothing and keeps Ann active.
  answerDelete(0);
  EXPECT_EQ(profiles()->getProfileCount(), 2);
  EXPECT_EQ(list_->getItemsCount(), 0);
  EXPECT_EQ(activeName(), u"Ann");
}

}  // namespace
}  // namespace plimova
