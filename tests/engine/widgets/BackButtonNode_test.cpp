/*
 * Tests the back button. It has its own type identity on top of the button property table, and it
 * can be cloned and built by the factory. A finished click from the button, or from a control
 * inside it, in a modal scene returns to the scene below while the notification still reaches the
 * scene. Without a usable manager or top scene, nothing is handled. The fixture stacks three
 * scenes as modals, adds buttons owned by their parent, and posts and flushes the notification the
 * way a click would.
 */
#include "engine/widgets/BackButtonNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::FakeScene;
using testing::FakeSceneManager;
using testing::SceneRig;
using testing::statesOf;

// The type id used to filter the events the scene watcher recorded.
constexpr int32_t kClickFinishedNotify = CEventNodeClickFinishedNotify::kTypeId;

class BackButtonNodeTest : public ::testing::Test {
 protected:
  // Scene a at the bottom, b over it, c shown as a modal over b, every transition ended.
  void stack() {
    a_ = rig_.scene("A", 50);
    b_ = rig_.scene("B", 50);
    c_ = rig_.scene("C", 50);
    ASSERT_TRUE(rig_.manager->setScene(a_));
    ASSERT_TRUE(a_->showModal(b_, true));
    ASSERT_TRUE(b_->showModal(c_, true));
    // Running 200 time units lets the show transitions finish, so that c_ is on top before any
    // click is sent.
    rig_.run(200);
    ASSERT_EQ(rig_.manager->getTopScene(), c_);
  }

  // A back button inside the scene, held by it.
  BackButtonNode* addBackButton(BaseNode* parent) {
    auto* button = new BackButtonNode(NodeCreationContext(), parent, rig_.manager.get());
    // The new node starts with the creator's reference. Releasing it leaves the parent as sole
    // owner, so the returned raw pointer is valid only while the parent lives.
    button->release();
    return button;
  }

  // Queues what a finished click of the control posts, then delivers it.
  void finishClick(BaseNode* control) {
    // adopt takes over the creation reference, so this function's hold on the notification ends
    // when it returns.
    auto notify = RefPointer<CEventNodeClickFinishedNotify>::adopt(
        new CEventNodeClickFinishedNotify(control));
    // The tests rely on this dispatch reaching the control first and then its parents. That is how
    // the button sees a click from an inner control and how the scene sees the button's click.
    rig_.manager->postEvent(control, kDispatchSelfThenParent, notify.get());
    // Delivers the queued notification now, so the effects can be checked right after the call.
    rig_.manager->flushEvents(0);
  }

  SceneRig rig_;
  SceneNode* a_ = nullptr;
  SceneNode* b_ = nullptr;
  SceneNode* c_ = nullptr;
};

TEST_F(BackButtonNodeTest, IsAButtonOfItsOwnKindWithTheButtonsTable) {
  auto button = RefPointer<BackButtonNode>::adopt(
      new BackButtonNode(NodeCreationContext(), nullptr, nullptr));
  EXPECT_EQ(button->getTypeId(), 10);
  // The button is kind 10 and also kinds 9, 5 and 0, but not kind 11. It shares ButtonNode's
  // property table itself rather than a copy, as the address comparison shows.
  for (int32_t kind : {10, 9, 5, 0}) EXPECT_TRUE(button->isKindOf(kind)) << kind;
  EXPECT_FALSE(button->isKindOf(11));
  EXPECT_EQ(button->getClassName(), WString(u"BackButtonNode"));
  EXPECT_EQ(button->getTypeName(), WString(u"BackButtonNode"));
  EXPECT_EQ(&button->getPropertyTable(), &ButtonNode::propertyTable());
  EXPECT_TRUE(button->getFocusOnHover());
  button->setText(u"Back");
  // Cloning with no parent and no manager must keep the button's text.
  auto copy = RefPointer<BaseNode>::adopt(button->clone(nullptr, nullptr));
  ASSERT_TRUE(copy->isKindOf(BackButtonNode::kTypeId));
  EXPECT_EQ(static_cast<BackButtonNode*>(copy.get())->getText(), WString(u"Back"));

  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  auto made =
      RefPointer<BaseNode>::adopt(factory->createNode(u"BackButtonNode", NodeCreationContext()));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_EQ(made->getTypeId(), 10);
}

TEST_F(BackButtonNodeTest, FinishedClickInAModalReturnsBelowItAndStillReachesTheScene) {
  stack();
  BackButtonNode* back = addBackButton(c_);
  auto& atScene = rig_.watch(c_);
  finishClick(back);
  // The scene records the notification exactly once, so the button reacts to it without consuming
  // it.
  EXPECT_EQ(atScene.of(kClickFinishedNotify).size(), 1u);
  rig_.run(200);
  EXPECT_EQ(rig_.manager->getTopScene(), b_);
  // The begin-state events at c_ must include the nav-back-from state, which shows the modal left
  // by navigating back.
  const std::vector<int32_t> played = statesOf(atScene, CEventNodeStateBegin::kTypeId);
  EXPECT_NE(std::find(played.begin(), played.end(), SceneNode::stateNavBackFrom()), played.end());
  // Removes the watcher so that c_ stops calling into it after the test.
  c_->removePreHandler(&atScene);
}

TEST_F(BackButtonNodeTest, NotificationFromAControlInsideActsAlike) {
  stack();
  BackButtonNode* back = addBackButton(c_);
  auto* inner = new ControlNode(NodeCreationContext(), back, rig_.manager.get());
  // Releasing the creator's reference leaves the back button as the inner control's owner.
  inner->release();
  finishClick(inner);
  rig_.run(200);
  EXPECT_EQ(rig_.manager->getTopScene(), b_);
}

// onEvent must return false in three cases: with no manager, with a manager that is not the
// engine's, and with the engine's manager before any scene is set. The last case must also leave
// the manager without a top scene.
TEST_F(BackButtonNodeTest, WithoutASceneManagerOrTopSceneNothingHappens) {
  // No manager at all.
  auto lone = RefPointer<BackButtonNode>::adopt(
      new BackButtonNode(NodeCreationContext(), nullptr, nullptr));
  auto notify = RefPointer<CEventNodeClickFinishedNotify>::adopt(
      new CEventNodeClickFinishedNotify(lone.get()));
  EXPECT_FALSE(lone->onEvent(notify.get()));

  // A manager of another kind, and the engine's manager before any scene was set.
  FakeSceneManager fake;
  FakeScene scene;
  lone->setSceneManager(&fake, &scene);
  EXPECT_FALSE(lone->onEvent(notify.get()));
  lone->setSceneManager(rig_.manager.get(), nullptr);
  EXPECT_FALSE(lone->onEvent(notify.get()));
  EXPECT_EQ(rig_.manager->getTopScene(), nullptr);
  // Leaves the button linked to no manager before the locals and the fixture go away.
  lone->setSceneManager(nullptr, nullptr);
}

}  // namespace
}  // namespace yvo
