// OpenAL without sound hardware: the tests run OpenAL Soft on its "wave" backend, which renders
// in real time into a WAV file that a test can read back. A scripted decoder and its loader let
// the tests shape streams exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoder.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/files/IReadableFile.h"

namespace yvo {
namespace testing_openal {

// Points OpenAL Soft at the wave backend and its configuration; must run before the first
// OpenAL call of the process (every OpenAL test calls it in SetUp). Returns the output file.
const std::string& useWaveOutput();

// The rendered output, read back once the device that wrote it is closed: samples of -1 to 1,
// one array per channel.
struct RenderedOutput {
  int32_t rate = 0;
  std::vector<std::vector<double>> channels;
};
// False when the file holds no readable "fmt " and "data" chunk of 16-bit or float samples.
bool readOutput(RenderedOutput& output);

// The peak absolute sample of the rendered output (16-bit or float samples, 0 to 1), or -1 when
// the file holds no readable "data" chunk.
double outputPeak();

// OpenAL Soft (1.19) renders a mono source to stereo through its first-order ambisonic stereo
// decoder, not a constant-power pan law: a source at the listener counts as straight ahead,
// and each channel gets the omnidirectional weight 0.5 plus the frontal weight 0.0552 times
// sqrt(3), 0.5957 (-4.50 dB) in all, where a -3 dB pan law would give 0.7071. Measured once
// with a 440 Hz tone at 22050 and 44100 Hz: 0.5956 on both channels.
constexpr double kCentredMonoGain = 0.5957;

// What a steady tone in one channel of the output measures.
struct ToneMeasure {
  int64_t first = -1;  // first and last sample louder than the threshold; -1 without any
  int64_t last = -1;
  double seconds = 0;    // from the first to the last of them
  double frequency = 0;  // Hz, from the upward zero crossings between them
  double rms = 0;        // of the middle, away from both ends
};
// threshold: the smallest absolute sample that counts as sound.
ToneMeasure measureTone(const std::vector<double>& samples, int32_t rate, double threshold);

// 16-bit mono frames whose value is the frame index (so wrapped reads can be recognised).
class ScriptedDecoder : public CSoundDecoder {
 public:
  ScriptedDecoder(int32_t frames, int32_t rate = 44100, int32_t formatCode = kFormatMono16);

  bool rewind() override;
  int32_t readFrames(void* destination, int32_t frames) override;

  // Value of the 16-bit sample of a frame index.
  static int16_t sampleOf(int32_t frame) { return static_cast<int16_t>(frame * 3 + 1); }

  bool rewindSucceeds = true;
  // Once rewound more often than this, reads deliver nothing (a damaged file); -1 never.
  int32_t silentAfterRewinds = -1;
  // Reads deliver nothing at all (a file that claims a length but holds no data).
  bool silent = false;
  int32_t rewinds = 0;

 private:
  int32_t position_ = 0;
};

// Accepts every file and makes the decoder the test describes.
class ScriptedLoader : public ISoundFileLoader {
 public:
  using Make = std::function<CSoundDecoder*()>;
  explicit ScriptedLoader(Make make) : make_(std::move(make)) {}
  bool acceptsExtension(const WString&) const override { return true; }
  bool recognises(IReadableFile*) const override { return true; }
  CSoundDecoder* load(IReadableFile*, const NodeCreationContext&) const override { return make_(); }

 private:
  Make make_;
};

// A registry holding only the scripted loader.
CSoundLoadersRegistry* scriptedRegistry(ScriptedLoader::Make make);

// A file of a few bytes for the scripted loader.
IReadableFile* placeholderFile();

// A file over the bytes, with the name (the extension picks the loader).
IReadableFile* memoryFile(const std::vector<uint8_t>& bytes, const char16_t* name);

// Polls `done` (driving nothing else) until it holds or the timeout passes.
bool waitFor(const std::function<bool()>& done, int32_t timeoutMs = 5000);

}  // namespace testing_openal
}  // namespace yvo
