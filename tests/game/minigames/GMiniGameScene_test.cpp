/*
 * Tests the base mini-game scene: its type and default values, how a left press reaches it and its
 * children, and the update tick it runs on its scene scheduler while shown. ProbeGame and
 * PressChild record what they receive. They are put on a MiniGameStage, which shows the game over
 * a plain scene and sends presses children-first. The tick is expected to detach when the game
 * itself starts leaving, and not on other scenes' transitions.
 */
#include "game/minigames/GMiniGameScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/CScheduler.h"
#include "tests/game/minigames/MiniGameTestRig.h"

namespace plimova {
namespace {

using testing::MiniGameStage;

// A game that counts its ticks and presses and can keep a press from the children.
class ProbeGame : public GMiniGameScene {
 public:
  using GMiniGameScene::GMiniGameScene;
  bool OnMouseDown(yvo::CEventInputMouseLeftDown*) override {
    ++presses;
    // Returning true keeps the press from going further.
    return consumePress;
  }
  bool OnUpdate(uint32_t elapsed) override {
    // Records the elapsed time, then lets the base scene run its own tick.
    ticks.push_back(elapsed);
    return GMiniGameScene::OnUpdate(elapsed);
  }
  int32_t presses = 0;
  bool consumePress = false;
  std::vector<uint32_t> ticks;
};

// A control child that records the left presses offered to it.
class PressChild : public yvo::ControlNode {
 public:
  using ControlNode::ControlNode;
  bool onEvent(yvo::CEvent* event) override {
    if (event->isKindOf(yvo::CEventInputMouseLeftDown::kTypeId)) ++presses;
    // Returns false, so the press still goes on to the other receivers.
    return false;
  }
  int32_t presses = 0;
};

TEST(GMiniGameSceneTest, KindAndClassNameAndNoClone) {
  auto scene = yvo::RefPointer<GMiniGameScene>::adopt(
      new GMiniGameScene(yvo::NodeCreationContext(), nullptr, nullptr));
  EXPECT_EQ(scene->getTypeId(), 1142);
  for (int32_t kind : {1142, 6, 5, 0}) EXPECT_TRUE(scene->isKindOf(kind)) << kind;
  EXPECT_FALSE(scene->isKindOf(1143));
  EXPECT_EQ(scene->getClassName(), yvo::WString(u"GMiniGameScene"));
  EXPECT_EQ(scene->getTypeName(), yvo::WString(u"GMiniGameScene"));
  // The base scene cannot be cloned and starts with no client and no tick attached.
  EXPECT_EQ(scene->clone(nullptr, nullptr), nullptr);
  EXPECT_EQ(scene->getWon(), 0);
  EXPECT_EQ(scene->getChosenValue(), 0);
  EXPECT_EQ(scene->getClient(), nullptr);
  EXPECT_EQ(scene->getUpdateScheduler(), nullptr);
}

TEST(GMiniGameSceneTest, PressReachesChildrenUnlessTheGameKeepsIt) {
  for (bool consume : {false, true}) {
    SCOPED_TRACE(consume);
    MiniGameStage stage;
    auto* game = stage.makeGame<ProbeGame>();
    auto* child = testing::addNamedNode<PressChild>(game, "Child");
    game->consumePress = consume;
    stage.show(game);
    stage.press(game);
    EXPECT_EQ(game->presses, 1);
    // With consumePress set, the child never sees the press, even though the stage dispatches
    // children first. So the game's handler must run ahead of its children.
    EXPECT_EQ(child->presses, consume ? 0 : 1);
  }
}

TEST(GMiniGameSceneTest, TickRunsOnTheSceneSchedulerWhileShown) {
  MiniGameStage stage;
  auto* game = stage.makeGame<ProbeGame>();
  stage.show(game);
  ASSERT_NE(game->getSceneScheduler(), nullptr);
  EXPECT_EQ(game->getUpdateScheduler(), game->getSceneScheduler());
  const size_t before = game->ticks.size();
  stage.rig.run(100);
  // 100 ms on the rig gives five ticks of 20 ms each.
  EXPECT_EQ(game->ticks.size() - before, 5u);
  for (uint32_t elapsed : game->ticks) EXPECT_EQ(elapsed, 20u);

  // Leaving detaches the tick at the start of the transition.
  ASSERT_TRUE(game->goBack(0));
  EXPECT_EQ(game->getUpdateScheduler(), nullptr);
}

TEST(GMiniGameSceneTest, TransitionsOfOtherScenesLeaveTheTickAlone) {
  MiniGameStage stage;
  auto* game = stage.makeGame<ProbeGame>();
  stage.show(game);
  yvo::IScheduler* scheduler = game->getUpdateScheduler();
  // A transition begin naming the plain scene, not the game, is left unhandled and keeps the
  // scheduler.
  auto begin = yvo::RefPointer<yvo::CEventNodeSceneTransitionBegin>::adopt(
      new yvo::CEventNodeSceneTransitionBegin(stage.below, nullptr, true));
  EXPECT_FALSE(game->onEvent(begin.get()));
  EXPECT_EQ(game->getUpdateScheduler(), scheduler);
}

TEST(GMiniGameSceneTest, StartKeepsTheClient) {
  auto scene = yvo::RefPointer<GMiniGameScene>::adopt(
      new GMiniGameScene(yvo::NodeCreationContext(), nullptr, nullptr));
  auto* client = reinterpret_cast<GClientNode*>(0x10);
  // start is expected to store the client pointer it is given.
  scene->start(GMiniGameStartParams{3, client});
  EXPECT_EQ(scene->getClient(), client);
}

}  // namespace
}  // namespace plimova
