/*
 * Wraps a non-null control in a new CEventValueChanged and posts it from the control with
 * kDispatchSelfThenParent.
 */
#include "engine/widgets/CEventValueChanged.h"

#include "engine/scene/BaseNode.h"

namespace yvo {

void postValueChanged(BaseNode* control) {
  if (!control) return;
  auto event = RefPointer<CEventValueChanged>::adopt(new CEventValueChanged(control));
  control->postEventToParent(kDispatchSelfThenParent, event.get());
}

}  // namespace yvo
