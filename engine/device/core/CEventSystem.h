#pragma once

#include <cstdint>

#include "engine/scene/CEvent.h"

namespace yvo {

// The frame clock and the window (ids 16 to 22).
class CEventSystem : public CEvent {
  YVO_TYPE(CEvent, 2)

 protected:
  CEventSystem() : CEvent(kEventCategorySystem) {}
};

class CEventSystemFrameUpdate : public CEventSystem {
  YVO_TYPE(CEventSystem, 16)

 public:
  explicit CEventSystemFrameUpdate(uint32_t elapsed) : elapsed(elapsed) {}

  uint32_t elapsed;  // milliseconds of game time this update step covers
};

class CEventSystemFrameRender : public CEventSystem {
  YVO_TYPE(CEventSystem, 17)
};

class CEventSystemWindowActivate : public CEventSystem {
  YVO_TYPE(CEventSystem, 19)

 public:
  explicit CEventSystemWindowActivate(bool isActive) : isActive(isActive) {}

  bool isActive;  // activated and not minimised
};

class CEventSystemAppActivate : public CEventSystem {
  YVO_TYPE(CEventSystem, 20)

 public:
  explicit CEventSystemAppActivate(bool isActive) : isActive(isActive) {}

  bool isActive;  // the application gained activation
};

// A handler that reports it handled vetoes the close.
class CEventSystemFlowCloseRequest : public CEventSystem {
  YVO_TYPE(CEventSystem, 21)
};

class CEventSystemFlowDestroy : public CEventSystem {
  YVO_TYPE(CEventSystem, 22)
};

}  // namespace yvo
