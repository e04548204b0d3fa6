#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"

namespace yvo {

class BaseNode;

// One thing to draw: the node, its absolute depth and the identity of its texture (0 for a
// node without one), so a depth sort puts draws of one texture side by side.
struct RenderEntry {
  BaseNode* node = nullptr;
  float z = 0.0f;
  uintptr_t texture = 0;

  bool operator<(const RenderEntry& other) const {
    if (z != other.z) return z < other.z;
    return texture < other.texture;
  }
};

using RenderList = Array<RenderEntry>;

// Ascending by depth, then texture, when depth sorting is on and the list is not already
// sorted. Entries equal in both keys come out in no promised order.
void sortRenderEntries(RenderList& list, bool depthSorting);

}  // namespace yvo
