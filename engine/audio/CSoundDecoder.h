#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"

namespace yvo {

// A sound as the audio driver sees it: its format and length, and whole frames of interleaved
// little-endian PCM on request. The base delivers nothing.
class CSoundDecoder : public RefCounted {
 public:
  // Format codes.
  static constexpr int32_t kFormatUnsupported = 0;
  static constexpr int32_t kFormatMono8 = 1;
  static constexpr int32_t kFormatStereo8 = 2;
  static constexpr int32_t kFormatMono16 = 3;
  static constexpr int32_t kFormatStereo16 = 4;

  CSoundDecoder() = default;
  ~CSoundDecoder() override = default;
  CSoundDecoder(const CSoundDecoder&) = delete;
  CSoundDecoder& operator=(const CSoundDecoder&) = delete;

  // Back to the first frame.
  virtual bool rewind() { return true; }
  // Copies up to `frames` frames into destination from the current position; returns the whole
  // frames delivered.
  virtual int32_t readFrames(void* destination, int32_t frames) {
    (void)destination;
    (void)frames;
    return 0;
  }

  const String& getName() const { return name_; }
  int32_t getChannels() const { return channels_; }
  int32_t getSampleRate() const { return sampleRate_; }
  int32_t getFormatCode() const { return formatCode_; }
  int32_t getLength() const { return length_; }

  // 1 for the 8-bit codes, 2 for the 16-bit ones, 0 when unsupported.
  static int32_t bytesPerSample(int32_t formatCode);
  int32_t getBytesPerSample() const { return bytesPerSample(formatCode_); }
  int32_t getBytesPerFrame() const { return bytesPerSample(formatCode_) * channels_; }

 protected:
  // For a file that holds fewer frames than it claims: the length becomes what is really there,
  // with one warning. A length already that short is left alone.
  void cutLength(int32_t frames);

  String name_;
  int32_t channels_ = 0;
  int32_t sampleRate_ = 0;
  int32_t formatCode_ = kFormatUnsupported;
  int32_t length_ = 0;
};

}  // namespace yvo
