/*
 * Drives GTutorialController through its public calls, with scripts written inline as XML. Each
 * test builds a TutorialStage, whose make() loads the text into a controller whose windows hang
 * under the stage's scene node, sometimes with a LevelSceneRig level as target. restart() then
 * shows the hint at the current index before any update runs. update(ms) returns true while a hint
 * is current and false once the index has passed the last hint or no script exists; offering an
 * event returns whether an action consumed it. The checks read back the hint index, the main
 * window, the icon window, the heroine, the arrow layer, the content manager's requests and the
 * level's day clock.
 */
#include "game/tutorial/GTutorialController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CEventInput.h"
#include "engine/scene/CEventNode.h"
#include "game/tutorial/GTutorialWaitActions.h"
#include "tests/game/tutorial/TutorialTestRig.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::isInState;
using testing::offer;
using testing::TutorialStage;
using yvo::Vector3d;

// Wraps hint elements in an XML declaration and a Tutorial root, so tutorial("") is a file with no
// hints at all.
std::string tutorial(const std::string& hints) {
  return "<?xml version=\"1.0\"?>\n<Tutorial>" + hints + "</Tutorial>";
}

// This and actions() below only bracket their body, so any mix of children can be written on one
// line.
std::string hint(const std::string& body) {
  return "<Hint>" + body + "</Hint>";
}

// An Actions element may hold several Action elements; the controller checks them in the order
// written.
std::string actions(const std::string& body) {
  return "<Actions>" + body + "</Actions>";
}

// One MouseClick action: a hint ending in kClick is done once a click reaches it, and the
// following update moves past it.
const std::string kClick = actions("<Action Type=\"MouseClick\"></Action>");

// Sends a click-finished notification for node, null by default, and returns whether any action
// consumed it; the tests below rely on a click on a null node completing MouseClick actions.
bool click(GTutorialController& controller, yvo::BaseNode* node = nullptr) {
  return offer<yvo::CEventNodeClickFinishedNotify>(controller, node);
}

// The stage is built with only the icon window and arrow templates, so the controller stays inert:
// no script, nothing shown and nothing consumed.
TEST(GTutorialControllerTest, WithoutTheWindowTemplateItIsInert) {
  TutorialStage stage(TutorialStage::kIconWindow | TutorialStage::kArrow);
  testing::LevelSceneRig level;
  GTutorialController& controller =
      stage.make(tutorial(hint("<Text Value=\"hi\"/>" + kClick)), level.level);
  // No script is kept even though the file holds a valid hint.
  EXPECT_EQ(controller.getScript(), nullptr);
  EXPECT_EQ(controller.getTarget(), level.level);
  // The category mask is still set, to 0x2C, without a script.
  EXPECT_EQ(controller.getCategoryMask(), 0x2Cu);
  controller.restart();
  // With no script there is nothing to run, so the first update already answers false.
  EXPECT_FALSE(controller.update(20));
  EXPECT_FALSE(click(controller));
  EXPECT_FALSE(controller.getIconWindow()->isVisible());
  // restart cloned no arrows, and the icon window stayed hidden.
  EXPECT_EQ(controller.getArrowLayer()->getChildCount(), 0u);
}

// tutorial("") has no hints, so this checks only what the controller builds when it is made.
TEST(GTutorialControllerTest, TheWindowsAndArrowLayerAreBuiltHiddenAndTakenOutAgain) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(tutorial(""));
  ASSERT_NE(controller.getScript(), nullptr);
  // The window, the icon window and the arrow layer are added to the scene node, making three
  // children.
  EXPECT_EQ(stage.sceneNode->getChildCount(), 3u);
  ASSERT_NE(controller.getWindow(), nullptr);
  ASSERT_NE(controller.getIconWindow(), nullptr);
  EXPECT_EQ(controller.getWindow()->getParent(), stage.sceneNode);
  EXPECT_FALSE(controller.getWindow()->isVisible());
  EXPECT_FALSE(controller.getIconWindow()->isVisible());
  // The heroine is built as well and starts hidden like both windows.
  ASSERT_NE(controller.getHeroine(), nullptr);
  EXPECT_FALSE(controller.getHeroine()->isVisible());
  EXPECT_NE(controller.getWindowText(), nullptr);
  EXPECT_NE(controller.getIconText(), nullptr);
  EXPECT_NE(controller.getIconSprite(), nullptr);
  // The arrow template is looked up in the stage's collection under the tutorial name of
  // "TutorialArrow".
  EXPECT_EQ(controller.getArrowTemplate(),
            stage.collection->findTemplate(testing::tutorialName("TutorialArrow")));
  EXPECT_EQ(controller.getArrowLayer()->getName(), -1);
  // Dropping the stage's reference destroys the controller, which takes the three children out
  // again and leaves the scene node empty.
  stage.controller = nullptr;
  EXPECT_EQ(stage.sceneNode->getChildCount(), 0u);
}

TEST(GTutorialControllerTest, RestartShowsTheFirstHintInItsWindow) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(
      tutorial(hint("<Text Value=\"Welcome\"/><Position Value=\"120, 80, 5\"/>" + kClick) +
               hint("<Text Value=\"Next\"/>")));
  // restart alone shows hint 0; no update is needed.
  controller.restart();
  yvo::BaseNode* window = controller.getWindow();
  EXPECT_EQ(controller.getHintIndex(), 0);
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u"Welcome"));
  // The hint asks for z 5, yet the window ends at z 1999; only x and y come from the hint.
  EXPECT_EQ(window->getPosition(), Vector3d(120.0f, 80.0f, 1999.0f));
  // Setting the new position marks the window's transform dirty.
  EXPECT_TRUE(window->isTransformDirty());
  // Showing a window sends it to its NavTo state and makes it visible, while the icon window stays
  // hidden for a hint without an Image.
  EXPECT_TRUE(isInState(window, "NavTo"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(controller.getIconWindow()->isVisible());
  // The picture is asked for under the tutorial folder; an empty name asks for the folder.
  ASSERT_FALSE(stage.content->requests.empty());
  EXPECT_EQ(stage.content->requests.back().path, "scenes/images/Tutorial/");
  EXPECT_TRUE(stage.content->requests.back().relative);
  EXPECT_EQ(stage.content->requests.back().type, yvo::kContentTypeAtlasTexture);
}

// The values -1e39 and 1e39 lie beyond the float range, so the script refuses the Position and
// warns.
TEST(GTutorialControllerTest, AWindowPositionThatIsNotFiniteLeavesTheWindowAtTheOrigin) {
  TutorialStage stage;
  // The controller is made by hand here so that load() can be given the file path that the warning
  // names.
  stage.controller = yvo::RefPointer<GTutorialController>::adopt(
      new GTutorialController(stage.sceneNode, stage.collection.get(), stage.content.get()));
  ::testing::internal::CaptureStdout();
  stage.controller->load(
      testing::readerOver(
          tutorial(hint("<Text Value=\"Far\"/><Position Value=\"-1e39, 1e39\"/>" + kClick)))
          .get(),
      nullptr, yvo::String("levels/tutorials/MapLevel3.xml"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The warning names the file and the count of refused values: one, because the whole Position
  // element counts once even with two bad numbers.
  EXPECT_NE(out.find("WRN: Tutorial file \"levels/tutorials/MapLevel3.xml\": 1 "),
            std::string::npos)
      << out;
  stage.controller->restart();
  // The refused Position leaves the hint's position at zero, so the window sits at the origin with
  // the usual z of 1999.
  EXPECT_EQ(stage.controller->getWindow()->getPosition(), Vector3d(0.0f, 0.0f, 1999.0f));
}

// Only the second of three hints has an Image, so the controller switches to the icon window for
// it and back for the third.
TEST(GTutorialControllerTest, APictureSwapsToTheIconWindowAndBack) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(tutorial(
      hint("<Text Value=\"one\"/>" + kClick) +
      hint("<Text Value=\"two\"/><Image Value=\"Pad.png\"/><Position Value=\"10;20\"/>" + kClick) +
      hint("<Text Value=\"three\"/>" + kClick)));
  yvo::BaseNode* window = controller.getWindow();
  yvo::BaseNode* icon = controller.getIconWindow();
  controller.restart();
  // The click completes hint 0's action; the update afterwards moves to hint 1 and reports that
  // the tutorial still runs.
  click(controller);
  EXPECT_TRUE(controller.update(20));
  EXPECT_EQ(controller.getHintIndex(), 1);
  // The picture path is the tutorial folder followed by the Image value.
  EXPECT_EQ(stage.content->requests.back().path, "scenes/images/Tutorial/Pad.png");
  EXPECT_TRUE(isInState(icon, "NavTo"));
  EXPECT_TRUE(icon->isVisible());
  // "10;20" parses with a semicolon as the separator, and z again becomes 1999.
  EXPECT_EQ(icon->getPosition(), Vector3d(10.0f, 20.0f, 1999.0f));
  EXPECT_EQ(controller.getIconText()->getText(), yvo::WString(u"two"));
  // The sprite shows the picture that the stage's content manager handed out.
  EXPECT_EQ(controller.getIconSprite()->getAtlasTexture(), stage.picture);
  // The main window is sent to NavFrom and hidden, but it keeps its old text "one".
  EXPECT_TRUE(isInState(window, "NavFrom"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u"one"));
  // The sprite and the content manager hold the picture; the controller does not.
  EXPECT_EQ(stage.picture->getRefCount(), 2);

  // Leaving the picture hint reverses the swap: the icon window navigates out and the main window
  // returns with the third text.
  click(controller);
  controller.update(20);
  EXPECT_TRUE(isInState(icon, "NavFrom"));
  EXPECT_FALSE(icon->isVisible());
  EXPECT_TRUE(isInState(window, "NavTo"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u"three"));
}

// The middle hint has a Position and an arrow but no Text.
TEST(GTutorialControllerTest, AnEmptyTextHidesTheWindowButArrowsAndActionsWork) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(
      tutorial(hint("<Text Value=\"shown\"/><Position Value=\"1;2\"/>" + kClick) +
               hint("<Position Value=\"50;60\"/><Arrows><Arrow Position=\"5;5\"></Arrow></Arrows>" +
                    kClick) +
               hint("<Text Value=\"end\"/>")));
  yvo::BaseNode* window = controller.getWindow();
  controller.restart();
  click(controller);
  controller.update(20);
  // A window that was showing goes to NavFrom and is hidden; its text and position stay those of
  // the first hint, because the middle hint's 50;60 is not applied.
  EXPECT_TRUE(isInState(window, "NavFrom"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u"shown"));
  EXPECT_EQ(window->getPosition(), Vector3d(1.0f, 2.0f, 1999.0f));
  // The arrow is still cloned although no window shows.
  EXPECT_EQ(stage.arrowCount(), 1u);
  // The middle hint's MouseClick consumes the click, and the update moves to index 2.
  EXPECT_TRUE(click(controller));
  EXPECT_TRUE(controller.update(20));
  EXPECT_EQ(controller.getHintIndex(), 2);
}

// The only hint has no Text, so restart has no window to show.
TEST(GTutorialControllerTest, AnEmptyTextLeavesAHiddenWindowAlone) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(tutorial(hint(kClick)));
  controller.restart();
  // A window that was already hidden is not sent to NavFrom; it has no current state at all.
  EXPECT_EQ(controller.getWindow()->getCurrentState(), nullptr);
  EXPECT_FALSE(controller.getWindow()->isVisible());
}

// The heroine is placed relative to the window: 130;140 less the window's 100;100 gives 30;40.
TEST(GTutorialControllerTest, TheHeroineStandsRelativeToTheWindowOnlyWhenPlaced) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(tutorial(
      hint("<Text Value=\"a\"/><Position Value=\"100;100\"/><VelnaPosition Value=\"130;140\"/>" +
           kClick) +
      hint("<Text Value=\"b\"/><Position Value=\"100;100\"/>" + kClick)));
  yvo::BaseNode* heroine = controller.getHeroine();
  controller.restart();
  EXPECT_TRUE(heroine->isVisible());
  EXPECT_EQ(heroine->getPosition(), Vector3d(30.0f, 40.0f, 0.0f));
  click(controller);
  controller.update(20);
  // The second hint has no VelnaPosition, so the heroine is hidden; its position of -100;-100
  // matches a zero heroine position less the window's 100;100.
  EXPECT_FALSE(heroine->isVisible());
  EXPECT_EQ(heroine->getPosition(), Vector3d(-100.0f, -100.0f, 0.0f));
}

// Arrows are cloned into the arrow layer, and stage.arrowCount() and stage.arrow(i) read them in
// clone order.
TEST(GTutorialControllerTest, ArrowsOfEarlierHintsDisappearAndEachShowingClonesNewOnes) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(
      tutorial(hint("<Text Value=\"a\"/><Arrows><Arrow Position=\"10;20\" Rotation=\"90\"></Arrow>"
                    "<Arrow Position=\"30;40\"></Arrow></Arrows>" +
                    kClick) +
               hint("<Text Value=\"b\"/><Arrows><Arrow Position=\"50;60\" Rotation=\"-45\"></Arrow>"
                    "</Arrows>" +
                    kClick)));
  controller.restart();
  // The first hint's two arrows are cloned on restart.
  ASSERT_EQ(stage.arrowCount(), 2u);
  EXPECT_EQ(stage.arrow(0)->getPosition(), Vector3d(10.0f, 20.0f, 0.0f));
  // Rotation="90" turns the arrow about z only.
  EXPECT_EQ(stage.arrow(0)->getRotation(), Vector3d(0.0f, 0.0f, 90.0f));
  // New clones start in OnAppear and are visible.
  EXPECT_TRUE(isInState(stage.arrow(1), "OnAppear"));
  EXPECT_TRUE(stage.arrow(1)->isVisible());
  click(controller);
  controller.update(20);
  // The next hint's single arrow is added, giving 3; the two older clones are not removed but sent
  // to OnDisappear and hidden.
  ASSERT_EQ(stage.arrowCount(), 3u);
  EXPECT_TRUE(isInState(stage.arrow(0), "OnDisappear"));
  EXPECT_TRUE(isInState(stage.arrow(1), "OnDisappear"));
  EXPECT_FALSE(stage.arrow(1)->isVisible());
  EXPECT_TRUE(isInState(stage.arrow(2), "OnAppear"));
  EXPECT_EQ(stage.arrow(2)->getPosition(), Vector3d(50.0f, 60.0f, 0.0f));
  // A rotation of -45 keeps its sign.
  EXPECT_EQ(stage.arrow(2)->getRotation(), Vector3d(0.0f, 0.0f, -45.0f));
  // Showing the first hint again clones its arrows again; nothing is removed.
  controller.restart();
  // The 3 existing clones plus the first hint's 2 new ones make 5, and arrow 2, from the second
  // hint, now disappears.
  ASSERT_EQ(stage.arrowCount(), 5u);
  EXPECT_TRUE(isInState(stage.arrow(2), "OnDisappear"));
  EXPECT_TRUE(isInState(stage.arrow(3), "OnAppear"));
  EXPECT_TRUE(isInState(stage.arrow(4), "OnAppear"));
  // Arrow 4 is the clone of the first hint's second arrow at 30;40.
  EXPECT_EQ(stage.arrow(4)->getPosition(), Vector3d(30.0f, 40.0f, 0.0f));
}

// Actions are updated in written order until one completes, and that action's SkipCount decides
// how far the index jumps.
TEST(GTutorialControllerTest, TheFirstCompletedActionDecidesAndLaterOnesWait) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(
      tutorial(hint(actions("<Action Type=\"Timed\" Time=\"50\" SkipCount=\"5\"/>"
                            "<Action Type=\"Timed\" Time=\"10\" SkipCount=\"1\"/>"
                            "<Action Type=\"Timed\" Time=\"10\" SkipCount=\"0\"/>")) +
               hint("<Text Value=\"skipped\"/>") + hint("<Text Value=\"landed\"/>") + hint("")));
  controller.restart();
  const auto& acts = stage.controller->getScript()->hints[0]->actions;
  // After 10 ms the first timer has 40 left and the second is done with SkipCount 1, so the index
  // goes 0 + 1 + 1 = 2 and the "skipped" hint is not shown.
  EXPECT_TRUE(controller.update(10));
  EXPECT_EQ(controller.getHintIndex(), 2);
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u"landed"));
  // The first had its time run, the third was never reached.
  EXPECT_EQ(static_cast<GTutorialActionTimed*>(acts[0].get())->getRemainingMs(), 40);
  EXPECT_EQ(static_cast<GTutorialActionTimed*>(acts[2].get())->getRemainingMs(), 10);
}

// The first update's 10 ms end hint 0 but are not passed on, so hint 1 then needs 20 + 10 more ms
// before its 30 ms timer finishes.
TEST(GTutorialControllerTest, ATimerRunsOnlyWhileItsHintIsCurrent) {
  TutorialStage stage;
  GTutorialController& controller =
      stage.make(tutorial(hint(actions("<Action Type=\"Timed\" Time=\"10\"/>")) +
                          hint(actions("<Action Type=\"Timed\" Time=\"30\"/>")) + hint("")));
  controller.restart();
  EXPECT_TRUE(controller.update(10));
  EXPECT_EQ(controller.getHintIndex(), 1);
  EXPECT_TRUE(controller.update(20));
  EXPECT_EQ(controller.getHintIndex(), 1);
  EXPECT_TRUE(controller.update(10));
  EXPECT_EQ(controller.getHintIndex(), 2);
}

// The only hint stops the level's day clock with PauseGenerate and ends through its 10 ms timer.
TEST(GTutorialControllerTest, EveryActionFinishesAndThePastTheEndRunStopsWithWindowsKept) {
  TutorialStage stage;
  testing::LevelSceneRig level;
  GTutorialController& controller = stage.make(
      tutorial(
          hint("<Text Value=\"last\"/>" +
               actions("<Action Type=\"PauseGenerate\"/><Action Type=\"Timed\" Time=\"10\"/>"))),
      level.level);
  // PauseGenerate acts as soon as the hint is shown, before any update.
  controller.restart();
  EXPECT_TRUE(level.level->isDayClockStopped());
  EXPECT_TRUE(controller.update(5));
  EXPECT_TRUE(level.level->isDayClockStopped());
  // The second 5 ms complete the timer; finishing the hint releases the day clock and moves the
  // index to 1, past the end, yet this update still returns true.
  EXPECT_TRUE(controller.update(5));
  EXPECT_FALSE(level.level->isDayClockStopped());
  EXPECT_EQ(controller.getHintIndex(), 1);
  // Past the end, update returns false and clicks are no longer consumed.
  EXPECT_FALSE(controller.update(5));
  EXPECT_FALSE(click(controller));
  // The window is left showing the last hint rather than being hidden.
  EXPECT_TRUE(controller.getWindow()->isVisible());
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u"last"));
}

// Clicks on nodes named SkipTutorialButton or MenuButton are not consumed and complete neither
// MouseClick action.
TEST(GTutorialControllerTest, TheSkipAndMenuButtonsReachNoAction) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(tutorial(
      hint(actions("<Action Type=\"MouseClick\"/><Action Type=\"MouseClick\"/>")) + hint("")));
  controller.restart();
  // stage.add creates a named child of the scene node for a click to come from.
  yvo::BaseNode* skipButton = stage.add(stage.sceneNode, "SkipTutorialButton");
  yvo::BaseNode* menuButton = stage.add(stage.sceneNode, "MenuButton");
  yvo::BaseNode* otherButton = stage.add(stage.sceneNode, "OtherButton");
  EXPECT_FALSE(click(controller, skipButton));
  EXPECT_FALSE(click(controller, menuButton));
  const auto& acts = controller.getScript()->hints[0]->actions;
  EXPECT_FALSE(acts[0]->isDone());
  EXPECT_FALSE(acts[1]->isDone());
  // Any other click reaches every action, even after the first consumed it.
  EXPECT_TRUE(click(controller, otherButton));
  EXPECT_TRUE(acts[0]->isDone());
  EXPECT_TRUE(acts[1]->isDone());
}

// The only hint holds a 99 ms timer and a ControlPress that lists "Ok".
TEST(GTutorialControllerTest, AnEventIsConsumedWhenAnyActionConsumesIt) {
  TutorialStage stage;
  GTutorialController& controller =
      stage.make(tutorial(hint(actions("<Action Type=\"Timed\" Time=\"99\"/>"
                                       "<Action Type=\"ControlPress\" Names=\"Ok\"/>"))));
  controller.restart();
  yvo::BaseNode* ok = stage.add(stage.sceneNode, "Ok");
  yvo::BaseNode* other = stage.add(stage.sceneNode, "Other");
  // The click on "Other" is consumed, while the click on "Ok" is not, yet it still completes the
  // ControlPress action, as the update below shows.
  EXPECT_TRUE(click(controller, other));
  EXPECT_FALSE(click(controller, ok));
  // A left mouse-button press at 1;1 is not consumed.
  EXPECT_FALSE(offer<yvo::CEventInputMouseLeftDown>(controller, 1, 1));
  // The timer is not done, the pressed control is.
  EXPECT_TRUE(controller.update(1));
  EXPECT_EQ(controller.getHintIndex(), 1);
}

// PauseGenerate stopped the day clock on restart, and skip() moves past both hints without
// finishing that action.
TEST(GTutorialControllerTest, SkipEndsWithoutFinishingTheCurrentHint) {
  TutorialStage stage;
  testing::LevelSceneRig level;
  GTutorialController& controller = stage.make(
      tutorial(hint(actions("<Action Type=\"PauseGenerate\"/>")) + hint("")), level.level);
  controller.restart();
  EXPECT_TRUE(controller.update(20));
  controller.skip();
  // The index now equals the hint count, 2, so the tutorial is over.
  EXPECT_EQ(controller.getHintIndex(), 2);
  EXPECT_FALSE(controller.update(20));
  // The current hint was not finished, so the day clock stays stopped.
  EXPECT_TRUE(level.level->isDayClockStopped());
}

// finishAndSkip() first finishes the current hint, so PauseGenerate lets go of the day clock, and
// then moves past the end.
TEST(GTutorialControllerTest, FinishAndSkipLetsTheCurrentHintGoOfTheDayClockFirst) {
  TutorialStage stage;
  testing::LevelSceneRig level;
  GTutorialController& controller = stage.make(
      tutorial(hint(actions("<Action Type=\"PauseGenerate\"/>")) + hint("")), level.level);
  controller.restart();
  EXPECT_TRUE(controller.update(20));
  ASSERT_TRUE(level.level->isDayClockStopped());
  controller.finishAndSkip();
  EXPECT_FALSE(level.level->isDayClockStopped());
  EXPECT_EQ(controller.getHintIndex(), 2);
  EXPECT_FALSE(controller.update(20));
  EXPECT_FALSE(level.level->isDayClockStopped());
  // Once over, there is no hint left to finish.
  level.level->setDayClockStopped(true);
  controller.finishAndSkip();
  // The clock the test stopped by hand stays stopped.
  EXPECT_TRUE(level.level->isDayClockStopped());
}

// The middle hint also holds EnableLocation on the level's one location, "Pad".
TEST(GTutorialControllerTest, RestartReArmsNothingSoCompletedHintsPassOnePerUpdate) {
  TutorialStage stage;
  testing::LevelSceneRig level;
  level.addGroups();
  level.addLocation("Pad", 0.0f, 0.0f);
  level.bind();
  GTutorialController& controller =
      stage.make(tutorial(hint(kClick) +
                          hint(kClick + actions("<Action Type=\"EnableLocation\" Name=\"Pad\"/>")) +
                          hint(kClick)),
                 level.level);
  controller.restart();
  // Three clicks, each followed by an update, finish all three hints.
  for (int32_t i = 0; i < 3; ++i) {
    click(controller);
    controller.update(20);
  }
  EXPECT_FALSE(controller.update(20));
  // The location is switched on by hand so that EnableLocation acting a second time can be seen.
  level.level->getLocations()[0]->setEnabled(true);
  // restart returns to index 0 but leaves the actions done, so the following updates pass the
  // hints with no click.
  controller.restart();
  EXPECT_EQ(controller.getHintIndex(), 0);
  // Each update passes one completed hint: 0 to 1 here, then on to 2 and 3.
  EXPECT_TRUE(controller.update(20));
  EXPECT_EQ(controller.getHintIndex(), 1);
  // The acting kinds act again when shown.
  EXPECT_FALSE(level.level->getLocations()[0]->getEnabled());
  EXPECT_TRUE(controller.update(20));
  EXPECT_TRUE(controller.update(20));
  EXPECT_EQ(controller.getHintIndex(), 3);
  // At index 3, past the end, update returns false again.
  EXPECT_FALSE(controller.update(20));
}

// The first hint ends at once through a Timed action with no Time, and its SkipCount picks where
// the index lands.
TEST(GTutorialControllerTest, ANegativeOrHugeSkipCountStillMovesForward) {
  struct Case {
    const char* skip;
    int32_t indexAfter;
    bool running;
  };
  // Zero and negative counts move one hint forward and 1 moves two; 0 + 1 + 2147483647 exceeds
  // int32_t, yet the index comes out as INT32_MAX, past the end, so the tutorial stops.
  const Case cases[] = {
      {"-5", 1, true},
      {"-1", 1, true},
      {"0", 1, true},
      {"1", 2, true},
      {"2147483647", INT32_MAX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    TutorialStage stage;
    GTutorialController& controller = stage.make(tutorial(
        hint("<Text Value=\"a\"/><Arrows><Arrow></Arrow></Arrows>" +
             actions(std::string("<Action Type=\"Timed\" SkipCount=\"") + c.skip + "\"/>")) +
        hint("<Text Value=\"b\"/>" + kClick) + hint("<Text Value=\"c\"/>" + kClick)));
    controller.restart();
    // Hint a's action is done on the first update, so this update already moves the index.
    EXPECT_TRUE(controller.update(20));
    EXPECT_EQ(controller.getHintIndex(), c.indexAfter);
    // Hints b and c wait for a click, so the second update keeps the index; at INT32_MAX it
    // answers false.
    EXPECT_EQ(controller.update(20), c.running);
    EXPECT_EQ(controller.getHintIndex(), c.indexAfter);
    // The completed first hint is not shown again.
    EXPECT_EQ(stage.arrowCount(), 1u);
  }
}

// Hints 0 and 1 end on their first update through Timed actions with no Time.
TEST(GTutorialControllerTest, ASecondFileReplacesTheHintsButKeepsTheIndex) {
  TutorialStage stage;
  GTutorialController& controller =
      stage.make(tutorial(hint(actions("<Action Type=\"Timed\"/>")) +
                          hint(actions("<Action Type=\"Timed\"/>")) + hint(kClick) + hint(kClick)));
  controller.restart();
  controller.update(20);
  controller.update(20);
  EXPECT_EQ(controller.getHintIndex(), 2);
  // The new file has no XML declaration, three hints and one forced item.
  controller.load(testing::readerOver("<Tutorial ForcedItemsForClients=\"Towel\">" +
                                      hint("<Text Value=\"new0\"/>") + hint("") +
                                      hint("<Text Value=\"new2\"/>" + kClick) + "</Tutorial>")
                      .get(),
                  nullptr);
  // Loading keeps the index 2 from before, although the hints are now those of the new file.
  EXPECT_EQ(controller.getHintIndex(), 2);
  ASSERT_EQ(controller.getScript()->hints.size(), 3u);
  ASSERT_EQ(controller.getScript()->forcedItems.size(), 1u);
  // Nothing is shown until the owner restarts; the hint at the kept index runs.
  EXPECT_EQ(controller.getWindowText()->getText(), yvo::WString(u""));
  // Index 2 is now "new2", whose MouseClick consumes the click; the update moves to 3, the new
  // hint count, and the next update returns false.
  EXPECT_TRUE(click(controller));
  EXPECT_TRUE(controller.update(20));
  EXPECT_FALSE(controller.update(20));
}

// With no actions, fifty seconds of updates do not end the hint.
TEST(GTutorialControllerTest, AHintWithoutActionsNeverEndsByItself) {
  TutorialStage stage;
  GTutorialController& controller = stage.make(tutorial(hint("<Text Value=\"wait\"/>")));
  controller.restart();
  for (int32_t i = 0; i < 50; ++i) EXPECT_TRUE(controller.update(1000));
  // No action exists to consume the click.
  EXPECT_FALSE(click(controller));
  // skip() ends it, and the next update reports the end.
  controller.skip();
  EXPECT_FALSE(controller.update(20));
}

}  // namespace
}  // namespace plimova
