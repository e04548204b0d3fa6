/*
 * Implements WString, an owning, zero-terminated 16-bit text whose buffer is grown, copied and
 * cleared through the text_buffer helpers. used_ counts the units including the terminator, so the
 * text length is used_ - 1, and a copy passes used_ units so the terminator comes along. Narrow
 * input is widened byte by byte, and numbers are first written as narrow text into a stack buffer
 * and then widened. Search, compare and edit methods work on data_ directly with int32_t indices;
 * subString and erase turn an out-of-range index into an empty result or no change. Each operator+
 * copies its left side and appends its right side.
 */
#include "engine/foundation/WString.h"

#include <cstring>

#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextBuffer.h"

namespace yvo {

namespace {

// Counts units up to, but not including, the first zero unit.
uint32_t wideLength(const char16_t* text) {
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Going through signed char first makes bytes 0x80..0xFF negative, and converting a negative value
// to char16_t wraps it modulo 65536, which gives the sign extension.
char16_t widen(char c) {
  return static_cast<char16_t>(static_cast<signed char>(c));
}

// Adding the distance from 'A' to 'a' lower-cases only A..Z; every other unit, including non-ASCII
// letters, is returned unchanged.
char16_t foldAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

}  // namespace

WString::WString() {
  assign(static_cast<const char16_t*>(nullptr));
}

WString::WString(const char16_t* text) {
  assign(text);
}

WString::WString(const char* text) {
  assign(text);
}

WString::WString(const WString& other) {
  assignUnits(other.data_, other.used_);
}

// The number is written as narrow text into a buffer of kNumberTextSize bytes and then widened by
// assign.
WString::WString(int32_t value) {
  char buffer[kNumberTextSize];
  writeInt(buffer, value);
  assign(buffer);
}

WString::WString(uint32_t value) {
  char buffer[kNumberTextSize];
  writeUInt(buffer, value);
  assign(buffer);
}

WString::WString(float value) {
  char buffer[kNumberTextSize];
  writeFloat(buffer, value);
  assign(buffer);
}

WString::~WString() {
  delete[] data_;
}

const WString& WString::emptyString() {
  // Kept alive to the end: objects released late at exit may still hand it out.
  static const WString* empty = new WString();
  return *empty;
}

WString& WString::assign(const WString& other) {
  // A self-assignment is skipped, since it would copy the buffer onto itself.
  if (&other != this) assignUnits(other.data_, other.used_);
  return *this;
}

WString& WString::assign(const char16_t* text) {
  if (text == nullptr) {
    text_buffer::clear(data_, capacity_, used_);
    return *this;
  }
  // The count includes the terminator, so the copied buffer ends with its own zero unit.
  assignUnits(text, wideLength(text) + 1);
  return *this;
}

WString& WString::assign(const char* text) {
  if (text == nullptr) return assign(static_cast<const char16_t*>(nullptr));
  const uint32_t count = static_cast<uint32_t>(std::strlen(text)) + 1;
  // Room is made for every byte including the terminator, and the loop widens the terminating zero
  // too, so data_ ends at used_ - 1 with a zero.
  text_buffer::makeRoom(data_, capacity_, count);
  for (uint32_t i = 0; i < count; ++i) data_[i] = widen(text[i]);
  used_ = count;
  return *this;
}

void WString::assignUnits(const char16_t* text, uint32_t count) {
  text_buffer::assign(data_, capacity_, used_, text, count);
}

void WString::appendUnits(const char16_t* text, uint32_t count) {
  text_buffer::append(data_, capacity_, used_, text, count);
}

WString& WString::append(const char16_t* text) {
  // Both append overloads pass the length without the terminator, so the existing terminator is
  // where the new units go.
  if (text != nullptr) appendUnits(text, wideLength(text));
  return *this;
}

WString& WString::append(const WString& other) {
  appendUnits(other.data_, other.used_ - 1);
  return *this;
}

WString& WString::append(int32_t value) {
  return append(WString(value));
}

WString& WString::append(uint32_t value) {
  return append(WString(value));
}

WString& WString::append(float value) {
  return append(WString(value));
}

WString& WString::appendChar(char16_t unit) {
  // Example: used_ 5 and capacity_ 5 grow the buffer to 11 units before the unit is written.
  if (used_ + 1 > capacity_) reallocate(2 * used_ + 1);
  // The new unit overwrites the old terminator and a fresh one is written just after it.
  data_[used_ - 1] = unit;
  data_[used_] = u'\0';
  ++used_;
  return *this;
}

void WString::reallocate(uint32_t count) {
  text_buffer::reallocate(data_, capacity_, used_, count);
}

bool WString::operator==(const WString& other) const {
  // used_ includes the terminator, so equal lengths and a byte compare over all used_ units decide
  // equality.
  return used_ == other.used_ && std::memcmp(data_, other.data_, used_ * sizeof(char16_t)) == 0;
}

bool WString::operator==(const char16_t* text) const {
  if (text == nullptr) return false;
  for (uint32_t i = 0;; ++i) {
    if (data_[i] != text[i]) return false;
    if (data_[i] == 0) return true;
  }
}

bool WString::lessThan(const WString& other) const {
  const uint32_t shorter = used_ < other.used_ ? used_ : other.used_;
  // Only units before the shorter text's terminator are compared; char16_t is unsigned, so U+FF80
  // sorts after 'a'. Example: "ab" (used 3) against "abc" (used 4) matches for two units, and then
  // 3 < 4 makes it less.
  for (uint32_t i = 0; i + 1 < shorter; ++i) {
    if (data_[i] != other.data_[i]) return data_[i] < other.data_[i];
  }
  return used_ < other.used_;
}

bool WString::equalsIgnoreCase(const WString& other) const {
  if (used_ != other.used_) return false;
  // The length check comes first, so the loop never reads past either buffer; it also compares the
  // two terminators.
  for (uint32_t i = 0; i < used_; ++i) {
    if (foldAscii(data_[i]) != foldAscii(other.data_[i])) return false;
  }
  return true;
}

void WString::makeLower() {
  for (uint32_t i = 0; i < used_; ++i) data_[i] = foldAscii(data_[i]);
}

WString WString::subString(int32_t index, int32_t count) const {
  WString result;
  // Example: "hello" has used_ 6 and length 5; subString(3, 10) cuts the count to 2 and gives "lo"
  // with used_ 3.
  const int32_t length = static_cast<int32_t>(used_ - 1);
  if (count <= 0 || index < 0 || index >= length) return result;
  if (count > length - index) count = length - index;
  // The result gets exactly count + 1 units, and the terminator is written by hand because memcpy
  // copies only the taken units.
  result.reallocate(static_cast<uint32_t>(count) + 1);
  std::memcpy(result.data_, data_ + index, static_cast<size_t>(count) * sizeof(char16_t));
  result.data_[count] = u'\0';
  result.used_ = static_cast<uint32_t>(count) + 1;
  return result;
}

WString WString::subStringFrom(int32_t index) const {
  // A negative index would overflow the count below; it gives the empty text like subString.
  if (index < 0) return WString();
  return subString(index, static_cast<int32_t>(used_ - 1) - index);
}

void WString::erase(int32_t index, int32_t count) {
  const int32_t length = static_cast<int32_t>(used_ - 1);
  // An index at or past the end leaves the text alone rather than clamping to a negative count.
  if (index < 0 || count <= 0 || index >= length) return;
  if (count > length - index) count = length - index;
  // The move includes the terminator. Example: "hello" (used_ 6) with erase(1, 2) moves 6 - 3 = 3
  // units, "lo" and the zero, to index 1, leaving "hlo" with used_ 4.
  std::memmove(data_ + index, data_ + index + count,
               (used_ - static_cast<uint32_t>(index + count)) * sizeof(char16_t));
  used_ -= static_cast<uint32_t>(count);
}

int32_t WString::findFirst(char16_t unit) const {
  for (uint32_t i = 0; i < used_; ++i) {
    if (data_[i] == unit) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t WString::findLast(char16_t unit, int32_t start) const {
  const int32_t length = static_cast<int32_t>(used_ - 1);
  // On an empty text the length is 0, so start becomes -1, the loop does not run and -1 is
  // returned.
  if (start < 0 || start >= length) start = length - 1;
  for (int32_t i = start; i >= 0; --i) {
    if (data_[i] == unit) return i;
  }
  return -1;
}

int32_t WString::findLastOf(const char16_t* set, int32_t count) const {
  if (set == nullptr || count <= 0) return -1;
  // The set ends at its own terminator even when the count says more.
  int32_t setLength = 0;
  while (setLength < count && set[setLength] != 0) ++setLength;
  // The search starts at used_ - 2, the last unit before the terminator, and for each position it
  // tries every unit of the set.
  for (int32_t i = static_cast<int32_t>(used_) - 2; i >= 0; --i) {
    for (int32_t j = 0; j < setLength; ++j) {
      if (data_[i] == set[j]) return i;
    }
  }
  return -1;
}

int32_t WString::find(const char* text) const {
  if (text == nullptr || text[0] == '\0') return -1;
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  // A narrow text longer than this one cannot match; the empty narrow text has already given -1.
  if (length > used_ - 1) return -1;
  // Each start position is tried in turn, comparing the widened bytes one by one until a mismatch
  // or a full match.
  for (uint32_t i = 0; i + length <= used_ - 1; ++i) {
    uint32_t j = 0;
    while (j < length && data_[i + j] == widen(text[j])) ++j;
    if (j == length) return static_cast<int32_t>(i);
  }
  return -1;
}

WString operator+(const WString& left, const WString& right) {
  WString result(left);
  result.append(right);
  return result;
}

WString operator+(const WString& left, const char* right) {
  WString result(left);
  result.append(WString(right));
  return result;
}

WString operator+(const char* left, const WString& right) {
  WString result(left);
  result.append(right);
  return result;
}

WString operator+(const char16_t* left, const WString& right) {
  WString result(left);
  result.append(right);
  return result;
}

}  // namespace yvo
