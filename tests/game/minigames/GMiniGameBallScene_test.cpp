/*
 * Checks the ball mini game. A fixture builds a row of ball buttons, each with an Image sprite,
 * puts one non-ball child among them and shows the game over a two-level configuration text. Tests
 * seed the shared generator so that the correct ball is known, then read which registered picture
 * each sprite shows and how clicks hide balls or make the game leave.
 */
#include "game/minigames/GMiniGameBallScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GClientNode.h"
#include "game/widgets/EffectNodeSupport.h"
#include "tests/game/minigames/MiniGameTestRig.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace {

using testing::addNamedNode;
using testing::MiniGameStage;

const char* const kBallsPath = "levels/minigames/balls/MiniGameConfiguration.xml";

// A ball scene with count balls (each with an "Image" sprite) and a non-ball child among
// them, over a content manager that knows a few pictures.
class BallFixture {
 public:
  // The pictures are registered before the nodes are built so that sprite textures can later be
  // matched against this map. The Decoration child goes in right after the first ball, so binding
  // has to skip a non-ball child in the middle of the row.
  explicit BallFixture(int32_t count, uint32_t seed = 7) : stage(seed) {
    for (const char16_t* path : {u"a.png", u"b.png", u"p/Green.png", u"p/Neutral.png"}) {
      pictures[yvo::String(path).c_str()] = content.add<yvo::CAtlasTexture>(path);
    }
    yvo::NodeCreationContext context;
    context.contentManager = &content;
    game = stage.makeGame<GMiniGameBallScene>();
    yvo::BaseNode* ballRow = addNamedNode(addNamedNode(game, "Scene"), "Balls");
    for (int32_t i = 0; i < count; ++i) {
      auto* ball = addNamedNode<yvo::ButtonNode>(ballRow, "Ball", context);
      images.push_back(addNamedNode<yvo::SpriteNode>(ball, "Image", context));
      balls.push_back(ball);
      if (i == 0) notBall = addNamedNode(ballRow, "Decoration");
    }
    game->OnLoaded();
    stage.show(game);
  }

  // The picture path each ball shows, "-" for none.
  std::vector<std::string> shown() const {
    std::vector<std::string> paths;
    for (const yvo::SpriteNode* image : images) {
      std::string path = "-";
      for (const auto& entry : pictures) {
        // Matching is by texture pointer, so a sprite with any texture outside the map also reads
        // as "-".
        if (image->getAtlasTexture() == entry.second) path = entry.first;
      }
      paths.push_back(path);
    }
    return paths;
  }

  yvo::testing::FakeContentManager content;
  std::map<std::string, yvo::CAtlasTexture*> pictures;
  MiniGameStage stage;
  GMiniGameBallScene* game = nullptr;
  std::vector<yvo::BaseNode*> balls;
  std::vector<yvo::SpriteNode*> images;
  yvo::BaseNode* notBall = nullptr;
};

class GMiniGameBallSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Level 0 has two image files and the picture prefix. Level 1 has only the prefix, which is
    // the empty-list case.
    testing::loadMiniGameText<GMiniGameBallScene>(
        kBallsPath,
        "<MiniGame><level><ImageFilenames value=\"a.png\"/><ImageFilenames value=\"b.png\"/>"
        "<CorrectImagePngPrefixPath value=\"p/\"/></level>"
        "<level><CorrectImagePngPrefixPath value=\"p/\"/></level></MiniGame>");
  }

  // Seeds the shared generator so that the correct ball of count balls is the one wanted.
  static void seedFor(uint32_t wanted, uint32_t count) {
    // Tries seeds 1, 2, … and stops at the first one whose first draw modulo count equals wanted.
    // The probe draws from a copy, so the shared generator stays at the fresh seed for the game's
    // own draw.
    for (uint32_t seed = 1;; ++seed) {
      sharedRandom().seed(seed);
      yvo::CRandom probe(sharedRandom());
      if (probe.nextUInt() % count == wanted) return;
    }
  }

  yvo::RefPointer<GClientNode> client =
      yvo::RefPointer<GClientNode>::adopt(new GClientNode(yvo::NodeCreationContext()));
};

TEST_F(GMiniGameBallSceneTest, KindAndBinding) {
  BallFixture fixture(3);
  EXPECT_EQ(fixture.game->getTypeId(), 1143);
  for (int32_t kind : {1143, 1142, 6, 5, 0}) EXPECT_TRUE(fixture.game->isKindOf(kind));
  EXPECT_EQ(fixture.game->getClassName(), yvo::WString(u"GMiniGameBallScene"));
  ASSERT_EQ(fixture.game->getBalls().size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(fixture.game->getBalls()[i], fixture.balls[i]);
}

TEST_F(GMiniGameBallSceneTest, ImagesCycleAndTheCorrectBallShowsTheClientColour) {
  client->setColor(3);
  BallFixture fixture(4);
  seedFor(2, 4);
  fixture.game->start(GMiniGameStartParams{0, client.get()});
  EXPECT_EQ(fixture.game->getCorrectBall(), fixture.balls[2]);
  // The other balls take the files in turn by index: 0 gets a, 1 gets b and 3 gets b. Correct ball
  // 2 instead shows the prefix plus the picture for client colour 3, p/Green.png.
  EXPECT_EQ(fixture.shown(), std::vector<std::string>({"a.png", "b.png", "p/Green.png", "b.png"}));
  for (const auto& request : fixture.content.requests) EXPECT_TRUE(request.relative);
}

TEST_F(GMiniGameBallSceneTest, WithoutAClientTheNeutralPictureIsUsed) {
  BallFixture fixture(2);
  seedFor(0, 2);
  fixture.game->start(GMiniGameStartParams{0, nullptr});
  EXPECT_EQ(fixture.shown(), std::vector<std::string>({"p/Neutral.png", "b.png"}));
}

TEST_F(GMiniGameBallSceneTest, DefaultsAndEmptyListsSetNothing) {
  // Index -1 has no record, 2 is past both levels and level 1 has no ImageFilenames. In each case
  // start picks no correct ball and sets no sprite.
  for (int32_t index : {-1, 2, 1}) {
    SCOPED_TRACE(index);
    BallFixture fixture(3);
    fixture.game->start(GMiniGameStartParams{index, client.get()});
    EXPECT_EQ(fixture.game->getCorrectBall(), nullptr);
    EXPECT_EQ(fixture.shown(), std::vector<std::string>({"-", "-", "-"}));
  }
}

TEST_F(GMiniGameBallSceneTest, WrongBallsHideTheCorrectOneLeavesOthersDoNothing) {
  BallFixture fixture(3);
  seedFor(1, 3);
  fixture.game->start(GMiniGameStartParams{0, client.get()});
  // The Decoration click is not handled. A wrong ball is hidden and the game stays. The correct
  // ball stays visible and the game leaves, with getWon still 0.
  EXPECT_FALSE(fixture.stage.clicked(fixture.game, fixture.notBall));
  EXPECT_TRUE(fixture.notBall->isVisible());
  EXPECT_TRUE(fixture.stage.clicked(fixture.game, fixture.balls[0]));
  EXPECT_FALSE(fixture.balls[0]->isVisible());
  EXPECT_FALSE(fixture.stage.hasLeft(fixture.game));
  EXPECT_TRUE(fixture.stage.clicked(fixture.game, fixture.balls[1]));
  EXPECT_TRUE(fixture.balls[1]->isVisible());
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
  EXPECT_EQ(fixture.game->getWon(), 0);
}

}  // namespace
}  // namespace plimova
