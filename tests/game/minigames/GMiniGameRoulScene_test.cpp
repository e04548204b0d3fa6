/*
 * Tests the roulette mini-game: its type, how start draws the start and needle angles from the
 * engine random source, the sector layout taken from a level record or from defaults, and the
 * needle turning on each 20 ms tick. It also covers the wrap past a full turn, the judging of a
 * press and leaving about half a second after it. Each test builds a RoulFixture on a fresh
 * MiniGameStage, calls start with a record index and then drives OnUpdate or presses directly.
 */
#include "game/minigames/GMiniGameRoulScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/CRandom.h"
#include "engine/widgets/TextNode.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "tests/game/minigames/MiniGameTestRig.h"

namespace plimova {
namespace {

using testing::addNamedNode;
using testing::MiniGameStage;

const char* const kRoulPath = "levels/minigames/roul/MiniGameConfiguration.xml";

// The roulette scene: needle, result text and the three sectors; parts can be left out.
class RoulFixture {
 public:
  // OnLoaded is called only after the named children exist, so the game can find the needle, text
  // and sectors. The withParts false case checks the game still works when none of them are found.
  explicit RoulFixture(bool withParts = true, uint32_t seed = 7) : stage(seed) {
    game = stage.makeGame<GMiniGameRoulScene>();
    yvo::BaseNode* scene = addNamedNode(game, "Scene");
    if (withParts) {
      needle = addNamedNode(scene, "Fg");
      text = addNamedNode<yvo::TextNode>(scene, "InfoText");
      yvo::BaseNode* sectorNode = addNamedNode(scene, "sectorNode");
      for (const char* name : {"c1", "c2", "c3"}) {
        sectors.push_back(addNamedNode<GEllipseSectorNode>(sectorNode, name));
      }
    }
    game->OnLoaded();
    stage.show(game);
  }

  // Empty when the fixture was built without an InfoText node.
  std::string result() const { return text ? yvo::String(text->getText().c_str()).c_str() : ""; }

  MiniGameStage stage;
  GMiniGameRoulScene* game = nullptr;
  yvo::BaseNode* needle = nullptr;
  yvo::TextNode* text = nullptr;
  std::vector<GEllipseSectorNode*> sectors;
};

class GMiniGameRoulSceneTest : public ::testing::Test {
 protected:
  // Loads the three-level table before each test. The third record has no angle1 and holds values
  // near the int32 limit.
  void SetUp() override { testing::loadMiniGameText<GMiniGameRoulScene>(kRoulPath, kTable); }

  static constexpr const char* kTable =
      "<MiniGame><level><angle1 value=\"15\"/><angle2 value=\"35\"/><speed value=\"12\"/></level>"
      "<level><angle1 value=\"40\"/><angle2 value=\"20\"/><speed value=\"10\"/></level>"
      "<level><speed value=\"2000000000\"/><angle2 value=\"2147483647\"/></level></MiniGame>";
};

TEST_F(GMiniGameRoulSceneTest, Kind) {
  RoulFixture fixture;
  EXPECT_EQ(fixture.game->getTypeId(), 1145);
  for (int32_t kind : {1145, 1142, 6, 5, 0}) EXPECT_TRUE(fixture.game->isKindOf(kind));
  EXPECT_EQ(fixture.game->getClassName(), yvo::WString(u"GMiniGameRoulScene"));
}

TEST_F(GMiniGameRoulSceneTest, StartDrawsTheAnglesFromTheTwister) {
  RoulFixture fixture;
  // Copies the engine random state, so the twin gives the same two draws start is about to take.
  yvo::CRandom twin(*yvo::CEngineServices::getInstance()->getRandom());
  // Maps a 32-bit draw into [0, 1) before it is scaled to degrees. The needle angle is a second
  // draw added onto the start, so it can lie past 360.
  const float scale = 1.0f / 4294967296.0f;
  const int32_t start =
      static_cast<int32_t>(static_cast<float>(twin.nextTwister()) * scale * 360.0f);
  const int32_t needle = static_cast<int32_t>(
      static_cast<float>(twin.nextTwister()) * scale * 360.0f + static_cast<float>(start));
  fixture.game->start(GMiniGameStartParams{0, nullptr});
  EXPECT_EQ(fixture.game->getStartAngle(), start);
  EXPECT_EQ(fixture.game->getNeedleAngle(), needle);
  EXPECT_GE(start, 0);
  EXPECT_LT(start, 360);
}

TEST_F(GMiniGameRoulSceneTest, RecordOrDefaultsSetTheSectors) {
  struct Case {
    int32_t index;
    int32_t angle1, angle2, speed;
  };
  // Indexes 0 and 1 read the table rows as written, so angle1 40 above angle2 20 is not reordered.
  // The out-of-range indexes -1 and 3 fall back to 20, 40, 10.
  const Case cases[] = {{0, 15, 35, 12}, {1, 40, 20, 10}, {-1, 20, 40, 10}, {3, 20, 40, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    RoulFixture fixture;
    fixture.game->start(GMiniGameStartParams{c.index, nullptr});
    const int32_t s = fixture.game->getStartAngle();
    EXPECT_EQ(fixture.game->getAngle1(), c.angle1);
    EXPECT_EQ(fixture.game->getAngle2(), c.angle2);
    EXPECT_EQ(fixture.game->getSpeed(), c.speed);
    EXPECT_EQ(fixture.game->getWinFrom(), s + c.angle1);
    EXPECT_EQ(fixture.game->getWinTo(), s + c.angle2);
    // The three sectors tile one full turn from the start. For example, with s = 100 and record 0
    // they span 100–115, 115–135 and 135–460.
    const int32_t bounds[4] = {s, s + c.angle1, s + c.angle2, s + 360};
    const uint32_t tints[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(fixture.sectors[i]->getAngle1(), bounds[i]);
      EXPECT_EQ(fixture.sectors[i]->getAngle2(), bounds[i + 1]);
      EXPECT_EQ(fixture.sectors[i]->getTintColor().color, tints[i]);
      EXPECT_TRUE(fixture.sectors[i]->isColorDirty());
    }
  }
}

TEST_F(GMiniGameRoulSceneTest, NeedleTurnsSixDegreesPerTickAndTheImageIsOffset) {
  RoulFixture fixture;
  fixture.game->start(GMiniGameStartParams{-1, nullptr});
  // From a known needle angle, each 20 ms tick adds 6 degrees. For example, 100 becomes 112 after
  // two ticks, and the image rotation is then 337.
  fixture.game->setNeedleAngle(fixture.game->getStartAngle());
  const int32_t first = fixture.game->getNeedleAngle();
  for (int32_t tick = 1; tick <= 5; ++tick) {
    fixture.game->OnUpdate(20);
    EXPECT_EQ(fixture.game->getNeedleAngle(), first + 6 * tick);
    EXPECT_EQ(fixture.needle->getRotation().z, static_cast<float>(first + 6 * tick) + 225.0f);
  }
}

TEST_F(GMiniGameRoulSceneTest, NeedleBeyondAFullTurnJumpsBackToTheStart) {
  RoulFixture fixture;
  // Seeds spread over the whole range, so the first draws cover every angle.
  for (uint32_t seed = 1;; seed += 65537u) {
    // The seed steps by 65537 until the first draw gives 350, so the limit below is 350 + 360 =
    // 710.
    ASSERT_LT(seed, 0xFFF00000u) << "no seed gives a start angle of 350";
    yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
    fixture.game->start(GMiniGameStartParams{-1, nullptr});
    if (fixture.game->getStartAngle() == 350) break;
  }
  fixture.game->setNeedleAngle(705);
  // 711 is past 710, so the angle returns to the start at 350. The image still shows the 711
  // reached on this tick.
  fixture.game->OnUpdate(20);  // 711
  EXPECT_EQ(fixture.needle->getRotation().z, 711.0f + 225.0f);
  EXPECT_EQ(fixture.game->getNeedleAngle(), 350);
  fixture.game->setNeedleAngle(704);
  // Reaching exactly start + 360 does not wrap; only going past it does.
  fixture.game->OnUpdate(20);  // 710 stays
  EXPECT_EQ(fixture.game->getNeedleAngle(), 710);
}

TEST_F(GMiniGameRoulSceneTest, ClickJudgesTheNeedleStrictlyInsideTheGreenSector) {
  struct Case {
    int32_t index;
    int32_t offset;  // needle past the start angle
    int32_t won;
  };
  // With the default angles 20 and 40, only offsets strictly between them win, so 20 and 40 lose
  // while 21 and 39 win. Record 1 gives an empty range, so every offset loses.
  const Case cases[] = {{-1, 20, 0}, {-1, 21, 1}, {-1, 39, 1}, {-1, 40, 0},
                        {-1, 0, 0},  {1, 30, 0},  {1, 20, 0},  {1, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.offset));
    RoulFixture fixture;
    fixture.game->start(GMiniGameStartParams{c.index, nullptr});
    fixture.game->setNeedleAngle(fixture.game->getStartAngle() + c.offset);
    fixture.stage.press(fixture.game);
    EXPECT_EQ(fixture.game->getWon(), c.won);
    EXPECT_EQ(fixture.result(), c.won ? "YOU WIN!" : "YOU LOSER!");
    // Any press, won or lost, stops the spin.
    EXPECT_FALSE(fixture.game->isSpinning());
  }
}

TEST_F(GMiniGameRoulSceneTest, LeavesOnTheFirstTickMoreThanHalfASecondAfterTheStop) {
  RoulFixture fixture;
  fixture.game->start(GMiniGameStartParams{-1, nullptr});
  fixture.stage.press(fixture.game);
  const int32_t needle = fixture.game->getNeedleAngle();
  // 25 ticks of 20 ms run the countdown down to 0 without leaving. The needle no longer moves once
  // stopped.
  for (int32_t tick = 0; tick < 25; ++tick) {
    fixture.game->OnUpdate(20);
    ASSERT_FALSE(fixture.stage.hasLeft(fixture.game)) << tick;
  }
  EXPECT_EQ(fixture.game->getCountdown(), 0);
  EXPECT_EQ(fixture.game->getNeedleAngle(), needle);
  // A later click judges again without restarting the countdown.
  fixture.stage.press(fixture.game);
  EXPECT_EQ(fixture.game->getCountdown(), 0);
  fixture.game->OnUpdate(20);
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

TEST_F(GMiniGameRoulSceneTest, HugeRecordValuesStayDefined) {
  RoulFixture fixture;
  fixture.game->start(GMiniGameStartParams{2, nullptr});
  // The start angle plus INT32_MAX is expected to stop at INT32_MAX rather than wrap.
  EXPECT_EQ(fixture.game->getWinTo(), INT32_MAX);
  for (int32_t tick = 0; tick < 10; ++tick) fixture.game->OnUpdate(20);
  fixture.stage.press(fixture.game);
  for (int32_t tick = 0; tick < 30; ++tick) fixture.game->OnUpdate(20);
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

TEST_F(GMiniGameRoulSceneTest, WithoutItsPartsTheGameStillSpinsJudgesAndLeaves) {
  RoulFixture fixture(false);
  fixture.game->start(GMiniGameStartParams{-1, nullptr});
  // Offset 24 plus one 6-degree tick gives 30, inside the default 20–40 range, so the press wins
  // even without a text node.
  fixture.game->setNeedleAngle(fixture.game->getStartAngle() + 24);
  fixture.game->OnUpdate(20);
  EXPECT_EQ(fixture.game->getNeedleAngle(), fixture.game->getStartAngle() + 30);
  fixture.stage.press(fixture.game);
  EXPECT_EQ(fixture.game->getWon(), 1);
  for (int32_t tick = 0; tick < 26; ++tick) fixture.game->OnUpdate(20);
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

TEST_F(GMiniGameRoulSceneTest, TickRunsEveryTwentyMillisecondsWhileShown) {
  RoulFixture fixture;
  fixture.game->start(GMiniGameStartParams{-1, nullptr});
  fixture.game->setNeedleAngle(fixture.game->getStartAngle());
  // The stage's schedulers deliver 100 ms as five 20 ms ticks, which is 30 degrees.
  fixture.stage.rig.run(100);
  EXPECT_EQ(fixture.game->getNeedleAngle(), fixture.game->getStartAngle() + 30);
}

}  // namespace
}  // namespace plimova
