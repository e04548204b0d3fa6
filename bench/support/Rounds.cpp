/*
 * Times two pieces of work against each other in CPU seconds of the calling thread and reports the
 * result. runRounds alternates which one goes first each round, and timeRepetitions averages one
 * batch of repetitions. printRow reduces the per-round figures with spreadOf to a median and a
 * range, formats them with formatSeconds, prints a sentence, then prints a tab-separated row
 * through its second overload. A short run drops to one round of one repetition.
 */
#include "bench/support/Rounds.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "bench/support/ShortRun.h"

namespace yvo::bench {

double threadCpuSeconds() {
  struct timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double processCpuSeconds() {
  struct timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Sorts its own copy. With an even count the median is the mean of the two middle figures: {4, 1,
// 3, 2} gives median 2.5, min 1, max 4. Empty input gives all zeros.
Spread spreadOf(std::vector<double> values) {
  Spread spread;
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  spread.min = values.front();
  spread.max = values.back();
  return spread;
}

std::string formatSeconds(double seconds) {
  char text[32];
  // The unit comes from the absolute value, so negative differences scale too: 0.0124 gives "12.4
  // ms" and -0.0124 gives "-12.4 ms".
  const double magnitude = seconds < 0 ? -seconds : seconds;
  if (magnitude >= 1.0) {
    std::snprintf(text, sizeof(text), "%.3g s", seconds);
  } else if (magnitude >= 1e-3) {
    std::snprintf(text, sizeof(text), "%.3g ms", seconds * 1e3);
  } else if (magnitude >= 1e-6) {
    std::snprintf(text, sizeof(text), "%.3g us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof(text), "%.3g ns", seconds * 1e9);
  }
  return text;
}

std::vector<double> Rounds::ratios() const {
  std::vector<double> out;
  // Pairs rounds by index up to the shorter list and drops rounds whose reference took no time, so
  // the result may hold fewer figures than there were rounds.
  for (size_t i = 0; i < ours.size() && i < reference.size(); ++i) {
    if (reference[i] > 0.0) out.push_back(ours[i] / reference[i]);
  }
  return out;
}

namespace {

double timeRepetitions(int repetitions, const std::function<void()>& work) {
  const double start = threadCpuSeconds();
  for (int i = 0; i < repetitions; ++i) work();
  // Per-repetition average: 2 repetitions taking 0.3 s in all give 0.15 s.
  return (threadCpuSeconds() - start) / repetitions;
}

}  // namespace

Rounds runRounds(int rounds, int repetitions, const std::function<void()>& ours,
                 const std::function<void()>& reference) {
  Rounds result;
  if (isShortRun()) {
    rounds = 1;
    repetitions = 1;
  } else {
    // One untimed pass each: first touches of memory and lazy set-up stay out of the rounds.
    ours();
    reference();
  }
  for (int round = 0; round < rounds; ++round) {
    // Even rounds run ours first and odd rounds run the reference first.
    if (round % 2 == 0) {
      result.ours.push_back(timeRepetitions(repetitions, ours));
      result.reference.push_back(timeRepetitions(repetitions, reference));
    } else {
      result.reference.push_back(timeRepetitions(repetitions, reference));
      result.ours.push_back(timeRepetitions(repetitions, ours));
    }
  }
  return result;
}

void printRow(const std::string& measure, const std::string& referenceName, const Rounds& rounds) {
  const Spread ours = spreadOf(rounds.ours);
  const Spread reference = spreadOf(rounds.reference);
  const Spread ratio = spreadOf(rounds.ratios());
  char ratioText[64];
  std::snprintf(ratioText, sizeof(ratioText), "%.2fx (%.2f-%.2f)", ratio.median, ratio.min,
                ratio.max);
  std::printf("%s: %s against %s %s: %s over %zu rounds\n", measure.c_str(),
              formatSeconds(ours.median).c_str(), referenceName.c_str(),
              formatSeconds(reference.median).c_str(), ratioText, rounds.ours.size());
  // Then the same figures go out as the tab-separated row, through the overload below.
  printRow(measure, formatSeconds(ours.median),
           referenceName + " " + formatSeconds(reference.median), ratioText);
}

void printRow(const std::string& measure, const std::string& ours, const std::string& reference,
              const std::string& ratio) {
  std::printf("@row\t%s\t%s\t%s\t%s\n", measure.c_str(), ours.c_str(), reference.c_str(),
              ratio.c_str());
  // Flushed at once, so a reader on the pipe sees each row as soon as it is printed.
  std::fflush(stdout);
}

}  // namespace yvo::bench
