/*
 * Tests the main menu scene through the main-menu rig. Its cases cover the named children the menu
 * binds and the greeting and difficulty icon for the active player. They cover the player
 * selection that opens when no player is active, the buttons that open other scenes, and New Game
 * choosing between the comic and the map. They also cover final credits after an arrival from the
 * results scene, the heroine's idle animations, cache purging on return, and quitting. The fixture
 * writes a small scene file for each place the menu can lead to. Tests move between scenes with
 * showModalFromFile, goBack and a few frames, then read the menu's state and the states recorded
 * on its children. A counting subclass and a probe event that no scene handles show whether the
 * credits clip passes events on to the menu.
 */
#include "game/menus/GMainMenuScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CRandom.h"
#include "engine/widgets/TextNode.h"
#include "tests/game/menus/MainMenuTestRig.h"
#include "tests/support/RecordingSound.h"

namespace plimova {
namespace {

using mainmenu_testing::StateRecorder;

// An event no scene handles, to count how often it reaches the menu.
class MainMenuProbeEvent : public yvo::CEventNode {
  // Gives the probe its own type id, so the counting menu can tell it apart from every other
  // event.
  YVO_TYPE(CEventNode, 9001)
};

// The menu, counting the probes that reach it.
class CountingMainMenu : public GMainMenuScene {
 public:
  using GMainMenuScene::GMainMenuScene;
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override {
    return cloneAs<CountingMainMenu>(parent, sceneManager);
  }
  using yvo::BaseNode::clone;
  // Counts the probe and then hands every event to the base menu, so the menu's behaviour is
  // unchanged.
  bool onEvent(yvo::CEvent* event) override {
    if (event->getTypeId() == MainMenuProbeEvent::kTypeId) ++probes;
    return GMainMenuScene::onEvent(event);
  }
  int32_t probes = 0;
};

class GMainMenuSceneTest : public mainmenu_testing::MainMenuTest {
 protected:
  // Registers the counting menu and writes one scene per destination. The results file uses
  // TestLevelCompletedScene, so coming back from it counts as an arrival from the results.
  GMainMenuSceneTest() {
    yvo::CEngineServices::getInstance()->getNodeFactory()->registerNodeClass(
        u"TestCountingMainMenu", &mainmenu_testing::makeTestNode<CountingMainMenu>);
    writeAsset("scenes/OptionsScene.zscn", mainmenu_testing::node("SceneNode", "Options"));
    writeAsset("scenes/CreditsScene.zscn", mainmenu_testing::node("SceneNode", "Credits"));
    writeAsset("scenes/AwardsScene.zscn", mainmenu_testing::node("SceneNode", "Awards"));
    writeAsset("scenes/ComicsScene1.zscn", mainmenu_testing::node("SceneNode", "Comic1"));
    writeAsset("scenes/SelectPlayerScene.zscn",
               mainmenu_testing::node("GSelectPlayerScene", "Select"));
    writeAsset("scenes/ResultsScene.zscn",
               mainmenu_testing::node("TestLevelCompletedScene", "Results"));
  }

  GMainMenuScene* openMenu() {
    menu_ = MainMenuTest::openMenu<GMainMenuScene>();
    EXPECT_NE(menu_, nullptr);
    return menu_;
  }
  // Casts without checking, and is used only on the menu's children that record states.
  StateRecorder* recorder(yvo::BaseNode* node) const { return static_cast<StateRecorder*>(node); }
  // Turns the top scene's registered name id back into text for comparison.
  std::string topName() const { return yvo::NameRegistry::getName(top()->getName()).c_str(); }

  // A scene file shown over the menu, then left again by going back.
  void visitAndReturn(const char16_t* path) {
    // Three frames are run for each transition, and the final ASSERT stops the test if going back
    // does not bring the menu to the top.
    ASSERT_NE(menu_->showModalFromFile(path, true), nullptr);
    frames(3);
    top()->goBack(0);
    frames(3);
    ASSERT_EQ(top(), menu_);
  }

  GMainMenuScene* menu_ = nullptr;
};

TEST_F(GMainMenuSceneTest, BindsItsNamedChildren) {
  startGame();
  openMenu();
  EXPECT_NE(menu_->getWelcomeText(), nullptr);
  EXPECT_NE(menu_->getDifficultyIcon(), nullptr);
  EXPECT_NE(menu_->getMenu(), nullptr);
  EXPECT_NE(menu_->getCreditsTipText(), nullptr);
  EXPECT_NE(menu_->getBackground(), nullptr);
  EXPECT_NE(menu_->getHeroine(), nullptr);
  EXPECT_NE(menu_->getCreditsClip(), nullptr);
}

TEST_F(GMainMenuSceneTest, AWrongKindOrAMissingSceneLeavesTheLinksEmpty) {
  // A welcome text that is no text node, and a menu file without "Scene".
  writeAsset(
      "scenes/MainMenuScene.zscn",
      mainmenu_testing::node(
          "GMainMenuScene", "MainMenu",
          mainmenu_testing::node(
              "ControlNode", "Scene",
              mainmenu_testing::node("ControlNode", "Menu",
                                     mainmenu_testing::node("ControlNode", "WelcomeText")))));
  // Here WelcomeText is a ControlNode, not a text node, so the menu leaves that link empty. There
  // is no heroine, so the idle countdown stays 0.
  startGame();
  addPlayer(u"Ann", 1, true);
  openMenu();
  EXPECT_NE(menu_->getMenu(), nullptr);
  EXPECT_EQ(menu_->getWelcomeText(), nullptr);
  EXPECT_EQ(menu_->getHeroine(), nullptr);
  EXPECT_EQ(menu_->getIdleCountdownMs(), 0);
  // Even a very long update is handled without a heroine and reports true.
  EXPECT_TRUE(menu_->OnUpdate(100000));

  writeAsset("scenes/Bare.zscn", mainmenu_testing::node("GMainMenuScene", "Bare"));
  // Bare has no children at all, so even the menu panel and background links stay empty.
  auto* bare = static_cast<GMainMenuScene*>(menu_->showModalFromFile(u"scenes/Bare.zscn", true));
  ASSERT_NE(bare, nullptr);
  frames(3);
  EXPECT_EQ(bare->getMenu(), nullptr);
  EXPECT_EQ(bare->getBackground(), nullptr);
}

TEST_F(GMainMenuSceneTest, FirstStartWithoutAPlayerOpensTheSelectionOverTheVisibleMenu) {
  startGame();
  openMenu();
  // Without an active player the name is empty, so the greeting reads "Hello, !" and is hidden.
  EXPECT_EQ(menu_->getWelcomeText()->getText(), u"Hello, !");
  // A greeting that names nobody is not shown.
  EXPECT_FALSE(menu_->getWelcomeText()->isVisible());
  EXPECT_FALSE(menu_->getDifficultyIcon()->isVisible());
  // The selection is checked by type id, opened over the menu, which stays visible beneath it.
  ASSERT_TRUE(top()->isKindOf(1104)) << topName();
  EXPECT_EQ(top()->getSceneBelow(), menu_);
  EXPECT_TRUE(menu_->isVisible());
  EXPECT_EQ(recorder(menu_->getHeroine())->count("FirstHello1"), 1);
}

TEST_F(GMainMenuSceneTest, GreetsTheActivePlayerAndShowsTheDifficulty) {
  const struct {
    int32_t difficulty;
    const char* look;
  } cases[] = {{0, "Hard"}, {1, "Easy"}, {7, "Easy"}};
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  EXPECT_EQ(menu_->getWelcomeText()->getText(), u"Hello, Ann!");
  EXPECT_TRUE(menu_->getWelcomeText()->isVisible());
  EXPECT_EQ(top(), menu_) << "a player is active: no selection";
  for (const auto& c : cases) {
    profiles()->getActiveProfile()->setInt("PlayerDifficulty", c.difficulty);
    // The icon is updated when the menu is shown again, so each case changes the difficulty and
    // then visits Options and comes back.
    visitAndReturn(u"scenes/OptionsScene.zscn");
    auto* icon = recorder(menu_->getDifficultyIcon());
    EXPECT_TRUE(icon->isVisible());
    // lastOf returns whichever of Easy and Hard was recorded most recently.
    EXPECT_EQ(icon->lastOf({"Easy", "Hard"}), c.look) << c.difficulty;
  }
}

TEST_F(GMainMenuSceneTest, FirstHelloPlaysOnTheFirstShowOnly) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  auto* heroine = recorder(menu_->getHeroine());
  EXPECT_EQ(heroine->count("FirstHello1"), 1);
  visitAndReturn(u"scenes/OptionsScene.zscn");
  visitAndReturn(u"scenes/CreditsScene.zscn");
  // Returning from Options and Credits does not play the first greeting again.
  EXPECT_EQ(heroine->count("FirstHello1"), 1);
}

TEST_F(GMainMenuSceneTest, MenuMusicIsNotRestartedWhilePlaying) {
  startGame();
  addPlayer(u"Ann", 0, true);
  yvo::testing::SoundContentManager content;
  content.addSound("MenuMusic.wav", 0);
  yvo::CSoundCue* cue = yvo::testing::readCue(
      "<SoundCue GroupID='1'><Sound Filename='MenuMusic.wav'/></SoundCue>", "MenuMusic", &content);
  device()->getSoundCuePlayer()->addCue(cue);
  cue->release();
  openMenu();
  // Opening the menu starts the menu music once.
  EXPECT_EQ(content.board->starts.size(), 1u);
  visitAndReturn(u"scenes/OptionsScene.zscn");
  // Coming back while the music still plays does not start it again.
  EXPECT_EQ(content.board->starts.size(), 1u);
  // Once it has stopped, the next arrival starts it again.
  device()->getSoundCuePlayer()->stopGroup(1);
  visitAndReturn(u"scenes/OptionsScene.zscn");
  EXPECT_EQ(content.board->starts.size(), 2u);
}

TEST_F(GMainMenuSceneTest, ButtonsOpenTheirScenesOverTheVisibleMenu) {
  const struct {
    const char* button;
    const char* scene;
  } cases[] = {{"OptionsButton", "Options"},
               {"CreditsButton", "Credits"},
               {"AwardsButton", "Awards"},
               {"ChangePlayerButton", "Select"}};
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  for (const auto& c : cases) {
    // Each click reports true and opens its scene over the menu, which stays visible; going back
    // returns to the menu before the next case.
    EXPECT_TRUE(click(menu_, c.button));
    frames(3);
    EXPECT_EQ(topName(), c.scene);
    EXPECT_EQ(top()->getSceneBelow(), menu_);
    EXPECT_TRUE(menu_->isVisible()) << c.button;
    top()->goBack(0);
    frames(3);
  }
  // A click on the menu panel itself is not handled.
  EXPECT_FALSE(click(menu_, "Menu"));
}

TEST_F(GMainMenuSceneTest, NewGameStartsWithTheComicUntilALevelIsUnlocked) {
  writeAsset("scenes/MapScene.zscn", mainmenu_testing::node("SceneNode", "Map"));
  const struct {
    int32_t maxUnlocked;
    const char* topScene;
    int32_t levelIndex;
  } cases[] = {{-1, "Comic1", 1}, {0, "Comic1", 1}, {1, "Map", 7}, {12, "Map", 7}};
  startGame();
  yvo::CProfile* player = addPlayer(u"Ann", 0, true);
  // The profiles are saved once before the loop, so profileFile holds the saved text that the
  // click must leave unchanged.
  ASSERT_TRUE(profiles()->saveUserProfiles());
  openMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxUnlocked);
    player->setInt("MaxUnlockedLevelIndex", c.maxUnlocked);
    player->setInt("LevelIndex", 7);
    const std::string saved = profileFile();
    EXPECT_TRUE(click(menu_, "NewGameButton"));
    frames(3);
    EXPECT_EQ(topName(), c.topScene);
    EXPECT_EQ(player->getInt("LevelIndex"), c.levelIndex);
    EXPECT_EQ(profileFile(), saved) << "nothing is saved here";
    EXPECT_FALSE(menu_->isVisible()) << "the map hides the menu";
    // Going back to the menu's own type returns past the comic or the map in one step.
    top()->goBackToType(GMainMenuScene::kTypeId);
    frames(3);
    ASSERT_EQ(top(), menu_);
  }
}

// MapScene is not written here, so New Game opens the comic over the menu.
TEST_F(GMainMenuSceneTest, WithoutTheMapNewGameOpensTheComicOverTheMenu) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  EXPECT_TRUE(click(menu_, "NewGameButton"));
  frames(3);
  EXPECT_EQ(topName(), "Comic1");
  EXPECT_EQ(top()->getSceneBelow(), menu_);
}

TEST_F(GMainMenuSceneTest, NewGameWithoutAPlayerDoesNothing) {
  // The selection file is replaced by a plain SceneNode named Selection, so its name on top shows
  // the menu opened it.
  writeAsset("scenes/SelectPlayerScene.zscn", mainmenu_testing::node("SceneNode", "Selection"));
  writeAsset("scenes/MapScene.zscn", mainmenu_testing::node("SceneNode", "Map"));
  startGame();
  openMenu();
  ASSERT_EQ(topName(), "Selection");
  // Returned to without a player, the menu opens the selection again.
  top()->goBack(0);
  frames(3);
  ASSERT_EQ(topName(), "Selection");
  EXPECT_EQ(top()->getSceneBelow(), menu_);
  // With no active player the click reports true, but it only brings back the selection.
  EXPECT_TRUE(click(menu_, "NewGameButton"));
  frames(3);
  EXPECT_EQ(topName(), "Selection");
}

TEST_F(GMainMenuSceneTest, ArrivalFromTheResultsRunsTheFinalCredits) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  EXPECT_FALSE(menu_->getCreditsClip()->isVisible());
  // Returning from the results scene switches the menu to the final credits: the panel hides, the
  // clip and its tip show, and the clip starts Scrolling once.
  visitAndReturn(u"scenes/ResultsScene.zscn");
  EXPECT_TRUE(menu_->isShowingFinalCredits());
  EXPECT_FALSE(menu_->getMenu()->isVisible());
  EXPECT_TRUE(menu_->getCreditsClip()->isVisible());
  EXPECT_TRUE(menu_->getCreditsTipText()->isVisible());
  EXPECT_EQ(recorder(menu_->getCreditsClip())->count("Scrolling"), 1);

  // The first activated control restores the panel, whatever it is.
  EXPECT_FALSE(click(menu_, "Menu"));
  // The first click, even on the panel itself, ends the credits and puts the panel back.
  EXPECT_FALSE(menu_->isShowingFinalCredits());
  EXPECT_TRUE(menu_->getMenu()->isVisible());
  EXPECT_FALSE(menu_->getCreditsClip()->isVisible());
  EXPECT_FALSE(menu_->getCreditsTipText()->isVisible());

  // A later arrival from anywhere else hides the credits again.
  visitAndReturn(u"scenes/ResultsScene.zscn");
  // An arrival from Options hides the credits again, even after another return from the results.
  visitAndReturn(u"scenes/OptionsScene.zscn");
  EXPECT_FALSE(menu_->getCreditsClip()->isVisible());
  EXPECT_FALSE(menu_->getCreditsTipText()->isVisible());
}

TEST_F(GMainMenuSceneTest, TheClipListsTheMenuOnceAndOnlyWhileTheCreditsRun) {
  writeAsset("scenes/MainMenuScene.zscn",
             mainmenu_testing::fullMainMenuText("TestCountingMainMenu"));
  startGame();
  addPlayer(u"Ann", 0, true);
  auto* menu = MainMenuTest::openMenu<CountingMainMenu>();
  ASSERT_NE(menu, nullptr);
  menu_ = menu;
  yvo::BaseNode* clip = menu->getCreditsClip();
  // Resets the count, sends one probe to the clip and returns how many probes reached the menu
  // through it.
  auto probe = [&]() {
    menu->probes = 0;
    MainMenuProbeEvent event;
    clip->onEvent(&event);
    return menu->probes;
  };
  EXPECT_EQ(probe(), 0);
  visitAndReturn(u"scenes/ResultsScene.zscn");
  EXPECT_EQ(probe(), 1);
  visitAndReturn(u"scenes/ResultsScene.zscn");
  EXPECT_EQ(probe(), 1) << "two arrivals, one entry";
  // A control activated inside the clip reaches the menu through it and ends the credits.
  yvo::CEventNodeClickFinishedNotify clicked(clip);
  clip->onEvent(&clicked);
  EXPECT_FALSE(menu->isShowingFinalCredits());
  EXPECT_EQ(probe(), 0);
  visitAndReturn(u"scenes/ResultsScene.zscn");
  EXPECT_EQ(probe(), 1);
}

TEST_F(GMainMenuSceneTest, AClipThatOutlivesTheMenuNoLongerListsIt) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  visitAndReturn(u"scenes/ResultsScene.zscn");
  ASSERT_TRUE(menu_->isShowingFinalCredits());
  // The retained reference keeps the clip alive past stop; with the menu gone, the probe sent to
  // the clip is not handled.
  auto clip = yvo::RefPointer<yvo::BaseNode>::retain(menu_->getCreditsClip());
  stop();
  menu_ = nullptr;
  MainMenuProbeEvent event;
  EXPECT_FALSE(clip->onEvent(&event));
}

TEST_F(GMainMenuSceneTest, TheIdleAnimationFiresOnlyBelowZero) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  const int32_t first = menu_->getIdleCountdownMs();
  // The first idle wait lies between 5000 and 8000 ms.
  EXPECT_GE(first, 5000);
  EXPECT_LE(first, 8000);
  auto* heroine = recorder(menu_->getHeroine());
  const std::vector<std::string> idle = {"Blink", "Blink1", "Boring1", "Boring2", "Smile"};
  for (uint32_t seed : {1u, 77u, 4096u, 123456789u}) {
    SCOPED_TRACE(seed);
    menu_->setIdleCountdownMs(10);
    heroine->states.clear();
    // Spending a countdown of 10 with exactly 10 ms brings it to 0 without firing, so only a
    // countdown below zero triggers an idle state.
    EXPECT_TRUE(menu_->OnUpdate(10));
    EXPECT_EQ(menu_->getIdleCountdownMs(), 0);
    EXPECT_TRUE(heroine->lastOf(idle).empty());

    // The engine's generator and a local one get the same seed, so the local one can predict which
    // idle state is picked.
    yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
    yvo::CRandom expected;
    expected.seed(seed);
    // The wait comes from the generator's other half, which a seed does not fully reset.
    const std::string state = idle[expected.nextTwister() % 5];
    // One more ms takes the countdown below zero: exactly one idle state starts, and a new wait of
    // 5000 to 8000 ms is drawn.
    EXPECT_TRUE(menu_->OnUpdate(1));
    EXPECT_GE(menu_->getIdleCountdownMs(), 5000);
    EXPECT_LE(menu_->getIdleCountdownMs(), 8000);
    ASSERT_EQ(heroine->states.size(), 1u);
    EXPECT_EQ(heroine->states[0], state);
  }
}

TEST_F(GMainMenuSceneTest, TheIdleAnimationRunsOnTheMenusOwnTicks) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  auto* heroine = recorder(menu_->getHeroine());
  const size_t before = heroine->states.size();
  // With 100 ms left, ten frames are enough to fire the idle state; the lower bound of 5000 - 200
  // allows for frames run after the new wait was drawn.
  menu_->setIdleCountdownMs(100);
  frames(10);
  EXPECT_GT(heroine->states.size(), before);
  EXPECT_GE(menu_->getIdleCountdownMs(), 5000 - 200);
}

TEST_F(GMainMenuSceneTest, ReturningDropsTheLevelTemplatesAndPurgesTheCache) {
  writePng("scenes/images/Leftover.png", 0xFF808080u);
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  auto collection = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
      new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, nullptr));
  // A template collection is set on the world scene manager, so the return can be seen clearing
  // it.
  app_->getWorldSceneManager()->setTemplateCollection(collection.get());
  yvo::CContentManager* content = app_->getContentManager();
  // Loaded and let go: only the cache holds the image.
  yvo::IContent* image = content->load(yvo::kContentTypeImage, u"scenes/images/Leftover.png", true);
  ASSERT_NE(image, nullptr);
  // After this release the image is not held by the test; the cache lookup below checks that the
  // cache still has it.
  image->release();
  yvo::NodeCreationContext key;
  // The cache key is built from the resolved path, the same way the content manager keys its
  // entries.
  key.init(content, content->resolvePath(u"scenes/images/Leftover.png"));
  ASSERT_NE(content->findCached(yvo::kContentTypeImage, key), nullptr);
  visitAndReturn(u"scenes/OptionsScene.zscn");
  // Returning to the menu drops the template collection and purges the cached image.
  EXPECT_EQ(app_->getWorldSceneManager()->getTemplateCollection(), nullptr);
  EXPECT_EQ(content->findCached(yvo::kContentTypeImage, key), nullptr);
}

TEST_F(GMainMenuSceneTest, QuitClosesTheDevice) {
  startGame();
  addPlayer(u"Ann", 0, true);
  openMenu();
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(click(menu_, "QuitButton"));
  bool running = true;
  // Runs at most five frames, stopping at the first one that reports the loop has ended.
  for (int32_t i = 0; i < 5 && running; ++i) running = app_->runFrame();
  // The close message is written to standard output, so the captured output is added to the log
  // before searching it.
  log_ += ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(logHas("INF: closeDevice() was called"));
  EXPECT_FALSE(running) << "the main loop ends";
}

}  // namespace
}  // namespace plimova
