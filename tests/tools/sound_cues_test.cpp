#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/SoundCues.h"
#include "tests/support/SoundTestFiles.h"

namespace plimova {
// Named: the tests of this folder share unity files.
namespace sound_cues {

using yvo::testing::SoundCues;
using Signal = SoundCues::Signal;

constexpr int32_t kRecordingRate = 44100;
constexpr int32_t kCueRate = 22050;
const double kPi = std::acos(-1.0);

// A chime as the content's cues are made: a few partials fading out, at any rate, so the cue
// file and its copy in the recording come from the same sound without one resampler.
double chime(const std::vector<double>& notes, double seconds, double t) {
  if (t < 0.0 || t >= seconds) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < notes.size(); ++i) {
    // Each partial enters a little after the one before, like an arpeggio.
    const double local = t - 0.05 * double(i);
    if (local >= 0.0) sum += std::sin(2.0 * kPi * notes[i] * local) * std::exp(-4.0 * local);
  }
  return 0.5 * sum / double(notes.size());
}

const std::vector<double> kBought = {783.99, 1046.5, 1318.5, 2093.0};
const std::vector<double> kClick = {2400.0, 700.0};

Signal cueFile(const std::vector<double>& notes, double seconds) {
  Signal cue;
  cue.rate = kCueRate;
  for (int32_t i = 0; i < int32_t(seconds * kCueRate); ++i)
    cue.samples.push_back(float(chime(notes, seconds, double(i) / kCueRate)));
  return cue;
}

// Music as the game's tracker makes it: a kick on each beat, hats on the sixteenths, a bass and
// a lead on the eighths (the lead in the cues' own register, from the scale the cues use), at
// 126 beats a minute and -20 dBFS.
Signal music(double seconds) {
  std::mt19937 random(7);
  const std::vector<double> lead = {587.33, 659.25, 739.99, 783.99, 880.0, 987.77, 1046.5, 1174.66};
  const std::vector<double> roots = {73.42, 82.41, 98.0, 110.0};
  std::uniform_int_distribution<size_t> note(0, lead.size() - 1);
  std::uniform_int_distribution<size_t> root(0, roots.size() - 1);
  std::normal_distribution<double> noise(0.0, 1.0);
  const double beat = 60.0 / 126.0;
  const int32_t frames = int32_t(seconds * kRecordingRate);
  std::vector<double> mix(size_t(frames), 0.0);
  double leadNote = lead[0], bassNote = roots[0];
  for (int32_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRecordingRate;
    const double inBeat = std::fmod(t, beat), inEighth = std::fmod(t, beat / 2.0);
    if (i > 0 && inEighth < std::fmod(double(i - 1) / kRecordingRate, beat / 2.0)) {
      leadNote = lead[note(random)];
      if (std::fmod(t, 4.0 * beat) < beat / 2.0) bassNote = roots[root(random)];
    }
    const double kick = std::sin(2.0 * kPi * (50.0 + 60.0 * std::exp(-30.0 * inBeat)) * inBeat) *
                        std::exp(-8.0 * inBeat);
    const double hat = noise(random) * std::exp(-60.0 * std::fmod(t, beat / 4.0));
    // A saw's first harmonics and a soft lead with its third.
    double bass = 0.0;
    for (int32_t h = 1; h <= 6; ++h) bass += std::sin(2.0 * kPi * bassNote * h * t) / h;
    const double tune =
        std::sin(2.0 * kPi * leadNote * t) + std::sin(6.0 * kPi * leadNote * t) / 9.0;
    mix[size_t(i)] = 0.5 * kick + 0.08 * hat + 0.15 * bass * std::exp(-3.0 * inEighth) +
                     0.1 * tune * std::exp(-2.0 * inEighth);
  }
  double power = 0.0;
  for (double sample : mix) power += sample * sample;
  const double scale = 0.1 / std::sqrt(power / double(mix.size()));
  Signal signal;
  signal.rate = kRecordingRate;
  for (double sample : mix) signal.samples.push_back(float(sample * scale));
  return signal;
}

void mixIn(Signal& recording, const std::vector<double>& notes, double length, double at,
           double gain) {
  for (size_t i = 0; i < recording.samples.size(); ++i) {
    const double t = double(i) / recording.rate - at;
    recording.samples[i] += float(gain * chime(notes, length, t));
  }
}

TEST(SoundCues, FindsACueInTheMusicWhereItPlaysAtGameVolumes) {
  const Signal cue = cueFile(kBought, 0.7);
  // The effects' volumes in the sound tables, at full volume of the game.
  for (double gain : {1.0, 0.8, 0.6}) {
    SCOPED_TRACE(gain);
    Signal recording = music(8.0);
    mixIn(recording, kBought, 0.7, 3.217, gain);
    const SoundCues::Match match = SoundCues(recording).find(cue);
    ASSERT_TRUE(match.found) << match.score;
    EXPECT_NEAR(match.seconds, 3.217, 0.003);
  }
}

// A click comes with the hover sound of the button, which starts as the pointer arrives.
TEST(SoundCues, FindsAShortClickBesideTheHoverSound) {
  const Signal cue = cueFile(kClick, 0.09);
  Signal recording = music(6.0);
  mixIn(recording, kClick, 0.09, 4.5, 0.8);
  mixIn(recording, {1975.5, 3951.0}, 0.07, 4.495, 0.5);
  const SoundCues::Match match = SoundCues(recording).find(cue);
  ASSERT_TRUE(match.found) << match.score;
  EXPECT_NEAR(match.seconds, 4.5, 0.003);
}

TEST(SoundCues, MusicAloneDoesNotTripIt) {
  const SoundCues recording(music(20.0));
  for (const Signal& cue : {cueFile(kBought, 0.7), cueFile(kClick, 0.09),
                            cueFile({523.25, 659.25, 783.99, 1046.5}, 2.2)}) {
    const SoundCues::Match match = recording.find(cue);
    EXPECT_FALSE(match.found) << match.score;
    EXPECT_LT(match.score, SoundCues::kThreshold * 0.8);
  }
}

TEST(SoundCues, FindsTwoCuesInTheirOrder) {
  const Signal click = cueFile(kClick, 0.09);
  const Signal bought = cueFile(kBought, 0.7);
  Signal recording = music(8.0);
  mixIn(recording, kClick, 0.09, 1.0, 0.8);
  mixIn(recording, kBought, 0.7, 5.0, 1.0);
  const SoundCues cues(recording);
  const SoundCues::Match first = cues.find(click);
  ASSERT_TRUE(first.found);
  EXPECT_NEAR(first.seconds, 1.0, 0.003);
  const SoundCues::Match second = cues.find(bought, first.seconds);
  ASSERT_TRUE(second.found);
  EXPECT_NEAR(second.seconds, 5.0, 0.003);
  // Nothing of the click follows the purchase.
  EXPECT_FALSE(cues.find(click, second.seconds).found);
}

TEST(SoundCues, NothingToFindInSilenceOrWithoutACue) {
  Signal silence;
  silence.rate = kRecordingRate;
  silence.samples.assign(kRecordingRate * 2, 0.0f);
  const Signal bought = cueFile(kBought, 0.7);
  EXPECT_FALSE(SoundCues(silence).find(bought).found);
  Signal quiet = bought;
  quiet.samples.assign(quiet.samples.size(), 0.0f);
  EXPECT_FALSE(SoundCues(music(2.0)).find(quiet).found);
  EXPECT_FALSE(SoundCues(music(2.0)).find(Signal{{}, kCueRate}).found);
  // Longer than what is left after the start.
  EXPECT_FALSE(SoundCues(music(2.0)).find(bought, 1.5).found);
}

TEST(SoundCues, ReadsSixteenBitWavesFromAByteOnMixedToMono) {
  using namespace yvo::testing_sounds;
  const std::string path = ::testing::TempDir() + "sound_cues_test.wav";
  // Two stereo frames, then a third: left and right are averaged.
  const Bytes frames = {0x00, 0x40, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x20, 0x00, 0x20};
  const Bytes wav = simpleWav(2, 48000, 16, frames);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
  Signal signal;
  uint64_t bytes = 0;
  std::string error;
  ASSERT_TRUE(SoundCues::readWave(path, 0, signal, bytes, error)) << error;
  EXPECT_EQ(bytes, 12u);
  EXPECT_EQ(signal.rate, 48000);
  ASSERT_EQ(signal.samples.size(), 3u);
  EXPECT_FLOAT_EQ(signal.samples[0], 0.25f);
  EXPECT_FLOAT_EQ(signal.samples[1], -0.5f);
  // From the second frame on; a byte inside a frame starts at that frame.
  ASSERT_TRUE(SoundCues::readWave(path, 5, signal, bytes, error)) << error;
  ASSERT_EQ(signal.samples.size(), 2u);
  EXPECT_FLOAT_EQ(signal.samples[0], -0.5f);
  // Past the end: nothing yet.
  ASSERT_TRUE(SoundCues::readWave(path, 40, signal, bytes, error)) << error;
  EXPECT_TRUE(signal.samples.empty());
  EXPECT_EQ(bytes, 12u);

  struct Bad {
    Bytes file;
    const char* error;
  };
  const std::vector<Bad> bads = {
      {simpleWav(1, 22050, 8, {1, 2, 3}), " holds no 16-bit PCM"},
      {wavFile({{"data", frames}}), " has no format before its data"},
      {wavFile({{"fmt ", pcmFormat(1, 22050, 16)}}), " has no data"},
      {Bytes{'R', 'I', 'F', 'X'}, " is no wave file"},
      // A chunk claiming almost 4 GB is stepped over, not read.
      {Bytes{'R', 'I', 'F', 'F', 0,   0,   0,    0,    'W',  'A',
             'V', 'E', 'J', 'U', 'N', 'K', 0xF0, 0xFF, 0xFF, 0xFF},
       " has no data"},
      {wavFile({{"fmt ", Bytes(48)}, {"data", frames}}), " holds no 16-bit PCM"},
  };
  for (const Bad& bad : bads) {
    SCOPED_TRACE(bad.error);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.file.data()), std::streamsize(bad.file.size()));
    EXPECT_FALSE(SoundCues::readWave(path, 0, signal, bytes, error));
    EXPECT_EQ(error, path + bad.error);
  }
  std::remove(path.c_str());
}

TEST(SoundCues, ResamplesBetweenRates) {
  const Signal cue = cueFile(kBought, 0.5);
  const Signal up = SoundCues::resampled(cue, kRecordingRate);
  EXPECT_EQ(up.rate, kRecordingRate);
  EXPECT_NEAR(double(up.samples.size()), 2.0 * cue.samples.size(), 2.0);
  // Every other sample is one of the file's.
  for (size_t i = 0; i < cue.samples.size(); i += 997)
    EXPECT_FLOAT_EQ(up.samples[2 * i], cue.samples[i]);
}

}  // namespace sound_cues
}  // namespace plimova
