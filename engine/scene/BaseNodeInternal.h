#pragma once

#include "engine/scene/BaseNode.h"

namespace yvo {

// Holds a reference to each listed child so that handlers run for one child cannot destroy
// the next under the walk.
inline Array<RefPointer<BaseNode>> childSnapshot(BaseNode& node) {
  Array<RefPointer<BaseNode>> children;
  for (uint32_t i = 0; i < node.getChildCount(); ++i) {
    children.append(RefPointer<BaseNode>::retain(node.getChild(i)));
  }
  return children;
}

}  // namespace yvo
