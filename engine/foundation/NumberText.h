#pragma once

#include <cstdint>
#include <utility>

#include "engine/foundation/Array.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"

namespace yvo {

// Number text without locale. Readers take what they can, report where they stopped and never
// fail; each one exists for 8-bit and for 16-bit text with the same behaviour on ASCII.
// A null text reads as 0 and leaves the end pointer untouched.

// A run of decimal digits as a non-negative float.
float parseDigits(const char* text, const char** end = nullptr);
float parseDigits(const char16_t* text, const char16_t** end = nullptr);

// Optional "+" or "-", then digits; saturates at 2147483647 (-2147483647 after "-"), stopping
// after the digit that reached it.
int32_t parseInt(const char* text, const char** end = nullptr);
int32_t parseInt(const char16_t* text, const char16_t** end = nullptr);

// Optional "-", digits, optional "." and digits, optional "e"/"E" and an exponent. Writes the
// value (0 first) and returns the position after the number; null for a null text.
const char* parseFloat(const char* text, float* value);
const char16_t* parseFloat(const char16_t* text, float* value);

// Hexadecimal digits without prefix; all bits set once the value would overflow, stopping at
// the digit that did not fit.
uint32_t parseHex(const char* text, const char** end = nullptr);
uint32_t parseHex(const char16_t* text, const char16_t** end = nullptr);

// The first numbers of the text, each starting at a "-" or a digit; every other character
// (white space, ";", ",", "+", ".") separates. Missing components are 0.
Vector2d parseVector2d(const char* text);
Vector2d parseVector2d(const char16_t* text);
Vector3d parseVector3d(const char* text);
Vector3d parseVector3d(const char16_t* text);

// The first four numbers of the text (the "rect" and "colorf" kinds); missing ones are 0.
void parseFloat4(const char* text, float values[4]);
void parseFloat4(const char16_t* text, float values[4]);

// The first two numbers of the text, each truncated toward zero; missing ones are 0.
std::pair<int32_t, int32_t> parseIntPair(const char* text);
std::pair<int32_t, int32_t> parseIntPair(const char16_t* text);

// One entry per number of the text, each truncated toward zero; every character other than "-"
// and the digits only separates ("3;12" gives 3 and 12).
Array<int32_t> parseIntList(const char* text);
Array<int32_t> parseIntList(const char16_t* text);

// The "int" property text: optional white space and sign, then base-10 digits; no digits give
// 0 and values outside 32 bits clamp to -2147483648 or 2147483647. Wide text is narrowed.
int32_t parseIntProperty(const char* text);
int32_t parseIntProperty(const char16_t* text);

// Writers into a caller's buffer of at least kNumberTextSize characters; each writes the
// terminator and returns the length.
constexpr uint32_t kNumberTextSize = 256;
uint32_t writeInt(char* buffer, int32_t value);
uint32_t writeUInt(char* buffer, uint32_t value);
// "%f": six decimals, "-" for negatives.
uint32_t writeFloat(char* buffer, float value);
// "%08x".
uint32_t writeHex(char* buffer, uint32_t value);

String toString(int32_t value);
String toString(uint32_t value);
String toString(float value);
String toHexString(uint32_t value);
WString toWString(int32_t value);
WString toWString(uint32_t value);
WString toWString(float value);
WString toHexWString(uint32_t value);

// The components' float texts joined by ";".
String toString(const Vector2d& value);
String toString(const Vector3d& value);
WString toWString(const Vector2d& value);
WString toWString(const Vector3d& value);

// Four floats joined by ";" in field order.
String float4ToString(const float values[4]);
WString float4ToWString(const float values[4]);

}  // namespace yvo
