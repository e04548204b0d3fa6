#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"

namespace yvo {

// Two independent generators in one object: an MT19937 twister for integer choices and a
// two-word multiply-with-carry pair (multipliers 36969 and 18000) for ranges and floats.
// Sequences are part of the game's behaviour (tutorials replay fixed seeds), so every output
// must stay exactly as it is.
class CRandom : public RefCounted {
 public:
  static constexpr uint32_t kDefaultSeed = 5489;
  static constexpr uint32_t kStateSize = 624;

  CRandom();

  // Resets the twister and w; z keeps its value. The index starts at 0, so the first 624
  // twister outputs are the tempered seed words themselves.
  void seed(uint32_t s);
  void twist();
  uint32_t nextTwister();

  // One multiply-with-carry step.
  uint32_t nextUInt();
  // lo + nextUInt() % (hi - lo + 1); lo without drawing when the span wraps to 0 (hi == lo - 1).
  int32_t nextIntRange(int32_t lo, int32_t hi);
  // In [0, 1]; 1.0 only where rounding to a float reaches it.
  float nextFloat();
  // lo without drawing when hi - lo is 0.
  float nextFloatRange(float lo, float hi);
  // The same range drawn from the twister: lo + (hi - lo) * nextTwister() * 2^-32.
  float nextTwisterFloatRange(float lo, float hi);

 private:
  uint32_t m_state[kStateSize];
  uint32_t m_index = 0;
  uint32_t m_w = 0;
  uint32_t m_z = 0;
};

}  // namespace yvo
