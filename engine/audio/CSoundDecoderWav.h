#pragma once

#include <cstdint>

#include "engine/audio/CSoundDecoder.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

class IReadableFile;

// What the chunks of a RIFF WAVE file say about its sound.
struct WavHeader {
  static constexpr int32_t kKindPcm = 1;
  static constexpr int32_t kKindExtensible = 2;
  static constexpr uint16_t kTagPcm = 1;
  static constexpr uint16_t kTagExtensible = 0xFFFE;

  int32_t kind = 0;
  // The "fmt " chunk as read: 16 bytes for PCM, 40 for the extensible format, zeros beyond.
  uint8_t format[40] = {};
  uint32_t dataSize = 0;
  int32_t dataOffset = 0;  // 0 while no "data" chunk was found

  uint16_t formatTag() const { return uint16_t(format[0] | format[1] << 8); }
  uint16_t channels() const { return uint16_t(format[2] | format[3] << 8); }
  uint32_t sampleRate() const { return word32(4); }
  uint16_t bitsPerSample() const { return uint16_t(format[14] | format[15] << 8); }
  uint32_t channelMask() const { return word32(20); }

  // Reads the chunks of a rewound file. False (with the record cleared) unless the file is
  // RIFF/WAVE with a PCM or extensible "fmt " chunk and a non-empty "data" chunk.
  bool parse(IReadableFile* file);

 private:
  uint32_t word32(int32_t at) const {
    return uint32_t(format[at]) | uint32_t(format[at + 1]) << 8 | uint32_t(format[at + 2]) << 16 |
           uint32_t(format[at + 3]) << 24;
  }
};

// Delivers the frames of the "data" chunk of a WAV file, and nothing past its end.
class CSoundDecoderWav : public CSoundDecoder {
 public:
  // Takes a reference to the file and leaves it at the first frame. The format code stays 0
  // for layouts it cannot deliver: more than two channels, an extensible channel mask other
  // than front centre (mono) or front left and right (stereo), or samples neither 8 nor 16
  // bits wide. A "data" chunk that claims more bytes than the file holds is cut to those, with
  // one warning.
  CSoundDecoderWav(IReadableFile* file, const WavHeader& header);
  ~CSoundDecoderWav() override;

  bool rewind() override;
  int32_t readFrames(void* destination, int32_t frames) override;

  const WavHeader& getHeader() const { return header_; }

 private:
  RefPointer<IReadableFile> file_;
  WavHeader header_;
};

}  // namespace yvo
