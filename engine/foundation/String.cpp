/*
 * Implements String on the shared text_buffer helpers. Constructors and assignments go through
 * assignUnits or text_buffer::clear, and appends go through appendUnits; each hands data_,
 * capacity_ and used_ over by reference. used_ counts the terminator, so every copy passes a unit
 * count with or without that extra unit, as the helper in question expects. A constructed string
 * always owns a buffer of at least one unit holding zero, and the comparisons, searches and
 * in-place edits then work on data_ directly.
 */
#include "engine/foundation/String.h"

#include <cstring>

#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextBuffer.h"

namespace yvo {

namespace {

uint32_t narrowLength(const char* text) {
  return static_cast<uint32_t>(std::strlen(text));
}

uint32_t narrowLength(const char16_t* text) {
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// These are the only bytes trim() strips from either end; other whitespace, such as a form feed,
// stays.
bool isTrimmedByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// Assigning a null text leaves a one-unit buffer holding only the terminator, so data_ is not null
// after construction.
String::String() {
  assign(static_cast<const char*>(nullptr));
}

String::String(const char* text) {
  assign(text);
}

String::String(const char16_t* text) {
  assign(text);
}

String::String(const String& other) {
  assignUnits(other.data_, other.used_);
}

String::String(int32_t value) {
  char buffer[kNumberTextSize];
  // The formatter's result plus one is the unit count with the terminator, the form assignUnits
  // takes.
  assignUnits(buffer, writeInt(buffer, value) + 1);
}

String::String(uint32_t value) {
  char buffer[kNumberTextSize];
  assignUnits(buffer, writeUInt(buffer, value) + 1);
}

String::String(float value) {
  char buffer[kNumberTextSize];
  assignUnits(buffer, writeFloat(buffer, value) + 1);
}

String::~String() {
  delete[] data_;
}

const String& String::emptyString() {
  // Kept alive to the end: objects released late at exit may still hand it out.
  static const String* empty = new String();
  return *empty;
}

String& String::assign(const String& other) {
  if (&other != this) assignUnits(other.data_, other.used_);
  return *this;
}

String& String::assign(const char* text) {
  if (text == nullptr) {
    text_buffer::clear(data_, capacity_, used_);
    return *this;
  }
  assignUnits(text, narrowLength(text) + 1);
  return *this;
}

String& String::assign(const char16_t* text) {
  if (text == nullptr) return assign(static_cast<const char*>(nullptr));
  const uint32_t count = narrowLength(text) + 1;
  text_buffer::makeRoom(data_, capacity_, count);
  for (uint32_t i = 0; i < count; ++i) {
    data_[i] = static_cast<char>(static_cast<unsigned char>(text[i] & 0xFF));
  }
  used_ = count;
  return *this;
}

void String::assignUnits(const char* text, uint32_t count) {
  text_buffer::assign(data_, capacity_, used_, text, count);
}

String& String::appendChar(char unit) {
  appendUnits(&unit, 1);
  return *this;
}

void String::appendUnits(const char* text, uint32_t count) {
  text_buffer::append(data_, capacity_, used_, text, count);
}

String& String::append(const char* text) {
  if (text != nullptr) appendUnits(text, narrowLength(text));
  return *this;
}

String& String::append(const String& other) {
  // used_ - 1 leaves out the other string's terminator. Appending a string to itself works because
  // text_buffer::append finds a source inside our own buffer again after reallocating.
  appendUnits(other.data_, other.used_ - 1);
  return *this;
}

String& String::append(int32_t value) {
  // Formats through a temporary String, then appends its characters.
  return append(String(value));
}

String& String::append(uint32_t value) {
  return append(String(value));
}

String& String::append(float value) {
  return append(String(value));
}

void String::reallocate(uint32_t count) {
  text_buffer::reallocate(data_, capacity_, used_, count);
}

bool String::operator==(const String& other) const {
  // Equal used_ first, then memcmp over every unit including the terminator, so bytes after an
  // embedded zero from appendChar count too.
  return used_ == other.used_ && std::memcmp(data_, other.data_, used_) == 0;
}

bool String::operator==(const char* text) const {
  if (text == nullptr) return false;
  // strcmp stops at the first zero, so an embedded zero ends the comparison.
  return std::strcmp(data_, text) == 0;
}

bool String::operator<(const String& other) const {
  const uint32_t shorter = used_ < other.used_ ? used_ : other.used_;
  // The loop stops before the shorter string's terminator; when all those bytes agree, the shorter
  // string is less. Example: "ab" (used_ 3) against "abc" (used_ 4) compares two bytes, then 3 < 4
  // gives true.
  for (uint32_t i = 0; i + 1 < shorter; ++i) {
    const signed char a = static_cast<signed char>(data_[i]);
    const signed char b = static_cast<signed char>(other.data_[i]);
    if (a != b) return a < b;
  }
  return used_ < other.used_;
}

bool String::equalsN(const char* text, int32_t count) const {
  if (text == nullptr) return false;
  // A count of zero or less gives true. A shorter text fails at its own zero, which differs from
  // our byte there.
  for (int32_t i = 0; i < count; ++i) {
    if (data_[i] != text[i]) return false;
    if (data_[i] == '\0') return true;
  }
  return true;
}

String String::subString(int32_t index, int32_t count) const {
  String result;
  const int32_t length = static_cast<int32_t>(used_ - 1);
  if (count <= 0 || index < 0 || index >= length) return result;
  // The count is clamped to the characters left: "hello".subString(3, 10) has length 5, so count
  // becomes 2 and the result is "lo".
  if (count > length - index) count = length - index;
  result.reallocate(static_cast<uint32_t>(count) + 1);
  std::memcpy(result.data_, data_ + index, static_cast<size_t>(count));
  result.data_[count] = '\0';
  result.used_ = static_cast<uint32_t>(count) + 1;
  return result;
}

void String::erase(int32_t index, int32_t count) {
  const int32_t length = static_cast<int32_t>(used_ - 1);
  // Only characters of the text go; the terminator always stays.
  if (index < 0 || count <= 0 || index >= length) return;
  if (count > length - index) count = length - index;
  // The move carries the tail with its terminator. For "hello" (used_ 6), erase(1, 2) moves 6 - 3
  // = 3 units, "lo" and the zero, to index 1, leaving "hlo" with used_ 4. The capacity is
  // unchanged.
  std::memmove(data_ + index, data_ + index + count, used_ - static_cast<uint32_t>(index + count));
  used_ -= static_cast<uint32_t>(count);
}

int32_t String::find(const char* text) const {
  if (text == nullptr || text[0] == '\0') return -1;
  // strstr stops at the first zero, so text after an embedded zero is never searched.
  const char* found = std::strstr(data_, text);
  return found == nullptr ? -1 : static_cast<int32_t>(found - data_);
}

void String::trim() {
  uint32_t begin = 0;
  uint32_t end = used_ - 1;
  while (begin < end && isTrimmedByte(data_[begin])) ++begin;
  while (end > begin && isTrimmedByte(data_[end - 1])) --end;
  // For text made only of trimmed bytes, begin and end meet, giving length 0 and the empty string.
  // For "  ab\n", begin is 2 and end is 4, leaving "ab". The capacity is kept.
  const uint32_t length = end - begin;
  std::memmove(data_, data_ + begin, length);
  data_[length] = '\0';
  used_ = length + 1;
}

String operator+(const String& left, const char* right) {
  String result(left);
  result.append(right);
  return result;
}

String operator+(const String& left, const char16_t* right) {
  String result(left);
  // The wide text is narrowed through String's char16_t constructor, which keeps each unit's low
  // byte.
  result.append(String(right));
  return result;
}

String operator+(const char* left, const String& right) {
  String result(left);
  result.append(right);
  return result;
}

String operator+(const String& left, const String& right) {
  String result(left);
  result.append(right);
  return result;
}

}  // namespace yvo
