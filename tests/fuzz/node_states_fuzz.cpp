// Reads arbitrary bytes as a node's "States" element with the engine's action classes, runs
// every state on a scheduler for a while, writes the states back and reads them again.
#include <cstdint>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/IActionFactory.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/SetStates.h"

namespace {

// Maps four element names to action types and returns null for any other name, so the states
// reader must cope with unknown actions.
class ActionFactory : public yvo::IActionFactory {
 public:
  yvo::Base* createAction(const yvo::WString& name) const override {
    if (name == yvo::WString(u"KeyFrame")) return new yvo::KeyFrame();
    if (name == yvo::WString(u"SetProps")) return new yvo::SetProps();
    if (name == yvo::WString(u"SetStates")) return new yvo::SetStates();
    if (name == yvo::WString(u"Base")) return new yvo::Base();
    return nullptr;
  }
};

// A minimal scene whose only service is a scheduler it creates and releases itself.
class Scene : public yvo::ISceneNode {
 public:
  Scene() : scheduler_(new yvo::CScheduler()) {}
  ~Scene() override { scheduler_->release(); }
  yvo::IScheduler* getScheduler() const override { return scheduler_; }
  yvo::CScheduler* scheduler_;
};

// Skips ahead to the first element so readStates starts on it; on empty or element-free input it
// stops when readNext fails.
yvo::CXmlStreamReader* readerOver(yvo::IReadableFile* file) {
  auto* reader = new yvo::CXmlStreamReader(file);
  while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
  }
  return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"fuzz.xml", true);
  yvo::CXmlStreamReader* reader = readerOver(file);
  file->release();

  const ActionFactory factory;
  Scene scene;
  auto* root = new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr);
  // sibling is created as a child of node, so it sits one level below the node that reads the
  // states.
  auto* node = new yvo::BaseNode(yvo::NodeCreationContext(), root, nullptr);
  auto* sibling = new yvo::BaseNode(yvo::NodeCreationContext(), node, nullptr);
  node->readStates(*reader, &factory);
  reader->release();
  // A copy of the states on the child lets SetStates reach a child that has them.
  node->copyStatesTo(*sibling);
  // The scene is attached to the root after reading and copying, so the states run on this scene's
  // scheduler.
  root->setSceneManager(nullptr, &scene);

  // The states array is copied, so the loop does not walk the node's own array while states run.
  const yvo::Array<yvo::NodeState*> states = node->getStates();
  for (uint32_t i = 0; i < states.size(); ++i) {
    node->startState(states[i]->getNameId());
    node->setState(states[i]->getNameId());
    // Eight updates of 250 ms give each state 2 s of scheduler time.
    for (int step = 0; step < 8; ++step) scene.scheduler_->update(250);
    // Stopping every state before the next one starts keeps states from overlapping.
    node->stopAllStates(true);
  }

  // The output goes to an in-memory file with a starting size of 4096.
  auto* written = new yvo::CVirtualFile(u"out.xml", 4096);
  auto* writer = new yvo::CXmlStreamWriter(written);
  writer->emitPrologue();
  node->writeStates(*writer);
  // The writer is released before the file is rewound and read back.
  writer->release();
  const uint32_t count = node->getStateCount();
  // Read-back is checked only when the node holds at least one state.
  if (count > 0) {
    written->seek(0);
    reader = readerOver(written);
    auto* again = new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr);
    const bool readBack = again->readStates(*reader, &factory);
    reader->release();
    // Every state written reads back.
    if (!readBack || again->getStateCount() != count) __builtin_trap();
    again->release();
  }
  written->release();
  // Both children are released before the root.
  sibling->release();
  node->release();
  root->release();
  return 0;
}
