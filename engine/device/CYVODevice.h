#pragma once

#include "engine/foundation/RefCounted.h"

namespace yvo {

class IAudioDriver;

// The one device of the process. Only what the audio layer asks of it is declared so far.
class CYVODevice : public virtual RefCounted {
 public:
  // The current audio driver, or null; no reference is added.
  virtual IAudioDriver* getAudioDriver() const = 0;
};

// The global device, or null while there is none.
CYVODevice* getDevice();
// Stores the pointer; the caller keeps the device alive while it is global.
void setGlobalDevice(CYVODevice* device);

}  // namespace yvo
