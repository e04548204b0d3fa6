#pragma once

#include <cstdint>

#include "engine/scene/IContent.h"

namespace yvo {

// One playable sound, made by the audio driver. Property values keep sounds by reference and
// name them by the path of their creation context.
class ISoundSource : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x646E7369;  // 'isnd'

  // getState values.
  static constexpr int32_t kStopped = 0;
  static constexpr int32_t kPaused = 1;
  static constexpr int32_t kPlaying = 2;

  explicit ISoundSource(const NodeCreationContext& context, uint32_t contentFlags = 0)
      : IContent(context, contentFlags) {}

  // An independent playable copy of the same sound, with one reference.
  ISoundSource* clone() const override = 0;
  ContentTypeCode getTypeCode() const override { return kContentType; }
  virtual int32_t getState() const = 0;
  // Starts from the beginning.
  virtual bool play() = 0;
  virtual void stop() = 0;
  virtual void setPaused(bool paused) = 0;
  // 0 to 1.
  virtual float getVolume() const = 0;
  virtual void setVolume(float volume) = 0;
  virtual bool getLoop() const = 0;
  virtual void setLoop(bool loop) = 0;
};

}  // namespace yvo
