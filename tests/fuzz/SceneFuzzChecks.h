// What the scene fuzz targets pass over in a loaded tree and check of it, shared so both hold
// the same limits.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "tests/support/FakeFilesManager.h"

namespace fuzzing {

// Effects that ask for more objects than this make a file that only exhausts memory; such
// inputs say nothing about the code's safety and are passed over.
constexpr float kMostObjects = 64.0f;

inline bool asksForTooMuch(const yvo::BaseNode* node) {
  const yvo::Vector2d* counts = nullptr;
  if (auto* boombox = yvo::kind_cast<plimova::GBoomboxHeartsEffectNode>(node)) {
    counts = &boombox->getObjectsCountRange();
  } else if (auto* hipHop = yvo::kind_cast<plimova::GHipHopHeartsNode>(node)) {
    counts = &hipHop->getObjectsCountRange();
  }
  if (counts && !(std::fabs(counts->x) <= kMostObjects && std::fabs(counts->y) <= kMostObjects)) {
    return true;
  }
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    if (asksForTooMuch(node->getChild(i))) return true;
  }
  return false;
}

// Nodes in the tree and its depth.
inline void measure(const yvo::BaseNode* node, int depth, int& count, int& deepest) {
  ++count;
  if (depth > deepest) deepest = depth;
  for (uint32_t i = 0; i < node->getChildCount(); ++i) {
    measure(node->getChild(i), depth + 1, count, deepest);
  }
}

// Writes the tree and reads it back: the write must succeed and, while the tree stays within
// the reader's depth, every node written must read back. Stops the run otherwise.
inline void checkSavedTreeReadsBack(yvo::CContentManager& content,
                                    yvo::testing::FakeFilesManager& files, yvo::BaseNode* root) {
  if (!content.save(yvo::BaseNode::kContentType, root, u"out/saved.zscn", nullptr)) {
    __builtin_trap();
  }
  files.put("out/saved.zscn", files.written("out/saved.zscn"));
  auto back = yvo::RefPointer<yvo::BaseNode>::adopt(static_cast<yvo::BaseNode*>(
      content.load(yvo::BaseNode::kContentType, u"out/saved.zscn", false)));
  if (!back) __builtin_trap();
  int count = 0, deepest = 0, countBack = 0, deepestBack = 0;
  measure(root, 0, count, deepest);
  measure(back.get(), 0, countBack, deepestBack);
  if (deepest < 100 && countBack != count) __builtin_trap();
}

}  // namespace fuzzing
