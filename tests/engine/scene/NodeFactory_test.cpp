/*
 * Checks the factory that makes engine nodes and actions from class names. A lookup needs the
 * exact name, each engine class comes back under the name it reports, and a registration succeeds
 * only for a free name with a non-null creator. Made objects carry one reference for the caller,
 * no parent and the creation context passed in. Registered names are listed in code-unit order,
 * and actions can be made through the IActionFactory interface or through the factory's overload
 * that takes a context.
 */
#include "engine/scene/NodeFactory.h"

#include <gtest/gtest.h>

#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/KeyFrame.h"

namespace yvo {
namespace {

// A node class of the game's kind, registered by name.
class RegisteredNode : public BaseNode {
  // Type id 1100 sets it apart from every engine class tested below.
  YVO_TYPE(BaseNode, 1100)

 public:
  RegisteredNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* manager)
      : BaseNode(context, parent, manager) {}
  const WString& getClassName() const override {
    static const WString* name = new WString(u"GameNode");
    return *name;
  }
  // Makes a node with no parent and no manager, since the creator gets only the context.
  static BaseNode* create(const NodeCreationContext& context) {
    return new RegisteredNode(context, nullptr, nullptr);
  }
};

// A class that tries to take over an engine name.
class Impostor : public BaseNode {
  YVO_TYPE(BaseNode, 1101)

 public:
  explicit Impostor(const NodeCreationContext& context) : BaseNode(context, nullptr, nullptr) {}
  static BaseNode* create(const NodeCreationContext& context) { return new Impostor(context); }
};

class ImpostorAction : public Base {
 public:
  static Base* create() { return new ImpostorAction(); }
};

// Copies the names into standard strings so a whole list can be compared in one EXPECT_EQ.
std::vector<std::u16string> namesOf(const Array<WString>& names) {
  std::vector<std::u16string> texts;
  for (uint32_t i = 0; i < names.size(); ++i) texts.emplace_back(names[i].c_str());
  return texts;
}

// The node carries the context's pathId 7, and the caller holds its only reference. Other case, a
// trailing space, a prefix, an empty name, or class names the factory has no creator for all give
// null.
TEST(NodeFactoryTest, MakesTheEngineNodeByItsExactName) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  const NodeCreationContext context(nullptr, 7);
  BaseNode* node = factory->createNode(u"BaseNode", context);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getRefCount(), 1);
  EXPECT_EQ(node->getTypeId(), 0);
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(node->getSceneManager(), nullptr);
  EXPECT_EQ(node->getCreationContext().pathId, 7);
  node->release();

  for (const char16_t* name : {u"basenode", u"BASENODE", u"BaseNode ", u"Base", u"",
                               u"BaseProgressBarNode", u"MessageBoxNode"}) {
    EXPECT_EQ(factory->createNode(name, context), nullptr) << String(name).c_str();
  }
}

TEST(NodeFactoryTest, MakesEveryBuiltEngineNodeClassUnderItsClassName) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  const struct {
    const char16_t* name;
    int32_t typeId;
  } cases[] = {
      {u"BaseNode", 0},
      {u"SpriteNode", 3},
      {u"NineGridSpriteNode", 4},
      {u"ControlNode", 5},
      {u"ButtonNode", 9},
      {u"BackButtonNode", 10},
      {u"CheckBoxNode", 11},
      {u"EditNode", 12},
      {u"ProgressBarNode", 15},
      {u"SliderNode", 16},
      {u"TemplateCollectionNode", 20},
      {u"TextNode", 2},
      {u"SceneNode", 6},
      {u"ParticleSystemNode", 17},
      {u"SoundNode", 18},
      {u"SpawnerNode", 19},
      {u"TabSceneNode", 8},
      {u"ListNode", 13},
  };
  // SCOPED_TRACE labels any failure with the class name, and adopt takes the creation reference so
  // each node is freed at the end of its loop pass.
  for (const auto& entry : cases) {
    SCOPED_TRACE(String(entry.name).c_str());
    auto node = RefPointer<BaseNode>::adopt(factory->createNode(entry.name, NodeCreationContext()));
    ASSERT_NE(node.get(), nullptr);
    EXPECT_EQ(node->getTypeId(), entry.typeId);
    EXPECT_EQ(node->getRefCount(), 1);
    EXPECT_EQ(node->getParent(), nullptr);
    // Scene files store the class name, so it must lead back to the same creator.
    EXPECT_EQ(node->getClassName(), WString(entry.name));
  }
}

// Registering over an engine name fails, and the engine creator still answers. The same holds for
// a game name already taken, and a null creator is refused without registering the name.
TEST(NodeFactoryTest, AFirstCreatorKeepsItsName) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  EXPECT_FALSE(factory->registerNodeClass(u"BaseNode", &Impostor::create));
  BaseNode* node = factory->createNode(u"BaseNode", NodeCreationContext());
  EXPECT_EQ(node->getTypeId(), 0);
  node->release();

  EXPECT_TRUE(factory->registerNodeClass(u"GameNode", &RegisteredNode::create));
  EXPECT_FALSE(factory->registerNodeClass(u"GameNode", &Impostor::create));
  EXPECT_FALSE(factory->registerNodeClass(u"Other", nullptr));
  EXPECT_FALSE(factory->isNodeClassRegistered(u"Other"));
  node = factory->createNode(u"GameNode", NodeCreationContext(nullptr, 3));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getTypeId(), 1100);
  EXPECT_EQ(node->getCreationContext().pathId, 3);
  EXPECT_EQ(node->getRefCount(), 1);
  node->release();
}

TEST(NodeFactoryTest, NamesAreOrderedByUnitValueWithPrefixesFirst) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  // Upper case sorts before lower case, and a unit above 0x7F after both.
  const char16_t* names[] = {u"GadgetNode", u"Gadget", u"gadget", u"Gadget\u00e9", u"Gadgez"};
  for (const char16_t* name : names) {
    EXPECT_TRUE(factory->registerNodeClass(name, &RegisteredNode::create));
  }
  const std::vector<std::u16string> expected = {
      u"BackButtonNode",
      u"BaseNode",
      u"ButtonNode",
      u"CheckBoxNode",
      u"ControlNode",
      u"EditNode",
      u"Gadget",
      u"GadgetNode",
      u"Gadget\u00e9",
      u"Gadgez",
      u"ListNode",
      u"NineGridSpriteNode",
      u"ParticleSystemNode",
      u"ProgressBarNode",
      u"SceneNode",
      u"SliderNode",
      u"SoundNode",
      u"SpawnerNode",
      u"SpriteNode",
      u"TabSceneNode",
      u"TemplateCollectionNode",
      u"TextNode",
      u"gadget",
  };
  EXPECT_EQ(namesOf(factory->getNodeClassNames()), expected);
  // The shorter name is a key of its own.
  EXPECT_TRUE(factory->isNodeClassRegistered(u"Gadget"));
  EXPECT_FALSE(factory->isNodeClassRegistered(u"Gadg"));
}

// The action list holds the three engine classes in order. Each is made with one reference, type
// id 1 to 3 and its own class name, both through the const interface and through the overload
// taking a context. The KeyFrame name cannot be taken over, while a new name such as Pause can be
// registered.
TEST(NodeFactoryTest, MakesTheEngineActionsByName) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  EXPECT_EQ(namesOf(factory->getActionClassNames()),
            (std::vector<std::u16string>{u"KeyFrame", u"SetProps", u"SetStates"}));
  const struct {
    const char16_t* name;
    int32_t typeId;
  } cases[] = {{u"KeyFrame", 1}, {u"SetProps", 2}, {u"SetStates", 3}};
  const IActionFactory& asReader = *factory;
  for (const auto& entry : cases) {
    auto made = RefPointer<Base>::adopt(asReader.createAction(entry.name));
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(made->getTypeId(), entry.typeId);
    EXPECT_EQ(made->getRefCount(), 1);
    EXPECT_EQ(made->getClassName(), WString(entry.name));
    made = RefPointer<Base>::adopt(factory->createAction(entry.name, NodeCreationContext()));
    EXPECT_EQ(made->getTypeId(), entry.typeId);
  }
  EXPECT_EQ(factory->createAction(u"keyframe"), nullptr);
  EXPECT_EQ(factory->createAction(u"Base"), nullptr);

  EXPECT_FALSE(factory->registerActionClass(u"KeyFrame", &ImpostorAction::create));
  EXPECT_NE(castToKeyFrameAction(RefPointer<Base>::adopt(factory->createAction(u"KeyFrame")).get()),
            nullptr);
  EXPECT_TRUE(factory->registerActionClass(u"Pause", &ImpostorAction::create));
  EXPECT_NE(RefPointer<Base>::adopt(factory->createAction(u"Pause")).get(), nullptr);
}

}  // namespace
}  // namespace yvo
