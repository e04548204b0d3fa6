// Sound files built by the tests: WAV files chunk by chunk and Ogg Vorbis files encoded with
// libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace yvo {
namespace testing_sounds {

using Bytes = std::vector<uint8_t>;
using Chunk = std::pair<std::string, Bytes>;

// "RIFF", the size, "WAVE", then each chunk (four-character id, size, body, a pad byte after an
// odd size).
Bytes wavFile(const std::vector<Chunk>& chunks);

// The 16-byte PCM "fmt " body (tag 1).
Bytes pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);
// The 40-byte extensible "fmt " body (tag 0xFFFE) with the channel mask.
Bytes extensibleFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t mask);

// frames x channels x bits / 8 bytes counting up from `first` (wrapping at a byte).
Bytes rampSamples(uint32_t bytes, uint8_t first = 0);

// 16-bit mono samples of a sine tone of `frequency` Hz at `rate` frames a second, starting at
// phase 0, with the peak `amplitude` (0 to 1 of full scale).
Bytes toneSamples(int32_t rate, double frequency, int32_t frames, double amplitude);

// A PCM WAV of the given samples.
Bytes simpleWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples);

// An Ogg Vorbis file of frames x channels of a quiet tone, encoded at test time.
Bytes oggFile(int32_t channels, int32_t rate, int32_t frames);

// The Ogg file without its page of the given index (0 is the first), as when a page is lost:
// the stream still claims its whole length. Empty when there is no such page.
Bytes withoutPage(const Bytes& ogg, size_t index);

}  // namespace testing_sounds
}  // namespace yvo
