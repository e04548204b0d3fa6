/*
 * Implements both generators behind CRandom. The twister keeps 624 state words and a read index;
 * nextTwister tempers one word per call and regenerates the whole block with twist() once the
 * index reaches the end. The w and z pair drives nextUInt and everything built on it. The float
 * helpers scale a 32-bit draw by 2^-32.
 */
#include "engine/foundation/CRandom.h"

namespace yvo {

namespace {

constexpr uint32_t kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;

uint32_t mix(uint32_t upper, uint32_t lower, uint32_t shifted) {
  uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
  return shifted ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

}  // namespace

CRandom::CRandom() {
  seed(kDefaultSeed);
  // seed() has just set w to the seed, so these assignments must come after it; moving them above
  // would change the default sequence.
  m_w = 0x29169588u;
  m_z = 0x38D4B27Cu;
}

void CRandom::seed(uint32_t s) {
  m_state[0] = s;
  for (uint32_t i = 1; i < kStateSize; ++i) {
    uint32_t prev = m_state[i - 1];
    m_state[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
  }
  m_w = s;
  m_index = 0;
}

void CRandom::twist() {
  uint32_t k = 0;
  for (; k < kStateSize - kShift; ++k) {
    m_state[k] = mix(m_state[k], m_state[k + 1], m_state[k + kShift]);
  }
  // Here k + kShift passes the end and wraps to words 0..395, which the first loop already
  // replaced in place, so the loop order matters.
  for (; k < kStateSize - 1; ++k) {
    m_state[k] = mix(m_state[k], m_state[k + 1], m_state[k + kShift - kStateSize]);
  }
  m_state[kStateSize - 1] = mix(m_state[kStateSize - 1], m_state[0], m_state[kShift - 1]);
  m_index = 0;
}

uint32_t CRandom::nextTwister() {
  if (m_index >= kStateSize) twist();
  uint32_t y = m_state[m_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

uint32_t CRandom::nextUInt() {
  m_z = 36969u * (m_z & 0xFFFFu) + (m_z >> 16);
  m_w = 18000u * (m_w & 0xFFFFu) + (m_w >> 16);
  // A wrapping add, not an or: w can exceed 16 bits, so its high bits carry into z's half.
  return (m_z << 16) + m_w;
}

int32_t CRandom::nextIntRange(int32_t lo, int32_t hi) {
  uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
  if (span == 0) return lo;
  // Unsigned sum: a range wider than int32 wraps instead of overflowing.
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + nextUInt() % span);
}

float CRandom::nextFloat() {
  // 0xFFFFFFFF converts to 4294967296.0f, so the largest draws give exactly 1.0.
  return static_cast<float>(nextUInt()) * kTwoToMinus32;
}

float CRandom::nextFloatRange(float lo, float hi) {
  float d = hi - lo;
  if (d == 0.0f) return lo;
  return lo + d * nextFloat();
}

float CRandom::nextTwisterFloatRange(float lo, float hi) {
  float d = hi - lo;
  if (d == 0.0f) return lo;
  return lo + d * (static_cast<float>(nextTwister()) * kTwoToMinus32);
}

}  // namespace yvo
