/*
 * Tests the scene node processor with a NodeFactory in which only GameNode is registered; GameNode
 * is a test subclass of BaseNode. Tests check how the root element's class is chosen and how
 * unknown classes are skipped. They check that File attributes resolve against the containing
 * file, and that a second load of a path gives a new copy without reopening the file. They also
 * check that a saved tree loads back with its classes and names, and that both load and save fail
 * once XML is refused.
 */
#include "engine/device/content/CContentProcessorSceneNode.h"

#include <gtest/gtest.h>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "tests/support/ContentProcessorTesting.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

class GameNode : public BaseNode {
  YVO_TYPE(BaseNode, 1200)

 public:
  using BaseNode::BaseNode;
  const WString& getClassName() const override {
    // The heap-made name is never freed, so the returned reference stays valid for as long as the
    // program runs.
    static const WString* name = new WString(u"GameNode");
    return *name;
  }
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    // Copies keep the GameNode class through cloneAs.
    return cloneAs<GameNode>(parent, manager);
  }
  // Registered below as the factory's maker for the class name GameNode; it receives only the
  // creation context.
  static BaseNode* create(const NodeCreationContext& context) {
    return new GameNode(context, nullptr, nullptr);
  }
};

RefPointer<NodeFactory> makeFactory() {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  factory->registerNodeClass(u"GameNode", &GameNode::create);
  return factory;
}

std::string named(const char* name) {
  // Builds a Properties block that sets the node's Name.
  return std::string("<Properties><string Name=\"Name\" Value=\"") + name + "\"/></Properties>";
}

std::string nameOf(const BaseNode* node) {
  // -1 marks a node with no name; any other value is an id that NameRegistry turns back into text.
  return node->getName() == -1 ? "" : NameRegistry::getName(node->getName()).c_str();
}

class SceneNodeProcessorTest : public ::testing::Test {
 protected:
  SceneNodeProcessorTest() : factory(makeFactory()), world(nullptr, factory.get()) {}

  RefPointer<BaseNode> load(const char* path) {
    return world.load<BaseNode>(kContentTypeSceneNode, path);
  }

  // Must stay declared before world: members start up in declaration order, and world's
  // constructor takes factory.get().
  RefPointer<NodeFactory> factory;
  ProcessorsWorld world;
};

// The root is the first element whose class can be made, "ClassOverride" before "Type";
// elements of unknown classes are read through.
TEST_F(SceneNodeProcessorTest, TheFirstElementOfAKnownClassIsTheRoot) {
  struct Case {
    const char* file;
    const char* className;  // null: no node
    const char* name;
  };
  const std::string inner = "<SceneNode Type=\"GameNode\">" + named("inner") + "</SceneNode>";
  const std::string second = "<SceneNode Type=\"BaseNode\">" + named("second") + "</SceneNode>";
  // Files pair with the cases below by index, a through g.
  const std::string files[] = {
      "<SceneNode ClassOverride=\"GameNode\" Type=\"BaseNode\">" + named("root") + "</SceneNode>",
      "<SceneNode ClassOverride=\"\" Type=\"GameNode\">" + named("root") + "</SceneNode>",
      "<SceneNode ClassOverride=\"Unknown\" Type=\"GameNode\">" + named("root") + "</SceneNode>",
      "<SceneNode ClassOverride=\"Unknown\" Type=\"Nope\">" + named("root") + inner + second +
          "</SceneNode>",
      "<SceneNode Type=\"Nope\"><SceneNode Type=\"Missing\"/></SceneNode>",
      "<Scene/>",
      "",
  };
  // Override beats Type when it is known (a); an empty or unknown override falls back to Type (b,
  // c). In d both root classes are unknown, so reading goes on to inner, the first GameNode. A
  // file with no known class (e), no SceneNode (f) or no text at all (g) gives no node.
  const Case cases[] = {
      {"a", "GameNode", "root"},  {"b", "GameNode", "root"}, {"c", "GameNode", "root"},
      {"d", "GameNode", "inner"}, {"e", nullptr, ""},        {"f", nullptr, ""},
      {"g", nullptr, ""},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    SCOPED_TRACE(cases[i].file);
    world.files->put(cases[i].file, files[i]);
    auto node = load(cases[i].file);
    if (!cases[i].className) {
      EXPECT_FALSE(node);
      continue;
    }
    ASSERT_TRUE(node);
    EXPECT_EQ(cases[i].className, testing::narrowText(node->getClassName()));
    EXPECT_EQ(cases[i].name, nameOf(node.get()));
    // The root comes back without children: in d, second follows inner in the file rather than
    // sitting inside it, so inner has none.
    EXPECT_EQ(0u, node->getChildCount());
  }
}

TEST_F(SceneNodeProcessorTest, FilesNamedInsideResolveAgainstTheFileAndCopiesAreHandedOut) {
  world.files->put("scenes/level.zscn", "<SceneNode Type=\"GameNode\">" + named("level") +
                                            "<SceneNode File=\"part.zscn\"/></SceneNode>");
  world.files->put("scenes/part.zscn",
                   "<SceneNode Type=\"BaseNode\">" + named("part") + "</SceneNode>");
  auto first = load("scenes/level.zscn");
  ASSERT_TRUE(first);
  ASSERT_EQ(1u, first->getChildCount());
  // The file named inside becomes the level's child.
  EXPECT_EQ("part", nameOf(first->getChild(0)));
  EXPECT_EQ("scenes/level.zscn", testing::narrowText(first->getCreationContext().getPath()));
  EXPECT_EQ(1u, world.content->getBasePathCount());

  auto second = load("scenes/level.zscn");
  ASSERT_TRUE(second);
  // A second object, yet it still carries the level's name.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ("level", nameOf(second.get()));
  // Only one open in total: the second tree is a copy, not a fresh read of the file.
  EXPECT_EQ(1, world.files->openCount("scenes/level.zscn"));
}

TEST_F(SceneNodeProcessorTest, SavedTreesLoadBack) {
  world.files->put("in.zscn", "<SceneNode Type=\"GameNode\">" + named("top") +
                                  "<SceneNode Type=\"BaseNode\">" + named("kid") +
                                  "</SceneNode></SceneNode>");
  auto node = load("in.zscn");
  ASSERT_TRUE(node);
  // The saved text is then loaded back, to check that the classes, names and child survive the
  // round trip.
  ASSERT_TRUE(world.content->save(kContentTypeSceneNode, node.get(), u"out.zscn", nullptr));
  const std::string written = world.files->written("out.zscn");
  world.files->put("back.zscn", written);
  auto back = load("back.zscn");
  ASSERT_TRUE(back) << written;
  EXPECT_EQ("GameNode", testing::narrowText(back->getClassName()));
  EXPECT_EQ("top", nameOf(back.get()));
  ASSERT_EQ(1u, back->getChildCount());
  EXPECT_EQ("kid", nameOf(back->getChild(0)));
  EXPECT_EQ(1u, world.content->getBasePathCount());
}

TEST_F(SceneNodeProcessorTest, NothingLoadsOrSavesWithoutXml) {
  world.files->put("in.zscn", "<SceneNode Type=\"GameNode\"/>");
  auto node = load("in.zscn");
  ASSERT_TRUE(node);
  // Set after the first load so that a node exists to save; afterwards the save and a new load
  // both fail.
  world.files->refuseXml = true;
  EXPECT_FALSE(world.content->save(kContentTypeSceneNode, node.get(), u"out.zscn", nullptr));
  world.files->put("other.zscn", "<SceneNode Type=\"GameNode\"/>");
  EXPECT_FALSE(load("other.zscn"));
}

}  // namespace
}  // namespace yvo
