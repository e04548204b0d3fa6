// Reads arbitrary bytes as a tutorial file into a controller over a scene with the tutorial's
// templates and no level, then runs it: a restart, twenty updates and a few clicks between.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "game/tutorial/GTutorialController.h"

namespace {

// The creation reference is released right away, so the returned pointer is valid only while the
// parent keeps the node.
template <typename Node = yvo::BaseNode>
Node* addNamed(yvo::BaseNode* parent, const char* name) {
  auto* node = new Node(yvo::NodeCreationContext(), parent, nullptr);
  node->setName(yvo::NameRegistry::intern(yvo::String(name)));
  node->release();
  return node;
}

// Builds the three templates the tutorial asks for: a window with a Text and a Velna child, an
// icon window with a Text and an Icon sprite, and an arrow. OnLoaded is called only after every
// child is in place.
yvo::TemplateCollectionNode* makeTemplates() {
  auto* templates = new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, nullptr);
  yvo::BaseNode* window = addNamed(templates, "TutorialWindow");
  addNamed<yvo::TextNode>(window, "Text");
  addNamed(window, "Velna");
  yvo::BaseNode* icon = addNamed(templates, "TutorialIconWindow");
  addNamed<yvo::TextNode>(icon, "Text");
  addNamed<yvo::SpriteNode>(icon, "Icon");
  addNamed(templates, "TutorialArrow");
  templates->OnLoaded();
  return templates;
}

// Hands one freshly made event to the controller, then drops the creation reference.
template <typename Event, typename... Args>
void offer(plimova::GTutorialController& controller, Args... args) {
  auto* event = new Event(args...);
  controller.onEvent(event);
  event->release();
}

// Each round sends two events from one of five groups. A lookup that finds nothing leaves a null
// pointer, and the events still go out with it.
void clickAround(plimova::GTutorialController& controller, yvo::BaseNode* scene, int32_t round) {
  yvo::BaseNode* skipButton =
      scene->findChildByName(yvo::NameRegistry::intern(yvo::String("SkipTutorialButton")), 1);
  auto* list = yvo::kind_cast<yvo::ListNode>(
      scene->findChildByName(yvo::NameRegistry::intern(yvo::String("ItemsList")), 1));
  switch (round % 5) {
    case 0:
      offer<yvo::CEventInputMouseLeftDown>(controller, 10, 10);
      offer<yvo::CEventNodeClickFinishedNotify>(controller, skipButton);
      break;
    case 1:
      offer<yvo::CEventNodeClicked>(controller, static_cast<yvo::BaseNode*>(list));
      // A click-finished notice with no node, besides the one for the skip button in case 0.
      offer<yvo::CEventNodeClickFinishedNotify>(controller, static_cast<yvo::BaseNode*>(nullptr));
      break;
    case 2:
      offer<yvo::CEventListItemClicked>(controller, list, round);
      offer<plimova::GEventShopItemClicked>(controller, round);
      break;
    case 3:
      // The client, object and location events carry null nodes, since the scene has no level.
      offer<plimova::GEventClientPicked>(controller, static_cast<plimova::GClientNode*>(nullptr),
                                         static_cast<plimova::GClientNode*>(nullptr), true);
      offer<plimova::GEventObjectClicked>(controller, static_cast<yvo::BaseNode*>(nullptr), false);
      break;
    default:
      offer<plimova::GEventClientStateChanged>(
          controller, static_cast<plimova::GClientNode*>(nullptr), round, 0);
      offer<plimova::GEventLocationStateChanged>(
          controller, static_cast<plimova::GLocationNode*>(nullptr), round, 0);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // One extra byte, so a zero-length input still allocates.
  auto* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size),
                                            u"levels/tutorials/Fuzz.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();

  // The scene starts with exactly two named children; the count checks at the end depend on that.
  auto* scene = new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr);
  addNamed(scene, "SkipTutorialButton");
  addNamed<yvo::ListNode>(scene, "ItemsList");
  yvo::TemplateCollectionNode* templates = makeTemplates();
  auto* content = new yvo::CContentManager();
  auto* controller = new plimova::GTutorialController(scene, templates, content);
  // A null reader behind an empty or broken file must still leave a controller that can be
  // restarted and updated.
  controller->load(reader, nullptr);
  reader->release();

  // The restart comes before the first update.
  controller->restart();
  for (int32_t i = 0; i < 20; ++i) {
    // Clicks happen at i = 1, 5, 9, 13 and 17, giving rounds 1, 0, 4, 3 and 2 modulo 5, so each
    // case of clickAround runs once.
    if (i % 4 == 1) clickAround(*controller, scene, i);
    const int32_t before = controller->getHintIndex();
    const bool running = controller->update(7);
    const int32_t index = controller->getHintIndex();
    const uint32_t hints = controller->getScript()->hints.size();
    // An update runs exactly while a hint is current, and never moves back.
    if (running != (static_cast<uint32_t>(before) < hints)) std::abort();
    if (index < before) std::abort();
  }
  // Arrows are only ever added under the layer, never elsewhere.
  if (scene->getChildCount() != 5u) std::abort();

  controller->release();
  // Releasing the controller must remove everything it added and leave only the two original
  // children.
  if (scene->getChildCount() != 2u) std::abort();
  content->release();
  templates->release();
  scene->release();
  return 0;
}
