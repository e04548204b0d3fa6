// Loads arbitrary bytes as a scene file through a content manager (the same bytes also stand
// behind the "File" children it names), clones the tree into a running scene, writes it and
// reads the written file back.
#include <cstdint>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeSceneFileProcessor.h"

namespace {

class Scene : public yvo::ISceneNode {
 public:
  Scene() : scheduler_(yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler())) {}
  yvo::IScheduler* getScheduler() const override { return scheduler_.get(); }
  yvo::RefPointer<yvo::CScheduler> scheduler_;
};

// Nodes in the tree and its depth.
void measure(const yvo::BaseNode* node, int depth, int& count, int& deepest) {
  ++count;
  if (depth > deepest) deepest = depth;
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    measure(node->getChild(i), depth + 1, count, deepest);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  using namespace yvo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  auto files = RefPointer<testing::FakeFilesManager>::adopt(new testing::FakeFilesManager());
  for (const char* name : {"scenes/a.zscn", "scenes/b.zscn", "scenes/parts/a.zscn", "a.zscn"}) {
    files->put(name, bytes);
  }
  auto processors = RefPointer<testing::SceneFileProcessors>::adopt(
      new testing::SceneFileProcessors(factory.get()));
  auto manager = RefPointer<CContentManager>::adopt(
      new CContentManager(nullptr, files.get(), processors.get()));

  auto root = RefPointer<BaseNode>::adopt(
      static_cast<BaseNode*>(manager->load(BaseNode::kContentType, u"scenes/a.zscn", false)));
  if (!root) return 0;
  if (manager->getBasePathCount() != 1) __builtin_trap();

  Scene scene;
  auto holder = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  holder->setSceneManager(nullptr, &scene);
  root->clone(holder.get(), nullptr);
  for (int step = 0; step < 4; ++step) scene.scheduler_->update(100);
  // A template collection: every child's template rebuilt into one shown root, in turn.
  if (auto* collection = kind_cast<TemplateCollectionNode>(root.get())) {
    auto instance =
        RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    instance->setSceneManager(nullptr, &scene);
    for (uint32_t i = 0; i < collection->getChildCount(); ++i) {
      const int32_t name = collection->getChild(i)->getName();
      if (collection->findTemplate(name) == nullptr) __builtin_trap();
      collection->instantiate(name, instance.get());
      scene.scheduler_->update(100);
    }
    instance->destroyChildren();
  }

  if (!manager->save(BaseNode::kContentType, root.get(), u"out/saved.zscn", nullptr)) {
    __builtin_trap();
  }
  files->put("out/saved.zscn", files->written("out/saved.zscn"));
  auto back = RefPointer<BaseNode>::adopt(
      static_cast<BaseNode*>(manager->load(BaseNode::kContentType, u"out/saved.zscn", false)));
  if (!back) __builtin_trap();
  int count = 0, deepest = 0, countBack = 0, deepestBack = 0;
  measure(root.get(), 0, count, deepest);
  measure(back.get(), 0, countBack, deepestBack);
  // Every node written reads back, as long as the file stays within the reader's depth.
  if (deepest < 100 && countBack != count) __builtin_trap();
  holder->destroyChildren();
  return 0;
}
