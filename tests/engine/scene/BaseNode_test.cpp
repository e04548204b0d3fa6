/*
 * Exercises BaseNode's tree, transform, color, render-collection, drawing, hit-testing, property
 * and event paths, using a fake scene manager, a recording video driver and the small TestNode
 * subclass below. Reference counts are checked throughout: the creator holds one reference and a
 * parent takes one more, so each test releases every node it created and lets the parents drop
 * theirs. Absolute transforms and colors are cached behind dirty flags, so tests call
 * updateAbsoluteTransform or updateAbsoluteColor before reading absolute values or hit testing.
 * Property tests go through the shared PropertyTable rows and through CPropertyBag, which only
 * receives values that differ from their defaults.
 */
#include "engine/scene/BaseNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/RenderEntry.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/RecordingVideoDriver.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::FakeSceneManager;
using testing::newNode;

// A node that is hit inside its rectangle, draws into a shared log and notes its end.
class TestNode : public BaseNode {
 public:
  // Builds the node with a default creation context and no scene manager. The log may be null, and
  // then nothing is recorded. label_ keeps the pointer it is given, so the label text must outlive
  // the node.
  explicit TestNode(BaseNode* parent = nullptr, std::vector<std::string>* log = nullptr,
                    const char* label = "")
      : BaseNode(NodeCreationContext(), parent, nullptr), log_(log), label_(label) {}
  // Logging "~label" here lets tests see exactly when the last reference is dropped, for example
  // inside setParent or destroyChildren.
  ~TestNode() override {
    if (log_) log_->push_back(std::string("~") + label_);
  }

  // Combines the public hits switch with the rectangle test, so a test can make a node miss
  // without moving it. isPointInside maps through the absolute transform, so that transform must
  // be current.
  bool hitTest(const Vector2d& point) override { return hits && isPointInside(point); }
  // Logs before handing over to BaseNode::draw, so the log order is the order in which a clipped
  // group drew its children.
  void draw(IVideoDriver* driver, const Rect* clip) override {
    if (log_) log_->push_back(std::string("draw ") + label_);
    BaseNode::draw(driver, clip);
  }
  // Only a visible node with drawsItself set adds its own entry. The base call then handles the
  // children.
  void collectRenderables(RenderList& list) override {
    if (isVisible() && drawsItself) {
      // The transform is refreshed first, so the depth taken from it is current even when a setter
      // has just marked it dirty.
      if (isTransformDirty()) updateAbsoluteTransform();
      // Element 14 of the absolute matrix is the z translation. A node at position z 7 therefore
      // yields an entry with depth 7, as the collection test checks.
      list.append(RenderEntry{this, getAbsoluteTransform()[14], texture});
    }
    BaseNode::collectRenderables(list);
  }

  // Defaults: hit inside the rectangle, no entry of its own, and texture key 0, which is the
  // tie-breaker when entries are sorted.
  bool hits = true;
  bool drawsItself = false;
  uintptr_t texture = 0;

 private:
  // Not owned. It must outlive the node, because the destructor writes to it.
  std::vector<std::string>* log_;
  const char* label_;
};

// Interning gives the same id for the same text, which is how the tests compare node names with
// text.
int32_t nameOf(const char* text) {
  return NameRegistry::intern(text);
}

// Type id and kind 0 belong to BaseNode. getTypeName returns the very object getClassName returns,
// checked by address.
TEST(BaseNodeTest, KindClassMaskAndContentType) {
  BaseNode* node = newNode();
  EXPECT_EQ(node->getTypeId(), 0);
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_FALSE(node->isKindOf(5));
  EXPECT_TRUE(node->getClassName() == WString(u"BaseNode"));
  EXPECT_EQ(&node->getTypeName(), &node->getClassName());
  EXPECT_EQ(node->getCategoryMask(), 0x1023u);
  EXPECT_EQ(node->getTypeCode(), 0x646F6E73u);  // 'snod', first letter lowest
  node->release();
}

// None of the fresh node's values differs from its default. Because getProperties writes only
// non-default values, the bag stays empty.
TEST(BaseNodeTest, DefaultsWriteNothingToTheBag) {
  BaseNode* node = newNode();
  EXPECT_EQ(node->getName(), -1);
  EXPECT_EQ(node->getBounds(), Vector3d(100.0f, 100.0f, 0.0f));
  EXPECT_EQ(node->getScale(), Vector3d(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(node->getTintColor(), Color(0xFFFFFFFFu));
  EXPECT_TRUE(node->isVisible() && node->canBeHit());
  EXPECT_FALSE(node->isChildrenClipped() || node->isGhost());
  EXPECT_TRUE(node->isTransformDirty() && node->isColorDirty());
  EXPECT_EQ(node->getDefaultState(), -1);
  CPropertyBag bag;
  node->getProperties(bag);
  EXPECT_EQ(bag.getCount(), 0u);
  node->release();
}

// Count 2 is the creator's reference plus the parent's. setParent(nullptr) drops only the parent's
// reference, so the child still needs the release at the end.
TEST(BaseNodeTest, ParentHoldsOneReferenceAndSetParentNullLeavesTheCreators) {
  BaseNode* parent = newNode();
  BaseNode* child = newNode(parent);
  EXPECT_EQ(child->getRefCount(), 2);
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(parent->getChild(0), child);
  child->setParent(nullptr);
  EXPECT_EQ(child->getRefCount(), 1);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(parent->getChildCount(), 0u);
  child->release();
  parent->release();
}

// After this release only the parent's reference is left. Detaching drops it, so the destructor
// runs inside setParent and the child must not be used afterwards.
TEST(BaseNodeTest, SetParentNullDestroysANodeOnlyItsParentHeld) {
  std::vector<std::string> log;
  BaseNode* parent = newNode();
  TestNode* child = new TestNode(parent, &log, "child");
  child->release();
  child->setParent(nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"~child"});
  parent->release();
}

// The child starts with a single reference, held by first. The move to second keeps the count at 1
// and never lets it reach zero, so the destructor does not run.
TEST(BaseNodeTest, MovingAChildToAnotherParentNeverDestroysIt) {
  std::vector<std::string> log;
  BaseNode* first = newNode();
  BaseNode* second = newNode();
  TestNode* child = new TestNode(first, &log, "child");
  child->release();  // the first parent holds the only reference
  second->addChild(child);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(child->getRefCount(), 1);
  EXPECT_EQ(child->getParent(), second);
  EXPECT_EQ(first->getChildCount(), 0u);
  EXPECT_EQ(second->getChild(0), child);
  // Adding a listed child again moves it to the end of its own parent's list.
  BaseNode* other = newNode(second);
  // The child is already listed under second, behind other. Re-adding it puts it at the end and
  // takes no extra reference, so its count stays 1.
  second->addChild(child);
  EXPECT_EQ(second->getChild(0), other);
  EXPECT_EQ(second->getChild(1), child);
  EXPECT_EQ(child->getRefCount(), 1);
  other->release();
  first->release();
  second->release();
  // The child is destroyed only when second, its last holder, is released.
  EXPECT_EQ(log, std::vector<std::string>{"~child"});
}

// Null, self and ancestor adoptions are all ignored. root's count staying at 1 shows that no
// rejected call took a reference.
TEST(BaseNodeTest, TreeOperationsIgnoreNullSelfAndLoops) {
  BaseNode* root = newNode();
  BaseNode* child = newNode(root);
  BaseNode* grandchild = newNode(child);
  root->addChild(nullptr);
  root->addChild(root);
  root->insertChildAfter(root, nullptr);
  // Adopting an ancestor would make the tree a loop.
  grandchild->addChild(root);
  // child is grandchild's own parent, so this is another ancestor adoption and is refused.
  grandchild->insertChildAfter(child, nullptr);
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_EQ(child->getParent(), root);
  EXPECT_EQ(grandchild->getChildCount(), 0u);
  EXPECT_EQ(root->getRefCount(), 1);
  EXPECT_FALSE(root->removeChild(nullptr));
  // removeChild looks only in the direct child list, so it returns false and leaves grandchild
  // attached to child.
  EXPECT_FALSE(root->removeChild(grandchild));  // not a direct child
  EXPECT_EQ(grandchild->getParent(), child);
  EXPECT_TRUE(root->isAncestorOf(grandchild));
  EXPECT_FALSE(grandchild->isAncestorOf(root));
  // isAncestorOf is strict: a node is never its own ancestor.
  EXPECT_FALSE(root->isAncestorOf(root));
  EXPECT_FALSE(root->isAncestorOf(nullptr));
  EXPECT_EQ(root->getChild(1), nullptr);
  grandchild->release();
  child->release();
  root->release();
}

TEST(BaseNodeTest, InsertChildAfterPlacesTheChild) {
  struct Case {
    const char* name;
    int sibling;  // index of the sibling among a, b, c; -1 null; 3 a node that is no child
    std::vector<int> order;
  };
  const Case cases[] = {
      {"null sibling lists it first", -1, {3, 0, 1, 2}},
      {"after the first", 0, {0, 3, 1, 2}},
      {"after the last", 2, {0, 1, 2, 3}},
      {"sibling not listed: at the end", 3, {0, 1, 2, 3}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    BaseNode* parent = newNode();
    BaseNode* stranger = newNode();
    // nodes[3] is created without a parent and holds only the creator's reference. After insertion
    // it has 2, as checked below.
    BaseNode* nodes[4] = {newNode(parent), newNode(parent), newNode(parent), newNode()};
    BaseNode* sibling = test.sibling < 0    ? nullptr
                        : test.sibling == 3 ? stranger
                                            : nodes[test.sibling];
    // Example: sibling 0 puts the new node after a, giving the order a, new, b, c, which is {0, 3,
    // 1, 2}.
    parent->insertChildAfter(nodes[3], sibling);
    ASSERT_EQ(parent->getChildCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(parent->getChild(i), nodes[test.order[i]]) << i;
    EXPECT_EQ(nodes[3]->getParent(), parent);
    EXPECT_EQ(nodes[3]->getRefCount(), 2);
    for (BaseNode* node : nodes) node->release();
    stranger->release();
    parent->release();
  }
}

// swapChildren exchanges list slots only. Parent, scene manager and reference count of each child
// stay as they were. Equal indices, or an index past the end, leave the order untouched.
TEST(BaseNodeTest, SwappingChildrenExchangesThemInPlaceAndKeepsTheirScene) {
  struct Case {
    const char* name;
    uint32_t first;
    uint32_t second;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"first and last", 0, 2, {2, 1, 0}},
      {"neighbours, either order", 2, 1, {0, 2, 1}},
      {"the same index", 1, 1, {0, 1, 2}},
      {"an index out of range", 0, 3, {0, 1, 2}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FakeSceneManager manager;
    // Only the parent gets the manager directly. Children made with newNode(parent) inherit it, as
    // the loop below checks.
    BaseNode* parent = new BaseNode(NodeCreationContext(), nullptr, &manager);
    BaseNode* nodes[3] = {newNode(parent), newNode(parent), newNode(parent)};
    parent->swapChildren(test.first, test.second);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(parent->getChild(i), nodes[test.order[i]]) << i;
    for (BaseNode* node : nodes) {
      EXPECT_EQ(node->getParent(), parent);
      EXPECT_EQ(node->getSceneManager(), &manager);
      EXPECT_EQ(node->getRefCount(), 2);
      node->release();
    }
    parent->release();
  }
}

// addChild on a ghost sets its parent and manager and takes a reference (count 2), but does not
// list it. removeChild, which searches the list, therefore returns false.
TEST(BaseNodeTest, GhostChildHasAParentWithoutBeingListed) {
  FakeSceneManager manager;
  BaseNode* parent = new BaseNode(NodeCreationContext(), nullptr, &manager);
  BaseNode* ghost = newNode();
  ghost->setGhost(true);
  parent->addChild(ghost);
  EXPECT_EQ(ghost->getParent(), parent);
  EXPECT_EQ(ghost->getSceneManager(), &manager);
  EXPECT_EQ(parent->getChildCount(), 0u);
  EXPECT_EQ(ghost->getRefCount(), 2);
  EXPECT_FALSE(parent->removeChild(ghost));
  // Marked after it was listed, a node stays listed.
  BaseNode* listed = newNode(parent);
  listed->setGhost(true);
  EXPECT_EQ(parent->getChild(0), listed);
  listed->release();
  ghost->release();
  // The second release covers the reference addChild took. The test drops it itself because the
  // ghost is not in the parent's list.
  ghost->release();
  parent->release();
}

// A manager and scene set on the root reach children added later, down to the grandchild. Removing
// child clears both through its whole subtree, while grandchild keeps its link to child.
TEST(BaseNodeTest, RemoveChildClearsManagerAndSceneDownTheSubtree) {
  FakeSceneManager manager;
  testing::FakeScene scene;
  BaseNode* root = newNode();
  root->setSceneManager(&manager, &scene);
  BaseNode* child = newNode(root);
  BaseNode* grandchild = newNode(child);
  EXPECT_EQ(grandchild->getSceneManager(), &manager);
  EXPECT_EQ(grandchild->getScene(), &scene);
  EXPECT_TRUE(root->removeChild(child));
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(child->getSceneManager(), nullptr);
  EXPECT_EQ(grandchild->getSceneManager(), nullptr);
  EXPECT_EQ(grandchild->getScene(), nullptr);
  EXPECT_EQ(grandchild->getParent(), child);
  EXPECT_EQ(child->getRefCount(), 1);
  // child is no longer listed, so a second removal fails.
  EXPECT_FALSE(root->removeChild(child));
  grandchild->release();
  child->release();
  root->release();
}

// destroyChildren drops the parent's reference from each child. "dropped", left with only that
// reference, is destroyed. "kept" still holds its creator's reference, so it survives detached,
// with manager and scene cleared down to below.
TEST(BaseNodeTest, DestroyChildrenReleasesEveryChild) {
  std::vector<std::string> log;
  FakeSceneManager manager;
  testing::FakeScene scene;
  BaseNode* root = newNode();
  root->setSceneManager(&manager, &scene);
  TestNode* kept = new TestNode(root, &log, "kept");
  BaseNode* below = newNode(kept);
  new TestNode(root, &log, "dropped");
  // Index 1 is "dropped". Releasing the creator's reference leaves the parent as its only holder.
  root->getChild(1)->release();
  root->destroyChildren();
  EXPECT_EQ(log, std::vector<std::string>{"~dropped"});
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(kept->getSceneManager(), nullptr);
  EXPECT_EQ(kept->getScene(), nullptr);
  EXPECT_EQ(below->getScene(), nullptr);
  below->release();
  EXPECT_EQ(root->getChildCount(), 0u);
  kept->release();
  root->release();
}

// Levels below root: a is 1, b is 2, c is 3. Depth 1 searches only a, depth 2 reaches b, and depth
// 3 reaches c. Depth 0 and depth -1 find both, while -5 finds neither.
TEST(BaseNodeTest, FindChildByNameHonoursDepth) {
  // root -> a -> b -> c, all named "Deep"-something; the search targets b and c.
  BaseNode* root = newNode();
  BaseNode* a = newNode(root);
  BaseNode* b = newNode(a);
  BaseNode* c = newNode(b);
  b->setName(nameOf("Grandchild"));
  c->setName(nameOf("GreatGrandchild"));
  struct Case {
    int32_t depth;
    bool findsGrandchild;
    bool findsGreatGrandchild;
  };
  const Case cases[] = {{0, true, true},  {-1, true, true}, {1, false, false},
                        {2, true, false}, {3, true, true},  {-5, false, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.depth);
    EXPECT_EQ(root->findChildByName(nameOf("Grandchild"), test.depth) != nullptr,
              test.findsGrandchild);
    EXPECT_EQ(root->findChildByName(nameOf("GreatGrandchild"), test.depth) != nullptr,
              test.findsGreatGrandchild);
  }
  EXPECT_EQ(root->findChildByName(nameOf("NoSuchNodeName"), 0), nullptr);
  // Unnamed nodes carry -1; asking for no name finds nothing.
  EXPECT_EQ(root->findChildByName(-1, 0), nullptr);
  c->release();
  b->release();
  a->release();
  root->release();
}

// Both direct children are checked before anything nested. second, at level 1, is found ahead of
// nested at level 2, even though first's subtree comes earlier in child order.
TEST(BaseNodeTest, FindChildByNameLooksAtAllChildrenBeforeDescending) {
  BaseNode* root = newNode();
  BaseNode* first = newNode(root);
  BaseNode* nested = newNode(first);
  BaseNode* second = newNode(root);
  nested->setName(nameOf("Target"));
  second->setName(nameOf("Target"));
  EXPECT_EQ(root->findChildByName(nameOf("Target"), -1), second);
  second->release();
  nested->release();
  first->release();
  root->release();
}

// The default rectangle is 100 by 100 at the origin and is tested as an open interval on each
// axis. So 0.5 is inside while 0 and 100 are not.
TEST(BaseNodeTest, PointInsideExcludesTheEdges) {
  BaseNode* node = newNode();
  node->updateAbsoluteTransform();
  struct Case {
    Vector2d point;
    bool inside;
  };
  const Case cases[] = {{{0.0f, 50.0f}, false}, {{100.0f, 50.0f}, false}, {{0.5f, 50.0f}, true},
                        {{50.0f, 0.0f}, false}, {{50.0f, 100.0f}, false}, {{99.9f, 99.9f}, true},
                        {{-1.0f, 50.0f}, false}};
  for (const Case& test : cases) {
    EXPECT_EQ(node->isPointInside(test.point), test.inside) << test.point.x << "," << test.point.y;
  }
  node->release();
}

// The world point is mapped back to local space as (world - position) / scale. For example, ((399
// - 200) / 2, (150 - 100) / 2) gives (99.5, 25).
TEST(BaseNodeTest, PointInsideGoesThroughTheInverseTransform) {
  BaseNode* node = newNode();
  node->setPosition(Vector3d(200.0f, 100.0f, 0.0f));
  node->setScale(Vector3d(2.0f, 2.0f, 1.0f));
  node->updateAbsoluteTransform();
  EXPECT_TRUE(node->isPointInside(Vector2d(399.0f, 150.0f)));   // local (99.5, 25)
  EXPECT_FALSE(node->isPointInside(Vector2d(150.0f, 150.0f)));  // local (-25, 25)
  EXPECT_FALSE(node->isPointInside(Vector2d(401.0f, 150.0f)));  // local (100.5, 25)
  // A zero scale has no inverse: the point is tested as given.
  node->setScale(Vector3d(0.0f, 0.0f, 0.0f));
  node->updateAbsoluteTransform();
  EXPECT_TRUE(node->isPointInside(Vector2d(50.0f, 50.0f)));
  // Taken as given, (250, 150) lies outside 0..100, while (50, 50) above lies inside.
  EXPECT_FALSE(node->isPointInside(Vector2d(250.0f, 150.0f)));
  node->release();
}

TEST(BaseNodeTest, PivotRotationAndPositionPlaceAPoint) {
  BaseNode* node = newNode();
  node->setPivotPoint(Vector2d(50.0f, 50.0f));
  node->setRotation(Vector3d(0.0f, 0.0f, 90.0f));
  node->setPosition(Vector3d(50.0f, 50.0f, 0.0f));
  node->updateAbsoluteTransform();
  Vector3d point(60.0f, 50.0f, 0.0f);
  // Trace: (60, 50) is (10, 0) from the pivot. A 90-degree turn about z gives (0, 10), and adding
  // the position (50, 50) gives (50, 60).
  node->getAbsoluteTransform().transformPoint(point);
  EXPECT_NEAR(point.x, 50.0f, 1e-4f);
  EXPECT_NEAR(point.y, 60.0f, 1e-4f);
  // Scale applies before the rotation, the pivot before the scale.
  node->setScale(Vector3d(2.0f, 3.0f, 1.0f));
  node->updateAbsoluteTransform();
  point = Vector3d(60.0f, 60.0f, 0.0f);  // (10, 10) from the pivot, scaled to (20, 30)
  node->getAbsoluteTransform().transformPoint(point);
  EXPECT_NEAR(point.x, 20.0f, 1e-4f);  // 50 - 30
  EXPECT_NEAR(point.y, 70.0f, 1e-4f);  // 50 + 20
  node->release();
}

// The parent's scale multiplies the child's offset: x = 100 + 2 * 10 = 120 and y = 10 + 2 * 20 =
// 50. Root's z scale is 1, so z = 5 + 3 = 8. m[0] and m[5] carry the combined x and y scale.
TEST(BaseNodeTest, AbsoluteTransformComposesWithTheParents) {
  BaseNode* root = newNode();
  root->setPosition(Vector3d(100.0f, 10.0f, 5.0f));
  root->setScale(Vector3d(2.0f, 2.0f, 1.0f));
  BaseNode* child = newNode(root);
  child->setPosition(Vector3d(10.0f, 20.0f, 3.0f));
  BaseNode* leaf = newNode(child);  // identity relative: copies its parent's
  // Updating only the root refreshes the whole subtree, which is what the two cleared dirty flags
  // show.
  root->updateAbsoluteTransform();
  EXPECT_FALSE(child->isTransformDirty());
  EXPECT_FALSE(leaf->isTransformDirty());
  const Matrix4& m = child->getAbsoluteTransform();
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  EXPECT_FLOAT_EQ(m[5], 2.0f);
  EXPECT_FLOAT_EQ(m[12], 120.0f);
  EXPECT_FLOAT_EQ(m[13], 50.0f);
  EXPECT_FLOAT_EQ(m[14], 8.0f);  // depths add
  for (int i = 0; i < 16; ++i) EXPECT_EQ(leaf->getAbsoluteTransform()[i], m[i]) << i;
  // A rotated parent turns its children's offsets.
  root->setScale(Vector3d(1.0f, 1.0f, 1.0f));
  root->setRotation(Vector3d(0.0f, 0.0f, 90.0f));
  root->updateAbsoluteTransform();
  Vector3d origin;
  child->getAbsoluteTransform().transformPoint(origin);
  EXPECT_NEAR(origin.x, 80.0f, 1e-4f);  // 100 - 20
  EXPECT_NEAR(origin.y, 20.0f, 1e-4f);  // 10 + 10
  leaf->release();
  child->release();
  root->release();
}

// A root has no parent, so its absolute color is its own tint. The child's is the parent's
// absolute color modulated by its own. Updating the root also refreshes the child.
TEST(BaseNodeTest, AbsoluteColorModulatesTheParents) {
  BaseNode* root = newNode();
  BaseNode* child = newNode(root);
  root->setTintColor(Color(0x80FF0000u));
  child->setTintColor(Color(0xFF808080u));
  root->updateAbsoluteColor();
  EXPECT_EQ(root->getAbsoluteColor(), Color(0x80FF0000u));
  EXPECT_EQ(child->getAbsoluteColor(), Color(0x80FF0000u).modulate(Color(0xFF808080u)));
  EXPECT_FALSE(child->isColorDirty());
  child->release();
  root->release();
}

// An invisible node keeps out both its own entry and those of its whole subtree. Only shown
// reaches the list, and its depth comes from position z.
TEST(BaseNodeTest, CollectingSkipsInvisibleSubtreesAndRefreshesDirtyNodes) {
  BaseNode* root = newNode();
  TestNode* shown = new TestNode(root);
  TestNode* hiddenParent = new TestNode(root);
  TestNode* underHidden = new TestNode(hiddenParent);
  for (TestNode* node : {shown, hiddenParent, underHidden}) node->drawsItself = true;
  shown->setPosition(Vector3d(0.0f, 0.0f, 7.0f));
  hiddenParent->setVisible(false);
  RenderList list;
  root->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, shown);
  EXPECT_EQ(list[0].z, 7.0f);
  EXPECT_FALSE(shown->isTransformDirty() || shown->isColorDirty());
  // A dirty node under an invisible one is left as it is.
  underHidden->setTintColor(Color(0xFF000000u));
  underHidden->setPosition(Vector3d(1.0f, 1.0f, 0.0f));
  // The new depth 8 shows that shown was refreshed again, while the dirty flags below the hidden
  // node stay set.
  shown->setPosition(Vector3d(0.0f, 0.0f, 8.0f));
  list.clear();
  root->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].z, 8.0f);
  EXPECT_TRUE(underHidden->isColorDirty());
  EXPECT_TRUE(underHidden->isTransformDirty());
  for (BaseNode* node : {static_cast<BaseNode*>(underHidden), static_cast<BaseNode*>(hiddenParent),
                         static_cast<BaseNode*>(shown), root}) {
    node->release();
  }
}

// A clipped group adds nothing while it has no children.
TEST(BaseNodeTest, ClippedGroupIsOneEntryOnlyWhenItHasChildren) {
  BaseNode* group = newNode();
  group->setChildrenClipped(true);
  group->setPosition(Vector3d(0.0f, 0.0f, 3.0f));
  RenderList list;
  group->collectRenderables(list);
  EXPECT_EQ(list.size(), 0u);
  TestNode* child = new TestNode(group);
  child->drawsItself = true;
  // The list is still empty from the first call. One entry means the group stands in for its
  // drawing child, with the group's own depth 3 and texture 0.
  group->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, group);
  EXPECT_EQ(list[0].z, 3.0f);
  EXPECT_EQ(list[0].texture, 0u);
  child->release();
  group->release();
}

// Entries are appended with mixed depths, and two of them share depth 2.
TEST(BaseNodeTest, SortOrdersByDepthThenTexture) {
  BaseNode* a = newNode();
  RenderList list;
  list.append(RenderEntry{a, 2.0f, 7});
  list.append(RenderEntry{a, 1.0f, 9});
  list.append(RenderEntry{a, 2.0f, 3});
  list.append(RenderEntry{a, -1.0f, 5});
  RenderList unsorted = list;
  // With false, the first two entries stay in appended order, 2 then 1.
  sortRenderEntries(unsorted, false);
  EXPECT_EQ(unsorted[0].z, 2.0f);
  EXPECT_EQ(unsorted[1].z, 1.0f);
  // With true, depth ascends, and equal depths are ordered by texture: (2, 3) comes before (2, 7).
  sortRenderEntries(list, true);
  const float z[] = {-1.0f, 1.0f, 2.0f, 2.0f};
  const uintptr_t texture[] = {5, 9, 3, 7};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].z, z[i]) << i;
    EXPECT_EQ(list[i].texture, texture[i]) << i;
  }
  EXPECT_TRUE(list.isSorted());
  a->release();
}

TEST(BaseNodeTest, ClippedGroupDrawsItsChildrenInsideAScissor) {
  std::vector<std::string> log;
  FakeSceneManager manager;
  manager.depthSorting = true;
  // The driver is released at the end of the test.
  test::RecordingVideoDriver* driver = test::RecordingVideoDriver::create();
  BaseNode* group = new BaseNode(NodeCreationContext(), nullptr, &manager);
  group->setChildrenClipped(true);
  group->setPosition(Vector3d(10.5f, 20.9f, 0.0f));
  group->setBounds(Vector3d(50.0f, 40.0f, 0.0f));
  TestNode* back = new TestNode(group, &log, "back");
  TestNode* front = new TestNode(group, &log, "front");
  back->drawsItself = front->drawsItself = true;
  back->setPosition(Vector3d(0.0f, 0.0f, 5.0f));
  front->setPosition(Vector3d(200.0f, 0.0f, 1.0f));  // outside the group's rectangle
  RenderList list;
  group->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  // The single group entry is drawn with no clip. Drawing it draws the children inside the
  // scissor.
  list[0].node->draw(driver, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"draw front", "draw back"}));  // sorted by depth
  std::vector<const test::RecordedCall*> scissor;
  for (const test::RecordedCall& call : driver->getCalls()) {
    if (call.kind == test::RecordedCall::kSetScissorRect ||
        call.kind == test::RecordedCall::kEnableScissor) {
      scissor.push_back(&call);
    }
  }
  // The sequence is: set the rectangle, enable the scissor, then disable it once the children are
  // drawn.
  ASSERT_EQ(scissor.size(), 3u);
  EXPECT_EQ(scissor[0]->kind, test::RecordedCall::kSetScissorRect);
  EXPECT_EQ(scissor[0]->rect.left, 10);  // truncated
  EXPECT_EQ(scissor[0]->rect.top, 20);
  EXPECT_EQ(scissor[0]->rect.right, 60);
  EXPECT_EQ(scissor[0]->rect.bottom, 60);
  EXPECT_TRUE(scissor[1]->flag);
  EXPECT_FALSE(scissor[2]->flag);
  // A node outside the clipped rectangle can still be hit.
  front->updateAbsoluteTransform();
  EXPECT_EQ(group->findNodeAt(Vector2d(250.0f, 40.0f)), front);
  front->release();
  back->release();
  group->release();
  driver->release();
}

// Neither an unclipped node nor a clipped but childless one issues any driver call. clearCalls
// first discards anything recorded before the node draws.
TEST(BaseNodeTest, UnclippedOrEmptyGroupDrawsNothing) {
  test::RecordingVideoDriver* driver = test::RecordingVideoDriver::create();
  driver->clearCalls();
  BaseNode* node = newNode();
  node->draw(driver, nullptr);
  node->setChildrenClipped(true);
  node->draw(driver, nullptr);
  EXPECT_TRUE(driver->getCalls().empty());
  node->release();
  driver->release();
}

// findNodeAt returns the first hit in list order, which is first. findChildAt prefers the last
// listed child, second.
TEST(BaseNodeTest, FindNodeAtTakesTheFirstHitInChildOrder) {
  BaseNode* root = newNode();
  TestNode* first = new TestNode(root);
  TestNode* second = new TestNode(root);
  root->updateAbsoluteTransform();
  const Vector2d point(50.0f, 50.0f);
  EXPECT_EQ(root->findNodeAt(point), first);
  EXPECT_EQ(root->findChildAt(point), second);  // the topmost direct child
  first->setCanBeHit(false);
  EXPECT_EQ(root->findNodeAt(point), second);
  second->setVisible(false);
  EXPECT_EQ(root->findNodeAt(point), nullptr);
  EXPECT_EQ(root->findChildAt(point), nullptr);
  second->setVisible(true);
  root->setVisible(false);  // an invisible parent hides every child
  EXPECT_EQ(root->findNodeAt(point), nullptr);
  // The point lies outside every rectangle, so nothing is found even with hits enabled.
  EXPECT_EQ(root->findNodeAt(Vector2d(500.0f, 500.0f)), nullptr);
  second->release();
  first->release();
  root->release();
}

// Row indices follow the table order. find is case-sensitive and returns -1 for an unknown name,
// and getEntry past the last row returns null. Every node shares the one static table, checked by
// address.
TEST(BaseNodeTest, PropertyTableRowsInOrder) {
  const PropertyTable& table = BaseNode::propertyTable();
  const char* names[] = {"Name",         "Visible",         "Position",   "Rotation",
                         "Scale",        "Bounds",          "PivotPoint", "TintColor",
                         "DefaultState", "ChildrenClipped", "CanBeHit"};
  ASSERT_EQ(table.size(), 11u);
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(table.find(names[i]), i) << names[i];
  EXPECT_EQ(table.find("position"), -1);
  EXPECT_EQ(table.getEntry(11), nullptr);
  BaseNode* node = newNode();
  EXPECT_EQ(&node->getPropertyTable(), &table);
  node->release();
}

// Each getter returns the same data type its setter received. Vectors print as six-decimal
// components joined by ';' and colors as eight hex digits. Name and DefaultState are stored as
// interned ids.
TEST(BaseNodeTest, PropertyTableSetsAndGetsEveryRow) {
  BaseNode* node = newNode();
  const PropertyTable& table = node->getPropertyTable();
  struct Case {
    const char* name;
    PropertyPointer value;
    const char* text;  // what the getter gives back, as text
  };
  const Case cases[] = {
      {"Name", CPropertyDataString::create("Hero"), "Hero"},
      {"Visible", CPropertyDataBool::create(false), "false"},
      {"Position", CPropertyDataVector3d::create(Vector3d(1, 2, 3)), "1.000000;2.000000;3.000000"},
      {"Rotation", CPropertyDataVector3d::create(Vector3d(0, 0, 45)),
       "0.000000;0.000000;45.000000"},
      {"Scale", CPropertyDataVector3d::create(Vector3d(2, 2, 1)), "2.000000;2.000000;1.000000"},
      {"Bounds", CPropertyDataVector3d::create(Vector3d(8, 9, 0)), "8.000000;9.000000;0.000000"},
      {"PivotPoint", CPropertyDataVector2d::create(Vector2d(4, 5)), "4.000000;5.000000"},
      {"TintColor", CPropertyDataColor::create(Color(0x11223344u)), "11223344"},
      {"DefaultState", CPropertyDataString::create("Idle"), "Idle"},
      {"ChildrenClipped", CPropertyDataBool::create(true), "true"},
      {"CanBeHit", CPropertyDataBool::create(false), "false"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const int32_t row = table.find(test.name);
    table.set(*node, row, test.value.get());
    PropertyPointer got = table.get(*node, row);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getTypeId(), test.value->getTypeId());
    EXPECT_EQ(got->toString(), String(test.text));
  }
  EXPECT_EQ(node->getName(), nameOf("Hero"));
  EXPECT_EQ(node->getCurrentState(), nullptr);                  // a default state is only stored
  // Row 99 is past the end, so the call changes nothing.
  table.set(*node, 99, CPropertyDataBool::create(true).get());  // beyond the table: nothing
  node->release();
}

// An int given to a bool, vector or color row stores false or zero, and a null value clears Name
// and DefaultState to -1. The updates below first clear both dirty flags, so the checks show the
// setters mark them dirty again.
TEST(BaseNodeTest, PropertyTableStoresZeroForAWrongKind) {
  BaseNode* node = newNode();
  node->setName(nameOf("Kept"));
  node->setPosition(Vector3d(1, 2, 3));
  node->setPivotPoint(Vector2d(4, 5));
  node->setDefaultState(nameOf("Idle"));
  node->updateAbsoluteTransform();
  node->updateAbsoluteColor();
  const PropertyTable& table = node->getPropertyTable();
  const auto wrong = CPropertyDataInt::create(255);
  for (const char* name : {"Visible", "Position", "PivotPoint", "TintColor", "CanBeHit"}) {
    table.set(*node, table.find(name), wrong.get());
  }
  table.set(*node, table.find("Name"), nullptr);
  table.set(*node, table.find("DefaultState"), nullptr);
  EXPECT_FALSE(node->isVisible());
  EXPECT_FALSE(node->canBeHit());
  EXPECT_EQ(node->getPosition(), Vector3d());
  EXPECT_EQ(node->getPivotPoint(), Vector2d());
  EXPECT_EQ(node->getTintColor(), Color(0u));  // fully transparent black
  EXPECT_EQ(node->getName(), -1);
  EXPECT_EQ(node->getDefaultState(), -1);
  EXPECT_TRUE(node->isTransformDirty());
  EXPECT_TRUE(node->isColorDirty());
  // "Name" takes the text of any kind.
  table.set(*node, table.find("Name"), CPropertyDataInt::create(12).get());
  EXPECT_EQ(node->getName(), nameOf("12"));
  node->release();
}

// Derived rows are appended after the 11 base rows, so Speed is row 11 and the duplicate Visible
// is row 12. find returns the earlier base row. The caller owns the derived table and deletes it.
TEST(BaseNodeTest, DerivedTableStartsWithTheBaseRows) {
  const PropertyTable* derived = PropertyTable::derive(
      BaseNode::propertyTable(), {{"Speed", nullptr, nullptr}, {"Visible", nullptr, nullptr}});
  EXPECT_EQ(derived->size(), 13u);
  EXPECT_EQ(derived->find("Speed"), 11);
  EXPECT_EQ(derived->find("Visible"), 1);  // the first match wins
  delete derived;
}

// Entries appear in table-row order. Position's z 5e-7 is within tolerance and Bounds equals its
// default, so both are skipped. PivotPoint's 1e-9 counts, which leaves 9 entries.
TEST(BaseNodeTest, PropertiesGoToTheBagOnlyWhenNotDefault) {
  BaseNode* node = newNode();
  node->setName(nameOf("Panel"));
  node->setPosition(Vector3d(0.0f, 0.0f, 5e-7f));  // within tolerance: not written
  node->setRotation(Vector3d(0.0f, 0.0f, 30.0f));
  node->setScale(Vector3d(1.0f, 1.0f, 2.0f));
  node->setBounds(Vector3d(100.0f, 100.0f, 0.0f));
  node->setPivotPoint(Vector2d(0.0f, 1e-9f));  // any difference counts
  node->setTintColor(Color(0xFFFFFFFEu));
  node->setVisible(false);
  node->setDefaultState(nameOf("Idle"));
  node->setChildrenClipped(true);
  node->setCanBeHit(false);
  CPropertyBag bag;
  node->getProperties(bag);
  const char* expected[] = {"Name",    "Rotation",     "Scale",           "PivotPoint", "TintColor",
                            "Visible", "DefaultState", "ChildrenClipped", "CanBeHit"};
  ASSERT_EQ(bag.getCount(), 9u);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(bag.getEntry(i).name, String(expected[i])) << i;
  EXPECT_EQ(bag.getString("Name"), String("Panel"));
  EXPECT_EQ(bag.getString("DefaultState"), String("Idle"));

  // setProperties writes only keys present in the bag, so the copy keeps its own position.
  BaseNode* copy = newNode();
  copy->setPosition(Vector3d(9.0f, 9.0f, 9.0f));  // absent from the bag: kept
  copy->setProperties(bag);
  EXPECT_EQ(copy->getName(), nameOf("Panel"));
  EXPECT_EQ(copy->getPosition(), Vector3d(9.0f, 9.0f, 9.0f));
  EXPECT_EQ(copy->getRotation(), node->getRotation());
  EXPECT_EQ(copy->getScale(), node->getScale());
  EXPECT_EQ(copy->getPivotPoint(), node->getPivotPoint());
  EXPECT_EQ(copy->getTintColor(), node->getTintColor());
  EXPECT_FALSE(copy->isVisible());
  EXPECT_EQ(copy->getDefaultState(), nameOf("Idle"));
  EXPECT_EQ(copy->getCurrentState(), nullptr);
  EXPECT_TRUE(copy->isChildrenClipped());
  EXPECT_FALSE(copy->canBeHit());
  copy->release();
  node->release();
}

// A value of the wrong kind stores zero. The text "1;2;3" is not parsed as a vector for Position,
// so the position becomes zero.
TEST(BaseNodeTest, BagValueOfAWrongKindStoresZero) {
  CPropertyBag bag;
  bag.addInt("TintColor", 7);
  bag.addString("Position", "1;2;3");
  BaseNode* node = newNode();
  node->setPosition(Vector3d(4, 5, 6));
  node->setProperties(bag);
  EXPECT_EQ(node->getTintColor(), Color(0u));
  EXPECT_EQ(node->getPosition(), Vector3d());
  node->release();
}

// Notes its label in a shared log and consumes the event when told to.
class LabelRecorder : public IEventTarget {
 public:
  // log_ is a reference, so the log must outlive the recorder.
  LabelRecorder(std::vector<std::string>& log, const char* label, bool consumes = false)
      : log_(log), label_(label), consumes_(consumes) {}
  // The return value reports whether the event was consumed.
  bool onEvent(CEvent*) override {
    log_.push_back(label_);
    return consumes_;
  }

 private:
  std::vector<std::string>& log_;
  const char* label_;
  bool consumes_;
};

// sendToChildren offers the event from the last child to the first and skips children whose
// category mask refuses it. It returns false when no handler consumes the event.
TEST(BaseNodeTest, ChildrenAreOfferedEventsFromTheLast) {
  std::vector<std::string> log;
  BaseNode* root = newNode();
  BaseNode* first = newNode(root);
  BaseNode* second = newNode(root);
  BaseNode* deaf = newNode(root);
  deaf->setCategoryMask(0);  // refuses every category: never asked
  LabelRecorder onFirst(log, "first"), onSecond(log, "second"), onDeaf(log, "deaf");
  first->addPreHandler(&onFirst);
  second->addPreHandler(&onSecond);
  deaf->addPreHandler(&onDeaf);
  // adopt takes over the event's initial reference without adding another.
  auto event = RefPointer<CEventNodeStateBegin>::adopt(new CEventNodeStateBegin(root, 1));
  EXPECT_FALSE(root->sendToChildren(kDispatchSelf, event.get()));
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
  // The first child that consumes the event ends the walk.
  LabelRecorder taker(log, "taker", true);
  // taker runs after onSecond on the same node, so pre-handlers run in the order they were added.
  // Its consumption stops the walk before first is asked.
  second->addPreHandler(&taker);
  log.clear();
  EXPECT_TRUE(root->sendToChildren(kDispatchSelf, event.get()));
  EXPECT_EQ(log, (std::vector<std::string>{"second", "taker"}));
  // Up to the parent, when it accepts the category.
  LabelRecorder onRoot(log, "root");
  root->addPreHandler(&onRoot);
  log.clear();
  // sendToParent delivers to the parent's handlers and returns false because onRoot does not
  // consume.
  EXPECT_FALSE(first->sendToParent(kDispatchSelf, event.get()));
  EXPECT_EQ(log, std::vector<std::string>{"root"});
  // The event's category is not within kEventCategoryMouse, so the parent no longer receives it.
  root->setCategoryMask(kEventCategoryMouse);
  log.clear();
  EXPECT_FALSE(first->sendToParent(kDispatchSelf, event.get()));
  EXPECT_TRUE(log.empty());
  for (BaseNode* node : {first, second, deaf, root}) node->release();
}

// postEventToParent queues the event on the scene manager instead of delivering it. The record
// holds the receiver, the dispatch mode (3 for kDispatchSelfThenParent here) and the same event
// object.
TEST(BaseNodeTest, PostedEventsGoToTheSceneManagerWhenTheReceiverAcceptsThem) {
  FakeSceneManager manager;
  BaseNode* root = new BaseNode(NodeCreationContext(), nullptr, &manager);
  BaseNode* child = newNode(root);
  auto event = RefPointer<CEventNodeStateBegin>::adopt(new CEventNodeStateBegin(root, 1));
  child->postEventToParent(kDispatchSelfThenParent, event.get());
  ASSERT_EQ(manager.posted.size(), 1u);
  EXPECT_EQ(manager.posted[0].receiver, root);
  EXPECT_EQ(manager.posted[0].mode, 3);
  EXPECT_EQ(manager.posted[0].event.get(), event.get());
  // A receiver that refuses the category, a root without a parent, a null receiver and a
  // node outside any manager: all dropped without a word.
  BaseNode* deaf = newNode();
  deaf->setCategoryMask(kEventCategoryMouse);
  child->postEvent(deaf, kDispatchSelf, event.get());
  root->postEventToParent(kDispatchSelf, event.get());
  child->postEvent(nullptr, kDispatchSelf, event.get());
  // loose has no scene manager, so its post has nowhere to go.
  BaseNode* loose = newNode();
  loose->postEvent(root, kDispatchSelf, event.get());
  // Only the first post was queued.
  EXPECT_EQ(manager.posted.size(), 1u);
  for (BaseNode* node : {loose, deaf, child, root}) node->release();
}

}  // namespace
}  // namespace yvo
