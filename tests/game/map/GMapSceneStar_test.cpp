/*
 * Covers the map's effects after a level and its debug keys. flyStar copies the results screen's
 * star into a spline flight under the map's effects node and starts the landing button's star.
 * startMapTutorial loads a per-level tutorial script once per player. In debug mode, the U key
 * unlocks every level, and the digit keys purge the content cache and open a comic scene. The
 * fixture runs the real map with whole frames, so flight timing is checked within bounds rather
 * than exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/NodeState.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapScene.h"
#include "game/tutorial/GTutorialController.h"
#include "game/widgets/GSplineMovableNode.h"
#include "game/widgets/SceneLookups.h"
#include "tests/game/map/MapSceneFixture.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

// Key code the map treats as U in debug mode.
constexpr int32_t kKeyU = 0x55;

// Returns the name of the node's running state, or an empty string when the node is null or has no
// state, so a missing star reads the same as an idle one.
std::string currentStateOf(const yvo::BaseNode* node) {
  const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
  return state ? std::string(state->getName().c_str()) : std::string();
}

class GMapSceneStarTest : public testing::MapSceneFixture {
 protected:
  // The path files are written first, before any test shows the map.
  GMapSceneStarTest() { writePathFiles(); }

  // The results screen's star: a node with the flight's own state, held by the test.
  yvo::BaseNode* makeResultStar() {
    // Each call replaces the star held in resultStar_, dropping the test's hold on the previous
    // one.
    resultStar_ = yvo::RefPointer<yvo::BaseNode>::adopt(
        new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr));
    resultStar_->setName(nameOf("ResultStar"));
    // The star gets the MapEffect state that the flight's copy is later expected to be running.
    yvo::testing::giveTimedState(resultStar_.get(), nameOf("MapEffect"), kLongStateMs);
    return resultStar_.get();
  }
  yvo::BaseNode* buttonStar(uint32_t slot) const {
    // A button without a loaded template has no star and yields nullptr.
    yvo::BaseNode* look = map->getLevelButtons()[slot]->getTemplateRoot();
    return look ? look->findChildByName(nameOf("Star"), 1) : nullptr;
  }
  GSplineMovableNode* flight() const {
    yvo::BaseNode* effects = map->getEffectsNode();
    // The flight is taken to be the effects node's only child; any other child count yields
    // nullptr.
    return effects->getChildCount() == 1 ? yvo::kind_cast<GSplineMovableNode>(effects->getChild(0))
                                         : nullptr;
  }
  // Whether any level button's star has a state running.
  bool anyButtonStarShows() const {
    for (uint32_t slot = 0; slot < map->getLevelButtons().size(); ++slot) {
      if (!currentStateOf(buttonStar(slot)).empty()) return true;
    }
    return false;
  }

  yvo::RefPointer<yvo::BaseNode> resultStar_;
};

TEST_F(GMapSceneStarTest, TheStarFliesFromTheResultsToTheCompletedLevelsButton) {
  struct Case {
    int32_t level;
    uint32_t slot;
    float x;
    yvo::Vector2d startTangent;
    yvo::Vector2d endTangent;
  };
  // The landing x grows by 70 per slot from 219. The tangents' x signs flip with whether the
  // landing x lies left or right of the origin's 259.
  const Case cases[] = {
      {1, 0, 219.0f, {-100.0f, -100.0f}, {100.0f, 300.0f}},
      {5, 4, 499.0f, {100.0f, -100.0f}, {-100.0f, 300.0f}},
      // Act 2's first level lands on the first button of the row.
      {12, 0, 219.0f, {-100.0f, -100.0f}, {100.0f, 300.0f}},
      {2, 1, 289.0f, {100.0f, -100.0f}, {-100.0f, 300.0f}},
  };
  showMap();
  frames(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case starts from an empty effects node and freshly loaded button templates, so earlier
    // flights and star states do not carry over.
    map->getEffectsNode()->destroyChildren();
    for (GMapLocationButton* button : map->getLevelButtons()) button->loadTemplate();
    // The landing slot follows the level within its act: level 2 gives slot 1, level 5 gives slot
    // 4, and level 12, the first of act 2, gives slot 0.
    player->setInt("LastCompletedLevelIndex", c.level);
    yvo::BaseNode* star = makeResultStar();
    map->flyStar(star);

    GSplineMovableNode* flying = flight();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->delayMs, 350);
    EXPECT_EQ(flying->durationMs, 1150);
    ASSERT_EQ(flying->getKeys().size(), 2u);
    const SplineKey& from = flying->getKeys()[0];
    const SplineKey& to = flying->getKeys()[1];
    EXPECT_EQ(from.position, yvo::Vector2d(259.0f, 98.0f));
    EXPECT_EQ(from.tangent, c.startTangent);
    EXPECT_EQ(to.position, yvo::Vector2d(c.x, 712.0f));
    EXPECT_EQ(to.tangent, c.endTangent);
    EXPECT_EQ(from.followNode, nullptr);
    EXPECT_EQ(to.followNode, nullptr);
    // The flight starts out waiting through its 350 ms delay and then moves over its 1150 ms
    // duration.
    EXPECT_EQ(flying->getPhase(), GSplineMovableNode::kWaiting);

    // A copy of the star rides at the flight's origin in its own state.
    ASSERT_EQ(flying->getChildCount(), 1u);
    yvo::BaseNode* copy = flying->getChild(0);
    EXPECT_EQ(copy->getName(), nameOf("ResultStar"));
    EXPECT_EQ(copy->getPosition(), yvo::Vector3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(currentStateOf(copy), "MapEffect");
    // The original star is hidden once its copy takes off.
    EXPECT_FALSE(star->isVisible());

    for (uint32_t slot = 0; slot < map->getLevelButtons().size(); ++slot) {
      // Only the landing button's star runs Appear; every other star has no state.
      EXPECT_EQ(currentStateOf(buttonStar(slot)), slot == c.slot ? "Appear" : "") << slot;
    }
  }
}

TEST_F(GMapSceneStarTest, TheFlightWaitsFliesAndThenLeaves) {
  showMap();
  frames(5);
  player->setInt("LastCompletedLevelIndex", 3);
  map->flyStar(makeResultStar());
  yvo::RefPointer<GSplineMovableNode> flying =
      yvo::RefPointer<GSplineMovableNode>::retain(flight());
  ASSERT_TRUE(flying);
  // The flight counts its own time on the map's ticks, whose length a headless frame does not
  // fix: the bounds allow for one long tick.
  int32_t waited = 0;
  bool gone = false;
  // Runs up to 400 single frames, stopping as soon as the flight has no parent.
  for (int32_t i = 0; i < 400 && !gone; ++i) {
    frames(1, 10);
    // Keeps the last elapsed time seen while still waiting, which must stay under the 350 ms
    // delay.
    if (flying->getPhase() == GSplineMovableNode::kWaiting) waited = flying->getElapsedMs();
    gone = flying->getParent() == nullptr;
  }
  ASSERT_TRUE(gone);
  EXPECT_GT(waited, 0);
  EXPECT_LT(waited, 350);
  // At removal, the elapsed time has reached the 1150 ms duration and overshoots it by less than
  // 250 ms.
  EXPECT_GE(flying->getElapsedMs(), 1150);
  EXPECT_LT(flying->getElapsedMs(), 1150 + 250);
  // Landed on the third button's place.
  EXPECT_EQ(flying->getPosition(), yvo::Vector3d(359.0f, 712.0f, 0.0f));
  // The finished flight is gone from the effects node.
  EXPECT_EQ(map->getEffectsNode()->getChildCount(), 0u);
}

TEST_F(GMapSceneStarTest, NothingFliesWithoutAStarOrAButtonToLandOn) {
  // The map is shown with nine level buttons, so slot 9 does not exist.
  showMap({}, 9);
  frames(5);
  struct Case {
    int32_t level;
    bool withStar;
  };
  // Level 1 without a star; 0, 11 and 22 are no level of a row; level 10 has no button of
  // nine; -1 (nothing completed) taken as unsigned is slot 2 of the row.
  for (const Case& c :
       {Case{1, false}, Case{0, true}, Case{11, true}, Case{22, true}, Case{10, true}}) {
    SCOPED_TRACE(c.level);
    player->setInt("LastCompletedLevelIndex", c.level);
    yvo::BaseNode* star = c.withStar ? makeResultStar() : nullptr;
    // Every case must leave the effects node empty, no button star running and any supplied star
    // still visible.
    map->flyStar(star);
    EXPECT_EQ(map->getEffectsNode()->getChildCount(), 0u);
    EXPECT_FALSE(anyButtonStarShows());
    if (star) {
      EXPECT_TRUE(star->isVisible());
    }
  }
}

TEST_F(GMapSceneStarTest, NothingCompletedYetIsTakenAsUnsigned) {
  showMap();
  frames(5);
  player->setInt("LastCompletedLevelIndex", -1);
  map->flyStar(makeResultStar());
  // 4294967295 modulo 11 is 3.
  ASSERT_NE(flight(), nullptr);
  // Slot 2 lands at 219 + 2 * 70 = 359.
  EXPECT_EQ(flight()->getKeys()[1].position.x, 359.0f);
  EXPECT_EQ(currentStateOf(buttonStar(2)), "Appear");
}

TEST_F(GMapSceneStarTest, TheMapTutorialRunsOncePerPlayerAndAgainInDebugMode) {
  writeAsset("levels/tutorials/MapLevel3.xml",
             "<?xml version=\"1.0\"?>\n<Tutorial><Hint><Text Value=\"Pick level four\"/>"
             "<Actions><Action Type=\"MouseClick\"></Action></Actions></Hint></Tutorial>");
  showMap();
  frames(5);
  player->setInt("LastCompletedLevelIndex", 3);
  // Both the flag and the script are named after the last completed level: ShownTutorialMapLevel3
  // and MapLevel3.xml.
  ASSERT_FALSE(player->getBool("ShownTutorialMapLevel3"));
  map->startMapTutorial();
  GTutorialController* tutorial = map->getTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(tutorial->getScript(), nullptr);
  ASSERT_EQ(tutorial->getScript()->hints.size(), 1u);
  EXPECT_EQ(std::string(yvo::String(tutorial->getScript()->hints[0]->text.c_str()).c_str()),
            "Pick level four");
  // Starting sets the flag on the profile in memory only.
  EXPECT_TRUE(player->getBool("ShownTutorialMapLevel3"));
  // The file is written by the next save, not now.
  EXPECT_EQ(profileText().find("ShownTutorialMapLevel3"), std::string::npos);

  // A second start for the same player finds the flag set and leaves no tutorial.
  map->startMapTutorial();
  EXPECT_EQ(map->getTutorial(), nullptr);

  // Debug mode disregards the flag, so the tutorial starts again.
  typeDebugCode();
  map->startMapTutorial();
  ASSERT_NE(map->getTutorial(), nullptr);
  // stopTutorial drops the controller at once.
  map->stopTutorial();
  EXPECT_EQ(map->getTutorial(), nullptr);
}

TEST_F(GMapSceneStarTest, TheTutorialSeesTheMapsEventsFirstWhileItRuns) {
  writeAsset("levels/tutorials/MapLevel2.xml",
             "<?xml version=\"1.0\"?>\n<Tutorial><Hint><Text Value=\"Click\"/>"
             "<Actions><Action Type=\"MouseClick\"></Action></Actions></Hint></Tutorial>");
  showMap();
  frames(5);
  player->setInt("LastCompletedLevelIndex", 2);
  map->startMapTutorial();
  ASSERT_NE(map->getTutorial(), nullptr);
  map->getTutorial()->restart();
  // The back button's click reaches the tutorial ahead of the scene, which stays.
  yvo::BaseNode* back = directChild(directChild(map, "Scene"), "BackButton");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(click(map, back));
  frames(5);
  EXPECT_EQ(top(), map);
  // Its only hint done, the tutorial ends at the map's next updates and lets go.
  frames(5);
  EXPECT_EQ(map->getTutorial(), nullptr);
}

TEST_F(GMapSceneStarTest, WithoutATutorialFileNothingRunsAndNothingIsMarked) {
  // Only a MapLevel-1 script exists; it has no hints, yet it still starts a tutorial further down.
  writeAsset("levels/tutorials/MapLevel-1.xml", "<?xml version=\"1.0\"?>\n<Tutorial/>");
  showMap();
  frames(5);
  player->setInt("LastCompletedLevelIndex", 4);
  // With no MapLevel4.xml, the start gives up and leaves the flag unset.
  map->startMapTutorial();
  EXPECT_EQ(map->getTutorial(), nullptr);
  EXPECT_FALSE(player->getBool("ShownTutorialMapLevel4"));
  // Nothing completed yet names the tutorial MapLevel-1.
  player->setInt("LastCompletedLevelIndex", -1);
  player->setBool("ShownTutorialMapLevel-1", false);
  map->startMapTutorial();
  EXPECT_NE(map->getTutorial(), nullptr);
  EXPECT_TRUE(player->getBool("ShownTutorialMapLevel-1"));
}

TEST_F(GMapSceneStarTest, KeyUOutsideDebugModeIsLeftToTheBase) {
  showMap();
  frames(5);
  // The unlock limit and the saved file are captured to show that U changes neither outside debug
  // mode.
  const int32_t before = player->getInt("MaxUnlockedLevelIndex");
  const std::string file = profileText();
  keyUp(map, kKeyU);
  EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), before);
  EXPECT_EQ(profileText(), file);
  // Button 9 stays locked.
  EXPECT_FALSE(map->getLevelButtons()[9]->getEnabled());
}

TEST_F(GMapSceneStarTest, KeyUInDebugModeUnlocksEveryLevelAndSaves) {
  showMap();
  frames(5);
  ASSERT_FALSE(map->getLevelButtons()[1]->getEnabled());
  typeDebugCode();
  EXPECT_TRUE(keyUp(map, kKeyU));
  // U sets the unlock limit to 1000, enables every button and saves the profile, so the file holds
  // the new value at once.
  EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), 1000);
  for (GMapLocationButton* button : map->getLevelButtons()) EXPECT_TRUE(button->getEnabled());
  const std::string file = profileText();
  EXPECT_NE(file.find("MaxUnlockedLevelIndex"), std::string::npos);
  EXPECT_NE(file.find("1000"), std::string::npos);
}

TEST_F(GMapSceneStarTest, DigitKeysInDebugModePurgeTheCacheAndOpenTheirComic) {
  // A leftover image is written so that each digit key can be shown to purge it from the cache.
  writePng("scenes/images/Leftover.png", 0xFF808080u);
  for (int32_t digit = 1; digit <= 5; ++digit) {
    writeAsset("scenes/ComicsScene" + std::to_string(digit) + ".zscn",
               node("SceneNode", "Comic" + std::to_string(digit)));
  }
  showMap();
  frames(5);
  yvo::CContentManager* content = app_->getContentManager();
  yvo::NodeCreationContext leftover;
  // Context carrying the leftover image's resolved path, used as the key for finding it in the
  // cache.
  leftover.init(content, content->resolvePath(u"scenes/images/Leftover.png"));

  // Outside debug mode the digits are not the map's.
  keyUp(map, 0x33);
  frames(5);
  EXPECT_EQ(top(), map);

  typeDebugCode();
  for (int32_t digit = 1; digit <= 5; ++digit) {
    SCOPED_TRACE(digit);
    // The image is loaded and released each round so it is in the cache before the key is pressed.
    yvo::IContent* image =
        content->load(yvo::kContentTypeImage, u"scenes/images/Leftover.png", true);
    ASSERT_NE(image, nullptr);
    image->release();
    ASSERT_NE(content->findCached(yvo::kContentTypeImage, leftover), nullptr);
    // 0x30 + digit is that digit's key code; the key empties the cache of the image and opens
    // ComicsScene with that digit.
    EXPECT_TRUE(keyUp(map, 0x30 + digit));
    EXPECT_EQ(content->findCached(yvo::kContentTypeImage, leftover), nullptr);
    frames(20);
    ASSERT_NE(top(), map);
    EXPECT_EQ(top()->getName(), nameOf(("Comic" + std::to_string(digit)).c_str()));
    // The map is hidden while the comic is on top.
    EXPECT_FALSE(map->isVisible());
    // Going back from the comic returns to the map before the next digit is tried.
    top()->goBack(0, -1, -1);
    frames(20);
    ASSERT_EQ(top(), map);
  }
  // The key after 5 is no comic.
  keyUp(map, 0x36);
  frames(5);
  EXPECT_EQ(top(), map);
}

}  // namespace
}  // namespace plimova
