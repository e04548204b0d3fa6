#pragma once

#include <map>

namespace yvo::bench {

// CPU seconds of the process's threads whose name starts with "llvmpipe" (Mesa's software
// rasteriser), by thread id, as /proc counts them (in clock ticks).
std::map<long, double> rasteriserThreads();

// What a stretch of work cost the calling thread, the whole process and Mesa's rasteriser
// threads: under Xvfb the rasteriser does most of the drawing, so the process's figure says
// little about the code that asks for it.
class CpuSplit {
 public:
  void begin();
  // Called while the stretch's threads still live: a thread gone by then is not counted.
  void end();

  double mainThread = 0.0;
  double process = 0.0;
  double rasteriser = 0.0;

 private:
  std::map<long, double> before_;
};

}  // namespace yvo::bench
