#include "game/widgets/GSelfDestructNode.h"

#include <gtest/gtest.h>

#include "engine/scene/CEventNode.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using yvo::BaseNode;
using yvo::RefPointer;

// A child that plays "SelfDestruct" for length ms (none for 0).
BaseNode* addContent(BaseNode* wrapper, uint32_t length) {
  auto* child = new BaseNode(yvo::NodeCreationContext(), wrapper, nullptr);
  if (length > 0) testing::giveState(child, "SelfDestruct", length);
  child->release();
  return child;
}

TEST(SelfDestructNodeTest, AWrapperLeavesWhenAllItsChildrenHaveFinished) {
  struct Case {
    std::vector<uint32_t> children;  // each child's state length, 0 for a child without it
    uint32_t ticksInTree;            // 30 ms ticks it stays after the state was set
  };
  const Case cases[] = {
      {{30, 90}, 3}, {{60}, 2}, {{0, 0}, 0},  // children without the state finish at once
      {{}, 0},                                // no children: complete at once
      {{0, 60}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children.size());
    EffectRig rig;
    BaseNode* shop = rig.make<BaseNode>();
    auto* wrapper = rig.make<GSelfDestructNode>(shop);
    RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(wrapper);
    for (uint32_t length : c.children) addContent(wrapper, length);
    wrapper->setState(nameId("SelfDestruct"));
    for (uint32_t i = 0; i < c.ticksInTree; ++i) {
      EXPECT_EQ(wrapper->getParent(), shop);
      rig.tick();
    }
    EXPECT_EQ(wrapper->getParent(), nullptr);
    EXPECT_EQ(shop->getChildCount(), 0u);
    EXPECT_EQ(watch->getRefCount(), 1);
  }
}

TEST(SelfDestructNodeTest, AWrapperHeldOnlyByItsParentLeavesSafely) {
  const std::vector<std::vector<uint32_t>> contents = {{}, {0}, {30}};
  for (const std::vector<uint32_t>& content : contents) {
    EffectRig rig;
    BaseNode* shop = rig.make<BaseNode>();
    auto* wrapper = rig.make<GSelfDestructNode>(shop);
    for (uint32_t length : content) addContent(wrapper, length);
    wrapper->setState(nameId("SelfDestruct"));
    rig.tick(2);
    EXPECT_EQ(shop->getChildCount(), 0u);
  }
}

TEST(SelfDestructNodeTest, OtherStatesLeaveItAndItNeverTicks) {
  EffectRig rig;
  auto* wrapper = rig.make<GSelfDestructNode>();
  addContent(wrapper, 30);
  wrapper->setState(nameId("Hide"));
  rig.tick(3);
  EXPECT_EQ(wrapper->getParent(), rig.root.get());
  yvo::CEventNodeStateComplete other(wrapper, nameId("Show"));
  EXPECT_FALSE(wrapper->onEvent(&other));
  rig.draw();
  rig.tick();
  EXPECT_EQ(wrapper->getParent(), rig.root.get());
  // Its copy is a wrapper too, and its content comes along.
  auto* copy = static_cast<GSelfDestructNode*>(wrapper->clone(rig.root.get(), nullptr));
  EXPECT_EQ(copy->getChildCount(), 1u);
  copy->setState(nameId("SelfDestruct"));
  rig.tick();
  EXPECT_EQ(rig.root->getChildCount(), 1u);
}

}  // namespace
}  // namespace plimova
