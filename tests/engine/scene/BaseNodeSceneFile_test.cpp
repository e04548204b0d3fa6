// Scene files: how nodes read and write their "SceneNode" elements, and how trees are cloned.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeSceneFileProcessor.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::FakeFilesManager;
using testing::FakeScene;
using testing::FakeSceneManager;
using testing::SceneFileProcessors;

// Shared across tests: GameNode::OnLoaded appends to it, and the fixture clears it in SetUp so
// each test sees only its own calls.
std::vector<std::string>& loadedLog() {
  static std::vector<std::string> log;
  return log;
}

// An unset name is -1 and becomes ""; any other id is looked up in NameRegistry.
std::string nameOf(const BaseNode* node) {
  return node->getName() == -1 ? "" : NameRegistry::getName(node->getName()).c_str();
}

// A game class: notes its OnLoaded calls and keeps its class through clones.
class GameNode : public BaseNode {
  YVO_TYPE(BaseNode, 1100)

 public:
  GameNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* manager)
      : BaseNode(context, parent, manager) {}
  const WString& getClassName() const override {
    static const WString* name = new WString(u"GameNode");
    return *name;
  }
  // cloneAs with its own class makes the copy a GameNode, so a cloned tree keeps its classes
  // instead of falling back to BaseNode.
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    return cloneAs<GameNode>(parent, manager);
  }
  // Logging the name lets tests check the order in which loading finishes: children before their
  // parent.
  void OnLoaded() override { loadedLog().push_back(nameOf(this)); }
  // Factory entry: the node is made with no parent and no manager, and is placed later by
  // readFromXml or addChild.
  static BaseNode* create(const NodeCreationContext& context) {
    return new GameNode(context, nullptr, nullptr);
  }
};

class OtherNode : public GameNode {
  YVO_TYPE(GameNode, 1101)

 public:
  using GameNode::GameNode;
  const WString& getClassName() const override {
    static const WString* name = new WString(u"OtherNode");
    return *name;
  }
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    return cloneAs<OtherNode>(parent, manager);
  }
  static BaseNode* create(const NodeCreationContext& context) {
    return new OtherNode(context, nullptr, nullptr);
  }
};

// Game classes are registered by exact name. BaseNode is made without an entry, and lookups match
// case, since "gamenode" finds nothing.
RefPointer<NodeFactory> makeFactory() {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  factory->registerNodeClass(u"GameNode", &GameNode::create);
  factory->registerNodeClass(u"OtherNode", &OtherNode::create);
  return factory;
}

// Keeps the low byte of each unit, which is enough for the ASCII text these tests write and
// compare.
std::string narrow(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

// The node's element as written, the UTF-16 units narrowed.
std::string writeText(BaseNode& node) {
  // The writer lives only inside this block, so it is released before the file's bytes are read
  // back.
  auto file = RefPointer<CVirtualFile>::adopt(new CVirtualFile(u"out.zscn", 256));
  {
    auto writer = RefPointer<CXmlStreamWriter>::adopt(new CXmlStreamWriter(file.get()));
    node.writeToXml(writer.get());
  }
  // The file holds UTF-16 units of two bytes each, so half its size is the unit count; the read is
  // skipped when nothing was written.
  std::u16string units(static_cast<size_t>(file->getSize()) / 2, u'\0');
  file->seek(0);
  if (!units.empty()) file->read(&units[0], file->getSize());
  return narrow(units.c_str());
}

// A reader standing on the start tag of the first "SceneNode" of the text.
RefPointer<CXmlStreamReader> readerOn(const std::string& text) {
  auto* block = new uint8_t[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  auto file = RefPointer<IReadableFile>::adopt(
      new CMemoryReadableFile(block, static_cast<int32_t>(text.size()), u"in.zscn", true));
  auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(file.get()));
  // Steps past any declaration or other markup to the first SceneNode start tag; without one, the
  // reader runs to the end of the input.
  while (reader->readNext()) {
    if (reader->nodeKind() == XmlNodeKind::Element && reader->tagName() == WString(u"SceneNode"))
      break;
  }
  return reader;
}

// The root read from the text as a node of its "Type".
RefPointer<BaseNode> readTree(const std::string& text, const NodeFactory& factory,
                              bool* ended = nullptr) {
  // The root's class comes from its Type attribute. An unknown type gives null, and nothing more
  // is read. readFromXml's result, false when the input ends early, goes to *ended.
  auto reader = readerOn(text);
  auto root = RefPointer<BaseNode>::adopt(
      factory.createNode(reader->attributeText(u"Type"), NodeCreationContext()));
  if (!root) return root;
  const bool done = root->readFromXml(reader.get(), &factory);
  if (ended) *ended = done;
  return root;
}

// Classes and names of a tree, depth first: "Class:name(children)".
std::string shapeOf(const BaseNode* node) {
  std::string shape = narrow(node->getClassName().c_str()) + ":" + nameOf(node);
  if (node->getChildCount() == 0) return shape;
  shape += "(";
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    if (i) shape += ",";
    shape += shapeOf(node->getChild(i));
  }
  return shape + ")";
}

// Each state is shown as "Name>Next" in the node's list order, with an empty next when it is -1.
std::vector<std::string> stateNames(const BaseNode* node) {
  std::vector<std::string> names;
  for (NodeState* state : node->getStates()) {
    names.push_back(
        std::string(state->getName().c_str()) + ">" +
        (state->getNextState() == -1 ? "" : NameRegistry::getName(state->getNextState()).c_str()));
  }
  return names;
}

// Returned so tests can compare identity with the state the node reports later.
RefPointer<NodeState> addState(BaseNode& node, const char* name, const char* next = nullptr) {
  auto state = RefPointer<NodeState>::adopt(new NodeState(testing::nameId(name)));
  if (next) state->setNextState(testing::nameId(next));
  node.addState(state.get());
  return state;
}

class SceneFileTest : public ::testing::Test {
 protected:
  // Each test starts with an empty log; the factory member is built again for every test.
  void SetUp() override { loadedLog().clear(); }
  RefPointer<NodeFactory> factory = makeFactory();
};

// Writing.

TEST_F(SceneFileTest, PlainNodeIsAStartAndAnEndTagOnly) {
  auto node = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  // A node left at its defaults writes neither Properties, States nor children, only its Type,
  // with CRLF line ends.
  EXPECT_EQ(writeText(*node), "<SceneNode Type=\"BaseNode\">\r\n</SceneNode>\r\n");
}

TEST_F(SceneFileTest, WrittenTreeHasPropertiesStatesAndChildrenIndentedByTabs) {
  auto root = RefPointer<BaseNode>::adopt(GameNode::create(NodeCreationContext()));
  root->setName(testing::nameId("root"));
  addState(*root, "Show", "Hide");
  // Passing the root as parent attaches the child, and the release that follows drops the
  // reference that came with new.
  auto* child = new BaseNode(NodeCreationContext(), root.get(), nullptr);
  // Only values that differ from the defaults are written, so this child's Properties hold
  // Visible=false alone.
  child->setVisible(false);
  child->release();
  // Ghosts are never saved, even one that stays listed.
  auto* marked = new BaseNode(NodeCreationContext(), root.get(), nullptr);
  marked->setGhost(true);
  marked->release();

  EXPECT_EQ(writeText(*root),
            "<SceneNode Type=\"GameNode\">\r\n"
            "\t<Properties>\r\n"
            "\t\t<string Name=\"Name\" Value=\"root\" />\r\n"
            "\t</Properties>\r\n"
            "\t<States>\r\n"
            "\t\t<State Name=\"Show\" NextState=\"Hide\">\r\n"
            "\t\t</State>\r\n"
            "\t</States>\r\n"
            "\t<SceneNode Type=\"BaseNode\">\r\n"
            "\t\t<Properties>\r\n"
            "\t\t\t<bool Name=\"Visible\" Value=\"false\" />\r\n"
            "\t\t</Properties>\r\n"
            "\t</SceneNode>\r\n"
            "</SceneNode>\r\n");
  // Writing with no writer fails.
  EXPECT_FALSE(root->writeToXml(nullptr));
}

TEST_F(SceneFileTest, WrittenTreeReadsBackTheSame) {
  auto root = RefPointer<BaseNode>::adopt(GameNode::create(NodeCreationContext()));
  root->setName(testing::nameId("root"));
  root->setDefaultState(testing::nameId("Idle"));
  addState(*root, "Idle");
  addState(*root, "Show", "Idle");
  auto* first = OtherNode::create(NodeCreationContext());
  first->setName(testing::nameId("first"));
  // Position, tint, hit flag, bounds and clipping are set to values other than their defaults, so
  // each must survive a write and a read.
  first->setPosition(Vector3d(10.0f, -20.5f, 3.0f));
  first->setTintColor(Color(0x80FF0000u));
  first->setCanBeHit(false);
  root->addChild(first);
  first->release();
  auto* second = new BaseNode(NodeCreationContext(), root.get(), nullptr);
  second->setName(testing::nameId("second"));
  second->setBounds(Vector3d(40.0f, 30.0f, 0.0f));
  second->setChildrenClipped(true);
  auto* leaf = GameNode::create(NodeCreationContext());
  leaf->setName(testing::nameId("leaf"));
  second->addChild(leaf);
  leaf->release();
  second->release();

  // Reading the written text must rebuild the same classes, names, states and properties, and
  // writing it again must give the same text.
  const std::string text = writeText(*root);
  auto back = readTree(text, *factory);
  ASSERT_TRUE(back);
  EXPECT_EQ(shapeOf(back.get()), "GameNode:root(OtherNode:first,BaseNode:second(GameNode:leaf))");
  EXPECT_EQ(back->getDefaultState(), testing::nameId("Idle"));
  EXPECT_EQ(stateNames(back.get()), stateNames(root.get()));
  // Reading records the default state but does not enter it.
  EXPECT_EQ(back->getCurrentState(), nullptr);
  const BaseNode* readFirst = back->getChild(0);
  EXPECT_TRUE(readFirst->getPosition().equals(Vector3d(10.0f, -20.5f, 3.0f), 0.0f));
  EXPECT_EQ(readFirst->getTintColor(), Color(0x80FF0000u));
  EXPECT_FALSE(readFirst->canBeHit());
  EXPECT_TRUE(back->getChild(1)->getBounds().equals(Vector3d(40.0f, 30.0f, 0.0f), 0.0f));
  EXPECT_TRUE(back->getChild(1)->isChildrenClipped());
  EXPECT_EQ(writeText(*back), text);
}

// Reading.

TEST_F(SceneFileTest, ClassOverrideWinsWhenRegistered) {
  // ClassOverride names the class to make when the factory knows it. An unknown or empty override
  // falls back to Type, and when neither is known the element is skipped.
  const struct {
    const char* attributes;
    const char* shape;
  } cases[] = {
      {"Type=\"BaseNode\" ClassOverride=\"OtherNode\"", "BaseNode:(OtherNode:c,BaseNode:after)"},
      {"Type=\"GameNode\" ClassOverride=\"Unknown\"", "BaseNode:(GameNode:c,BaseNode:after)"},
      {"Type=\"GameNode\" ClassOverride=\"\"", "BaseNode:(GameNode:c,BaseNode:after)"},
      // No class to make: the element and all it holds are dropped, its sibling is read.
      {"Type=\"Unknown\" ClassOverride=\"gamenode\"", "BaseNode:(BaseNode:after)"},
  };
  for (const auto& entry : cases) {
    const std::string text = std::string("<SceneNode Type=\"BaseNode\"><SceneNode ") +
                             entry.attributes +
                             "><Properties><string Name=\"Name\" Value=\"c\"/></Properties>"
                             "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" "
                             "Value=\"n\"/></Properties></SceneNode></SceneNode>"
                             "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" "
                             "Value=\"after\"/></Properties></SceneNode></SceneNode>";
    // The root holds two children: the one under test, which nests a node named n, and a sibling
    // named after, which must be read whatever happens to the first.
    auto root = readTree(text, *factory);
    // The made child keeps its own nested child.
    std::string shape = shapeOf(root.get());
    const std::string nested = "(BaseNode:n)";
    // Removes the nested child's part so all cases compare alike; it is absent when the element is
    // dropped.
    const size_t at = shape.find(nested);
    if (at != std::string::npos) shape.erase(at, nested.size());
    EXPECT_EQ(shape, entry.shape) << entry.attributes;
  }
}

TEST_F(SceneFileTest, ChildrenLoadBeforeTheirParentAndTakeTheContentManager) {
  auto manager = RefPointer<CContentManager>::adopt(new CContentManager());
  // Depth first: deep closes before mid's Properties are read, a self-closing child sits between
  // mid and last, and last comes at the end.
  auto reader = readerOn(
      "<SceneNode Type=\"GameNode\"><Properties><string Name=\"Name\" Value=\"top\"/>"
      "</Properties><SceneNode Type=\"GameNode\"><SceneNode Type=\"GameNode\">"
      "<Properties><string Name=\"Name\" Value=\"deep\"/></Properties></SceneNode>"
      "<Properties><string Name=\"Name\" Value=\"mid\"/></Properties></SceneNode>"
      "<SceneNode Type=\"GameNode\"/><SceneNode Type=\"GameNode\"><Properties>"
      "<string Name=\"Name\" Value=\"last\"/></Properties></SceneNode></SceneNode>");
  NodeCreationContext context;
  // The root's context carries the content manager and the file path; children get the manager but
  // no path, so their pathId is -1.
  context.init(manager.get(), u"scenes/top.zscn");
  auto root = RefPointer<BaseNode>::adopt(GameNode::create(context));
  EXPECT_TRUE(root->readFromXml(reader.get(), factory.get()));
  // OnLoaded runs once a node's whole subtree is read, so deep is logged before mid, and the root
  // comes last.
  EXPECT_EQ(loadedLog(), (std::vector<std::string>{"deep", "mid", "", "last", "top"}));
  // A self-closing child is made with no content and does not end its parent.
  EXPECT_EQ(shapeOf(root.get()),
            "GameNode:top(GameNode:mid(GameNode:deep),GameNode:,GameNode:last)");
  EXPECT_EQ(root->getCreationContext().getPath(), WString(u"scenes/top.zscn"));
  const BaseNode* deep = root->getChild(0)->getChild(0);
  EXPECT_EQ(deep->getCreationContext().contentManager, manager.get());
  EXPECT_EQ(deep->getCreationContext().pathId, -1);
  // After reading, the parent's reference is the only one the nested node has.
  EXPECT_EQ(deep->getRefCount(), 1);
}

TEST_F(SceneFileTest, ElementsOfOtherNamesAreSeenThrough) {
  // Comments, text and elements with other names are stepped through rather than skipped, so
  // Properties inside Extra still name the root, and a SceneNode inside Group still becomes its
  // child.
  auto root = readTree(
      "<SceneNode Type=\"BaseNode\"><!-- note -->text<Extra><Properties>"
      "<string Name=\"Name\" Value=\"inner\"/></Properties></Extra><Group>"
      "<SceneNode Type=\"BaseNode\"></SceneNode></Group></SceneNode>",
      *factory);
  EXPECT_EQ(shapeOf(root.get()), "BaseNode:inner(BaseNode:)");
}

TEST_F(SceneFileTest, FirstOfTwoStatesOfOneNameStays) {
  // The second State named Show is ignored, so Show keeps next A; Hide has no NextState and gets
  // -1, and each state read targets its node.
  auto root = readTree(
      "<SceneNode Type=\"BaseNode\"><States><State Name=\"Show\" NextState=\"A\"></State>"
      "<State Name=\"Show\" NextState=\"B\"></State><State Name=\"Hide\"></State></States>"
      "</SceneNode>",
      *factory);
  EXPECT_EQ(stateNames(root.get()).size(), 2u);
  EXPECT_EQ(root->getState(testing::nameId("Show"))->getNextState(), testing::nameId("A"));
  EXPECT_EQ(root->getState(testing::nameId("Hide"))->getNextState(), -1);
  EXPECT_EQ(root->getState(testing::nameId("Show"))->getTarget(), root.get());
}

TEST_F(SceneFileTest, DefaultStateReadLastWins) {
  // DefaultState can come from the node's Properties or from Properties inside States; whichever
  // is read later sets it.
  const std::string inProperties =
      "<Properties><string Name=\"DefaultState\" Value=\"FromNode\"/></Properties>";
  const std::string inStates =
      "<States><Properties><string Name=\"DefaultState\" Value=\"FromStates\"/></Properties>"
      "<State Name=\"FromNode\"></State><State Name=\"FromStates\"></State></States>";
  auto first = readTree("<SceneNode Type=\"BaseNode\">" + inProperties + inStates + "</SceneNode>",
                        *factory);
  EXPECT_EQ(first->getDefaultState(), testing::nameId("FromStates"));
  auto second = readTree("<SceneNode Type=\"BaseNode\">" + inStates + inProperties + "</SceneNode>",
                         *factory);
  EXPECT_EQ(second->getDefaultState(), testing::nameId("FromNode"));
  EXPECT_EQ(second->getCurrentState(), nullptr);
}

TEST_F(SceneFileTest, InputEndingEarlyStillFinishesTheNodes) {
  bool ended = true;
  // The input stops inside the child's Properties: readFromXml returns false, yet the child keeps
  // its name, and both nodes get OnLoaded, child first.
  auto root = readTree(
      "<SceneNode Type=\"GameNode\"><SceneNode Type=\"GameNode\"><Properties>"
      "<string Name=\"Name\" Value=\"cut\"/>",
      *factory, &ended);
  EXPECT_FALSE(ended);
  EXPECT_EQ(shapeOf(root.get()), "GameNode:(GameNode:cut)");
  EXPECT_EQ(loadedLog(), (std::vector<std::string>{"cut", ""}));
}

TEST_F(SceneFileTest, NestingBeyondTheLimitIsDroppedNotRecursed) {
  // Stray end tags keep the XML reader's depth low while every start would nest a node.
  std::string text;
  // 2000 start tags would nest 2000 levels, but the read keeps a chain of only 256 children below
  // the root.
  for (int i = 0; i < 2000; ++i) text += "<SceneNode Type=\"BaseNode\"></x>";
  auto root = readTree(text, *factory);
  int depth = 0;
  for (const BaseNode* node = root.get(); node->getChildCount() > 0; node = node->getChild(0))
    ++depth;
  EXPECT_EQ(depth, 256);
}

// Cloning.

TEST_F(SceneFileTest, CloneCopiesTheTreeChildrenFirst) {
  FakeSceneManager sourceManager;
  // The source carries pathId 5 and a scene manager; the clone must copy the pathId and take the
  // manager passed to clone.
  auto source = RefPointer<BaseNode>::adopt(
      new GameNode(NodeCreationContext(nullptr, 5), nullptr, &sourceManager));
  source->setName(testing::nameId("src"));
  source->setPosition(Vector3d(1.0f, 2.0f, 3.0f));
  source->setRotation(Vector3d(0.0f, 0.0f, 45.0f));
  source->setScale(Vector3d(2.0f, 2.0f, 1.0f));
  source->setPivotPoint(Vector2d(5.0f, 6.0f));
  source->setTintColor(Color(0x11223344u));
  source->setVisible(false);
  source->setChildrenClipped(true);
  // The source's transform is brought up to date so its absolute matrix can be compared with the
  // clone's.
  source->updateAbsoluteTransform();
  addState(*source, "Idle", "Idle");
  source->setDefaultState(testing::nameId("Idle"));
  auto* a = new OtherNode(NodeCreationContext(), source.get(), nullptr);
  a->setName(testing::nameId("a"));
  auto* b = new GameNode(NodeCreationContext(), a, nullptr);
  b->setName(testing::nameId("b"));
  b->release();
  a->release();
  // A ghost child is left out of the clone, just as it is left out of the written text.
  auto* ghost = new GameNode(NodeCreationContext(), source.get(), nullptr);
  ghost->setGhost(true);
  ghost->release();
  // Cleared so that only the clone's OnLoaded calls are logged.
  loadedLog().clear();

  FakeSceneManager otherManager;
  // With no parent, the clone comes back holding one reference for the caller, and its nodes
  // finish loading child first: b, then a, then src.
  auto copy = RefPointer<BaseNode>::adopt(source->clone(nullptr, &otherManager));
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->getParent(), nullptr);
  EXPECT_EQ(loadedLog(), (std::vector<std::string>{"b", "a", "src"}));
  EXPECT_EQ(shapeOf(copy.get()), "GameNode:src(OtherNode:a(GameNode:b))");
  EXPECT_EQ(copy->getCreationContext().pathId, 5);
  EXPECT_EQ(copy->getSceneManager(), &otherManager);
  EXPECT_EQ(copy->getChild(0)->getSceneManager(), &otherManager);
  EXPECT_EQ(copy->getChild(0)->getChild(0)->getSceneManager(), &otherManager);
  // The same written text means every saved property and state matches, and the ghost is absent
  // from both.
  EXPECT_EQ(writeText(*copy), writeText(*source));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(copy->getAbsoluteTransform()[i], source->getAbsoluteTransform()[i]) << i;
  }
  // The copy's dirty flags are its own, and its default state runs on its own states.
  EXPECT_TRUE(copy->isTransformDirty());
  ASSERT_NE(copy->getCurrentState(), nullptr);
  EXPECT_NE(copy->getCurrentState(), source->getState(testing::nameId("Idle")));
  EXPECT_EQ(copy->getCurrentState()->getTarget(), copy.get());

  // Without a manager the source's is taken.
  auto same = RefPointer<BaseNode>::adopt(source->clone(nullptr, nullptr));
  EXPECT_EQ(same->getSceneManager(), &sourceManager);
}

TEST_F(SceneFileTest, CloneUnderAParentIsOwnedByTheParentAlone) {
  FakeScene scene;
  FakeSceneManager manager;
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  parent->setSceneManager(&manager, &scene);
  auto source = RefPointer<BaseNode>::adopt(GameNode::create(NodeCreationContext()));
  addState(*source, "Idle");
  source->setDefaultState(testing::nameId("Idle"));

  // With a parent given, the copy takes its scene and manager from the parent; the returned
  // pointer is not a reference for the caller.
  BaseNode* copy = source->clone(parent.get(), nullptr);
  ASSERT_EQ(parent->getChildCount(), 1u);
  EXPECT_EQ(parent->getChild(0), copy);
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->getScene(), &scene);
  EXPECT_EQ(copy->getSceneManager(), &manager);
  ASSERT_NE(copy->getCurrentState(), nullptr);
  EXPECT_EQ(copy->getCurrentState()->getNameId(), testing::nameId("Idle"));
  // Destroying the parent's children frees the copy, which the parent alone held.
  parent->destroyChildren();
}

// A node that leaves its parent as soon as it starts, as a self-destructing effect whose state
// ends at once does.
class LeavingNode : public BaseNode {
 public:
  using BaseNode::BaseNode;
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    return cloneAs<LeavingNode>(parent, manager);
  }
  void OnLoaded() override {
    // Detaching here drops the parent's reference, the only one a clone under a parent has.
    if (getParent()) setParent(nullptr);
  }
};

// Nobody holds such a copy: it is gone, not leaked, and the caller gets null.
TEST_F(SceneFileTest, ACloneThatLeavesItsParentAsItStartsIsReleased) {
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  auto source =
      RefPointer<BaseNode>::adopt(new LeavingNode(NodeCreationContext(), nullptr, nullptr));
  EXPECT_EQ(source->clone(parent.get(), nullptr), nullptr);
  EXPECT_EQ(parent->getChildCount(), 0u);
  // The leak checker at the end of the run finds no copy left behind.
}

TEST_F(SceneFileTest, CopyFromKeepsTheTargetsOwnPlaceAndStates) {
  FakeSceneManager manager;
  auto source = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  auto keep = addState(*source, "Show", "FromSource");
  auto* child = new BaseNode(NodeCreationContext(), source.get(), nullptr);
  child->release();

  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  auto* target = new BaseNode(NodeCreationContext(), parent.get(), &manager);
  target->release();
  target->setGhost(true);
  auto own = addState(*target, "Show", "FromTarget");
  // copyFrom keeps the target's parent, its ghost flag, and a state it already holds under the
  // same name, while the source's child is cloned in.
  target->copyFrom(*source, nullptr);
  EXPECT_EQ(target->getParent(), parent.get());
  EXPECT_TRUE(target->isGhost());
  EXPECT_EQ(target->getState(testing::nameId("Show")), own.get());
  EXPECT_EQ(target->getChildCount(), 1u);

  // A node copied into itself clones the children it had, once.
  source->copyFrom(*source, nullptr);
  // One child before the copy, two after.
  EXPECT_EQ(source->getChildCount(), 2u);
  // And copying an ancestor into a descendant ends.
  BaseNode* descendant = source->getChild(0);
  descendant->copyFrom(*source, nullptr);
  // The descendant had no children before and ends with two.
  EXPECT_EQ(descendant->getChildCount(), 2u);
}

// Files.

class SceneFileLoadTest : public SceneFileTest {
 protected:
  // The content manager reads from the fake files through a processor that uses the fixture's
  // factory, so loading resolves classes the same way readTree does.
  void SetUp() override {
    SceneFileTest::SetUp();
    files = RefPointer<FakeFilesManager>::adopt(new FakeFilesManager());
    processors = RefPointer<SceneFileProcessors>::adopt(new SceneFileProcessors(factory.get()));
    manager = RefPointer<CContentManager>::adopt(
        new CContentManager(nullptr, files.get(), processors.get()));
  }

  // Adopts the loaded root, whose class the processor made from the file's Type.
  RefPointer<BaseNode> load(const char16_t* path) {
    return RefPointer<BaseNode>::adopt(
        static_cast<BaseNode*>(manager->load(BaseNode::kContentType, path, false)));
  }
  // How many files the scene processor has read so far.
  int loads() const { return processors->processor->loads; }

  RefPointer<FakeFilesManager> files;
  RefPointer<SceneFileProcessors> processors;
  RefPointer<CContentManager> manager;
};

TEST_F(SceneFileLoadTest, FileChildrenComeFromTheirOwnFileRelativeToTheScene) {
  // File children resolve relative to the including file's folder, so parts/button.zscn is read
  // from scenes/parts/button.zscn; the missing file adds no child.
  files->put("scenes/menu.zscn",
             "<SceneNode Type=\"GameNode\"><SceneNode File=\"parts/button.zscn\"/>"
             "<SceneNode File=\"parts/button.zscn\"/><SceneNode File=\"parts/missing.zscn\"/>"
             "<SceneNode Type=\"BaseNode\"></SceneNode></SceneNode>");
  files->put("scenes/parts/button.zscn",
             "<?xml version=\"1.0\"?><SceneNode Type=\"OtherNode\"><Properties>"
             "<string Name=\"Name\" Value=\"button\"/></Properties>"
             "<SceneNode Type=\"BaseNode\"></SceneNode></SceneNode>");
  auto menu = load(u"scenes/menu.zscn");
  ASSERT_TRUE(menu);
  EXPECT_EQ(shapeOf(menu.get()),
            "GameNode:(OtherNode:button(BaseNode:),OtherNode:button(BaseNode:),BaseNode:)");
  // One read of the button's file; each child is a node of its own.
  EXPECT_EQ(loads(), 2);
  // Each included copy is separate: renaming the first and clearing its children leaves the second
  // with its name and its child.
  BaseNode* first = menu->getChild(0);
  BaseNode* second = menu->getChild(1);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->getRefCount(), 1);
  first->setName(testing::nameId("changed"));
  first->destroyChildren();
  EXPECT_EQ(nameOf(second), "button");
  EXPECT_EQ(second->getChildCount(), 1u);
  EXPECT_EQ(manager->getBasePathCount(), 1u);
}

TEST_F(SceneFileLoadTest, FileElementWithContentDoesNotEndItsParent) {
  // The File element's own content, the stray name and child, is discarded, and the parent still
  // reads the Properties after it and names itself a.
  files->put("a.zscn",
             "<SceneNode Type=\"BaseNode\"><SceneNode File=\"b.zscn\"><Properties>"
             "<string Name=\"Name\" Value=\"stray\"/></Properties><SceneNode Type=\"BaseNode\">"
             "</SceneNode></SceneNode><Properties><string Name=\"Name\" Value=\"a\"/>"
             "</Properties></SceneNode>");
  files->put("b.zscn", "<SceneNode Type=\"GameNode\"></SceneNode>");
  auto a = load(u"a.zscn");
  EXPECT_EQ(shapeOf(a.get()), "BaseNode:a(GameNode:)");
}

TEST_F(SceneFileLoadTest, FilesIncludingThemselvesEnd) {
  files->put("loop/a.zscn",
             "<SceneNode Type=\"BaseNode\"><SceneNode File=\"b.zscn\"/></SceneNode>");
  files->put("loop/b.zscn",
             "<SceneNode Type=\"GameNode\"><SceneNode File=\"a.zscn\"/></SceneNode>");
  files->put("self.zscn",
             "<SceneNode Type=\"BaseNode\"><SceneNode File=\"self.zscn\"/></SceneNode>");
  auto a = load(u"loop/a.zscn");
  ASSERT_TRUE(a);
  // The file read from outside goes round once more before the cycle is seen.
  EXPECT_EQ(shapeOf(a.get()), "BaseNode:(GameNode:(BaseNode:))");
  auto self = load(u"self.zscn");
  // The root keeps one included copy of itself, and that copy's own include adds nothing.
  EXPECT_EQ(shapeOf(self.get()), "BaseNode:(BaseNode:)");
}

TEST_F(SceneFileLoadTest, FileChildWithoutAContentManagerAttachesNothing) {
  files->put("b.zscn", "<SceneNode Type=\"GameNode\"></SceneNode>");
  // readTree uses a default creation context with no content manager, so the File child is dropped
  // and no file is read.
  auto root =
      readTree("<SceneNode Type=\"BaseNode\"><SceneNode File=\"b.zscn\"/></SceneNode>", *factory);
  EXPECT_EQ(root->getChildCount(), 0u);
  EXPECT_EQ(loads(), 0);
}

TEST_F(SceneFileLoadTest, SavedTreeLoadsBack) {
  auto root = RefPointer<BaseNode>::adopt(GameNode::create(NodeCreationContext()));
  root->setName(testing::nameId("saved"));
  addState(*root, "Show");
  auto* child = OtherNode::create(NodeCreationContext());
  child->setScale(Vector3d(0.5f, 0.5f, 1.0f));
  root->addChild(child);
  child->release();
  ASSERT_TRUE(manager->save(BaseNode::kContentType, root.get(), u"out/saved.zscn", nullptr));
  const std::string bytes = files->written("out/saved.zscn");
  ASSERT_GE(bytes.size(), 2u);
  // The saved bytes start with FF FE, the UTF-16 little-endian byte order mark.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The saved bytes are put back as input, so load reads exactly what save wrote.
  files->put("out/saved.zscn", bytes);
  auto back = load(u"out/saved.zscn");
  ASSERT_TRUE(back);
  EXPECT_EQ(shapeOf(back.get()), "GameNode:saved(OtherNode:)");
  // A state with no next state writes and reads back as "Show>".
  EXPECT_EQ(stateNames(back.get()), (std::vector<std::string>{"Show>"}));
  EXPECT_TRUE(back->getChild(0)->getScale().equals(Vector3d(0.5f, 0.5f, 1.0f), 0.0f));
}

}  // namespace
}  // namespace yvo
