// Loads arbitrary bytes as a scene file that may hold the game's effect and mover nodes, runs a
// copy of it in a scene whose templates are the file's own (when it is a template collection),
// drives every effect through its operations, writes the file and reads it back.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/widgets/EffectNodeClasses.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GSplineMovableNode.h"
#include "tests/fuzz/SceneFuzzChecks.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeSceneFileProcessor.h"
#include "tests/support/FakeSceneHost.h"

namespace {

using yvo::BaseNode;
using yvo::Vector2d;

using fuzzing::asksForTooMuch;

// Calls what the level and the map call on the effects of a running tree.
void drive(BaseNode* node, BaseNode* target) {
  // The node's x drives every call below, so fuzzed positions reach the effects.
  const float x = node->getPosition().x;
  Vector2d velocity;
  if (auto* boombox = yvo::kind_cast<plimova::GBoomboxHeartsEffectNode>(node)) {
    boombox->takeNearestObject(&x, &velocity);
  } else if (auto* hipHop = yvo::kind_cast<plimova::GHipHopHeartsNode>(node)) {
    hipHop->takeNearestObject(&x, &velocity);
  } else if (auto* magnet = yvo::kind_cast<plimova::GMagnetMovableNode>(node)) {
    // Velocity x, -x, then the target node.
    magnet->setVelocity(Vector2d(x, -x));
    magnet->setTarget(target, nullptr);
  } else if (auto* spline = yvo::kind_cast<plimova::GSplineMovableNode>(node)) {
    yvo::Array<plimova::SplineKey> keys;
    // A two-key path from x,0 to 0,x, whose last key is bound to the target.
    keys.append(plimova::SplineKey{Vector2d(x, 0.0f), Vector2d(100.0f, x), nullptr});
    keys.append(plimova::SplineKey{Vector2d(0.0f, x), Vector2d(-x, 50.0f), target});
    // Forty per child less forty: no children give -40, three give 80, so negative and zero
    // durations are reached too.
    spline->durationMs = static_cast<int32_t>(node->getChildCount()) * 40 - 40;
    spline->setPath(keys);
  }
  // Children are retained into an array before any is driven, so a child that changes the tree
  // while driven neither shifts the walk nor is freed under it.
  yvo::Array<yvo::RefPointer<BaseNode>> children;
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    children.append(yvo::RefPointer<BaseNode>::retain(node->getChild(i)));
  }
  for (uint32_t i = 0; i < children.size(); ++i) drive(children[i].get(), target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs over 64 KiB are skipped.
  if (size > (1u << 16)) return 0;
  using namespace yvo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  // Registration must succeed; failing here stops the run.
  if (!plimova::registerEffectNodeClasses(*factory)) __builtin_trap();
  auto files = RefPointer<testing::FakeFilesManager>::adopt(new testing::FakeFilesManager());
  files->put("scenes/a.zscn", bytes);
  auto processors = RefPointer<testing::SceneFileProcessors>::adopt(
      new testing::SceneFileProcessors(factory.get()));
  auto content = RefPointer<CContentManager>::adopt(
      new CContentManager(nullptr, files.get(), processors.get()));
  auto root = RefPointer<BaseNode>::adopt(
      static_cast<BaseNode*>(content->load(BaseNode::kContentType, u"scenes/a.zscn", false)));
  // A file that fails to load, or asks for more objects than the limit, is passed over.
  if (!root || asksForTooMuch(root.get())) return 0;

  testing::FakeSceneManager manager;
  // A template collection serves as the scene's templates, so template references in the copy
  // resolve to the file's own.
  if (kind_cast<TemplateCollectionNode>(root.get())) manager.templates = root;
  testing::FakeScene scene;
  auto holder = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  holder->setSceneManager(&manager, &scene);
  // A target at 300,200 for the movers; its creation reference is dropped, and the holder keeps
  // it.
  auto* target = new BaseNode(NodeCreationContext(), holder.get(), nullptr);
  target->setPosition(Vector3d(300.0f, 200.0f, 0.0f));
  target->release();
  // A copy runs under the holder; the loaded root stays untouched for the save below.
  root->clone(holder.get(), &manager);
  // Twelve steps: effects are driven at step 2, the second child is hidden at step 6, and each
  // update grows by 17, from 30 at step 0 to 217 at step 11.
  for (int step = 0; step < 12; ++step) {
    RenderList list;
    holder->collectRenderables(list);
    if (step == 2) drive(holder.get(), target);
    if (step == 6 && holder->getChildCount() > 1) holder->getChild(1)->setVisible(false);
    scene.scheduler().update(30 + static_cast<uint32_t>(step) * 17);
  }

  // Saves the loaded root, not the running copy.
  fuzzing::checkSavedTreeReadsBack(*content, *files, root.get());
  // One more update after destroying the copy lets scheduled work meet destroyed nodes; resetting
  // the templates then drops the manager's reference to the root.
  holder->destroyChildren();
  scene.scheduler().update(30);
  manager.templates.reset();
  return 0;
}
