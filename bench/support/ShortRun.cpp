/*
 * Keeps a process-wide short-run flag. takeShortFlag sets it while removing every "--short" from
 * argv, and isShortRun reads it afterwards. shortenBenchmarks also swaps argv for a static copy
 * with a minimum-time argument appended.
 */
#include "bench/support/ShortRun.h"

#include <cstring>

namespace yvo::bench {

namespace {

bool gShortRun = false;

}  // namespace

bool takeShortFlag(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--short") == 0) {
      gShortRun = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  if (argc > 0) {
    argc = kept;
    argv[argc] = nullptr;
  }
  return gShortRun;
}

bool isShortRun() {
  return gShortRun;
}

void shortenBenchmarks(int& argc, char**& argv) {
  if (!takeShortFlag(argc, argv)) return;
  // Without a unit, as every version of the library reads it: seconds.
  static char minTime[] = "--benchmark_min_time=0.001";
  static char* arguments[64];
  int count = 0;
  // Static storage keeps the new argv valid after return. At most 62 arguments are copied, which
  // leaves room for the added one and the closing null.
  for (int i = 0; i < argc && count < 62; ++i) arguments[count++] = argv[i];
  arguments[count++] = minTime;
  arguments[count] = nullptr;
  argc = count;
  argv = arguments;
}

}  // namespace yvo::bench
