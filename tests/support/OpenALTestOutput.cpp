/*
 * Configures OpenAL Soft once per process, through environment variables, to render into a WAV
 * file in a folder named after the process id. readOutput walks that file's RIFF chunks into
 * per-channel samples, and outputPeak and measureTone summarise those samples. ScriptedDecoder
 * yields predictable frames, with rewinds that can be made to fail and reads that can be made to
 * go silent, and scriptedRegistry, placeholderFile and memoryFile let it reach the engine through
 * the normal loader path. waitFor polls a condition until a deadline.
 */
#include "tests/support/OpenALTestOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  // The lambda runs only on the first call, so the folder, configuration and environment are set
  // up once and later calls return the same path.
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
    // atexit takes a plain function pointer, so the lambda captures nothing and rebuilds the
    // folder name from getpid.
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

bool readOutput(RenderedOutput& output) {
  output = RenderedOutput();
  std::ifstream in(useWaveOutput(), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // The first 12 bytes are the RIFF header ("RIFF", size, "WAVE"); chunks start after them.
  if (bytes.size() < 12) return false;
  auto u16 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  uint32_t bits = 0;
  uint32_t channels = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
    const uint32_t size = u32(at + 4);
    // In the fmt chunk body, channels sit at offset 2, sample rate at 4 and bits per sample at 14.
    if (id == "fmt " && at + 8 + 16 <= bytes.size()) {
      channels = u16(at + 8 + 2);
      output.rate = int32_t(u32(at + 8 + 4));
      bits = u16(at + 8 + 14);
    }
    if (id == "data") {
      if ((bits != 16 && bits != 32) || channels == 0) return false;
      // Samples are interleaved; 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame, with channel
      // c at byte c * 2 of the frame.
      const size_t frameBytes = bits / 8 * channels;
      // A device closed mid-write leaves the size short; the bytes there are what counts.
      const size_t end = std::min(bytes.size(), at + 8 + size_t(size));
      output.channels.assign(channels, std::vector<double>());
      for (size_t i = at + 8; i + frameBytes <= end; i += frameBytes) {
        for (uint32_t c = 0; c < channels; ++c) {
          const size_t p = i + c * (bits / 8);
          double value;
          if (bits == 16) {
            // The int16_t cast sign-extends, so 0x8000 becomes -1.0 and 0x7FFF about 0.99997.
            value = int16_t(u16(p)) / 32768.0;
          } else {
            float sample;
            std::memcpy(&sample, &bytes[p], 4);
            value = sample;
          }
          output.channels[c].push_back(value);
        }
      }
      return true;
    }
    // Chunks are padded to an even length, so an odd size of 9 advances 8 + 9 + 1 = 18 bytes.
    at += 8 + size + (size & 1);
  }
  return false;
}

double outputPeak() {
  RenderedOutput output;
  if (!readOutput(output)) return -1;
  double peak = 0;
  for (const std::vector<double>& channel : output.channels) {
    for (double value : channel) peak = std::max(peak, std::fabs(value));
  }
  return peak;
}

ToneMeasure measureTone(const std::vector<double>& samples, int32_t rate, double threshold) {
  ToneMeasure measure;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) < threshold) continue;
    if (measure.first < 0) measure.first = int64_t(i);
    measure.last = int64_t(i);
  }
  // With no sample at or above the threshold, seconds, frequency and rms all stay zero.
  if (measure.first < 0 || rate <= 0) return measure;
  measure.seconds = double(measure.last - measure.first + 1) / rate;

  // Upward crossings, placed between their two samples by straight-line interpolation.
  double firstCrossing = -1;
  double lastCrossing = -1;
  int64_t crossings = 0;
  for (int64_t i = measure.first; i < measure.last; ++i) {
    const double a = samples[size_t(i)];
    const double b = samples[size_t(i + 1)];
    if (!(a < 0 && b >= 0)) continue;
    // For a = -0.2 and b = 0.6 the crossing lies at i + 0.2 / 0.8 = i + 0.25.
    const double at = double(i) + a / (a - b);
    if (firstCrossing < 0) firstCrossing = at;
    lastCrossing = at;
    ++crossings;
  }
  // N crossings span N - 1 periods; 5 crossings 400 samples apart at 44100 Hz give 4 * 44100 / 400
  // = 441 Hz.
  if (crossings >= 2)
    measure.frequency = double(crossings - 1) * rate / (lastCrossing - firstCrossing);

  // The middle, a tenth in from each end, away from any start or end effect.
  const int64_t margin = (measure.last - measure.first) / 10;
  // The margin is integer division, so a span under 10 samples gives a margin of zero and the
  // whole span is used.
  double sum = 0;
  int64_t count = 0;
  for (int64_t i = measure.first + margin; i <= measure.last - margin; ++i) {
    sum += samples[size_t(i)] * samples[size_t(i)];
    ++count;
  }
  if (count > 0) measure.rms = std::sqrt(sum / double(count));
  return measure;
}

ScriptedDecoder::ScriptedDecoder(int32_t frames, int32_t rate, int32_t formatCode) {
  name_ = "scripted";
  // Only the two stereo format codes give two channels; any other code counts as mono.
  channels_ = formatCode == kFormatStereo8 || formatCode == kFormatStereo16 ? 2 : 1;
  sampleRate_ = rate;
  formatCode_ = formatCode;
  length_ = frames;
}

bool ScriptedDecoder::rewind() {
  ++rewinds;
  // A failed rewind still counts in rewinds and leaves the position where it was.
  if (!rewindSucceeds) return false;
  position_ = 0;
  return true;
}

int32_t ScriptedDecoder::readFrames(void* destination, int32_t frames) {
  // The comparison is strict: with silentAfterRewinds set to 1, reads go silent from the second
  // rewind on.
  if (silent || (silentAfterRewinds >= 0 && rewinds > silentAfterRewinds)) return 0;
  const int32_t bytesPerFrame = getBytesPerFrame();
  int32_t count = 0;
  auto* out = static_cast<uint8_t*>(destination);
  while (count < frames && position_ < length_) {
    const int16_t value = sampleOf(position_);
    for (int32_t b = 0; b < bytesPerFrame; ++b) {
      // Even byte indexes take the low byte and odd ones the high byte, so each sample is written
      // little-endian and every channel of a frame gets the same value.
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
  // One extra byte is allocated so an empty vector still gives a block of at least one byte; the
  // size passed on does not include it.
  auto* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return new CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), name, true);
}

bool waitFor(const std::function<bool()>& done, int32_t timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // The deadline is checked only after done() fails, so a condition that already holds returns
    // true even with a zero timeout.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testing_openal
}  // namespace yvo
