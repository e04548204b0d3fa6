#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/ISoundSource.h"
#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

class COpenALAudioDriver;
class CSoundDecoder;

// A sound decoded while it plays: four buffers of up to one chunk each are queued on its source
// and refilled by the driver's update, possibly on the update thread. Never shared: each copy
// has its own decoder. Looping is done by rewinding the decoder inside a chunk.
class CStreamedSoundSource : public ISoundSource {
 public:
  static constexpr uint32_t kBufferCount = 4;
  static constexpr int32_t kDefaultFramesPerChunk = 22050;

  // Takes four buffers from the driver's pool, or none when fewer are free.
  CStreamedSoundSource(COpenALAudioDriver* driver, CSoundDecoder* decoder,
                       const NodeCreationContext& context,
                       int32_t framesPerChunk = kDefaultFramesPerChunk);
  ~CStreamedSoundSource() override;

  // Loads the sound's path again through the content manager of its creation context.
  ISoundSource* clone() const override;
  int32_t getState() const override;
  bool play() override;
  void stop() override;
  void setPaused(bool paused) override;
  float getVolume() const override;
  void setVolume(float volume) override;
  bool getLoop() const override;
  void setLoop(bool loop) override;

  // The update's work for this stream: the first fill after a play, else the refill of the
  // buffers OpenAL has finished with; stops the stream once it has played out. Nothing while the
  // stream is not playing.
  void refill();

  bool hasBuffers() const { return buffers_[0] != 0; }
  uint32_t getSourceName() const;
  int32_t getFramesPerChunk() const { return framesPerChunk_; }
  int32_t getFramesInLastChunk() const;
  // The last chunk handed to OpenAL (null before the first fill).
  const uint8_t* getChunkData() const { return chunk_.empty() ? nullptr : chunk_.data(); }

 private:
  // Reads up to one chunk, rewinding for a looping stream, and queues it on the buffer.
  bool fillBuffer(uint32_t buffer);

  RefPointer<COpenALAudioDriver> driver_;
  bool registered_ = false;
  uint32_t source_ = 0;
  int32_t format_ = 0;
  uint32_t buffers_[kBufferCount] = {0, 0, 0, 0};
  RefPointer<CSoundDecoder> decoder_;
  std::vector<uint8_t> chunk_;
  int32_t framesInLastChunk_ = 0;
  int32_t framesPerChunk_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool needsStart_ = false;
  // The stream's own state is shared between the main thread and the update thread.
  mutable CCriticalSection lock_;
};

}  // namespace yvo
