/*
 * Polls a condition until it holds or a deadline passes, and returns a gtest assertion result
 * carrying the last observation. Each wait's outcome can also be appended to a timing file named
 * by YVO_WAIT_TIMES.
 */
#include "tests/support/Wait.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/RealGame.h"

namespace yvo {
namespace testing {

void noteWaitTime(const std::string& what, uint32_t ms, uint64_t took, bool held) {
  const char* path = std::getenv("YVO_WAIT_TIMES");
  if (!path) return;
  // The file is opened for append and closed on each call. Each line has tab-separated fields:
  // suite.test ("-" outside a test), the text in what, the time taken, the bound and 1 or 0.
  if (FILE* file = std::fopen(path, "a")) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(file, "%s.%s\t%s\t%llu\t%u\t%d\n", test ? test->test_suite_name() : "-",
                 test ? test->name() : "-", what.c_str(), static_cast<unsigned long long>(took), ms,
                 held ? 1 : 0);
    std::fclose(file);
  }
}

::testing::AssertionResult waitFor(const std::string& what, uint32_t ms,
                                   const std::function<bool(std::string& seen)>& check,
                                   uint32_t pollMs) {
  const uint64_t start = RealGame::nowMs();
  const uint64_t until = start + ms;
  std::string seen;
  for (;;) {
    // Cleared before every check, so the failure message shows only the last call's observation.
    seen.clear();
    if (check(seen)) {
      noteWaitTime(what, ms, RealGame::nowMs() - start, true);
      return ::testing::AssertionSuccess();
    }
    // The deadline is tested after a check, so a bound of 0 still checks once. A sleep that
    // crosses the deadline is still followed by one more check.
    if (RealGame::nowMs() >= until) break;
    RealGame::sleepMs(pollMs);
  }
  noteWaitTime(what, ms, RealGame::nowMs() - start, false);
  return ::testing::AssertionFailure() << "waited " << ms << " ms for " << what
                                       << "; last seen: " << (seen.empty() ? "nothing" : seen);
}

}  // namespace testing
}  // namespace yvo
