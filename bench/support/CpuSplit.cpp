/*
 * Splits the CPU cost of a stretch of work three ways: the calling thread, the whole process, and
 * the threads whose /proc name starts with "llvmpipe". begin snapshots all three, and end turns
 * each into the difference since then. Both must be called on the same thread, because
 * threadCpuSeconds measures only its caller.
 */
#include "bench/support/CpuSplit.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/Rounds.h"

namespace yvo::bench {

std::map<long, double> rasteriserThreads() {
  std::map<long, double> threads;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return threads;
  // /proc counts utime and stime in clock ticks. For example, 250 ticks at 100 ticks per second
  // make 2.5 s.
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + entry->d_name + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) continue;
    char line[1024];
    // Reads at most one byte less than the buffer, so the terminator always fits.
    const size_t got = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    line[got] = '\0';
    // "tid (name) state ...": the name may hold spaces, so it ends at the last ')'.
    const char* open = std::strchr(line, '(');
    const char* close = std::strrchr(line, ')');
    if (!open || !close || close < open) continue;
    if (std::strncmp(open + 1, "llvmpipe", 8) != 0) continue;
    unsigned long user = 0;
    unsigned long system = 0;
    // After the name: state, then 10 fields before utime and stime.
    if (std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                    &system) == 2) {
      threads[std::atol(entry->d_name)] = static_cast<double>(user + system) / tick;
    }
  }
  closedir(tasks);
  return threads;
}

void CpuSplit::begin() {
  mainThread = threadCpuSeconds();
  process = processCpuSeconds();
  before_ = rasteriserThreads();
}

void CpuSplit::end() {
  mainThread = threadCpuSeconds() - mainThread;
  process = processCpuSeconds() - process;
  rasteriser = 0.0;
  // A thread started after begin has no earlier entry, so its whole CPU time counts.
  for (const auto& [tid, seconds] : rasteriserThreads()) {
    const auto earlier = before_.find(tid);
    rasteriser += seconds - (earlier == before_.end() ? 0.0 : earlier->second);
  }
}

}  // namespace yvo::bench
