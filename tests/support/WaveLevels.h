// Levels of the wave file the game's sound is recorded into while it plays (OpenAL Soft's
// wave writer), read as it grows.
#pragma once

#include <cstdint>
#include <string>

namespace yvo {
namespace testing {

// The peak of the 16-bit samples a wave file holds from byte `from` of its data on (the file
// OpenAL Soft is still writing); -1 when it cannot be read.
int32_t wavePeak(const std::string& path, uint64_t from);
// The loudness (RMS, dBFS) of the 16-bit samples from byte `from` of the data on; -200 for
// silence or a file that cannot be read.
double waveLoudness(const std::string& path, uint64_t from);
// The number of data bytes the wave file holds so far; 0 when it cannot be read.
uint64_t waveDataSize(const std::string& path);

}  // namespace testing
}  // namespace yvo
