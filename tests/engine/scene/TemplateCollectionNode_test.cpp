// Template collections: registering named children once loaded, and rebuilding a root as a
// copy of a template.
#include "engine/scene/TemplateCollectionNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeSceneFileProcessor.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::FakeFilesManager;
using testing::FakeScene;
using testing::FakeSceneManager;
using testing::SceneFileProcessors;

std::string nameOrDash(const BaseNode* node) {
  return node->getName() == -1 ? "-" : NameRegistry::getName(node->getName()).c_str();
}

// Names and children of a subtree, depth first: "name(children)".
std::string nameTree(const BaseNode* node) {
  std::string shape = nameOrDash(node);
  if (node->getChildCount() == 0) return shape;
  shape += "(";
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    if (i) shape += ",";
    shape += nameTree(node->getChild(i));
  }
  return shape + ")";
}

std::vector<std::string> stateNamesOf(const BaseNode* node) {
  std::vector<std::string> names;
  for (NodeState* state : node->getStates()) names.push_back(state->getName().c_str());
  return names;
}

// An animation of a second on the node's position, so a started state keeps running.
const char* const kRunningState =
    "<State Name=\"Spin\"><Animator Type=\"KeyFrame\"><Properties>"
    "<float Name=\"Position\" Value=\"0\"/></Properties>"
    "<KeyFrame t=\"0\" i=\"0\" Value0=\"0\"/><KeyFrame t=\"1000\" i=\"0\" Value0=\"5\"/>"
    "</Animator></State>";

// A collection file as the application ships it: a button with two parts and states, a
// second "Button" that must not replace the first, an unnamed child, and a box whose own
// placement must not reach its copies.
std::string collectionFile() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
             "<SceneNode Type=\"TemplateCollectionNode\">"
             "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Button\"/>"
             "</Properties><States><State Name=\"Normal\"></State>") +
         kRunningState +
         "</States>"
         "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Face\"/>"
         "</Properties><States>" +
         kRunningState +
         "</States><SceneNode Type=\"BaseNode\"><Properties>"
         "<string Name=\"Name\" Value=\"Glyph\"/></Properties></SceneNode></SceneNode>"
         "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Label\"/>"
         "</Properties></SceneNode>"
         "</SceneNode>"
         "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Button\"/>"
         "</Properties><SceneNode Type=\"BaseNode\"><Properties>"
         "<string Name=\"Name\" Value=\"Impostor\"/></Properties></SceneNode></SceneNode>"
         "<SceneNode Type=\"BaseNode\"><SceneNode Type=\"BaseNode\"><Properties>"
         "<string Name=\"Name\" Value=\"Nameless\"/></Properties></SceneNode></SceneNode>"
         "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Box\"/>"
         "<vector3d Name=\"Position\" Value=\"40 50 0\"/>"
         "<vector3d Name=\"Bounds\" Value=\"300 200 0\"/></Properties>"
         "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Text\"/>"
         "</Properties></SceneNode></SceneNode>"
         "</SceneNode>\r\n";
}

class TemplateCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files->put("scenes/TemplateCollection.zscn", collectionFile());
    auto* content = manager->load(BaseNode::kContentType, u"scenes/TemplateCollection.zscn", false);
    ASSERT_NE(content, nullptr);
    collection = RefPointer<TemplateCollectionNode>::adopt(
        kind_cast<TemplateCollectionNode>(static_cast<BaseNode*>(content)));
    ASSERT_TRUE(collection);
  }

  // A root shown in a running scene, holding old content: a child running "Spin".
  RefPointer<BaseNode> shownRoot() {
    auto root = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    root->setSceneManager(&sceneManager, &scene);
    return root;
  }

  RefPointer<NodeFactory> factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  RefPointer<FakeFilesManager> files = RefPointer<FakeFilesManager>::adopt(new FakeFilesManager());
  RefPointer<SceneFileProcessors> processors =
      RefPointer<SceneFileProcessors>::adopt(new SceneFileProcessors(factory.get()));
  RefPointer<CContentManager> manager = RefPointer<CContentManager>::adopt(
      new CContentManager(nullptr, files.get(), processors.get()));
  RefPointer<TemplateCollectionNode> collection;
  FakeSceneManager sceneManager;
  FakeScene scene;
};

TEST(TemplateCollectionNodeTest, IsKindTwentyOfItsOwnClassName) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  auto node = RefPointer<BaseNode>::adopt(
      factory->createNode(u"TemplateCollectionNode", NodeCreationContext(nullptr, 4)));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->getTypeId(), 20);
  EXPECT_TRUE(node->isKindOf(20));
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_FALSE(node->isKindOf(5));
  EXPECT_TRUE(node->getClassName() == WString(u"TemplateCollectionNode"));
  EXPECT_TRUE(node->getTypeName() == WString(u"TemplateCollectionNode"));
  EXPECT_EQ(node->getCreationContext().pathId, 4);
  EXPECT_EQ(node->getRefCount(), 1);
  EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(TemplateCollectionTest, LoadedFileRegistersEachNameOnceFirstChildWins) {
  ASSERT_EQ(nameTree(collection.get()),
            "-(Button(Face(Glyph),Label),Button(Impostor),-(Nameless),Box(Text))");
  const BaseNode* first = collection->getChild(0);
  EXPECT_EQ(collection->findTemplate(testing::nameId("Button")), first);
  EXPECT_EQ(collection->findTemplate(testing::nameId("Box")), collection->getChild(3));
  // Unnamed: registered under -1.
  EXPECT_EQ(collection->findTemplate(-1), collection->getChild(2));
  // Only direct children are templates.
  EXPECT_EQ(collection->findTemplate(testing::nameId("Face")), nullptr);
  EXPECT_EQ(collection->findTemplate(testing::nameId("NoSuchTemplate")), nullptr);
  // Each registered child: the parent's reference and the map's; the shadowed one only the
  // parent's. Looking up adds none.
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(collection->getChild(1)->getRefCount(), 1);
  EXPECT_EQ(collection->getChild(2)->getRefCount(), 2);
}

TEST_F(TemplateCollectionTest, RegisteringAgainAddsNoSecondReference) {
  BaseNode* button = collection->getChild(0);
  collection->OnLoaded();
  EXPECT_EQ(button->getRefCount(), 2);
  EXPECT_EQ(collection->getChild(1)->getRefCount(), 1);
}

TEST_F(TemplateCollectionTest, TemplateOutlivesRemovalAndIsReleasedWithTheCollection) {
  auto button = RefPointer<BaseNode>::retain(collection->getChild(0));
  ASSERT_TRUE(collection->removeChild(button.get()));
  // Still registered: the map's reference keeps it whole.
  EXPECT_EQ(collection->findTemplate(testing::nameId("Button")), button.get());
  EXPECT_EQ(button->getRefCount(), 2);
  EXPECT_EQ(nameTree(button.get()), "Button(Face(Glyph),Label)");
  collection = nullptr;
  EXPECT_EQ(button->getRefCount(), 1);
}

TEST_F(TemplateCollectionTest, InstantiateCopiesChildrenAndStatesButKeepsTheRootsOwnValues) {
  auto root = shownRoot();
  root->setName(testing::nameId("TemplateRoot"));
  root->setPosition(Vector3d(7.0f, 8.0f, 0.0f));
  root->setDefaultState(testing::nameId("Normal"));
  ASSERT_TRUE(collection->instantiate(testing::nameId("Box"), root.get()));
  EXPECT_EQ(nameTree(root.get()), "TemplateRoot(Text)");
  // The template node itself is never copied: its place and size stay its own.
  EXPECT_EQ(root->getPosition().x, 7.0f);
  EXPECT_EQ(root->getBounds().x, 100.0f);

  ASSERT_TRUE(collection->instantiate(testing::nameId("Button"), root.get()));
  EXPECT_EQ(nameTree(root.get()), "TemplateRoot(Face(Glyph),Label)");
  EXPECT_EQ(stateNamesOf(root.get()), (std::vector<std::string>{"Normal", "Spin"}));
  // Copies, under the root's manager and scene, with the root's default state started.
  const BaseNode* template_ = collection->findTemplate(testing::nameId("Button"));
  EXPECT_NE(root->getChild(0), template_->getChild(0));
  EXPECT_EQ(root->getChild(0)->getSceneManager(), &sceneManager);
  EXPECT_EQ(root->getChild(0)->getChild(0)->getScene(), &scene);
  ASSERT_NE(root->getCurrentState(), nullptr);
  EXPECT_EQ(root->getCurrentState()->getNameId(), testing::nameId("Normal"));
  EXPECT_NE(root->getState(testing::nameId("Spin")), template_->getState(testing::nameId("Spin")));
  // The template is left as it was.
  EXPECT_EQ(nameTree(template_), "Button(Face(Glyph),Label)");
  EXPECT_EQ(stateNamesOf(template_), (std::vector<std::string>{"Normal", "Spin"}));
}

TEST_F(TemplateCollectionTest, InstantiatingTheSameTemplateTwiceGivesOneCopy) {
  auto root = shownRoot();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(collection->instantiate(testing::nameId("Button"), root.get()));
  }
  EXPECT_EQ(nameTree(root.get()), "-(Face(Glyph),Label)");
  EXPECT_EQ(root->getStateCount(), 2u);
}

TEST_F(TemplateCollectionTest, GhostChildrenOfATemplateAreNotCopied) {
  BaseNode* box = collection->findTemplate(testing::nameId("Box"));
  auto ghost = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  ghost->setName(testing::nameId("Ghost"));
  ghost->setGhost(true);
  box->addChild(ghost.get());
  auto root = shownRoot();
  ASSERT_TRUE(collection->instantiate(testing::nameId("Box"), root.get()));
  EXPECT_EQ(nameTree(root.get()), "-(Text)");
  // A parent never gives back the reference it took on a ghost.
  ghost->setParent(nullptr);
  ghost->release();
}

// Every call empties the root first; only a registered name other than -1 fills it again.
TEST_F(TemplateCollectionTest, RootIsEmptiedWhateverTheName) {
  struct Case {
    const char* label;
    int32_t name;
    bool result;
    const char* shape;
  };
  const Case cases[] = {
      {"registered", testing::nameId("Box"), true, "-(Text)"},
      {"unknown", testing::nameId("NoSuchTemplate"), false, "-"},
      // -1 is registered (the unnamed child) yet copies nothing.
      {"minus one", -1, true, "-"},
  };
  for (const Case& c : cases) {
    auto root = shownRoot();
    ASSERT_TRUE(collection->instantiate(testing::nameId("Button"), root.get()));
    root->startState(testing::nameId("Spin"));
    ASSERT_NE(root->getState(testing::nameId("Spin")), nullptr);
    EXPECT_EQ(collection->instantiate(c.name, root.get()), c.result) << c.label;
    EXPECT_EQ(nameTree(root.get()), c.shape) << c.label;
    EXPECT_EQ(root->getState(testing::nameId("Spin")), nullptr) << c.label;
    EXPECT_EQ(root->getCurrentState(), nullptr) << c.label;
  }
}

TEST_F(TemplateCollectionTest, NullRootIsRefused) {
  EXPECT_FALSE(collection->instantiate(testing::nameId("Button"), nullptr));
  EXPECT_FALSE(collection->instantiate(-1, nullptr));
}

TEST_F(TemplateCollectionTest, RunningStatesOfTheOldContentAreCancelledNotEnded) {
  auto root = shownRoot();
  ASSERT_TRUE(collection->instantiate(testing::nameId("Button"), root.get()));
  auto face = RefPointer<BaseNode>::retain(root->getChild(0));
  face->startState(testing::nameId("Spin"));
  root->startState(testing::nameId("Spin"));
  scene.run(100);
  ASSERT_GT(face->getState(testing::nameId("Spin"))->getRunningCount(), 0);
  ASSERT_GT(root->getState(testing::nameId("Spin"))->getRunningCount(), 0);
  EventRecorder onFace, onRoot;
  face->addPreHandler(&onFace);
  root->addPreHandler(&onRoot);

  ASSERT_TRUE(collection->instantiate(testing::nameId("Box"), root.get()));
  for (const EventRecorder* seen : {&onFace, &onRoot}) {
    const auto finished = seen->of(73);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].flag);  // cancelled
  }
  EXPECT_EQ(face->getParent(), nullptr);
  EXPECT_EQ(face->getStateCount(), 1u);  // its own states go with it, not before
  // Nothing of the old content runs on: the scene's scheduler moves only the new copy.
  const Vector3d before = face->getPosition();
  scene.run(500);
  EXPECT_EQ(face->getPosition().x, before.x);
  face->removePreHandler(&onFace);
  root->removePreHandler(&onRoot);
}

TEST_F(TemplateCollectionTest, RootThatIsTheTemplateKeepsItsContent) {
  BaseNode* button = collection->findTemplate(testing::nameId("Button"));
  ASSERT_TRUE(collection->instantiate(testing::nameId("Button"), button));
  EXPECT_EQ(nameTree(button), "Button(Face(Glyph),Label)");
  EXPECT_EQ(stateNamesOf(button), (std::vector<std::string>{"Normal", "Spin"}));

  // A root inside the template gets a copy of the template as it was before the call.
  BaseNode* label = button->getChild(1);
  ASSERT_TRUE(collection->instantiate(testing::nameId("Button"), label));
  EXPECT_EQ(nameTree(button), "Button(Face(Glyph),Label(Face(Glyph),Label))");
}

TEST_F(TemplateCollectionTest, CloneRegistersItsOwnCopies) {
  auto holder = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  BaseNode* copy = collection->clone(holder.get(), &sceneManager);
  auto* clone = kind_cast<TemplateCollectionNode>(copy);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getParent(), holder.get());
  EXPECT_EQ(clone->getRefCount(), 1);
  EXPECT_EQ(nameTree(clone), nameTree(collection.get()));
  EXPECT_EQ(clone->findTemplate(testing::nameId("Button")), clone->getChild(0));
  EXPECT_EQ(clone->findTemplate(-1), clone->getChild(2));
  EXPECT_EQ(clone->getChild(0)->getRefCount(), 2);
  EXPECT_EQ(clone->getChild(1)->getRefCount(), 1);
  // Dropping the original leaves the clone's templates whole.
  collection = nullptr;
  auto root = shownRoot();
  ASSERT_TRUE(clone->instantiate(testing::nameId("Button"), root.get()));
  EXPECT_EQ(nameTree(root.get()), "-(Face(Glyph),Label)");
}

}  // namespace
}  // namespace yvo
