// Finds where short sounds (cues) occur in a recording of everything the game played, by
// normalised cross-correlation: at each offset, the cue against the recording's stretch of the
// same length, divided by both their energies, each signal taken as its sample-to-sample
// differences (brightened: the music's low end weighs little). The cue's own gain does not
// matter; what else plays under it lowers the score by the share of the stretch's energy it
// holds.
// The correlation runs through FFTs block by block, so minutes of sound take seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yvo {
namespace testing {

class SoundCues {
 public:
  // Mono samples in [-1, 1] at `rate` frames a second.
  struct Signal {
    std::vector<float> samples;
    int32_t rate = 0;
    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
  };
  struct Match {
    bool found = false;
    // Where the cue starts, from the recording's start.
    double seconds = 0.0;
    // The best score seen, found or not (1: the cue alone).
    double score = 0.0;
  };

  // A score a cue reaches over the music also with a second sound starting beside it (a click
  // comes with the button's hover sound), and music alone stays well below. Cues built of the
  // same notes (two chimes) may pass for each other: a step narrows where it listens instead.
  static constexpr double kThreshold = 0.4;

  // Interleaved 16-bit frames mixed down to mono.
  static Signal fromPcm16(const int16_t* samples, size_t frames, int32_t channels, int32_t rate);
  // The 16-bit PCM wave file's frames from byte `from` of its data on (a file still being
  // written: its sizes are not trusted), and the bytes of whole frames its data holds; false
  // with the problem in `error`.
  static bool readWave(const std::string& path, uint64_t from, Signal& signal, uint64_t& dataBytes,
                       std::string& error);
  // The signal at another rate (linear interpolation: close enough to correlate against).
  static Signal resampled(const Signal& signal, int32_t rate);

  explicit SoundCues(Signal recording);

  // The first place at or after `fromSeconds` where the cue scores kThreshold or more, at the
  // best score of that occurrence; not found for an empty or silent cue, or a cue longer than
  // what is left of the recording.
  Match find(const Signal& cue, double fromSeconds = 0.0) const;
  const Signal& recording() const { return recording_; }

 private:
  Signal recording_;
  std::vector<float> bright_;
  // Running sums of the squared samples, for each stretch's energy.
  std::vector<double> energy_;
};

}  // namespace testing
}  // namespace yvo
