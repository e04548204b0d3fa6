/*
 * Depth-sorts a render list when enabled and holding two or more entries.
 */
#include "engine/scene/RenderEntry.h"

namespace yvo {

void sortRenderEntries(RenderList& list, bool depthSorting) {
  if (!depthSorting || list.size() < 2) return;
  list.sort();
}

}  // namespace yvo
