/*
 * Tests GSelectPlayerInputNameScene reached through the real main menu and player selection, which
 * MainMenuTest builds from written scene assets. openInput goes from the menu to the name input,
 * directly when no player is active or otherwise through ChangePlayerButton and NewPlayerButton,
 * and caches the scene. type and check change a control and send it a value-changed event, which
 * the scene must not consume. The tests cover arrival defaults, the rule for enabling OK, radio
 * behaviour of the difficulty boxes, and the profile that OK or key 13 creates.
 */
#include "game/menus/GSelectPlayerInputNameScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/EditNode.h"
#include "game/menus/GMainMenuScene.h"
#include "game/menus/GSelectPlayerScene.h"
#include "tests/game/menus/MainMenuTestRig.h"

namespace plimova {
namespace {

class GSelectPlayerInputNameSceneTest : public mainmenu_testing::MainMenuTest {
 protected:
  // The assets are written once per fixture, before any startGame, so every start within a test
  // finds both scenes.
  GSelectPlayerInputNameSceneTest() {
    writeAsset("scenes/SelectPlayerScene.zscn", mainmenu_testing::selectPlayerText());
    writeAsset("scenes/SelectPlayerInputNameScene.zscn", mainmenu_testing::inputNameText());
  }

  // The menu opens the selection and the selection the name input, with no player yet or
  // through "NewPlayerButton".
  void openInput() {
    GMainMenuScene* menu = openMenu<GMainMenuScene>();
    ASSERT_NE(menu, nullptr);
    if (profiles()->getActiveProfile()) {
      ASSERT_TRUE(click(menu, "ChangePlayerButton"));
      // Three frames let the scene change finish before top() is read.
      frames(3);
      ASSERT_TRUE(click(top(), "NewPlayerButton"));
      frames(3);
    }
    input_ = yvo::kind_cast<GSelectPlayerInputNameScene>(top());
    ASSERT_NE(input_, nullptr);
    ASSERT_NE(input_->getNameEdit(), nullptr);
    ASSERT_NE(input_->getOkButton(), nullptr);
    ASSERT_NE(input_->getHardButton(), nullptr);
    ASSERT_NE(input_->getEasyButton(), nullptr);
  }

  // The answer is whether OK became enabled, which is how a name's acceptance is read.
  bool type(const char16_t* name) {
    input_->getNameEdit()->setText(name);
    yvo::CEventValueChanged event(input_->getNameEdit());
    EXPECT_FALSE(input_->onEvent(&event)) << "the notification travels on";
    return input_->getOkButton()->getEnabled();
  }
  void check(yvo::CheckBoxNode* box, bool checked) {
    box->setChecked(checked);
    yvo::CEventValueChanged event(box);
    EXPECT_FALSE(input_->onEvent(&event));
  }
  bool hard() const { return input_->getHardButton()->isChecked(); }
  bool easy() const { return input_->getEasyButton()->isChecked(); }

  GSelectPlayerInputNameScene* input_ = nullptr;
};

TEST_F(GSelectPlayerInputNameSceneTest, ArrivalClearsTheNameAndTakesTheDefaultDifficulty) {
  // Default difficulty 0 checks the hard box and 1 checks the easy box.
  const struct {
    int32_t difficulty;
    bool hard, easy;
  } cases[] = {{0, true, false}, {1, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    // Each case starts a fresh game and stops it at the end, so the input is built anew with the
    // new default.
    startGame();
    profiles()->getPlayerDefaults()->setInt("PlayerDifficulty", c.difficulty);
    openInput();
    EXPECT_EQ(input_->getNameEdit()->getText(), u"");
    EXPECT_FALSE(input_->getOkButton()->getEnabled());
    EXPECT_EQ(hard(), c.hard);
    EXPECT_EQ(easy(), c.easy);
    stop();
  }
}

TEST_F(GSelectPlayerInputNameSceneTest, AnUnknownDefaultDifficultyLeavesTheBoxesAsTheyAre) {
  startGame();
  // 5 matches neither box, so both stay unchecked.
  profiles()->getPlayerDefaults()->setInt("PlayerDifficulty", 5);
  openInput();
  EXPECT_FALSE(hard());
  EXPECT_FALSE(easy());
}

TEST_F(GSelectPlayerInputNameSceneTest, OkNeedsANewNameComparedWithCase) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openInput();
  const struct {
    const char16_t* name;
    bool accepted;
  } cases[] = {{u"Ann", false}, {u"ann", true}, {u"ANN", true}, {u"", false},
               {u"Ann ", true}, {u"Bob", true}, {u"Ann", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(type(c.name), c.accepted) << std::u16string(c.name).size();
  }
}

TEST_F(GSelectPlayerInputNameSceneTest, TheDifficultyBoxesActAsRadioButtons) {
  startGame();
  openInput();
  check(input_->getEasyButton(), true);
  EXPECT_TRUE(easy());
  EXPECT_FALSE(hard());
  // A click that unchecked the hard box still leaves it the chosen one.
  check(input_->getHardButton(), false);
  EXPECT_TRUE(hard());
  EXPECT_FALSE(easy());
  check(input_->getEasyButton(), false);
  EXPECT_TRUE(easy());
  EXPECT_FALSE(hard());
  // A value-changed event from the scene itself, not from a box, leaves the choice as it was.
  yvo::CEventValueChanged other(input_);
  EXPECT_FALSE(input_->onEvent(&other));
  EXPECT_TRUE(easy());
}

TEST_F(GSelectPlayerInputNameSceneTest, OkCreatesThePlayerWithTheCheckedDifficulty) {
  const struct {
    const char16_t* name;
    bool easy;
    int32_t difficulty;
  } cases[] = {{u"Ann", true, 1}, {u"Bob", false, 0}};
  startGame();
  openInput();
  for (const auto& c : cases) {
    // After OK the selection is on top, so later rounds reopen the input through NewPlayerButton.
    if (!input_) {
      ASSERT_TRUE(click(top(), "NewPlayerButton"));
      frames(3);
      input_ = yvo::kind_cast<GSelectPlayerInputNameScene>(top());
      ASSERT_NE(input_, nullptr);
    }
    ASSERT_TRUE(type(c.name));
    check(c.easy ? input_->getEasyButton() : input_->getHardButton(), true);
    EXPECT_TRUE(click(input_, "OkButton"));
    frames(3);
    yvo::CProfile* created = profiles()->findProfile(c.name);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getInt("PlayerDifficulty"), c.difficulty);
    EXPECT_EQ(profiles()->getActiveProfile(), nullptr) << "not active until chosen";
    EXPECT_TRUE(top()->isKindOf(GSelectPlayerScene::kTypeId));
    input_ = nullptr;
  }
  // One profile is created per case.
  EXPECT_EQ(profiles()->getProfileCount(), 2);
}

TEST_F(GSelectPlayerInputNameSceneTest, ANameIsKeptAsTypedThroughTheProfileFile) {
  // Quotes, angle brackets, an ampersand and an apostrophe must survive being written to the
  // profile file and read back.
  const char16_t* name = u"Jo \"<&>' 5";
  startGame();
  openInput();
  ASSERT_TRUE(type(name));
  EXPECT_TRUE(key(input_, 13));
  frames(3);
  ASSERT_NE(profiles()->findProfile(name), nullptr);
  profiles()->findProfile(name)->setInt("Marker", 42);
  // After reloading there is exactly one profile, and its name matches the typed text.
  ASSERT_TRUE(profiles()->loadUserProfiles());
  ASSERT_EQ(profiles()->getProfileCount(), 1);
  EXPECT_EQ(profiles()->getProfile(0)->getName(), name);
}

TEST_F(GSelectPlayerInputNameSceneTest, EnterCreatesOnlyWhileOkIsEnabledAndEscCancels) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openInput();
  // The name is already taken, so OK stays disabled.
  type(u"Ann");
  // Key 13 reports true even though it creates nothing while OK is disabled.
  EXPECT_TRUE(key(input_, 13));
  frames(3);
  EXPECT_EQ(top(), input_) << "a taken name creates nothing";
  EXPECT_EQ(profiles()->getProfileCount(), 1);
  EXPECT_FALSE(key(input_, 'X'));
  type(u"Cleo");
  // Key 27 goes back to the selection without creating the valid name just typed.
  EXPECT_TRUE(key(input_, 27));
  frames(3);
  EXPECT_TRUE(top()->isKindOf(GSelectPlayerScene::kTypeId));
  EXPECT_EQ(profiles()->getProfileCount(), 1);
}

}  // namespace
}  // namespace plimova
