#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/OSClock.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "platform/FakeClock.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace testing {

// Degrees to radians as the effect nodes convert them.
constexpr float kRadians = 0.017453292f;

inline int32_t nameId(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

inline yvo::CRandom& random() {
  return *yvo::CEngineServices::getInstance()->getRandom();
}

// A copy of the shared generator in its current state: replaying the draws an effect is to
// make on it gives the values the effect must get.
inline yvo::CRandom twinOfRandom() {
  return yvo::CRandom(random());
}

// A scene root in a fake scene whose scheduler runs on a fake clock: every tick steps the
// clock by one period and hands the time the clock moved to the scheduler.
class EffectRig {
 public:
  explicit EffectRig(uint32_t seed = 1234)
      : root(yvo::RefPointer<yvo::BaseNode>::adopt(
            new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr))) {
    root->setSceneManager(&manager, &scene);
    random().seed(seed);
  }
  ~EffectRig() { root->destroyChildren(); }

  // A node of the class made under parent (the root when null), held by its parent only.
  template <typename Node>
  Node* make(yvo::BaseNode* parent = nullptr,
             const yvo::NodeCreationContext& context = yvo::NodeCreationContext()) {
    auto* node = new Node(context, parent ? parent : root.get(), &manager);
    node->release();
    return node;
  }

  // count ticks of period milliseconds of the fake clock.
  void tick(uint32_t count = 1, uint32_t period = 30) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t before = clock.now();
      fakeClock.advanceMs(period);
      scene.scheduler().update(clock.now() - before);
    }
  }

  // One gathering of the tree for drawing.
  void draw() {
    yvo::RenderList list;
    root->collectRenderables(list);
  }

  // A template collection for the manager with one template of that name: a plain node with
  // a child, so the clones are seen to carry their subtree.
  yvo::BaseNode* addTemplate(const char* name) {
    if (!templates) {
      templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
          new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, nullptr));
      manager.templates = yvo::RefPointer<yvo::BaseNode>::retain(templates.get());
    }
    auto* node = new yvo::BaseNode(yvo::NodeCreationContext(), templates.get(), nullptr);
    node->setName(nameId(name));
    node->setVisible(false);
    auto* part = new yvo::BaseNode(yvo::NodeCreationContext(), node, nullptr);
    part->setName(nameId("Part"));
    part->release();
    node->release();
    templates->OnLoaded();
    return node;
  }

  yvo::platform::FakeClock fakeClock{1000};
  yvo::OSClock clock;
  yvo::testing::FakeSceneManager manager;
  yvo::testing::FakeScene scene;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates;
  yvo::RefPointer<yvo::BaseNode> root;
};

// Whether the parent lists the node among its children.
inline bool isListedChild(const yvo::BaseNode* parent, const yvo::BaseNode* node) {
  for (uint32_t i = 0; i < parent->getChildCount(); ++i) {
    if (parent->getChild(i) == node) return true;
  }
  return false;
}

// The names a node writes into a property bag, in order, without the base node's.
inline std::vector<std::string> ownBagNames(const yvo::BaseNode& node) {
  static const char* const kBase[] = {"Name",         "Visible",         "Position",   "Rotation",
                                      "Scale",        "Bounds",          "PivotPoint", "TintColor",
                                      "DefaultState", "ChildrenClipped", "CanBeHit"};
  yvo::CPropertyBag bag;
  node.getProperties(bag);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < bag.getCount(); ++i) {
    const std::string name = bag.getEntry(i).name.c_str();
    bool base = false;
    for (const char* b : kBase) base = base || name == b;
    if (!base) names.push_back(name);
  }
  return names;
}

// The node's scene-file element as written, the UTF-16 units narrowed.
inline std::string sceneFileText(yvo::BaseNode& node) {
  auto file = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"out.zscn", 256));
  {
    auto writer =
        yvo::RefPointer<yvo::CXmlStreamWriter>::adopt(new yvo::CXmlStreamWriter(file.get()));
    node.writeToXml(writer.get());
  }
  std::u16string units(static_cast<size_t>(file->getSize()) / 2, u'\0');
  file->seek(0);
  if (!units.empty()) file->read(&units[0], file->getSize());
  std::string text;
  for (char16_t unit : units) {
    if (unit != 0xFEFF && unit != 0) text += static_cast<char>(unit);
  }
  return text;
}

// The first "SceneNode" of the text read back as a node of its "Type" through the factory;
// null when the factory does not know the type.
inline yvo::RefPointer<yvo::BaseNode> readSceneFile(const std::string& text,
                                                    const yvo::NodeFactory& factory) {
  auto* block = new uint8_t[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  auto file = yvo::RefPointer<yvo::IReadableFile>::adopt(
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(text.size()), u"in.zscn", true));
  auto reader =
      yvo::RefPointer<yvo::CXmlStreamReader>::adopt(new yvo::CXmlStreamReader(file.get()));
  while (reader->readNext()) {
    if (reader->nodeKind() == yvo::XmlNodeKind::Element &&
        reader->tagName() == yvo::WString(u"SceneNode")) {
      break;
    }
  }
  auto node = yvo::RefPointer<yvo::BaseNode>::adopt(
      factory.createNode(reader->attributeText(u"Type"), yvo::NodeCreationContext()));
  if (node) node->readFromXml(reader.get(), &factory);
  return node;
}

// The text form of every entry of a node's property bag, "name=value" in order.
inline std::vector<std::string> bagTexts(const yvo::BaseNode& node) {
  yvo::CPropertyBag bag;
  node.getProperties(bag);
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < bag.getCount(); ++i) {
    const yvo::CPropertyBag::Entry& entry = bag.getEntry(i);
    texts.push_back(std::string(entry.name.c_str()) + "=" +
                    (entry.value ? entry.value->toString().c_str() : ""));
  }
  return texts;
}

// Gives the node a state of that name lasting length ms of the scene's time.
inline void giveState(yvo::BaseNode* node, const char* name, uint32_t length) {
  yvo::testing::giveTimedState(node, nameId(name), length);
}

}  // namespace testing
}  // namespace plimova
