/*
 * Tests SceneNode's type identity, state names, cloning, navigation, file and message-box display,
 * state propagation and scheduler handling, driving each scene through the SceneRig's manager. The
 * fixture's stack() builds a three-scene chain and flushes the manager's events, so navigation
 * tests start with no pending transitions. played() filters a recorder's state-begin events down
 * to the two back-navigation states, so other states a scene plays do not affect the expected
 * sequences.
 */
#include "engine/scene/SceneNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/CScheduler.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/MessageBoxNode.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::nameId;
using testing::SceneRig;
using testing::statesOf;

// Recorded events are filtered by this begin-event type id in played().
constexpr int32_t kSceneStateBegin = CEventNodeStateBegin::kTypeId;

// Scenes of a second kind, for walks by type.
class LevelScene : public SceneNode {
  // Gives LevelScene its own type id, LevelScene::kTypeId, which goBackToType searches for below.
  YVO_TYPE(SceneNode, 1141)

 public:
  using SceneNode::SceneNode;
};

// Loadable by the fake content manager, which makes resources from a context alone.
class LoadableScene : public SceneNode {
 public:
  // Takes only a creation context so the fake content manager can build it, passing null for the
  // other two arguments.
  explicit LoadableScene(const NodeCreationContext& context)
      : SceneNode(context, nullptr, nullptr) {}
};
// A BaseNode that is not a scene, so showModalFromFile must refuse it even though it loads.
class LoadableNode : public BaseNode {
 public:
  explicit LoadableNode(const NodeCreationContext& context) : BaseNode(context, nullptr, nullptr) {}
};

class SceneNodeTest : public ::testing::Test {
 protected:
  // The chain a (bottom, a LevelScene), b, c (top), every transition ended.
  void stack() {
    // a becomes the bottom scene through setScene; b and c are both pushed from a, and each push
    // lands above the current top, giving a, b, c in order.
    a_ = rig_.scene<LevelScene>("A", 0);
    b_ = rig_.scene("B", 0);
    c_ = rig_.scene("C", 0);
    ASSERT_TRUE(rig_.manager->setScene(a_));
    ASSERT_TRUE(a_->showModal(b_, true));
    ASSERT_TRUE(a_->showModal(c_, true));
    // Ends the pending transitions so the asserts below can require zero of them and c on top.
    rig_.manager->flushEvents(0);
    ASSERT_EQ(rig_.manager->getTopScene(), c_);
    ASSERT_EQ(rig_.manager->getTransitionCount(), 0u);
  }
  // The navigation states the scene played, in order.
  std::vector<int32_t> played(EventRecorder& recorder) {
    std::vector<int32_t> states;
    // NavTo, NavFrom and any other begin states are dropped; only NavBackFrom and NavBackTo are
    // kept, in recorded order.
    for (int32_t id : statesOf(recorder, kSceneStateBegin)) {
      if (id == SceneNode::stateNavBackFrom() || id == SceneNode::stateNavBackTo()) {
        states.push_back(id);
      }
    }
    return states;
  }

  SceneRig rig_;
  SceneNode* a_ = nullptr;
  SceneNode* b_ = nullptr;
  SceneNode* c_ = nullptr;
};

TEST_F(SceneNodeTest, IsAControlOfItsOwnKindWithTheControlsProperties) {
  SceneNode* scene = rig_.scene("S");
  EXPECT_EQ(scene->getTypeId(), 6);
  // The scene counts as its own kind and as the kinds 5 and 0, but not as 7, the id a
  // MessageBoxNode reports further down.
  for (int32_t kind : {6, 5, 0}) EXPECT_TRUE(scene->isKindOf(kind)) << kind;
  EXPECT_FALSE(scene->isKindOf(7));
  EXPECT_EQ(scene->getClassName(), WString(u"SceneNode"));
  EXPECT_EQ(scene->getTypeName(), WString(u"SceneNode"));
  // Scenes share ControlNode's property table and combine both category masks instead of defining
  // their own.
  EXPECT_EQ(&scene->getPropertyTable(), &ControlNode::propertyTable());
  EXPECT_EQ(scene->getCategoryMask(), BaseNode::kCategoryMask | ControlNode::kCategoryMask);
  // Outside a manager the scene has neither a scheduler nor a scene below it.
  EXPECT_EQ(scene->getScheduler(), nullptr);
  EXPECT_EQ(scene->getSceneBelow(), nullptr);

  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  // The factory can build a scene from its class name and an empty context.
  auto made = RefPointer<BaseNode>::adopt(factory->createNode(u"SceneNode", NodeCreationContext()));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_EQ(made->getTypeId(), 6);
}

TEST_F(SceneNodeTest, NavigationStateNamesAreInternedOnce) {
  const struct {
    int32_t (*getter)();
    const char* name;
  } cases[] = {{&SceneNode::stateNavTo, "NavTo"},
               {&SceneNode::stateNavFrom, "NavFrom"},
               {&SceneNode::stateNavBackTo, "NavBackTo"},
               {&SceneNode::stateNavBackFrom, "NavBackFrom"}};
  for (const auto& c : cases) {
    // Each getter returns the interned id of its name and the same id on every call.
    EXPECT_EQ(c.getter(), nameId(c.name)) << c.name;
    EXPECT_EQ(c.getter(), c.getter());
  }
}

TEST_F(SceneNodeTest, CloneIsASceneWithTheSameValuesUnderTheParent) {
  SceneNode* scene = rig_.scene("S");
  scene->setPressMode(2);
  scene->setPosition(Vector3d(3.0f, 4.0f, 5.0f));
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  // The copy keeps the scene's type, press mode and position, sits under the given parent, and
  // starts with a reference count of one.
  BaseNode* copy = scene->clone(parent.get(), nullptr);
  ASSERT_TRUE(copy->isKindOf(SceneNode::kTypeId));
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->getParent(), parent.get());
  EXPECT_EQ(static_cast<SceneNode*>(copy)->getPressMode(), 2);
  EXPECT_EQ(copy->getPosition(), Vector3d(3.0f, 4.0f, 5.0f));
  EXPECT_EQ(copy->getChildCount(), 1u);
}

TEST_F(SceneNodeTest, GoBackCountsLinksDownTheChain) {
  stack();
  EventRecorder& statesB = rig_.watch(b_);
  EventRecorder& statesC = rig_.watch(c_);
  // Below c are only b and a, so a count of 5 reaches past the chain; the call fails and starts no
  // transition.
  EXPECT_FALSE(c_->goBack(5));
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  EXPECT_EQ(rig_.manager->getTopScene(), c_);

  // A count of 0 goes back to the scene directly below: c plays NavBackFrom and b plays NavBackTo.
  ASSERT_TRUE(c_->goBack(0));
  EXPECT_EQ(rig_.manager->getTopScene(), b_);
  EXPECT_EQ(played(statesC), std::vector<int32_t>{SceneNode::stateNavBackFrom()});
  EXPECT_EQ(played(statesB), std::vector<int32_t>{SceneNode::stateNavBackTo()});
}

TEST_F(SceneNodeTest, GoBackOneSkipsTheSceneDirectlyBelow) {
  stack();
  // With a count of 1 the walk passes b and stops at a. The two ids replace the default
  // back-navigation states, and the skipped b is marked for removal.
  ASSERT_TRUE(c_->goBack(1, nameId("NavBackFromSlide"), nameId("NavBackToSlide")));
  EXPECT_EQ(rig_.manager->getTopScene(), a_);
  EXPECT_EQ(c_->getSceneBelow(), a_);
  EXPECT_TRUE(rig_.manager->isMarkedForRemoval(b_));
}

TEST_F(SceneNodeTest, GoBackToTypeFindsTheNearestSceneOfThatType) {
  stack();
  // No scene has type 999, so the chain, the removal marks and the transition count all stay
  // unchanged.
  EXPECT_FALSE(c_->goBackToType(999));
  EXPECT_EQ(rig_.manager->getTopScene(), c_);
  EXPECT_EQ(c_->getSceneBelow(), b_);
  EXPECT_FALSE(rig_.manager->isMarkedForRemoval(b_));
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);

  ASSERT_TRUE(c_->goBackToType(LevelScene::kTypeId));
  EXPECT_EQ(rig_.manager->getTopScene(), a_);
}

TEST_F(SceneNodeTest, ShowModalFromALowerScenePushesOverTheTopScene) {
  stack();
  SceneNode* d = rig_.scene("D", 0);
  // Although a is the bottom scene, d goes above the current top c and becomes the manager's
  // fourth child.
  ASSERT_TRUE(a_->showModal(d, true));
  EXPECT_EQ(d->getSceneBelow(), c_);
  EXPECT_EQ(rig_.manager->getTopScene(), d);
  EXPECT_EQ(rig_.manager->getChild(3), d);
}

TEST_F(SceneNodeTest, SceneWithoutAManagerShowsNothing) {
  SceneNode* lone = rig_.scene("Lone");
  SceneNode* other = rig_.scene("Other");
  // With no manager, every navigation call fails or returns null, and the target scene is left
  // without a parent.
  EXPECT_FALSE(lone->showModal(other, true));
  EXPECT_EQ(lone->showMessageBox(nameId("Box"), {}, u"t", u"b"), nullptr);
  EXPECT_FALSE(lone->goBack(0));
  EXPECT_FALSE(lone->goBackToType(6));
  EXPECT_EQ(other->getParent(), nullptr);

  // A manager that is not the engine's cannot navigate either.
  testing::FakeSceneManager fake;
  // Even with a manager set, navigation fails when that manager is the fake one.
  lone->setSceneManager(&fake, lone);
  EXPECT_FALSE(lone->showModal(other, true));
  EXPECT_FALSE(lone->goBack(0));
  // Detaches lone before the stack-allocated fake manager is destroyed.
  lone->setSceneManager(nullptr, nullptr);
}

TEST_F(SceneNodeTest, ShowModalOfNothingIsRefused) {
  stack();
  EXPECT_FALSE(c_->showModal(nullptr, true));
  EXPECT_EQ(rig_.manager->getTopScene(), c_);
}

TEST_F(SceneNodeTest, ShowModalFromFileShowsOnlyAScene) {
  auto content = RefPointer<testing::FakeContentManager>::adopt(new testing::FakeContentManager());
  content->add<LoadableScene>(u"dialog.zscn");
  content->add<LoadableNode>(u"plain.zscn");
  NodeCreationContext context;
  // The owner's context carries the content manager and its own file path, which showModalFromFile
  // loads through.
  context.init(content.get(), u"menu.zscn");
  auto owner = RefPointer<SceneNode>::adopt(new SceneNode(context, nullptr, nullptr));
  ASSERT_TRUE(rig_.manager->setScene(owner.get()));
  rig_.manager->flushEvents(0);

  const struct { const char16_t* path; } refused[] = {{u"plain.zscn"}, {u"missing.zscn"}, {u""}};
  // A non-scene node, a missing file and an empty path each return null and add nothing to the
  // manager.
  for (const auto& c : refused) {
    EXPECT_EQ(owner->showModalFromFile(c.path, true), nullptr) << String(c.path).c_str();
    EXPECT_EQ(rig_.manager->getChildCount(), 1u);
  }
  SceneNode* shown = owner->showModalFromFile(u"dialog.zscn", true);
  ASSERT_NE(shown, nullptr);
  // The loaded scene is parented to the manager and pushed above its owner.
  EXPECT_EQ(shown->getParent(), rig_.manager.get());
  EXPECT_EQ(shown->getSceneBelow(), owner.get());
  EXPECT_EQ(rig_.manager->getTopScene(), shown);
  // Loaded relative to the current base path, with the content type of scene files.
  ASSERT_FALSE(content->requests.empty());
  EXPECT_EQ(content->requests.back().type, BaseNode::kContentType);
  EXPECT_TRUE(content->requests.back().relative);

  // Without a content manager nothing is loaded.
  auto bare = RefPointer<SceneNode>::adopt(new SceneNode(NodeCreationContext(), nullptr, nullptr));
  bare->setSceneManager(rig_.manager.get(), bare.get());
  // bare's context has no content manager, so even a path the fake content manager can load
  // returns null.
  EXPECT_EQ(bare->showModalFromFile(u"dialog.zscn", true), nullptr);
  bare->setSceneManager(nullptr, nullptr);
}

TEST_F(SceneNodeTest, ShowMessageBoxGoesThroughTheManagerWithThisSceneAsOwner) {
  stack();
  // Returns null until the manager has a template collection that contains the named template.
  EXPECT_EQ(c_->showMessageBox(nameId("Box"), {}, u"t", u"b"), nullptr);
  auto collection = RefPointer<TemplateCollectionNode>::adopt(
      new TemplateCollectionNode(NodeCreationContext(), nullptr, nullptr));
  auto* box = new ControlNode(NodeCreationContext(), collection.get(), nullptr);
  box->setName(nameId("Box"));
  // Drops the local reference, leaving the node held only by the collection.
  box->release();
  // Called before the collection is handed to the manager.
  collection->OnLoaded();
  rig_.manager->setTemplateCollection(collection.get());
  MessageBoxNode* shown = c_->showMessageBox(nameId("Box"), {}, u"t", u"b");
  ASSERT_NE(shown, nullptr);
  // The box is pushed above c and has type 7, while still counting as a kind of scene.
  EXPECT_EQ(shown->getSceneBelow(), c_);
  EXPECT_EQ(shown->getTypeId(), 7);
  EXPECT_TRUE(shown->isKindOf(6));
}

TEST_F(SceneNodeTest, StateCompletionClimbsToTheParentWhateverTheMode) {
  SceneNode* scene = rig_.scene("S");
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  parent->addChild(scene);
  EventRecorder& above = rig_.watch(parent.get());
  auto complete = RefPointer<CEventNodeStateComplete>::adopt(
      new CEventNodeStateComplete(scene, nameId("Anything")));
  // A completion dispatched to the scene itself reaches the parent with the same state name.
  scene->handle(kDispatchSelf, complete.get());
  EXPECT_EQ(statesOf(above, CEventNodeStateComplete::kTypeId),
            std::vector<int32_t>{nameId("Anything")});
  parent->removeChild(scene);
}

TEST_F(SceneNodeTest, StopStateOnChildrenEndsTheRunningStateCancelled) {
  SceneNode* scene = rig_.scene("S", 100);
  ASSERT_TRUE(rig_.manager->setScene(scene));
  EventRecorder& body = rig_.watch(scene->getChild(0));
  rig_.run(20);
  // Stopping NavTo while it runs sends the child one finished event with its flag set, which marks
  // the state as cancelled.
  scene->stopStateOnChildren(SceneNode::stateNavTo());
  const auto finished = body.of(CEventStateFinished::kTypeId);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0].flag);
  // The scene then completes its state, which ends the arrival.
  EXPECT_FALSE(rig_.manager->isInTransition(scene));
}

TEST_F(SceneNodeTest, SchedulerStaysSetAfterTheManagerReleasedIt) {
  SceneNode* scene = rig_.scene("S", 0);
  ASSERT_TRUE(rig_.manager->setScene(scene));
  CScheduler* scheduler = scene->getSceneScheduler();
  ASSERT_NE(scheduler, nullptr);
  EXPECT_EQ(scene->getScheduler(), scheduler);
  // Releasing removes the scheduler from the manager's lookup and from the device, yet the scene
  // still returns the same pointer.
  rig_.manager->releaseSceneScheduler(scene);
  EXPECT_EQ(rig_.manager->findSceneScheduler(scene), nullptr);
  EXPECT_FALSE(rig_.device.isRegistered(scheduler));
  EXPECT_EQ(scene->getSceneScheduler(), scheduler);
}

}  // namespace
}  // namespace yvo
