#include "tests/support/WaveLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace yvo {
namespace testing {

namespace {

uint32_t littleEndian32(const unsigned char* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Where the "data" chunk's bytes start in a RIFF wave file; 0 when there is none yet.
uint64_t waveDataStart(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return 0;
  uint64_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = littleEndian32(data + at + 4);
    if (bytes.compare(at, 4, "data") == 0) return at + 8;
    at += 8 + static_cast<uint64_t>(size) + (size & 1u);
  }
  return 0;
}

// In one read: the recording grows by 192 kB a second, and a character at a time took minutes
// over a long run's.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::string();
  std::string bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

}  // namespace

uint64_t waveDataSize(const std::string& path) {
  const std::string bytes = readAll(path);
  const uint64_t start = waveDataStart(bytes);
  return start == 0 ? 0 : bytes.size() - start;
}

int32_t wavePeak(const std::string& path, uint64_t from) {
  const std::string bytes = readAll(path);
  const uint64_t start = waveDataStart(bytes);
  if (start == 0) return -1;
  int32_t peak = 0;
  // Samples are whole 16-bit words from the start of the data.
  for (uint64_t at = start + (from & ~uint64_t(1)); at + 1 < bytes.size(); at += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                             static_cast<uint8_t>(bytes[at + 1]) << 8);
    peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
  }
  return peak;
}

double waveLoudness(const std::string& path, uint64_t from) {
  const std::string bytes = readAll(path);
  const uint64_t start = waveDataStart(bytes);
  if (start == 0) return -200.0;
  double sum = 0.0;
  uint64_t count = 0;
  for (uint64_t at = start + (from & ~uint64_t(1)); at + 1 < bytes.size(); at += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                             static_cast<uint8_t>(bytes[at + 1]) << 8);
    sum += static_cast<double>(sample) * sample;
    ++count;
  }
  if (count == 0 || sum <= 0.0) return -200.0;
  return 20.0 * std::log10(std::sqrt(sum / count) / 32768.0);
}

}  // namespace testing
}  // namespace yvo
