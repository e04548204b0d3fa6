/*
 * Provides test helpers for the tutorial code. They turn XML text into a stream reader, a script
 * or a single action, give scene nodes show and hide states, and pass events to an event target.
 * TutorialStage builds a scene root and a template collection that holds the window, icon-window
 * and arrow templates. It then creates a GTutorialController over them through make. That call
 * must come before arrowCount or arrow, because both read the controller's arrow layer.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/tutorial/GTutorialAction.h"
#include "game/tutorial/GTutorialController.h"
#include "game/tutorial/GTutorialScript.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeSceneHost.h"

namespace plimova {
namespace testing {

// Node names and state names both go through this id, so isInState can compare ids rather than
// strings.
inline int32_t tutorialName(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// A reader at the start of the ASCII document.
inline yvo::RefPointer<yvo::CXmlStreamReader> readerOver(const std::string& text) {
  // The text is copied without its terminator into a block one byte longer than the text. Only
  // text.size() bytes are passed to the file as its length.
  auto* block = new uint8_t[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  auto file = yvo::RefPointer<yvo::IReadableFile>::adopt(new yvo::CMemoryReadableFile(
      block, static_cast<int32_t>(text.size()), u"levels/tutorials/Test.xml", true));
  return yvo::RefPointer<yvo::CXmlStreamReader>::adopt(new yvo::CXmlStreamReader(file.get()));
}

inline yvo::RefPointer<GTutorialScript> scriptOf(const std::string& text) {
  auto script = yvo::RefPointer<GTutorialScript>::adopt(new GTutorialScript());
  // A null second argument is passed to read, so the script is read with no target.
  script->read(*readerOver(text), nullptr);
  return script;
}

// The action of one "Action" element (whose attributes are given), as a hint reads it.
template <typename Kind>
yvo::RefPointer<Kind> actionOf(const std::string& attributes) {
  auto reader = readerOver("<Action " + attributes + "/>");
  // This skips whatever comes before the first element, so the attributes read below are that
  // element's own.
  while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
  }
  auto action = yvo::RefPointer<GTutorialAction>::adopt(
      GTutorialAction::create(reader->attributeText(u"Type"), nullptr));
  if (action) action->read(*reader);
  // dynamic_cast gives null when the Type text makes a class other than Kind, and callers use that
  // null to fail their ASSERT_TRUE. retain takes its own reference, because the adopted one is
  // dropped when action goes out of scope.
  return yvo::RefPointer<Kind>::retain(dynamic_cast<Kind*>(action.get()));
}

// A state that shows (or hides) its node as it starts.
inline void giveShowState(yvo::BaseNode* node, const char* name, bool visible) {
  // The state and its SetProps action are each released right after being handed on, so the node
  // keeps the only references the helper made.
  auto* state = new yvo::NodeState(tutorialName(name));
  auto* action = new yvo::SetProps();
  action->getBag().addBool("Visible", visible);
  state->addStartAction(action);
  action->release();
  node->addState(state);
  state->release();
}

inline bool isInState(const yvo::BaseNode* node, const char* name) {
  // A null node, or a node with no current state, counts as not being in the named state.
  const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
  return state != nullptr && state->getNameId() == tutorialName(name);
}

template <typename Event, typename... Args>
bool offer(yvo::IEventTarget& target, Args... args) {
  // The event is built from the forwarded arguments, and its reference is held only for the
  // duration of onEvent. The result is whatever the target returns.
  auto event = yvo::RefPointer<Event>::adopt(new Event(args...));
  return target.onEvent(event.get());
}

// A scene with the tutorial's templates, as the game's assets give them: the windows show on
// "NavTo" and hide on "NavFrom", an arrow shows on "OnAppear" and hides on "OnDisappear".
class TutorialStage {
 public:
  // The values are bit flags, and kAll is the three of them combined. A test can leave out a
  // template, such as the arrow, by passing a mask without its bit.
  enum Templates : uint32_t {
    kWindow = 1,
    kIconWindow = 2,
    kArrow = 4,
    kAll = 7,
  };

  explicit TutorialStage(uint32_t templates = kAll)
      : root(yvo::RefPointer<yvo::BaseNode>::adopt(
            new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr))),
        collection(yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
            new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, nullptr))) {
    // root and collection are built in the initializer list. Their member declarations come before
    // content, so they exist before the body uses content.
    root->setSceneManager(&manager, &scene);
    sceneNode = add(root.get(), "Scene");
    if (templates & kWindow) {
      yvo::BaseNode* window = add(collection.get(), "TutorialWindow");
      giveWindowStates(window);
      add<yvo::TextNode>(window, "Text");
      add(window, "Velna");
    }
    if (templates & kIconWindow) {
      yvo::BaseNode* icon = add(collection.get(), "TutorialIconWindow");
      giveWindowStates(icon);
      add<yvo::TextNode>(icon, "Text");
      add<yvo::SpriteNode>(icon, "Icon");
    }
    if (templates & kArrow) {
      yvo::BaseNode* arrow = add(collection.get(), "TutorialArrow");
      // The arrow template starts hidden, and it becomes visible only when its "OnAppear" state
      // starts.
      arrow->setVisible(false);
      giveShowState(arrow, "OnAppear", true);
      giveShowState(arrow, "OnDisappear", false);
    }
    // OnLoaded runs only after all of the chosen templates have been added under the collection.
    collection->OnLoaded();
    // The texture is registered in the fake content manager under this path, so that code looking
    // up the path finds it.
    picture = content->add<yvo::CAtlasTexture>(u"scenes/images/Tutorial/Pad.png");
  }
  ~TutorialStage() {
    // The controller is released before the nodes it was built over are destroyed.
    controller = nullptr;
    root->destroyChildren();
  }

  template <typename Node = yvo::BaseNode>
  Node* add(yvo::BaseNode* parent, const char* name) {
    auto* node = new Node(yvo::NodeCreationContext(), parent, nullptr);
    node->setName(tutorialName(name));
    // The parent keeps the node alive after this release, so the returned pointer lasts only as
    // long as the parent holds it.
    node->release();
    return node;
  }

  static void giveWindowStates(yvo::BaseNode* window) {
    giveShowState(window, "NavTo", true);
    giveShowState(window, "NavFrom", false);
  }

  // A new controller over the scene, loaded from the text.
  GTutorialController& make(const std::string& text, GGameLevelScene* target = nullptr) {
    // A second call replaces the earlier controller and releases it.
    controller = yvo::RefPointer<GTutorialController>::adopt(
        new GTutorialController(sceneNode, collection.get(), content.get()));
    controller->load(readerOver(text).get(), target);
    return *controller;
  }

  // Both this and arrow need make to have run first, because controller is null until then.
  uint32_t arrowCount() const { return controller->getArrowLayer()->getChildCount(); }
  yvo::BaseNode* arrow(uint32_t index) const {
    return controller->getArrowLayer()->getChild(index);
  }

  // manager and scene are declared before root, so they are destroyed after it. root holds
  // pointers to both of them.
  yvo::testing::FakeSceneManager manager;
  yvo::testing::FakeScene scene;
  yvo::RefPointer<yvo::BaseNode> root;
  yvo::RefPointer<yvo::TemplateCollectionNode> collection;
  yvo::RefPointer<yvo::testing::FakeContentManager> content =
      yvo::RefPointer<yvo::testing::FakeContentManager>::adopt(
          new yvo::testing::FakeContentManager());
  yvo::CAtlasTexture* picture = nullptr;
  yvo::BaseNode* sceneNode = nullptr;
  yvo::RefPointer<GTutorialController> controller;
};

}  // namespace testing
}  // namespace plimova
