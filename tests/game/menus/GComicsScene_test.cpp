/*
 * Drives the comic scene through its pages and texts with a scene built from XML: a dark backdrop,
 * Next and Replay buttons and, optionally, a Parts node whose pages each hold a background with a
 * decoration and the text parts. Every state lasts kComicStateMs, so nothing ends within a few
 * frames, and settle advances frames until the comic's page, part or appearing or disappearing
 * flag changes. The text names carry the behaviour under test: ShowAtStart comes with its page,
 * NoWait moves on by itself, NoDisappear stays until the page leaves, and a plain text waits for a
 * click. Later tests cover the end of the strip, replay, leaving through Next or escape, and nodes
 * that outlive the comic.
 */
#include "game/menus/GComicsScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/NodeState.h"
#include "tests/support/MenuSceneTestRig.h"

namespace plimova {
namespace {

// Long enough that a frame or two never ends a state.
constexpr int32_t kComicStateMs = 3000;

class GComicsSceneTest : public testing::MenuSceneTest {
 protected:
  // Every text part gets OnAppear and OnDisappear, the states the comic waits on.
  static std::string partNode(const char* name) {
    return node("BaseNode", name, "",
                timedState("OnAppear", kComicStateMs) + timedState("OnDisappear", kComicStateMs));
  }

  // A page's states run on its background, which holds the parts.
  static std::string pageNode(const std::string& name, const std::vector<const char*>& parts) {
    // Decoration is the background's first child, so text parts start at child index 1.
    std::string children = node("BaseNode", "Decoration");
    for (const char* part : parts) children += partNode(part);
    return node(
        "BaseNode", name,
        node("BaseNode", "Bg", children,
             timedState("OnAppear", kComicStateMs) + timedState("OnDisappear", kComicStateMs) +
                 timedState("Unhide", kComicStateMs)));
  }

  // Parts can be left out to show that the replay control appears at once when there is nothing to
  // play.
  static std::string comicScene(const std::string& pages, bool withParts = true) {
    std::string scene =
        node("BaseNode", "DarkBg", "",
             timedState("OnAppear", kComicStateMs) + timedState("OnDisappear", kComicStateMs)) +
        node("ButtonNode", "NextButton") +
        node("ButtonNode", "ReplayButton", "", timedState("OnAppear", kComicStateMs));
    if (withParts) scene += node("BaseNode", "Parts", pages);
    return "<SceneNode Type=\"GComicsScene\">" + node("ControlNode", "Scene", scene) +
           "</SceneNode>";
  }

  void SetUp() override { startWithPlayer(); }

  GComicsScene* openComic(const std::string& pages, bool withParts = true) {
    comic = open<GComicsScene>("scenes/ComicsScene1.zscn", comicScene(pages, withParts), false);
    return comic;
  }
  // Frames until the running page or text states have ended and the comic has moved on.
  void settle() {
    // Snapshot of the four values; the loop returns on the first frame where any of them differs.
    const int32_t page = comic->getCurrentPage();
    const int32_t partIndex = comic->getCurrentPart();
    const bool appearing = comic->isPageAppearing();
    const bool disappearing = comic->isPageDisappearing();
    // At most 500 frames: when nothing changes, as with a text waiting for a click, settle returns
    // without hanging.
    for (int32_t i = 0; i < 500; ++i) {
      if (comic->getCurrentPage() != page || comic->getCurrentPart() != partIndex ||
          comic->isPageAppearing() != appearing || comic->isPageDisappearing() != disappearing) {
        return;
      }
      frames(1);
    }
  }
  yvo::BaseNode* sceneChild(const char* name) const {
    // Looks one level down at each step: Scene under the comic, then the named child.
    return comic->findChildByName(nameOf("Scene"), 1)->findChildByName(nameOf(name), 1);
  }
  yvo::BaseNode* part(int32_t index) const { return comic->getParts()[index]; }
  int32_t currentPartName() const {
    const int32_t index = comic->getCurrentPart();
    // Gives -1 while no part is current (index -1) or the index is past the end, otherwise the
    // part's name id.
    return index >= 0 && index < static_cast<int32_t>(comic->getParts().size())
               ? part(index)->getName()
               : -1;
  }
  // Clicks land on the Parts node; the tests expect the comic to consume them there.
  bool clickAnywhere() { return click(comic, sceneChild("Parts")); }

  GComicsScene* comic = nullptr;
};

TEST_F(GComicsSceneTest, LoadingHidesThePagesAndTheReplayControl) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBg"}) + pageNode("P1", {"TextBg"})), nullptr);
  ASSERT_EQ(comic->getPages().size(), 2u);
  EXPECT_FALSE(sceneChild("ReplayButton")->isVisible());
  // Shown, the comic starts on its first page.
  EXPECT_EQ(comic->getCurrentPage(), 0);
  EXPECT_TRUE(comic->getPages()[0]->isVisible());
  EXPECT_FALSE(comic->getPages()[1]->isVisible());
}

TEST_F(GComicsSceneTest, ClicksWaitWhileAPageAppearsOrLeaves) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBg", "TextBg"}) + pageNode("P1", {"TextBg"})), nullptr);
  // At load the first page is appearing and no text is current; a click is consumed but does not
  // skip ahead.
  ASSERT_TRUE(comic->isPageAppearing());
  EXPECT_EQ(comic->getCurrentPart(), -1);
  EXPECT_FALSE(part(0)->isVisible());
  EXPECT_TRUE(clickAnywhere());
  EXPECT_EQ(comic->getCurrentPart(), -1);

  settle();
  EXPECT_FALSE(comic->isPageAppearing());
  EXPECT_EQ(comic->getCurrentPart(), 0);
  EXPECT_TRUE(part(0)->isVisible());
  // A plain text waits for a click.
  settle();
  EXPECT_EQ(comic->getCurrentPart(), 0);
  EXPECT_TRUE(clickAnywhere());
  EXPECT_EQ(comic->getCurrentPart(), 1);
  // A click on the last text starts the page leaving and hides both texts; a further click while
  // it leaves is consumed but keeps page 0.
  EXPECT_TRUE(clickAnywhere());
  EXPECT_TRUE(comic->isPageDisappearing());
  EXPECT_FALSE(part(0)->isVisible());
  EXPECT_FALSE(part(1)->isVisible());
  EXPECT_TRUE(clickAnywhere());
  EXPECT_EQ(comic->getCurrentPage(), 0);

  settle();
  EXPECT_EQ(comic->getCurrentPage(), 1);
  EXPECT_FALSE(comic->isPageDisappearing());
  EXPECT_TRUE(comic->isPageAppearing());
}

TEST_F(GComicsSceneTest, AShowAtStartTextComesWithItsPage) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBgShowAtStart", "TextBg"})), nullptr);
  // A ShowAtStart text is current and visible as soon as the page starts appearing, while the next
  // text is still hidden.
  EXPECT_EQ(comic->getCurrentPart(), 0);
  EXPECT_TRUE(part(0)->isVisible());
  EXPECT_FALSE(part(1)->isVisible());
  settle();
  // The page has appeared: the first text leaves and the second comes.
  EXPECT_EQ(comic->getCurrentPart(), 1);
  EXPECT_TRUE(part(1)->isVisible());
  // The first text's running state is OnDisappear; -1 when none runs.
  EXPECT_EQ(part(0)->getCurrentState() ? part(0)->getCurrentState()->getNameId() : -1,
            nameOf("OnDisappear"));
}

// A page played again (after a replay) shows its opening text with it, though the end of the
// strip hid it.
TEST_F(GComicsSceneTest, AShowAtStartTextComesWithItsPageAgainOnReplay) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBgShowAtStart", "TextBg"})), nullptr);
  // With one page, the first text leaves and the click ends the strip, so replay shows with the
  // opening text hidden.
  settle();
  EXPECT_TRUE(clickAnywhere());
  settle();
  yvo::BaseNode* replay = sceneChild("ReplayButton");
  ASSERT_TRUE(replay->isVisible());
  EXPECT_FALSE(part(0)->isVisible());

  EXPECT_TRUE(click(comic, replay));
  ASSERT_TRUE(comic->isPageAppearing());
  // Replay brings the opening text back as current together with the page.
  EXPECT_EQ(comic->getCurrentPart(), 0);
  EXPECT_TRUE(part(0)->isVisible());
  EXPECT_FALSE(part(1)->isVisible());
}

// A click while a text that goes on by itself is still appearing moves on by one text only:
// the end that its leaving cuts short is not taken for its arrival.
TEST_F(GComicsSceneTest, AClickDuringANoWaitTextMovesOnByOneText) {
  // Runs once with a plain second text and once with a NoDisappear one; the comic is closed at the
  // end of each run so the next opens fresh.
  for (const char* second : {"TextBg", "TextBgNoDisappear"}) {
    SCOPED_TRACE(second);
    ASSERT_NE(openComic(pageNode("P0", {"TextBgNoWait", second, "TextBg"})), nullptr);
    settle();
    ASSERT_EQ(currentPartName(), nameOf("TextBgNoWait"));
    ASSERT_TRUE(part(0)->getCurrentState());
    // The click comes while TextBgNoWait still has a state running; it advances to part 1 only,
    // leaving part 2 hidden.
    EXPECT_TRUE(clickAnywhere());
    EXPECT_EQ(comic->getCurrentPart(), 1);
    EXPECT_TRUE(part(1)->isVisible());
    EXPECT_FALSE(part(2)->isVisible());
    comic->goBack(0);
    frames(5);
  }
}

TEST_F(GComicsSceneTest, NoWaitTextsComeByThemselvesAndNoDisappearStays) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBgNoDisappear", "TextBgNoWait", "TextBg"}) +
                      pageNode("P1", {"TextBg"})),
            nullptr);
  // Each settle shows one text arriving by itself: NoDisappear, then NoWait, then the plain text,
  // which waits.
  settle();
  EXPECT_EQ(currentPartName(), nameOf("TextBgNoDisappear"));
  settle();
  EXPECT_EQ(currentPartName(), nameOf("TextBgNoWait"));
  settle();
  EXPECT_EQ(currentPartName(), nameOf("TextBg"));
  EXPECT_TRUE(part(0)->isVisible());
  EXPECT_TRUE(clickAnywhere());
  // The page leaves; the lasting text stays until the page is gone.
  EXPECT_TRUE(comic->isPageDisappearing());
  // The NoDisappear text stays visible while the page leaves; the other two are hidden.
  EXPECT_TRUE(part(0)->isVisible());
  EXPECT_FALSE(part(1)->isVisible());
  EXPECT_FALSE(part(2)->isVisible());
  settle();
  EXPECT_EQ(comic->getCurrentPage(), 1);
}

TEST_F(GComicsSceneTest, TheEndShowsTheWholeStripAndReplayStartsAgain) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBg"}) + pageNode("P1", {"TextBg"})), nullptr);
  // watch records the events the backdrop and the first page's background receive, read back by
  // type below.
  auto& darkBg = watch(sceneChild("DarkBg"));
  auto& firstPage = watch(comic->getPages()[0]->findChildByName(nameOf("Bg"), 1));
  settle();
  clickAnywhere();
  EXPECT_EQ(darkBg.of(yvo::CEventStateStarted::kTypeId).size(), 1u);
  settle();
  settle();
  clickAnywhere();
  settle();
  // Page index 2 is one past the two pages: the strip has ended and replay is appearing.
  EXPECT_EQ(comic->getCurrentPage(), 2);
  yvo::BaseNode* replay = sceneChild("ReplayButton");
  EXPECT_TRUE(replay->isVisible());
  ASSERT_NE(replay->getCurrentState(), nullptr);
  EXPECT_EQ(replay->getCurrentState()->getNameId(), nameOf("OnAppear"));
  std::vector<int32_t> darkStates;
  for (const auto& seen : darkBg.of(yvo::CEventStateStarted::kTypeId)) {
    darkStates.push_back(seen.stateId);
  }
  // The backdrop appeared and then left, and the first page's background got Unhide, so the whole
  // strip shows at the end.
  EXPECT_EQ(darkStates, (std::vector<int32_t>{nameOf("OnAppear"), nameOf("OnDisappear")}));
  bool unhidden = false;
  for (const auto& seen : firstPage.of(yvo::CEventStateStarted::kTypeId)) {
    unhidden = unhidden || seen.stateId == nameOf("Unhide");
  }
  EXPECT_TRUE(unhidden);

  // Replay hides its control and starts again at page 0 with only that page visible.
  EXPECT_TRUE(click(comic, replay));
  EXPECT_FALSE(replay->isVisible());
  EXPECT_EQ(comic->getCurrentPage(), 0);
  EXPECT_TRUE(comic->getPages()[0]->isVisible());
  EXPECT_FALSE(comic->getPages()[1]->isVisible());
  EXPECT_TRUE(comic->isPageAppearing());
}

TEST_F(GComicsSceneTest, WithoutPartsTheReplayControlShowsAtOnce) {
  ASSERT_NE(openComic("", false), nullptr);
  EXPECT_TRUE(comic->getPages().empty());
  EXPECT_TRUE(sceneChild("ReplayButton")->isVisible());
}

TEST_F(GComicsSceneTest, APageWithoutTextsEndsOnceItHasAppeared) {
  ASSERT_NE(openComic(pageNode("P0", {}) + pageNode("P1", {"TextBg"})), nullptr);
  // A page with no texts starts leaving once its appearing ends, and the next settle reaches page
  // 1.
  settle();
  EXPECT_TRUE(comic->isPageDisappearing());
  settle();
  EXPECT_EQ(comic->getCurrentPage(), 1);
}

TEST_F(GComicsSceneTest, NextOfTheFirstComicStartsLevelOne) {
  writeAsset("scenes/LoadingLevelScene.zscn",
             "<SceneNode Type=\"SceneNode\"><Properties><string Name=\"Name\" Value=\"Loading\"/>"
             "</Properties></SceneNode>");
  // LevelIndex 0 makes this the first comic: Next moves to level 1 and opens the loading scene
  // written above.
  player->setInt("MaxUnlockedLevelIndex", 0);
  player->setInt("LevelIndex", 0);
  ASSERT_NE(openComic(pageNode("P0", {"TextBg"})), nullptr);
  EXPECT_TRUE(click(comic, sceneChild("NextButton")));
  EXPECT_EQ(player->getInt("LevelIndex"), 1);
  EXPECT_EQ(top()->getName(), nameOf("Loading"));
}

TEST_F(GComicsSceneTest, NextOfALaterComicAndEscapeGoBack) {
  // Runs once through Next and once through escape (27); LevelIndex 12 stays unchanged and the
  // comic leaves with NavBackFrom to the scene below.
  for (const bool byKey : {false, true}) {
    player->setInt("MaxUnlockedLevelIndex", 10);
    player->setInt("LevelIndex", 12);
    yvo::SceneNode* below = top();
    ASSERT_NE(openComic(pageNode("P0", {"TextBg"})), nullptr);
    auto& leaving = watch(comic);
    EXPECT_TRUE(byKey ? keyUp(comic, 27) : click(comic, sceneChild("NextButton")));
    EXPECT_EQ(navigationStates(leaving), std::vector<std::string>{"NavBackFrom"});
    frames(5);
    EXPECT_EQ(top(), below);
    EXPECT_EQ(player->getInt("LevelIndex"), 12);
  }
}

TEST_F(GComicsSceneTest, OtherKeysAreLeftToOthers) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBg"})), nullptr);
  // Key 13 is not one the comic handles, so keyUp returns false.
  EXPECT_FALSE(keyUp(comic, 13));
}

// The comic watches nodes of its own tree; a node that outlives it must not call it.
TEST_F(GComicsSceneTest, NodesThatOutliveTheComicAreNotWatchedAnyMore) {
  ASSERT_NE(openComic(pageNode("P0", {"TextBg"})), nullptr);
  settle();
  // Parts and the first page's background are held past the comic's closing.
  auto parts = yvo::RefPointer<yvo::BaseNode>::retain(sceneChild("Parts"));
  auto background = yvo::RefPointer<yvo::BaseNode>::retain(
      comic->getPages()[0]->findChildByName(nameOf("Bg"), 1));
  EXPECT_TRUE(keyUp(comic, 27));
  frames(5);
  // comic is cleared so no helper reaches the closed scene.
  comic = nullptr;
  // A state-complete event from the first page and a child-state-finished event from the
  // background's first text (child 1, after Decoration) must both go unhandled.
  yvo::CEventNodeStateComplete complete(parts->getChild(0), nameOf("OnAppear"));
  EXPECT_FALSE(parts->onEvent(&complete));
  yvo::CEventNodeChildStateFinished finished(background->getChild(1), nameOf("OnAppear"));
  EXPECT_FALSE(background->onEvent(&finished));
}

}  // namespace
}  // namespace plimova
