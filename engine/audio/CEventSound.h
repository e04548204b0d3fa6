#pragma once

#include "engine/scene/CEvent.h"

namespace yvo {

class CSoundCue;

// Sound events (family id 9).
class CEventSound : public CEvent {
  YVO_TYPE(CEvent, 9)

 protected:
  CEventSound() : CEvent(kEventCategorySound) {}
};

// Sent to a cue instance when the player drops it from its playing list.
class CEventSoundFinished : public CEventSound {
  YVO_TYPE(CEventSound, 84)

 public:
  explicit CEventSoundFinished(CSoundCue* instance) : instance(instance) {}

  CSoundCue* instance;  // no reference: the player holds the instance while it delivers
};

}  // namespace yvo
