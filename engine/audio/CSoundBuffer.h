#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"

namespace yvo {

class COpenALAudioDriver;
class CSoundDecoder;

// A whole sound decoded into memory.
class CDecodedSound : public RefCounted {
 public:
  // Reads the decoder from its current position up to its length, or to where it stops
  // delivering; holds no data when it delivers none or has an unsupported format.
  explicit CDecodedSound(CSoundDecoder* decoder);

  bool hasData() const { return !data_.empty(); }
  const String& getName() const { return name_; }
  int32_t getChannels() const { return channels_; }
  int32_t getSampleRate() const { return sampleRate_; }
  int32_t getFormatCode() const { return formatCode_; }
  int32_t getLength() const { return length_; }
  const std::vector<uint8_t>& getData() const { return data_; }

 private:
  // Frames asked of the decoder at a time.
  static constexpr int32_t kReadFrames = 16384;

  String name_;
  int32_t channels_ = 0;
  int32_t sampleRate_ = 0;
  int32_t formatCode_ = 0;
  // Frames actually delivered.
  int32_t length_ = 0;
  std::vector<uint8_t> data_;
};

// One OpenAL buffer from the driver's pool holding a decoded sound, shared by every static
// source of that sound. The name goes back to the pool when the last source lets go.
class CSoundBuffer : public RefCounted {
 public:
  // Logs "Unsupported OpenAL buffer format" for a format the driver cannot play; the buffer then
  // has no name, as it has when the pool is empty.
  CSoundBuffer(COpenALAudioDriver* driver, CDecodedSound* sound);
  ~CSoundBuffer() override;

  uint32_t getName() const { return name_; }
  // Kept only while OpenAL reads straight from its memory.
  CDecodedSound* getDecodedSound() const { return sound_.get(); }

 private:
  RefPointer<COpenALAudioDriver> driver_;
  uint32_t name_ = 0;
  RefPointer<CDecodedSound> sound_;
};

// The OpenAL format of a decoder format code (1 to 4), or 0.
int32_t openALFormatOf(int32_t formatCode);

}  // namespace yvo
