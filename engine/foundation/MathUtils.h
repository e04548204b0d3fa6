#pragma once

#include <cstdint>

namespace yvo {

// The one float-to-integer conversion of the engine: truncates toward zero like a cast, but
// values beyond the int32 range give INT32_MIN or INT32_MAX and NaN gives 0 instead of
// undefined behaviour. Floats convert to double exactly, so this serves both.
int32_t saturateToInt(double value);

// floor(x + 0.5), the sum rounded to single precision first: 2.5 gives 3, -2.5 gives -2.
int32_t roundToInt(float x);

// min(high, max(low, value)); high when low > high.
float clampFloat(float value, float low, float high);

// b lies in [a - tolerance, a + tolerance], both ends included.
bool floatEquals(float a, float b, float tolerance);

// The smallest power of two not below value; 1 for values below 2.
int32_t nextPowerOfTwo(int32_t value);

// The little-endian 32-bit number at p.
uint32_t readU32(const uint8_t* p);

// Angle conversions in single precision.
inline constexpr float kDegreesPerRadian = 57.29578f;
inline constexpr float kRadiansPerDegree = 0.017453292f;
inline constexpr float kTwoPi = 6.2831855f;

}  // namespace yvo
