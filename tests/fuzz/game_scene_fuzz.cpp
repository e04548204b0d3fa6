// Loads arbitrary bytes as a scene file that may hold any of the game's own classes (the shell's
// scenes, the map and its movers, level buttons, counters, sectors, progress bars, hints,
// decorations), runs a copy of it in a scene whose templates are the file's own (when it is a
// template collection), draws it without a driver, writes the file and reads it back.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/RenderEntry.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/app/GameClassTable.h"
#include "game/program/GameClassRegistry.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "tests/fuzz/SceneFuzzChecks.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeSceneFileProcessor.h"
#include "tests/support/FakeSceneHost.h"

namespace {

using yvo::BaseNode;
using yvo::Vector2d;

using fuzzing::asksForTooMuch;

// What a frame does to the tree: every drawable node collected, then drawn (no driver, so each
// builds what it would hand over and stops there).
void drawFrame(BaseNode* holder) {
  yvo::RenderList list;
  holder->collectRenderables(list);
  for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  using namespace yvo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  if (!plimova::registerGameClasses(*factory, plimova::getStartupGameClasses()) ||
      !plimova::registerGameClasses(*factory, plimova::getLoadedGameClasses())) {
    __builtin_trap();
  }
  auto files = RefPointer<testing::FakeFilesManager>::adopt(new testing::FakeFilesManager());
  files->put("scenes/a.zscn", bytes);
  auto processors = RefPointer<testing::SceneFileProcessors>::adopt(
      new testing::SceneFileProcessors(factory.get()));
  auto content = RefPointer<CContentManager>::adopt(
      new CContentManager(nullptr, files.get(), processors.get()));
  auto root = RefPointer<BaseNode>::adopt(
      static_cast<BaseNode*>(content->load(BaseNode::kContentType, u"scenes/a.zscn", false)));
  if (!root || asksForTooMuch(root.get())) return 0;

  testing::FakeSceneManager manager;
  if (kind_cast<TemplateCollectionNode>(root.get())) manager.templates = root;
  testing::FakeScene scene;
  auto holder = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  holder->setSceneManager(&manager, &scene);
  root->clone(holder.get(), &manager);
  for (int step = 0; step < 8; ++step) {
    drawFrame(holder.get());
    if (step == 4 && holder->getChildCount() > 0) holder->getChild(0)->setVisible(false);
    scene.scheduler().update(30 + static_cast<uint32_t>(step) * 23);
  }
  // A template collection: every template rebuilt into one shown root, in turn.
  if (auto* collection = kind_cast<TemplateCollectionNode>(root.get())) {
    auto instance =
        RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    instance->setSceneManager(&manager, &scene);
    for (uint32_t i = 0; i < collection->getChildCount() && i < 64; ++i) {
      collection->instantiate(collection->getChild(i)->getName(), instance.get());
      drawFrame(instance.get());
      scene.scheduler().update(40);
    }
    instance->destroyChildren();
  }

  fuzzing::checkSavedTreeReadsBack(*content, *files, root.get());
  holder->destroyChildren();
  scene.scheduler().update(30);
  manager.templates.reset();
  return 0;
}
