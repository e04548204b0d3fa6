#pragma once

#include <cstdint>

#include "engine/foundation/OSClock.h"

namespace yvo {
namespace test {

// A clock source that moves only when a test moves it.
class FakeClockSource : public IClockSource {
 public:
  int64_t frequency = 1000;
  int64_t counter = 0;
  uint32_t tickCount = 0;
  bool hasCounter = true;
  bool counterFails = false;

  bool getCounterFrequency(int64_t& out) override {
    out = frequency;
    return hasCounter;
  }
  bool getCounter(int64_t& out) override {
    out = counter;
    return !counterFails;
  }
  uint32_t getTickCount() override { return tickCount; }

  // Moves the counter on by whole milliseconds.
  void advance(int64_t ms) { counter += ms * frequency / 1000; }
};

}  // namespace test
}  // namespace yvo
