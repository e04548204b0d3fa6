#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"

namespace yvo {

class CMouseCursor;
class CScheduler;
class CSoundCuePlayer;
class IAudioDriver;
class IEventTarget;

// The one device of the process. Only what the audio layer and the scene manager ask of it
// is declared so far.
class CYVODevice : public virtual RefCounted {
 public:
  // The current audio driver, or null; no reference is added.
  virtual IAudioDriver* getAudioDriver() const = 0;
  // The player of named sound cues, or null; no reference is added.
  virtual CSoundCuePlayer* getSoundCuePlayer() const { return nullptr; }

  // Adds a handler of update, input and device events; false for null or one already listed.
  virtual bool registerEventHandler(IEventTarget* handler, int32_t priority) {
    (void)handler;
    (void)priority;
    return false;
  }
  virtual void unregisterEventHandler(IEventTarget* handler) { (void)handler; }
  // A new scheduler with one reference for the caller.
  virtual CScheduler* createScheduler();
  // The pointer over the window, or null before a window exists; no reference is added.
  virtual CMouseCursor* getMouseCursor() const { return nullptr; }
};

// The global device, or null while there is none.
CYVODevice* getDevice();
// Stores the pointer; the caller keeps the device alive while it is global.
void setGlobalDevice(CYVODevice* device);

}  // namespace yvo
