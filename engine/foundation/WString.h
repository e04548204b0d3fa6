#pragma once

#include <cstdint>

namespace yvo {

// Owning 16-bit text, the same model as `String`. Widening sign-extends each byte
// (0x80..0xFF become U+FF80..U+FFFF) so narrowing gives the same bytes back.
class WString {
 public:
  WString();
  WString(const char16_t* text);
  WString(const char* text);
  WString(const WString& other);
  explicit WString(int32_t value);
  explicit WString(uint32_t value);
  explicit WString(float value);
  ~WString();

  WString& operator=(const WString& other) { return assign(other); }
  WString& operator=(const char16_t* text) { return assign(text); }
  WString& operator=(const char* text) { return assign(text); }
  WString& assign(const WString& other);
  WString& assign(const char16_t* text);
  WString& assign(const char* text);

  WString& append(const char16_t* text);
  WString& append(const WString& other);
  WString& append(int32_t value);
  WString& append(uint32_t value);
  WString& append(float value);
  // Grows to 2 * used + 1 units when full, for text typed one character at a time.
  WString& appendChar(char16_t unit);

  bool operator==(const WString& other) const;
  bool operator!=(const WString& other) const { return !(*this == other); }
  // False for a null text.
  bool operator==(const char16_t* text) const;
  bool operator!=(const char16_t* text) const { return !(*this == text); }
  // Units compared as unsigned 16-bit values; a prefix sorts before its extensions.
  bool lessThan(const WString& other) const;
  bool operator<(const WString& other) const { return lessThan(other); }
  // Folds A..Z only.
  bool equalsIgnoreCase(const WString& other) const;
  // Lower-cases A..Z in place.
  void makeLower();

  WString subString(int32_t index, int32_t count) const;
  WString subStringFrom(int32_t index) const;
  void erase(int32_t index, int32_t count);
  // Searches include the terminator: looking for 0 finds the end of the text.
  int32_t findFirst(char16_t unit) const;
  // Last index at or before `start` holding the unit; a start outside the text searches all.
  int32_t findLast(char16_t unit, int32_t start = -1) const;
  // Last index holding one of the first `count` units of the set, or -1.
  int32_t findLastOf(const char16_t* set, int32_t count) const;
  // First index of the narrow text (each byte taken widened), or -1.
  int32_t find(const char* text) const;
  // Gives the buffer exactly `count` units (at least one); a shorter buffer cuts the text.
  void reallocate(uint32_t count);

  const char16_t* c_str() const { return data_; }
  uint32_t size() const { return used_ - 1; }
  bool empty() const { return used_ == 1; }
  uint32_t capacity() const { return capacity_; }
  uint32_t used() const { return used_; }
  char16_t operator[](uint32_t index) const { return index < used_ ? data_[index] : u'\0'; }

  // One shared empty string; never modified, never destroyed.
  static const WString& emptyString();

 private:
  void assignUnits(const char16_t* text, uint32_t count);
  void appendUnits(const char16_t* text, uint32_t count);

  char16_t* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
};

WString operator+(const WString& left, const WString& right);
WString operator+(const WString& left, const char* right);
WString operator+(const char* left, const WString& right);
WString operator+(const char16_t* left, const WString& right);

}  // namespace yvo
