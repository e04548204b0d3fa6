#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class CEventSystemFrameUpdate;
class IReadableFile;
class ISoundSource;

// The device's sound output: makes sound sources out of sound files.
class IAudioDriver : public IEventTarget {
 public:
  // Resumes or suspends all output (application activation).
  virtual void setActive(bool active) = 0;
  virtual bool isActive() const = 0;
  // Decoded sounds larger than this many bytes stream (unsigned comparison).
  virtual void setStreamingThreshold(uint32_t bytes) = 0;
  virtual uint32_t getStreamingThreshold() const = 0;
  // A source with one reference over an open file, or null.
  virtual ISoundSource* createSoundFromFile(IReadableFile* file,
                                            const NodeCreationContext& context) = 0;
  // Opens the path through the files manager and makes a source of the file, or null.
  virtual ISoundSource* createSound(const WString& path, const NodeCreationContext& context) = 0;
  // For the log line "Using audio: " + description.
  virtual String getDescription() const = 0;
  // Per-frame work of the driver.
  virtual bool onFrameUpdate(CEventSystemFrameUpdate* event) = 0;
};

}  // namespace yvo
