#pragma once

#include "engine/scene/CEventNode.h"

namespace yvo {

// A value control's value was changed by the user. It carries only the control: receivers
// read the value from it. Posted to the control's parent and bubbling up from there.
class CEventValueChanged : public CEventNode {
  YVO_TYPE(CEventNode, 65)

 public:
  explicit CEventValueChanged(BaseNode* node) : node(node) {}

  BaseNode* node;
};

// Queues the event for the control's parent (the control itself does not receive it).
void postValueChanged(BaseNode* control);

}  // namespace yvo
