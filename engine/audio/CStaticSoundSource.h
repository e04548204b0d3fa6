#pragma once

#include <cstdint>

#include "engine/audio/ISoundSource.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

class COpenALAudioDriver;
class CSoundBuffer;

// A sound decoded whole into one shared buffer. The content manager hands out a clone per
// request; a clone takes a source from the driver's pool only while it plays.
class CStaticSoundSource : public ISoundSource {
 public:
  CStaticSoundSource(COpenALAudioDriver* driver, CSoundBuffer* buffer,
                     const NodeCreationContext& context);
  ~CStaticSoundSource() override;

  ISoundSource* clone() const override;
  int32_t getState() const override;
  // False when every source of the pool is taken.
  bool play() override;
  // Gives the source back to the pool.
  void stop() override;
  void setPaused(bool paused) override;
  float getVolume() const override { return volume_; }
  void setVolume(float volume) override;
  bool getLoop() const override { return loop_; }
  void setLoop(bool loop) override;

  CSoundBuffer* getBuffer() const { return buffer_.get(); }
  // 0 while the sound holds no source.
  uint32_t getSourceName() const { return source_; }

 private:
  RefPointer<COpenALAudioDriver> driver_;
  RefPointer<CSoundBuffer> buffer_;
  uint32_t source_ = 0;
  float volume_ = 1.0f;
  bool loop_ = false;
  float position_[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace yvo
