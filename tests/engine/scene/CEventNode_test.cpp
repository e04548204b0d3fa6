/*
 * Checks the node event classes: each event's type id, its node category, the class name they
 * share and the exact set of ids isKindOf accepts. It then checks that payload fields keep their
 * constructor arguments, that kind_cast follows the kind chain, and that a new event starts with
 * one reference. nodeEvents builds a table of owned events with their expected ids. The first test
 * walks every entry and, for each one, every id from -1 to 100.
 */
#include "engine/scene/CEventNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/foundation/WString.h"

namespace yvo {
namespace {

// One table row: an owned event, the id getTypeId must return, and the extra ids isKindOf must
// also accept.
struct Case {
  std::unique_ptr<CEvent> event;
  int32_t typeId;
  std::vector<int32_t> kinds;  // besides the own id, 8 and 0
};

// Builds the rows with null or placeholder arguments, because these checks only look at each
// event's identity and never at its payload.
std::vector<Case> nodeEvents() {
  std::vector<Case> cases;
  // The lambda wraps each new event in a unique_ptr, so the table owns every event it lists.
  auto add = [&cases](CEvent* event, int32_t id, std::vector<int32_t> kinds = {}) {
    cases.push_back({std::unique_ptr<CEvent>(event), id, std::move(kinds)});
  };
  add(new CEventNodeSceneActivated(nullptr), 39);
  add(new CEventNodeTemplatesChanged(nullptr), 40);
  add(new CEventNodeSceneTransition(nullptr, nullptr, true), 42);
  // Both the transition end and begin events also count as the generic transition event 42, so
  // their rows list 42 as an extra kind.
  add(new CEventNodeSceneTransitionEnd(nullptr, nullptr, true), 43, {42});
  add(new CEventNodeSceneTransitionBegin(nullptr, nullptr, true), 44, {42});
  add(new CEventNodeMessageBoxResult(1), 45);
  add(new CEventNodePressed(nullptr, nullptr), 50, {49});
  add(new CEventNodeReleased(nullptr, nullptr), 52, {51});
  add(new CEventNodeHoverIn(nullptr, nullptr), 53);
  add(new CEventNodeHoverInNotify(nullptr, nullptr), 54, {53});
  add(new CEventNodeHoverOut(nullptr, nullptr), 55);
  add(new CEventNodeHoverOutNotify(nullptr, nullptr), 56, {55});
  add(new CEventNodeFocusIn(nullptr, nullptr), 57);
  add(new CEventNodeFocusInNotify(nullptr, nullptr), 58, {57});
  add(new CEventNodeFocusOut(nullptr, nullptr), 59);
  add(new CEventNodeFocusOutNotify(nullptr, nullptr), 60, {59});
  add(new CEventNodeClicked(nullptr), 62, {61});
  add(new CEventNodeClickFinished(nullptr), 63);
  add(new CEventNodeClickFinishedNotify(nullptr), 64, {63});
  add(new CEventActionFinished(nullptr, 0, false), 71);
  add(new CEventStateStarted(nullptr, -1), 72);
  add(new CEventStateFinished(nullptr, -1, false), 73);
  add(new CEventNodeStateNotFound(nullptr, -1), 74);
  add(new CEventNodeChildStateFinished(nullptr, -1), 76);
  add(new CEventNodeStateBegin(nullptr, -1), 78);
  add(new CEventNodeStateComplete(nullptr, -1), 80);
  return cases;
}

TEST(CEventNodeTest, IdsKindsCategoryAndClassName) {
  for (const Case& test : nodeEvents()) {
    const CEvent& event = *test.event;
    SCOPED_TRACE(test.typeId);
    EXPECT_EQ(event.getTypeId(), test.typeId);
    EXPECT_EQ(event.getCategory(), static_cast<uint32_t>(kEventCategoryNode));
    EXPECT_TRUE(event.getClassName() == WString(u"#thisClassName"));
    std::vector<int32_t> yes = test.kinds;
    // Every event also accepts its own id, 8 and 0, so these are appended to the row's extra kinds
    // to form the full accepted set.
    yes.insert(yes.end(), {test.typeId, 8, 0});
    // Probing every id from -1 to 100 catches both a kind that is missing and one that is accepted
    // by mistake. For example, the Pressed row accepts {49, 50, 8, 0}, and every other id in the
    // range must give false.
    for (int32_t id = -1; id <= 100; ++id) {
      const bool expected = std::find(yes.begin(), yes.end(), id) != yes.end();
      EXPECT_EQ(event.isKindOf(id), expected) << "kind " << id;
    }
  }
}

TEST(CEventNodeTest, PayloadsKeepTheirFields) {
  // These pointers are only stored and compared, never followed, so any fixed distinct addresses
  // are enough.
  BaseNode* node = reinterpret_cast<BaseNode*>(0x10);
  BaseNode* other = reinterpret_cast<BaseNode*>(0x20);
  CEventNodeHoverOut hoverOut(node, other);
  EXPECT_EQ(hoverOut.oldNode, node);
  EXPECT_EQ(hoverOut.newNode, other);
  CEventNodeReleased released(node, nullptr);
  EXPECT_EQ(released.oldNode, node);
  EXPECT_EQ(released.newNode, nullptr);
  CEventNodeSceneTransitionEnd end(nullptr, reinterpret_cast<SceneNode*>(0x30), false);
  EXPECT_EQ(end.toScene, reinterpret_cast<SceneNode*>(0x30));
  EXPECT_FALSE(end.forward);
  CEventStateFinished finished(reinterpret_cast<NodeState*>(0x40), 12, true);
  EXPECT_EQ(finished.notifyId, 12);
  EXPECT_TRUE(finished.cancelled);
  CEventActionFinished action(nullptr, 250, true);
  EXPECT_EQ(action.value, 250);
  EXPECT_TRUE(action.jumpedBack);
  CEventNodeStateComplete complete(node, 3);
  EXPECT_EQ(complete.node, node);
  EXPECT_EQ(complete.stateId, 3);
  CEventNodeMessageBoxResult result(2);
  EXPECT_EQ(result.result, 2);
}

// kind_cast returns the same object when it matches the requested kind anywhere up the chain, so
// ClickFinishedNotify is both a ClickFinished and a CEventNode. It returns null for an unrelated
// kind such as Clicked, and for a null input.
TEST(CEventNodeTest, KindCastFollowsTheKindChain) {
  CEventNodeClickFinishedNotify notify(nullptr);
  CEvent* event = &notify;
  EXPECT_EQ(kind_cast<CEventNodeClickFinished>(event), &notify);
  EXPECT_EQ(kind_cast<CEventNode>(event), &notify);
  EXPECT_EQ(kind_cast<CEventNodeClicked>(event), nullptr);
  EXPECT_EQ(kind_cast<CEventNodeClickFinished>(static_cast<CEvent*>(nullptr)), nullptr);
}

TEST(CEventNodeTest, CreatorOwnsTheFirstReference) {
  CEventNodeClicked* event = new CEventNodeClicked(nullptr);
  EXPECT_EQ(event->getRefCount(), 1);
  event->addRef();
  // The constructor hands out one reference and addRef raises the count to 2. The first release
  // therefore returns false, and the second brings the count to zero and returns true.
  EXPECT_FALSE(event->release());
  EXPECT_TRUE(event->release());
}

}  // namespace
}  // namespace yvo
