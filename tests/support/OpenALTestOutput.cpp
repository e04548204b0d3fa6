#include "tests/support/OpenALTestOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/device/files/CMemoryReadableFile.h"

namespace yvo {
namespace testing_openal {

const std::string& useWaveOutput() {
  static const std::string output = [] {
    const std::string folder = "/tmp/yvo_openal_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    const std::string config = folder + "/alsoft.conf";
    const std::string wave = folder + "/out.wav";
    FILE* f = std::fopen(config.c_str(), "w");
    if (f) {
      std::fprintf(f, "[general]\nsample-type = int16\n[wave]\nfile = %s\n", wave.c_str());
      std::fclose(f);
    }
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::atexit([] {
      const std::string folder = "/tmp/yvo_openal_" + std::to_string(getpid());
      std::remove((folder + "/out.wav").c_str());
      std::remove((folder + "/alsoft.conf").c_str());
      rmdir(folder.c_str());
    });
    return wave;
  }();
  return output;
}

double outputPeak() {
  std::ifstream in(useWaveOutput(), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() < 12) return -1;
  auto u16 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  uint32_t bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
    const uint32_t size = u32(at + 4);
    if (id == "fmt " && at + 8 + 16 <= bytes.size()) bits = u16(at + 8 + 14);
    if (id == "data") {
      double peak = 0;
      for (size_t i = at + 8; i + bits / 8 <= bytes.size(); i += bits / 8) {
        double value = 0;
        if (bits == 16) {
          value = std::fabs(int16_t(u16(i)) / 32768.0);
        } else if (bits == 32) {
          float sample;
          std::memcpy(&sample, &bytes[i], 4);
          value = std::fabs(sample);
        } else {
          return -1;
        }
        if (value > peak) peak = value;
      }
      return peak;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

ScriptedDecoder::ScriptedDecoder(int32_t frames, int32_t rate, int32_t formatCode) {
  name_ = "scripted";
  channels_ = formatCode == kFormatStereo8 || formatCode == kFormatStereo16 ? 2 : 1;
  sampleRate_ = rate;
  formatCode_ = formatCode;
  length_ = frames;
}

bool ScriptedDecoder::rewind() {
  ++rewinds;
  if (!rewindSucceeds) return false;
  position_ = 0;
  return true;
}

int32_t ScriptedDecoder::readFrames(void* destination, int32_t frames) {
  if (silent || (silentAfterRewinds >= 0 && rewinds > silentAfterRewinds)) return 0;
  const int32_t bytesPerFrame = getBytesPerFrame();
  int32_t count = 0;
  auto* out = static_cast<uint8_t*>(destination);
  while (count < frames && position_ < length_) {
    const int16_t value = sampleOf(position_);
    for (int32_t b = 0; b < bytesPerFrame; ++b) {
      out[count * bytesPerFrame + b] = uint8_t(uint16_t(value) >> (8 * (b % 2)));
    }
    ++count;
    ++position_;
  }
  return count;
}

CSoundLoadersRegistry* scriptedRegistry(ScriptedLoader::Make make) {
  Array<RefPointer<ISoundFileLoader>> loaders;
  loaders.append(RefPointer<ISoundFileLoader>::adopt(new ScriptedLoader(std::move(make))));
  return new CSoundLoadersRegistry(loaders, Array<RefPointer<ISoundFileWriter>>());
}

IReadableFile* placeholderFile() {
  return memoryFile({1, 2, 3, 4}, u"sound.raw");
}

IReadableFile* memoryFile(const std::vector<uint8_t>& bytes, const char16_t* name) {
  auto* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return new CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), name, true);
}

bool waitFor(const std::function<bool()>& done, int32_t timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testing_openal
}  // namespace yvo
