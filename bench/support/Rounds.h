#pragma once

#include <functional>
#include <string>
#include <vector>

namespace yvo::bench {

// CPU time of the calling thread, in seconds: other threads and other processes on a shared
// machine do not count.
double threadCpuSeconds();
// CPU time of the whole process, in seconds: every thread of it (the graphics library's
// rasteriser threads among them), no other process.
double processCpuSeconds();

// The median and the range of a set of figures.
struct Spread {
  double median = 0.0;
  double min = 0.0;
  double max = 0.0;
};
Spread spreadOf(std::vector<double> values);

// Seconds as the shortest readable figure: "412 ns", "38.1 us", "12.4 ms", "1.93 s".
std::string formatSeconds(double seconds);

// Per-round figures of one comparison, in seconds per repetition.
struct Rounds {
  std::vector<double> ours;
  std::vector<double> reference;

  // Ours over the reference, round by round.
  std::vector<double> ratios() const;
};

// Times both in every round, `repetitions` times each, taking turns at going first so that
// neither always runs on a warmer cache. A short run (ShortRun.h) times one round of one, without
// the untimed pass.
Rounds runRounds(int rounds, int repetitions, const std::function<void()>& ours,
                 const std::function<void()>& reference);

// One line in words and one row of scripts/bench's table:
// "@row<TAB>measure<TAB>ours<TAB>reference<TAB>ratio".
void printRow(const std::string& measure, const std::string& referenceName, const Rounds& rounds);
// A row whose figures are not times (counts per frame, seconds measured once).
void printRow(const std::string& measure, const std::string& ours, const std::string& reference,
              const std::string& ratio);

}  // namespace yvo::bench
