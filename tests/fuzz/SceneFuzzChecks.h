// What the scene fuzz targets pass over and measure in a loaded tree, shared so both hold the
// same limits.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"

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

}  // namespace fuzzing
