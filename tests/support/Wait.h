// Bounded waits of the real-game tests: a condition is polled until it holds, at most a bound,
// and a wait that runs out says what it waited for, how long, and what it saw last.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace yvo {
namespace testing {

// Polls `check` every `pollMs` until it holds, at most `ms` (at least once). `check` writes
// what it saw into its argument; a wait that runs out fails with "waited <ms> ms for <what>;
// last seen: <seen>".
::testing::AssertionResult waitFor(const std::string& what, uint32_t ms,
                                   const std::function<bool(std::string& seen)>& check,
                                   uint32_t pollMs = 20);

// With YVO_WAIT_TIMES naming a file, every wait appends a line there (test, what it waited
// for, the time it took, its bound, whether it held): the bounds' margins are measured so.
void noteWaitTime(const std::string& what, uint32_t ms, uint64_t took, bool held);

}  // namespace testing
}  // namespace yvo
