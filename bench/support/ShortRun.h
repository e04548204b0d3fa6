#pragma once

namespace yvo::bench {

// Takes "--short" out of the arguments; true when it was there. CI runs every benchmark once
// that way: a round or two of the work, with every check the program makes (same results, a
// busy frame, the driver asked for) still made, on less data where the data is large. From then
// on runRounds times one round of one repetition.
bool takeShortFlag(int& argc, char** argv);
// Whether takeShortFlag found the flag.
bool isShortRun();

// For Google Benchmark's programs: takeShortFlag, and in a short run a minimum time per
// benchmark small enough for a few iterations of each.
void shortenBenchmarks(int& argc, char**& argv);

}  // namespace yvo::bench
