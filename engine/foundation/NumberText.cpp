/*
 * Locale-free number reading and writing for 8-bit and 16-bit text. Each reader is a template on
 * the character type, and the public overloads only forward to it. readDigits underlies the digit,
 * float and fraction reading; the vector, pair and list readers skip to the next "-" or digit and
 * call parseFloatT, which hands back the position after the number. Writers fill a caller's
 * buffer, and the String and WString forms come from their constructors or, for vectors and float
 * quadruples, from text joined by ";".
 */
#include "engine/foundation/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/foundation/MathUtils.h"

namespace yvo {

namespace {

// 10^-n to single precision for the number of fraction digits read.
const float kFractionScale[17] = {0.0f,   1e-1f,  1e-2f,  1e-3f,  1e-4f,  1e-5f,
                                  1e-6f,  1e-7f,  1e-8f,  1e-9f,  1e-10f, 1e-11f,
                                  1e-12f, 1e-13f, 1e-14f, 1e-15f, 1e-16f};

// Comparing in C lets the same code serve char and char16_t.
template <typename C>
bool isDigit(C c) {
  return c >= C('0') && c <= C('9');
}

// -1 for any other character, which ends the loop in parseHexT.
template <typename C>
int32_t hexDigit(C c) {
  if (c >= C('0') && c <= C('9')) return static_cast<int32_t>(c - C('0'));
  if (c >= C('a') && c <= C('f')) return static_cast<int32_t>(c - C('a')) + 10;
  if (c >= C('A') && c <= C('F')) return static_cast<int32_t>(c - C('A')) + 10;
  return -1;
}

// Rounds to single precision the way the hardware does, without leaving the defined range
// of the conversion: beyond the largest float by half a step or more is infinity.
float toFloat(double value) {
  const double kOverflow = 0x1.ffffffp127;
  if (value >= kOverflow) return INFINITY;
  if (value <= -kOverflow) return -INFINITY;
  return static_cast<float>(value);
}

// Counts beyond the table go through pow in double and are then rounded to float.
float fractionScale(int64_t digits) {
  if (digits <= 16) return kFractionScale[digits];
  return toFloat(std::pow(10.0, -static_cast<double>(digits)));
}

// Reads as many digits as follow and moves p past them, except when the value overflows: then p
// stops right after the digit that made it infinite.
template <typename C>
float readDigits(const C*& p) {
  uint32_t whole = 0;
  // The bound keeps whole exact in 32 bits: 429496718 * 10 + 9 = 4294967189.
  while (isDigit(*p) && whole <= 429496718u) {
    whole = whole * 10u + static_cast<uint32_t>(*p - C('0'));
    ++p;
  }
  float value = static_cast<float>(whole);
  while (isDigit(*p)) {
    // From here the value is a float, rounded after each digit; it leaves the loop once it is
    // above FLT_MAX, that is infinite.
    value = toFloat(static_cast<double>(value) * 10.0 + static_cast<double>(*p - C('0')));
    ++p;
    if (value > FLT_MAX) break;
  }
  return value;
}

template <typename C>
float parseDigitsT(const C* text, const C** end) {
  if (text == nullptr) return 0.0f;
  const C* p = text;
  const float value = readDigits(p);
  if (end != nullptr) *end = p;
  return value;
}

template <typename C>
int32_t parseIntT(const C* text, const C** end) {
  if (text == nullptr) return 0;
  const C* p = text;
  bool negative = false;
  if (*p == C('-')) {
    negative = true;
    ++p;
  } else if (*p == C('+')) {
    ++p;
  }
  int64_t value = 0;
  while (isDigit(*p)) {
    value = value * 10 + static_cast<int64_t>(*p - C('0'));
    ++p;
    // Checking after each digit keeps value at most 21474836479 before the clamp, far inside
    // int64_t.
    if (value > INT32_MAX) {
      value = INT32_MAX;
      break;
    }
  }
  if (end != nullptr) *end = p;
  return static_cast<int32_t>(negative ? -value : value);
}

template <typename C>
const C* parseFloatT(const C* text, float* out) {
  float ignored = 0.0f;
  // A local stands in for a null out, so the writes below need no checks.
  if (out == nullptr) out = &ignored;
  *out = 0.0f;
  if (text == nullptr) return nullptr;
  const C* p = text;
  bool negative = false;
  // Only "-" counts as a sign; text that starts with "+" reads no digits, gives 0 and returns text
  // itself.
  if (*p == C('-')) {
    negative = true;
    ++p;
  }
  float value = readDigits(p);
  if (*p == C('.')) {
    ++p;
    const C* start = p;
    const float digits = readDigits(p);
    // An infinite digit value needs at least 39 digits, since any 38-digit number is below
    // FLT_MAX, so the first seventeen read below all exist.
    if (std::isinf(digits)) {
      // A fraction is below one however many digits it has: take its first seventeen and
      // let the rest go.
      uint64_t leading = 0;
      double scale = 1.0;
      for (const C* q = start; q < start + 17; ++q) {
        leading = leading * 10u + static_cast<uint64_t>(*q - C('0'));
        scale *= 10.0;
      }
      while (isDigit(*p)) ++p;
      value = value + toFloat(static_cast<double>(leading) / scale);
    } else {
      // The digits are read as a whole number and then scaled by their count: ".25" reads 25 over
      // 2 digits, giving 25 * 1e-2 = 0.25.
      const float fraction = digits * fractionScale(p - start);
      value = value + fraction;
    }
  }
  if (*p == C('e') || *p == C('E')) {
    ++p;
    // parseIntT accepts "+" or "-" and moves p past the exponent; "e" with no digits gives
    // exponent 0, and p still ends after the "e".
    const int32_t exponent = parseIntT(p, &p);
    // Zero stays zero at any exponent; an infinite power of ten would make it NaN.
    if (value != 0.0f) {
      // Scaled in double, then toFloat makes a result past the float range infinite: "1.5e3" gives
      // 1.5 * 1000 = 1500.
      const double scaled =
          static_cast<double>(value) * std::pow(10.0, static_cast<double>(exponent));
      // An infinite mantissa under a vanishing power is a tiny number, not NaN.
      value = std::isnan(scaled) ? 0.0f : toFloat(scaled);
    }
  }
  *out = negative ? -value : value;
  return p;
}

template <typename C>
uint32_t parseHexT(const C* text, const C** end) {
  if (text == nullptr) return 0;
  const C* p = text;
  uint32_t value = 0;
  for (int32_t digit = hexDigit(*p); digit >= 0; digit = hexDigit(*p)) {
    // The top four bits are checked before a shift that would push them out. Eight digits always
    // fit; at a ninth, all bits are set and p stays on that digit.
    if ((value & 0xF0000000u) != 0) {
      value = 0xFFFFFFFFu;
      break;
    }
    value = value * 16u + static_cast<uint32_t>(digit);
    ++p;
  }
  if (end != nullptr) *end = p;
  return value;
}

// Reads up to `count` numbers, each starting at a "-" or a digit; anything else separates.
template <typename C>
void parseFloatsT(const C* text, float* values, int32_t count) {
  // Every slot is zeroed first, so the early returns below leave the missing components at 0: "1,
  // 2" read as three values gives (1, 2, 0).
  for (int32_t i = 0; i < count; ++i) values[i] = 0.0f;
  if (text == nullptr) return;
  const C* p = text;
  for (int32_t i = 0; i < count; ++i) {
    while (*p != 0 && *p != C('-') && !isDigit(*p)) ++p;
    if (*p == 0) return;
    // parseFloatT starts on a "-" or a digit and moves past it, so each round makes progress.
    p = parseFloatT(p, &values[i]);
  }
}

template <typename C>
Vector2d parseVector2dT(const C* text) {
  float values[2];
  parseFloatsT(text, values, 2);
  return Vector2d(values[0], values[1]);
}

template <typename C>
Vector3d parseVector3dT(const C* text) {
  float values[3];
  parseFloatsT(text, values, 3);
  return Vector3d(values[0], values[1], values[2]);
}

// Float texts joined by ";".
String joinFloats(const float* values, int32_t count) {
  // values[0] is read without a check, so count must be at least 1; the callers pass 2, 3 or 4.
  String text(values[0]);
  for (int32_t i = 1; i < count; ++i) {
    text.append(";");
    text.append(values[i]);
  }
  return text;
}

template <typename C>
std::pair<int32_t, int32_t> parseIntPairT(const C* text) {
  float values[2];
  parseFloatsT(text, values, 2);
  // Read as floats and truncated toward zero, so "2.9;-2.9" gives 2 and -2.
  return {saturateToInt(values[0]), saturateToInt(values[1])};
}

template <typename C>
Array<int32_t> parseIntListT(const C* text) {
  Array<int32_t> values;
  if (text == nullptr) return values;
  const C* p = text;
  // Each number starts on a "-" or a digit, and parseFloatT always moves past it, so the loop ends
  // at the terminator.
  for (;;) {
    while (*p != 0 && *p != C('-') && !isDigit(*p)) ++p;
    if (*p == 0) break;
    float value = 0.0f;
    p = parseFloatT(p, &value);
    values.append(saturateToInt(value));
  }
  return values;
}

bool isCSpace(char c) {
  // The space and the ASCII control characters 9 to 13 (tab, line feed, vertical tab, form feed,
  // carriage return).
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// The public overloads below only pick the template for their character type.
float parseDigits(const char* text, const char** end) {
  return parseDigitsT(text, end);
}
float parseDigits(const char16_t* text, const char16_t** end) {
  return parseDigitsT(text, end);
}

int32_t parseInt(const char* text, const char** end) {
  return parseIntT(text, end);
}
int32_t parseInt(const char16_t* text, const char16_t** end) {
  return parseIntT(text, end);
}

const char* parseFloat(const char* text, float* value) {
  return parseFloatT(text, value);
}
const char16_t* parseFloat(const char16_t* text, float* value) {
  return parseFloatT(text, value);
}

uint32_t parseHex(const char* text, const char** end) {
  return parseHexT(text, end);
}
uint32_t parseHex(const char16_t* text, const char16_t** end) {
  return parseHexT(text, end);
}

Vector2d parseVector2d(const char* text) {
  return parseVector2dT(text);
}
Vector2d parseVector2d(const char16_t* text) {
  return parseVector2dT(text);
}
Vector3d parseVector3d(const char* text) {
  return parseVector3dT(text);
}
Vector3d parseVector3d(const char16_t* text) {
  return parseVector3dT(text);
}

void parseFloat4(const char* text, float values[4]) {
  parseFloatsT(text, values, 4);
}
void parseFloat4(const char16_t* text, float values[4]) {
  parseFloatsT(text, values, 4);
}

std::pair<int32_t, int32_t> parseIntPair(const char* text) {
  return parseIntPairT(text);
}
std::pair<int32_t, int32_t> parseIntPair(const char16_t* text) {
  return parseIntPairT(text);
}

Array<int32_t> parseIntList(const char* text) {
  return parseIntListT(text);
}
Array<int32_t> parseIntList(const char16_t* text) {
  return parseIntListT(text);
}

int32_t parseIntProperty(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (isCSpace(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  // Far enough past the 32-bit range to clamp either way, and far from 64-bit overflow.
  const int64_t kLimit = int64_t{1} << 32;
  int64_t value = 0;
  // Once value reaches the limit, the remaining digits are still passed over but no longer added,
  // so p always ends past the digits.
  for (; isDigit(*p); ++p) {
    if (value < kLimit) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t parseIntProperty(const char16_t* text) {
  if (text == nullptr) return 0;
  // Wide text goes through the 8-bit reader on a String built from it.
  return parseIntProperty(String(text).c_str());
}

uint32_t writeUInt(char* buffer, uint32_t value) {
  // Ten digits hold 4294967295, the largest value. Digits are gathered least significant first and
  // then reversed: 305 gives "503", which is written as "305".
  char digits[10];
  uint32_t count = 0;
  // A do-while, so 0 still writes "0".
  do {
    digits[count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0);
  for (uint32_t i = 0; i < count; ++i) buffer[i] = digits[count - 1 - i];
  buffer[count] = '\0';
  return count;
}

uint32_t writeInt(char* buffer, int32_t value) {
  if (value >= 0) return writeUInt(buffer, static_cast<uint32_t>(value));
  // The magnitude in unsigned arithmetic, so -2147483648 needs no special case.
  buffer[0] = '-';
  return 1 + writeUInt(buffer + 1, 0u - static_cast<uint32_t>(value));
}

uint32_t writeFloat(char* buffer, float value) {
  // snprintf returns the length the output would have had; longer output is cut at 255 characters,
  // so the return is clamped to what was actually written. A negative result means it failed,
  // which leaves an empty text.
  const int written = std::snprintf(buffer, kNumberTextSize, "%f", static_cast<double>(value));
  if (written < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<uint32_t>(written) < kNumberTextSize ? static_cast<uint32_t>(written)
                                                          : kNumberTextSize - 1;
}

uint32_t writeHex(char* buffer, uint32_t value) {
  // Always eight lowercase digits, so 255 gives "000000ff" and the length is fixed.
  std::snprintf(buffer, kNumberTextSize, "%08x", value);
  return 8;
}

String toString(int32_t value) {
  return String(value);
}
String toString(uint32_t value) {
  return String(value);
}
String toString(float value) {
  return String(value);
}

String toHexString(uint32_t value) {
  char buffer[kNumberTextSize];
  writeHex(buffer, value);
  return String(buffer);
}

WString toWString(int32_t value) {
  return WString(value);
}
WString toWString(uint32_t value) {
  return WString(value);
}
WString toWString(float value) {
  return WString(value);
}

WString toHexWString(uint32_t value) {
  char buffer[kNumberTextSize];
  writeHex(buffer, value);
  return WString(buffer);
}

String toString(const Vector2d& value) {
  const float values[2] = {value.x, value.y};
  return joinFloats(values, 2);
}

String toString(const Vector3d& value) {
  const float values[3] = {value.x, value.y, value.z};
  return joinFloats(values, 3);
}

WString toWString(const Vector2d& value) {
  return WString(toString(value).c_str());
}
WString toWString(const Vector3d& value) {
  return WString(toString(value).c_str());
}

String float4ToString(const float values[4]) {
  return joinFloats(values, 4);
}

WString float4ToWString(const float values[4]) {
  return WString(float4ToString(values).c_str());
}

}  // namespace yvo
