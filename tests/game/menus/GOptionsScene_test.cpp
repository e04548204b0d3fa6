/*
 * Tests GOptionsScene through the MenuSceneTest rig. Each test builds the options scene from
 * inline markup, opens it, and checks how clicks, slider changes and key releases turn into player
 * settings, device parameters, recorded system calls, sound cue starts and navigation states. The
 * fixture starts a player and provides a one-button message box template so that warnings can
 * open. GOptionsWithoutPlayerTest skips that setup to see the scene with no player. Parameterised
 * suites vary the desktop height for the windowed switch and, when leaving, the way out and the
 * kind of scene below.
 */
#include "game/menus/GOptionsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/MessageBoxNode.h"
#include "engine/widgets/SliderNode.h"
#include "tests/support/MenuSceneTestRig.h"

namespace plimova {
namespace {

// Stands in for the main menu below the options: only its kind matters.
class MainMenuStandIn : public yvo::SceneNode {
  // Gives this class its own kind id under SceneNode, so the leave tests can put a scene of a
  // different kind below the options.
  YVO_TYPE(SceneNode, 1103)

 public:
  MainMenuStandIn(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                  yvo::ISceneManager* sceneManager = nullptr)
      : SceneNode(context, parent, sceneManager) {}
  // Factory that the leave test registers under "MainMenuStandIn", so that markup with that Type
  // attribute builds this class.
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context) {
    return new MainMenuStandIn(context);
  }
  // cloneAs keeps the copy a MainMenuStandIn instead of a plain SceneNode.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<MainMenuStandIn>(parent, sceneManager);
  }
};

class GOptionsSceneTest : public testing::MenuSceneTest {
 protected:
  // A SceneNode of type GOptionsScene holding a ControlNode named "Scene" with the seven named
  // controls. The scene's getters and the leave test's name lookups find these children by the
  // names given here.
  static std::string optionsScene() {
    return "<SceneNode Type=\"GOptionsScene\">" +
           node("ControlNode", "Scene",
                node("SliderNode", "SoundSlider") + node("SliderNode", "MusicSlider") +
                    node("ButtonNode", "MuteButton") + node("ButtonNode", "FullscreenButton") +
                    node("ButtonNode", "CursorButton") + node("ButtonNode", "DragViaClickButton") +
                    node("ButtonNode", "BackButton")) +
           "</SceneNode>";
  }

  // A player exists before any options scene opens. The MessageBox1Button template must be
  // registered so the windowed warning can open and report that template name.
  void SetUp() override {
    startWithPlayer();
    useTemplates(node("ControlNode", "MessageBox1Button"));
  }
  // Returns null when the opened top scene is not a GOptionsScene, so every caller asserts on it
  // first.
  GOptionsScene* openOptions() {
    return open<GOptionsScene>("scenes/OptionsScene.zscn", optionsScene());
  }
  // rfind(prefix, 0) == 0 is a starts-with test, so "createCursor" matches a createCursor call
  // with any arguments.
  bool hasCall(const std::string& prefix) const {
    return std::any_of(system_.calls().begin(), system_.calls().end(),
                       [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
  }
  // Null unless the top scene is a message box, which is how the windowed test tells whether a
  // warning was opened.
  yvo::MessageBoxNode* messageBox() const { return yvo::kind_cast<yvo::MessageBoxNode>(top()); }
};

TEST_F(GOptionsSceneTest, ArrivalShowsThePlayersSettings) {
  // All settings are written before the scene opens, because the scene reads them on arrival.
  player->setBool("FullScreen", true);
  player->setBool("WindowsCursor", false);
  player->setFloat("SoundVolume", 30.0f);
  player->setFloat("MusicVolume", 150.0f);
  player->setBool("SoundOn", false);
  player->setBool("DragViaClick", true);
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(GOptionsScene::isToggleOn(options->getFullscreenButton()));
  EXPECT_FALSE(GOptionsScene::isToggleOn(options->getCursorButton()));
  // SoundOn false shows as the mute toggle being on.
  EXPECT_TRUE(GOptionsScene::isToggleOn(options->getMuteButton()));
  EXPECT_TRUE(GOptionsScene::isToggleOn(options->getDragViaClickButton()));
  EXPECT_EQ(options->getSoundSlider()->getValue(), 30.0f);
  // The slider keeps the value within its range.
  EXPECT_EQ(options->getMusicSlider()->getValue(), 100.0f);
  // The look follows each toggle's state: mute on takes the Options_OnButton template, cursor off
  // takes Options_OffButton.
  EXPECT_EQ(options->getMuteButton()->getTemplateName(), nameOf("Options_OnButton"));
  EXPECT_EQ(options->getCursorButton()->getTemplateName(), nameOf("Options_OffButton"));
}

class GOptionsWithoutPlayerTest : public GOptionsSceneTest {
 protected:
  // Empty on purpose: no player and no message box template, so each test here starts the game
  // itself.
  void SetUp() override {}
};

TEST_F(GOptionsWithoutPlayerTest, TheControlsKeepTheirLook) {
  startGame();
  GOptionsScene* options = open<GOptionsScene>("scenes/OptionsScene.zscn", optionsScene());
  ASSERT_NE(options, nullptr);
  // A template name of -1 shows that no look was applied without a player.
  EXPECT_EQ(options->getMuteButton()->getTemplateName(), -1);
  // The slider keeps its own value, 50, since no player volume is read.
  EXPECT_EQ(options->getSoundSlider()->getValue(), 50.0f);
  // Even with no player, the click reports false as toggle clicks do in every test here.
  // Afterwards the mute toggle reads on.
  EXPECT_FALSE(click(options, options->getMuteButton()));
  EXPECT_TRUE(GOptionsScene::isToggleOn(options->getMuteButton()));
}

TEST_F(GOptionsSceneTest, MuteSwitchesSoundAndMusicTogether) {
  // Registers cue id 1 as "ButtonClick", so starts(1) counts button click sounds.
  addCue("ButtonClick", 1);
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  // One click mutes both sound and music, and the profile text shows the change at once.
  EXPECT_FALSE(click(options, options->getMuteButton()));
  EXPECT_FALSE(player->getBool("SoundOn"));
  EXPECT_FALSE(player->getBool("MusicOn"));
  EXPECT_TRUE(GOptionsScene::isToggleOn(options->getMuteButton()));
  EXPECT_NE(profileText().find("<bool Name=\"SoundOn\" Value=\"false\""), std::string::npos)
      << profileText();

  // Muted, a button's own click is silent; switching back on is heard.
  const int32_t clicks = starts(1);
  EXPECT_FALSE(click(options, options->getDragViaClickButton()));
  EXPECT_EQ(starts(1), clicks);
  EXPECT_FALSE(click(options, options->getMuteButton()));
  EXPECT_TRUE(player->getBool("SoundOn"));
  EXPECT_TRUE(player->getBool("MusicOn"));
  EXPECT_FALSE(GOptionsScene::isToggleOn(options->getMuteButton()));
  EXPECT_EQ(starts(1), clicks + 1);
}

TEST_F(GOptionsSceneTest, TheVolumeSampleIsNotRestartedWhileItPlays) {
  // Cue id 7 is the volume sample, so starts(7) counts how often it was started.
  addCue("SoundVolumeChange", 7);
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  yvo::SliderNode* slider = options->getSoundSlider();
  // Each step sets the slider and hands onEvent a value-changed event directly. SoundVolume
  // follows every value, but the sample starts only once across the three changes.
  for (float value : {20.0f, 25.0f, 30.0f}) {
    slider->setValue(value);
    yvo::CEventValueChanged changed(slider);
    EXPECT_FALSE(options->onEvent(&changed));
    EXPECT_EQ(player->getFloat("SoundVolume"), value);
  }
  EXPECT_EQ(starts(7), 1);

  // The music slider value is applied to sound group 1 scaled by 1/100, so 64 becomes 0.64.
  options->getMusicSlider()->setValue(64.0f);
  yvo::CEventValueChanged music(options->getMusicSlider());
  EXPECT_FALSE(options->onEvent(&music));
  EXPECT_EQ(player->getFloat("MusicVolume"), 64.0f);
  EXPECT_EQ(sounds->getGroupVolume(1), 0.64f);
}

// A desktop height, and whether the full-screen toggle is expected to switch to windowed on it.
struct DesktopCase {
  int32_t height;
  bool switches;
};

class GOptionsWindowedTest : public GOptionsSceneTest,
                             public ::testing::WithParamInterface<DesktopCase> {
 protected:
  // The desktop size is set before the base SetUp so it is in place when the player starts.
  void SetUp() override {
    setDesktop(1280, GetParam().height);
    GOptionsSceneTest::SetUp();
  }
};

// Windowed mode needs a desktop taller than 788 pixels; otherwise a warning, and nothing changes.
TEST_P(GOptionsWindowedTest, GoingWindowedNeedsATallDesktop) {
  // A cursor picture must exist, or no createCursor call could be recorded after the switch.
  writePng("scenes/images/Cursor.png", 0xFFFF0000u, 16);
  player->setBool("FullScreen", true);
  // Both the player flag and the device start full screen, so the click asks for windowed mode.
  app_->getDeviceParameters().fullscreen = true;
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  // Clears calls made while opening, so only calls caused by the click are checked.
  system_.clearCalls();
  EXPECT_FALSE(click(options, options->getFullscreenButton()));
  if (GetParam().switches) {
    EXPECT_FALSE(player->getBool("FullScreen"));
    EXPECT_FALSE(GOptionsScene::isToggleOn(options->getFullscreenButton()));
    EXPECT_FALSE(app_->getDeviceParameters().fullscreen);
    // The windowed device gets a width of 1024.
    EXPECT_EQ(app_->getDeviceParameters().width, 1024);
    // The cursor is applied again to the new window.
    EXPECT_TRUE(hasCall("createCursor 16 16 3 2"));
    EXPECT_EQ(messageBox(), nullptr);
  } else {
    EXPECT_TRUE(player->getBool("FullScreen"));
    EXPECT_TRUE(GOptionsScene::isToggleOn(options->getFullscreenButton()));
    EXPECT_TRUE(app_->getDeviceParameters().fullscreen);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(messageBox()->getTemplateName(), nameOf("MessageBox1Button"));
  }
}

// 768 and 788 keep full screen and 789 and 1024 switch, so the height must be strictly greater
// than 788.
INSTANTIATE_TEST_SUITE_P(Desktops, GOptionsWindowedTest,
                         ::testing::Values(DesktopCase{768, false}, DesktopCase{788, false},
                                           DesktopCase{789, true}, DesktopCase{1024, true}));

// Unlike the switch to windowed, the switch to full screen records no createCursor call at all.
TEST_F(GOptionsSceneTest, GoingFullScreenLeavesTheCursorAlone) {
  writePng("scenes/images/Cursor.png", 0xFFFF0000u, 16);
  player->setBool("FullScreen", false);
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  system_.clearCalls();
  EXPECT_FALSE(click(options, options->getFullscreenButton()));
  EXPECT_TRUE(player->getBool("FullScreen"));
  EXPECT_TRUE(app_->getDeviceParameters().fullscreen);
  EXPECT_FALSE(hasCall("createCursor"));
}

// The cursor toggle turned on records setWindowCursor for the device window with 0. Turned off
// again, it rebuilds the cursor from the picture. The drag toggle just follows its clicks.
TEST_F(GOptionsSceneTest, CursorAndDragTogglesFollowTheClicks) {
  writePng("scenes/images/Cursor.png", 0xFFFF0000u, 16);
  player->setBool("WindowsCursor", false);
  player->setBool("DragViaClick", false);
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  system_.clearCalls();
  EXPECT_FALSE(click(options, options->getCursorButton()));
  EXPECT_TRUE(player->getBool("WindowsCursor"));
  EXPECT_TRUE(hasCall("setWindowCursor " + std::to_string(device()->getWindow()) + " 0"));
  system_.clearCalls();
  EXPECT_FALSE(click(options, options->getCursorButton()));
  EXPECT_FALSE(player->getBool("WindowsCursor"));
  EXPECT_TRUE(hasCall("createCursor 16 16 3 2"));

  EXPECT_FALSE(click(options, options->getDragViaClickButton()));
  EXPECT_TRUE(player->getBool("DragViaClick"));
  EXPECT_TRUE(GOptionsScene::isToggleOn(options->getDragViaClickButton()));
}

// No Cursor.png is written here, so applyCursor(false) records neither a createCursor nor a
// setWindowCursor call.
TEST_F(GOptionsSceneTest, AMissingCursorPictureLeavesTheCursor) {
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  system_.clearCalls();
  GOptionsScene::applyCursor(false);
  EXPECT_FALSE(hasCall("createCursor"));
  EXPECT_FALSE(hasCall("setWindowCursor"));
}

// Whether a MainMenuStandIn scene is opened below, the key to release, and the one navigation
// state expected for each side.
struct LeaveCase {
  bool mainMenuBelow;
  int32_t key;  // 0: the back control
  const char* leaving;
  const char* arriving;
};

class GOptionsLeaveTest : public GOptionsSceneTest,
                          public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GOptionsLeaveTest, TheWayOfLeavingAndTheSceneBelowChooseTheStates) {
  const LeaveCase& c = GetParam();
  if (c.mainMenuBelow) {
    // The class must be registered before the markup naming it is opened, or the factory cannot
    // build it.
    yvo::CEngineServices::getInstance()->getNodeFactory()->registerNodeClass(
        u"MainMenuStandIn", &MainMenuStandIn::create);
    ASSERT_NE(
        open<MainMenuStandIn>("scenes/Menu.zscn", "<SceneNode Type=\"MainMenuStandIn\"/>", false),
        nullptr);
  }
  // Taken before the options open, so it is the scene the options return to.
  yvo::SceneNode* below = top();
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  // Both scenes are watched, so the states entered by the leaving and the arriving scene can be
  // compared with the case.
  auto& leaving = watch(options);
  auto& arriving = watch(below);
  // Key 0 means clicking the back button, which is found two levels down by name. The back click
  // and the handled keys both report true.
  if (c.key == 0) {
    EXPECT_TRUE(click(
        options,
        options->findChildByName(nameOf("Scene"), 1)->findChildByName(nameOf("BackButton"), 1)));
  } else {
    EXPECT_TRUE(keyUp(options, c.key));
  }
  EXPECT_EQ(navigationStates(leaving), std::vector<std::string>{c.leaving});
  EXPECT_EQ(navigationStates(arriving), std::vector<std::string>{c.arriving});
}

// With MainMenuStandIn below, the back button gives NavBackFrom/NavBackTo and keys 27 and 13 give
// the Slide pair. With the other scene below, the back button gives NavBackFrom2 and the keys give
// the plain pair.
INSTANTIATE_TEST_SUITE_P(
    Ways, GOptionsLeaveTest,
    ::testing::Values(LeaveCase{true, 0, "NavBackFrom", "NavBackTo"},
                      LeaveCase{false, 0, "NavBackFrom2", "NavBackTo"},
                      LeaveCase{true, 27, "NavBackFromSlide", "NavBackToSlide"},
                      LeaveCase{true, 13, "NavBackFromSlide", "NavBackToSlide"},
                      LeaveCase{false, 27, "NavBackFrom", "NavBackTo"},
                      LeaveCase{false, 13, "NavBackFrom", "NavBackTo"}));

// A letter key and a click on the container are not handled: both report false and the options
// stay on top.
TEST_F(GOptionsSceneTest, OtherKeysAndControlsAreLeftToOthers) {
  GOptionsScene* options = openOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(keyUp(options, 'A'));
  EXPECT_FALSE(click(options, options->findChildByName(nameOf("Scene"), 1)));
  EXPECT_EQ(top(), options);
}

}  // namespace
}  // namespace plimova
