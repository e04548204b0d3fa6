/*
 * Finds where a short sound cue occurs in a recording by normalised cross-correlation. A recording
 * comes from a growing 16-bit PCM wave file, read from a byte offset, or from a PCM buffer, and is
 * mixed down to mono floats. SoundCues keeps the recording's sample-to-sample differences with
 * running sums of their squares; find resamples and differences the cue the same way and
 * correlates it block by block through an FFT. The first offset whose score reaches kThreshold
 * opens a window one cue long, and the best score inside that window is reported.
 */
#include "tests/support/SoundCues.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <utility>

namespace yvo {
namespace testing {

namespace {

using Complex = std::complex<double>;

// A stretch quieter than -80 dBFS is silence: its score would be noise divided by nothing.
constexpr double kQuietestPower = 1e-8;
// The smallest FFT block: shorter cues still run over a useful part of the recording at once.
constexpr size_t kSmallestBlock = size_t(1) << 13;

// In place, radix 2; `inverse` leaves the result scaled by the size.
void fft(std::vector<Complex>& data, bool inverse) {
  const size_t n = data.size();
  // Bit-reversal reordering: `j` is `i` with its bits reversed, advanced by adding one at the top
  // bit and carrying downward; swapping only when i < j moves each pair once. `n` must be a power
  // of two, as every block is.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  const double pi = std::acos(-1.0);
  // Butterflies for lengths 2, 4, … n, each turning by e^(∓2πi/length), the minus sign forward;
  // the inverse does not divide by n.
  for (size_t length = 2; length <= n; length <<= 1) {
    const double angle = 2.0 * pi / double(length) * (inverse ? 1.0 : -1.0);
    const Complex step(std::cos(angle), std::sin(angle));
    for (size_t at = 0; at < n; at += length) {
      Complex turn(1.0, 0.0);
      for (size_t k = 0; k < length / 2; ++k) {
        const Complex even = data[at + k];
        const Complex odd = data[at + k + length / 2] * turn;
        data[at + k] = even + odd;
        data[at + k + length / 2] = even - odd;
        turn *= step;
      }
    }
  }
}

// Each sample less the one before: weighs every frequency by itself, so the music's bass and
// drums count for little against the cues, which are all bright (clicks, chimes, fanfares).
std::vector<float> differences(std::vector<float> samples) {
  // Runs from the end so each subtraction uses the still-unchanged previous sample; the first has
  // none and becomes 0: {1, 3, 2} becomes {0, 2, -1}.
  for (size_t i = samples.size(); i-- > 1;) samples[i] -= samples[i - 1];
  if (!samples.empty()) samples[0] = 0.0f;
  return samples;
}

uint32_t littleEndian(const unsigned char* p, int32_t bytes) {
  uint32_t value = 0;
  // The last byte is shifted in first, so p[0] ends lowest: bytes 0x10 0x00 give 16.
  for (int32_t i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

}  // namespace

SoundCues::Signal SoundCues::fromPcm16(const int16_t* samples, size_t frames, int32_t channels,
                                       int32_t rate) {
  Signal signal;
  signal.rate = rate;
  // A non-positive channel count gives an empty signal that still carries the rate.
  if (channels <= 0) return signal;
  signal.samples.resize(frames);
  for (size_t frame = 0; frame < frames; ++frame) {
    int32_t sum = 0;
    for (int32_t channel = 0; channel < channels; ++channel)
      sum += samples[frame * size_t(channels) + size_t(channel)];
    // Averages the channels and scales into [-1, 1): stereo 16384 and -16384 give 0.
    signal.samples[frame] = float(double(sum) / channels / 32768.0);
  }
  return signal;
}

bool SoundCues::readWave(const std::string& path, uint64_t from, Signal& signal,
                         uint64_t& dataBytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[12] = {};
  if (!in.read(reinterpret_cast<char*>(header), 12) || std::string(header, header + 4) != "RIFF" ||
      std::string(header + 8, header + 12) != "WAVE")
    return error = path + " is no wave file", false;
  int32_t channels = 0, rate = 0;
  // Chunk by chunk up to "data", whose size is not yet written while the file grows.
  for (unsigned char chunk[8]; in.read(reinterpret_cast<char*>(chunk), 8);) {
    const std::string id(chunk, chunk + 4);
    const uint32_t size = littleEndian(chunk + 4, 4);
    if (id == "data") {
      // The format must come before the data, else the frame size is unknown.
      if (channels == 0) return error = path + " has no format before its data", false;
      const uint64_t frameBytes = uint64_t(channels) * 2;
      const std::streamoff start = in.tellg();
      in.seekg(0, std::ios::end);
      // The size field is ignored and the bytes up to the end of the file are taken, cut to whole
      // frames: stereo frames are 4 bytes, so 1003 held bytes give 1000. `dataBytes` lets the
      // caller resume from there.
      const uint64_t held = uint64_t(in.tellg() - start);
      dataBytes = held - held % frameBytes;
      // `from` is counted from the data's start, rounded down to a frame and capped at the data,
      // so an offset past it yields an empty signal.
      const uint64_t first = std::min(from - from % frameBytes, dataBytes);
      in.seekg(start + std::streamoff(first));
      std::vector<char> bytes(size_t(dataBytes - first));
      in.read(bytes.data(), std::streamsize(bytes.size()));
      const size_t frames = bytes.size() / frameBytes;
      std::vector<int16_t> samples;
      samples.resize(frames * size_t(channels));
      for (size_t i = 0; i < samples.size(); ++i) {
        // Two little-endian bytes cast to int16, so values above 32767 read as negative.
        samples[i] = static_cast<int16_t>(
            littleEndian(reinterpret_cast<const unsigned char*>(bytes.data()) + 2 * i, 2));
      }
      signal = fromPcm16(samples.data(), frames, channels, rate);
      return true;
    }
    // Other chunks are stepped over unread: their sizes may be anything.
    if (id != "fmt ") {
      // Chunks are padded to an even size, so an odd size skips one byte more.
      in.seekg(std::streamoff(size) + (size & 1u), std::ios::cur);
      continue;
    }
    // PCM's 16 bytes up to the extensible format's 40.
    unsigned char body[40] = {};
    // Sizes outside 16 to 40 are refused; the pad byte is read too, and still fits the 40-byte
    // body.
    if (size < 16 || size > sizeof(body) ||
        !in.read(reinterpret_cast<char*>(body), std::streamsize(size + (size & 1u))))
      return error = path + " holds no 16-bit PCM", false;
    const uint32_t tag = littleEndian(body, 2);
    const uint32_t bits = littleEndian(body + 14, 2);
    channels = int32_t(littleEndian(body + 2, 2));
    rate = int32_t(littleEndian(body + 4, 4));
    // Tag 1 is plain PCM and 0xFFFE the extensible format; both must carry 16 bits a sample.
    if ((tag != 1 && tag != 0xFFFE) || bits != 16 || channels <= 0 || rate <= 0)
      return error = path + " holds no 16-bit PCM", false;
  }
  return error = path + " has no data", false;
}

SoundCues::Signal SoundCues::resampled(const Signal& signal, int32_t rate) {
  // The same rate returns a copy; a bad rate or no samples gives an empty signal at the asked
  // rate.
  if (signal.rate == rate || signal.rate <= 0 || rate <= 0 || signal.samples.empty())
    return signal.rate == rate ? signal : Signal{{}, rate};
  Signal out;
  out.rate = rate;
  // Linear interpolation: from 48000 to 44100 Hz the step is about 1.088, so output 2 sits at
  // 2.177 and mixes samples 2 and 3 weighted 0.823 and 0.177; the last sample is clamped at the
  // end.
  const double step = double(signal.rate) / rate;
  const size_t count = size_t(double(signal.samples.size()) / step);
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const double at = double(i) * step;
    const size_t left = std::min(size_t(at), signal.samples.size() - 1);
    const size_t right = std::min(left + 1, signal.samples.size() - 1);
    const double part = at - double(left);
    out.samples[i] = float(signal.samples[left] * (1.0 - part) + signal.samples[right] * part);
  }
  return out;
}

SoundCues::SoundCues(Signal recording)
    : recording_(std::move(recording)), bright_(differences(recording_.samples)) {
  // Prefix sums: energy_[t + L] - energy_[t] is the power of the L differences from t, found at
  // once for any offset.
  energy_.resize(bright_.size() + 1);
  for (size_t i = 0; i < bright_.size(); ++i)
    energy_[i + 1] = energy_[i] + double(bright_[i]) * bright_[i];
}

SoundCues::Match SoundCues::find(const Signal& cue, double fromSeconds) const {
  Match match;
  const std::vector<float> c = differences(resampled(cue, recording_.rate).samples);
  const std::vector<float>& x = bright_;
  const size_t length = c.size();
  double cueEnergy = 0.0;
  for (float sample : c) cueEnergy += double(sample) * sample;
  const size_t start = size_t(std::max(0.0, fromSeconds) * recording_.rate);
  // No match, score 0, for an empty or near-silent cue, or one that does not fit after `start`.
  if (length == 0 || cueEnergy <= kQuietestPower * double(length) || start + length > x.size())
    return match;
  const double cueNorm = std::sqrt(cueEnergy);
  size_t block = kSmallestBlock;
  while (block < 4 * length) block <<= 1;
  // Overlap-save: each block yields the correlations at the offsets whose whole stretch lies in
  // it.
  const size_t valid = block - length + 1;
  std::vector<Complex> spectrum(block);
  // The cue's spectrum is made once, zero-padded; multiplying by its conjugate gives correlation
  // rather than convolution.
  for (size_t i = 0; i < length; ++i) spectrum[i] = c[i];
  fft(spectrum, false);
  std::vector<Complex> buffer(block);
  const size_t last = x.size() - length;
  // Once the threshold is crossed, the best score within the cue's length is the occurrence.
  size_t until = 0;
  double best = 0.0;
  for (size_t at = start; at <= last; at += valid) {
    // Past the recording's end the block is padded with zeros.
    for (size_t i = 0; i < block; ++i) buffer[i] = at + i < x.size() ? x[at + i] : 0.0f;
    fft(buffer, false);
    for (size_t i = 0; i < block; ++i) buffer[i] *= std::conj(spectrum[i]);
    fft(buffer, true);
    for (size_t k = 0; k < valid && at + k <= last; ++k) {
      const size_t t = at + k;
      const double power = energy_[t + length] - energy_[t];
      // The unscaled inverse is divided by `block`; the score is the cosine between cue and
      // stretch, at most 1, and 0 for a quiet stretch.
      const double score = power > kQuietestPower * double(length)
                               ? buffer[k].real() / double(block) / (cueNorm * std::sqrt(power))
                               : 0.0;
      // The first offset past the window returns the best score found in it.
      if (match.found && t >= until) return match;
      if (score > best) best = score;
      if (!match.found && score >= kThreshold) {
        match.found = true;
        until = t + length;
      }
      // An equal score moves the match later.
      if (match.found && score >= match.score) {
        match.score = score;
        match.seconds = double(t) / recording_.rate;
      }
    }
  }
  // With no crossing, the score is the best seen, so the caller can tell how near it came.
  if (!match.found) match.score = best;
  return match;
}

}  // namespace testing
}  // namespace yvo
