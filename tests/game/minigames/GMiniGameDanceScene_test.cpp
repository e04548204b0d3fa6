/*
 * Checks the dance mini game, which scrolls a strip of block and gap sprites inside Blocks at the
 * configured speed. One press compares the Line's x with the strip and either makes a copy of the
 * client dance or plays a sad reaction. The fixture binds the game to the rig's scene manager,
 * whose template collection holds a recording client named Ann, and start clones that template
 * into the Client holder. The copy's animations go into a shared log, and tests drive the game
 * with 20 ms ticks and presses.
 */
#include "game/minigames/GMiniGameDanceScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GClientNode.h"
#include "tests/game/minigames/MiniGameTestRig.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace {

using testing::addNamedNode;
using testing::MiniGameStage;

const char* const kDancePath = "levels/minigames/dance/MiniGameConfiguration.xml";

// What the copies of the client were asked to do, in order.
std::vector<std::string>& danceClientLog() {
  // The log is a function-local static, so every engine-made copy can append to it without a
  // pointer to the fixture. Each fixture clears it.
  static std::vector<std::string> log;
  return log;
}

// A client whose copies record their animations instead of playing them.
class DanceRecordingClient : public GClientNode {
 public:
  using GClientNode::GClientNode;
  // Clones as DanceRecordingClient so that the copy made from the template still records instead
  // of playing.
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* manager) const override {
    return cloneAs<DanceRecordingClient>(parent, manager);
  }
  using yvo::BaseNode::clone;
  void playReaction(bool happy, bool hold) override {
    danceClientLog().push_back(std::string("reaction ") + (happy ? "happy" : "sad") +
                               (hold ? " held" : ""));
  }
  void playIdleAnimation() override { danceClientLog().push_back("idle"); }
  void setState(int32_t stateId, yvo::StateFallback) override {
    // Logs the state by its registered name, so a hit for a client of colour 4 reads as "state
    // Dance4".
    danceClientLog().push_back(std::string("state ") + yvo::NameRegistry::getName(stateId).c_str());
  }
};

// The dance scene: "Blocks" of width 300, a "Line" and, unless left out, a "Client" holder;
// the manager's templates hold a client named "Ann".
class DanceFixture {
 public:
  // Blocks is 300 wide, and the first piece is laid at that x. The game gets the rig's manager so
  // that start can reach the templates through it, and held owns the game.
  explicit DanceFixture(bool withClient = true) {
    danceClientLog().clear();
    blockPicture = content.add<yvo::CAtlasTexture>(u"levels/minigames/dance/block_c.png");
    yvo::NodeCreationContext context;
    context.contentManager = &content;
    held = yvo::RefPointer<GMiniGameDanceScene>::adopt(
        new GMiniGameDanceScene(context, nullptr, stage.rig.manager.get()));
    game = held.get();
    yvo::BaseNode* scene = addNamedNode(game, "Scene");
    blocks = addNamedNode(scene, "Blocks");
    blocks->setBounds(yvo::Vector3d(300.0f, 10.0f, 0.0f));
    line = addNamedNode(scene, "Line");
    if (withClient) holder = addNamedNode(scene, "Client");
    game->OnLoaded();

    templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, nullptr));
    auto* look = addNamedNode<DanceRecordingClient>(templates.get(), "Ann");
    // The template is hidden, yet KindAndTheCopyOfTheClient expects a visible copy, so start must
    // show it.
    look->setVisible(false);
    templates->OnLoaded();
    stage.rig.manager->setTemplateCollection(templates.get());
    client = yvo::RefPointer<GClientNode>::adopt(new GClientNode(yvo::NodeCreationContext()));
    // A copy is made only when the client's name matches a template.
    // ClientWithoutATemplateGetsNoCopy renames the client to break that match.
    client->setName(testing::miniGameName("Ann"));
    client->setColor(4);
  }
  // Detaches the templates before the members go, because templates is released before stage and
  // the manager inside it.
  ~DanceFixture() { stage.rig.manager->setTemplateCollection(nullptr); }

  // Starts the game and shows it, before any tick: a shown game without pieces to lay out
  // leaves at once.
  void start(int32_t index) {
    game->start(GMiniGameStartParams{index, client.get()});
    // Clears the idle animation that start plays on the copy, so expected logs hold only what the
    // press causes.
    danceClientLog().clear();
    stage.show(game, 0);
  }

  // Each piece as "x:width:b" for a block or "x:width:g" for a gap.
  std::vector<std::string> pieces() const {
    std::vector<std::string> out;
    for (const yvo::SpriteNode* piece : game->getPieces()) {
      out.push_back(std::to_string(static_cast<int32_t>(piece->getPosition().x)) + ":" +
                    std::to_string(static_cast<int32_t>(piece->getBounds().x)) + ":" +
                    (piece->getAtlasTexture() == blockPicture ? "b" : "g"));
    }
    return out;
  }

  yvo::testing::FakeContentManager content;
  yvo::CAtlasTexture* blockPicture = nullptr;
  MiniGameStage stage;
  yvo::RefPointer<GMiniGameDanceScene> held;
  GMiniGameDanceScene* game = nullptr;
  yvo::BaseNode* blocks = nullptr;
  yvo::BaseNode* line = nullptr;
  yvo::BaseNode* holder = nullptr;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates;
  yvo::RefPointer<GClientNode> client;
};

class GMiniGameDanceSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Level 0 sets three widths and speed 500. Level 1 sets one width and no speed, so the default
    // speed 250 applies. With no usable record, the defaults are speed 250 and a single width of
    // 100.
    testing::loadMiniGameText<GMiniGameDanceScene>(
        kDancePath,
        "<MiniGame><level><BlockWidths value=\"50\"/><BlockWidths value=\"50\"/>"
        "<BlockWidths value=\"50\"/><speed value=\"500\"/></level>"
        "<level><BlockWidths value=\"80\"/></level></MiniGame>");
  }
};

TEST_F(GMiniGameDanceSceneTest, KindAndTheCopyOfTheClient) {
  DanceFixture fixture;
  EXPECT_EQ(fixture.game->getTypeId(), 1144);
  for (int32_t kind : {1144, 1142, 6, 5, 0}) EXPECT_TRUE(fixture.game->isKindOf(kind));
  EXPECT_EQ(fixture.game->getClassName(), yvo::WString(u"GMiniGameDanceScene"));
  // Started directly rather than through fixture.start, so the log keeps the copy's idle
  // animation.
  fixture.game->start(GMiniGameStartParams{-1, fixture.client.get()});
  ASSERT_NE(fixture.game->getSceneManager(), nullptr);
  GClientNode* copy = fixture.game->getClientCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getParent(), fixture.holder);
  EXPECT_TRUE(copy->isVisible());
  EXPECT_EQ(copy->getColor(), 4);
  EXPECT_EQ(danceClientLog(), std::vector<std::string>({"idle"}));
}

TEST_F(GMiniGameDanceSceneTest, StartTakesTheRecordOrTheDefaults) {
  struct Case {
    int32_t index;
    float speed;
    std::vector<float> widths;
  };
  const Case cases[] = {{0, 500.0f, {50.0f, 50.0f, 50.0f}},
                        {1, 250.0f, {80.0f}},
                        {-1, 250.0f, {100.0f}},
                        {2, 250.0f, {100.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    DanceFixture fixture;
    fixture.start(c.index);
    EXPECT_EQ(fixture.game->getSpeed(), c.speed);
    std::vector<float> widths;
    for (float width : fixture.game->getWidthQueue()) widths.push_back(width);
    EXPECT_EQ(widths, c.widths);
  }
}

TEST_F(GMiniGameDanceSceneTest, DefaultBlockScrollsOutAndTheGameLeavesOnThatTick) {
  DanceFixture fixture;
  fixture.start(-1);
  // The first tick lays out the default 100-wide block at Blocks' right edge, x 300.
  fixture.game->OnUpdate(20);
  EXPECT_EQ(fixture.pieces(), std::vector<std::string>({"300:100:b"}));
  EXPECT_EQ(fixture.blocks->getChildCount(), 1u);
  int32_t tick = 1;
  while (!fixture.game->getPieces().empty() && tick < 100) {
    const float before = fixture.game->getPieces()[0]->getPosition().x;
    fixture.game->OnUpdate(20);
    ++tick;
    if (!fixture.game->getPieces().empty()) {
      // Each 20 ms tick at speed 250 moves the piece by 250 × 0.02 = 5 units.
      EXPECT_EQ(fixture.game->getPieces()[0]->getPosition().x, before - 5.0f);
    }
    // The game leaves on exactly the tick that removes the last piece, never earlier.
    EXPECT_EQ(fixture.stage.hasLeft(fixture.game), fixture.game->getPieces().empty()) << tick;
  }
  // x = 300 - 5 x 61 on the 62nd tick is the first position below 0.
  EXPECT_EQ(tick, 62);
  // A removed piece is also detached from Blocks.
  EXPECT_EQ(fixture.blocks->getChildCount(), 0u);
}

TEST_F(GMiniGameDanceSceneTest, StretchLaysBlocksAndGapsInTurn) {
  DanceFixture fixture;
  fixture.start(0);
  // Level 0's three widths of 50 at speed 500 give a block, a gap and a block, starting at x 300.
  fixture.game->OnUpdate(20);
  // The offset grows by the length asked for, so pieces after the first leave holes.
  EXPECT_EQ(fixture.pieces(), std::vector<std::string>({"300:50:b", "600:50:g", "850:50:b"}));
}

TEST_F(GMiniGameDanceSceneTest, ClickTable) {
  struct Case {
    const char* label;
    int32_t index;
    float lineX;
    float blocksX;
    int32_t won;
    std::vector<std::string> log;
  };
  // The default block spans 300 to 400 in Blocks' space, and the Line hits when its x minus
  // Blocks' x lies in that span, both edges included. So 300 and 400 hit, 400.5 and 299 miss, and
  // 320 with Blocks at 20 maps to 300. In level 0, 620 falls in the gap from 600 to 650.
  const Case cases[] = {
      {"left edge", -1, 300.0f, 0.0f, 1, {"state Dance4"}},
      {"right edge", -1, 400.0f, 0.0f, 1, {"state Dance4"}},
      {"past the right edge", -1, 400.5f, 0.0f, 0, {"reaction sad held"}},
      {"before the strip", -1, 299.0f, 0.0f, 0, {"reaction sad held"}},
      {"strip moved", -1, 320.0f, 20.0f, 1, {"state Dance4"}},
      {"over a gap", 0, 620.0f, 0.0f, 0, {"reaction sad held"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DanceFixture fixture;
    fixture.line->setPosition(yvo::Vector3d(c.lineX, 0.0f, 0.0f));
    fixture.blocks->setPosition(yvo::Vector3d(c.blocksX, 0.0f, 0.0f));
    fixture.start(c.index);
    fixture.game->OnUpdate(20);
    // A hit sets won to 1 and puts the copy in the Dance state for colour 4. A miss plays the held
    // sad reaction. Neither leaves on the click itself.
    fixture.stage.press(fixture.game);
    EXPECT_EQ(fixture.game->getWon(), c.won);
    EXPECT_EQ(danceClientLog(), c.log);
    EXPECT_FALSE(fixture.stage.hasLeft(fixture.game));
    // Only the first click counts.
    fixture.line->setPosition(yvo::Vector3d(350.0f + c.blocksX, 0.0f, 0.0f));
    fixture.stage.press(fixture.game);
    EXPECT_EQ(fixture.game->getWon(), c.won);
    EXPECT_EQ(fixture.game->getClickCount(), 1);
    EXPECT_EQ(danceClientLog(), c.log);
  }
}

TEST_F(GMiniGameDanceSceneTest, CopyAnimationEndStartsTheCountdown) {
  DanceFixture fixture;
  fixture.line->setPosition(yvo::Vector3d(350.0f, 0.0f, 0.0f));
  fixture.start(-1);
  fixture.game->OnUpdate(20);
  // A completion before the click is not ours.
  auto early = yvo::RefPointer<yvo::CEventNodeStateComplete>::adopt(
      new yvo::CEventNodeStateComplete(fixture.game->getClientCopy(), 1));
  // This completion is sent through the holder before any press, and the countdown stays at its
  // idle value of -1.
  fixture.holder->onEvent(early.get());
  EXPECT_EQ(fixture.game->getCountdown(), -1);

  fixture.stage.press(fixture.game);
  auto done = yvo::RefPointer<yvo::CEventNodeStateComplete>::adopt(
      new yvo::CEventNodeStateComplete(fixture.game->getClientCopy(), 1));
  // After the press, the copy's completion is handled and starts a 500 ms countdown.
  EXPECT_TRUE(fixture.holder->onEvent(done.get()));
  EXPECT_EQ(fixture.game->getCountdown(), 500);
  // 24 ticks of 20 ms leave 500 − 480 = 20 without leaving. The 25th tick reaches zero, resets the
  // countdown to -1 and leaves.
  for (int32_t tick = 1; tick < 25; ++tick) {
    fixture.game->OnUpdate(20);
    ASSERT_FALSE(fixture.stage.hasLeft(fixture.game)) << tick;
  }
  EXPECT_EQ(fixture.game->getCountdown(), 20);
  fixture.game->OnUpdate(20);
  EXPECT_EQ(fixture.game->getCountdown(), -1);
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

TEST_F(GMiniGameDanceSceneTest, WithoutAClientHolderTheClickLeavesAtOnce) {
  DanceFixture fixture(false);
  fixture.start(-1);
  // With no holder there is no copy, so there is no animation to wait for and the press leaves at
  // once.
  EXPECT_EQ(fixture.game->getClientCopy(), nullptr);
  fixture.game->OnUpdate(20);
  fixture.stage.press(fixture.game);
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

TEST_F(GMiniGameDanceSceneTest, ClientWithoutATemplateGetsNoCopy) {
  DanceFixture fixture;
  // No template is named Nobody, so start makes no copy and the press leaves without a countdown.
  fixture.client->setName(testing::miniGameName("Nobody"));
  fixture.start(-1);
  EXPECT_EQ(fixture.game->getClientCopy(), nullptr);
  fixture.game->OnUpdate(20);
  fixture.stage.press(fixture.game);
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

}  // namespace
}  // namespace plimova
