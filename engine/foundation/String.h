#pragma once

#include <cstdint>

namespace yvo {

// Owning 8-bit text. The terminating zero is counted in `used`; the buffer grows to exactly
// the size it needs and an assignment that fits keeps the buffer it has.
class String {
 public:
  String();
  String(const char* text);
  // Keeps the low byte of every unit.
  explicit String(const char16_t* text);
  String(const String& other);
  explicit String(int32_t value);
  explicit String(uint32_t value);
  explicit String(float value);
  ~String();

  String& operator=(const String& other) { return assign(other); }
  String& operator=(const char* text) { return assign(text); }
  String& operator=(const char16_t* text) { return assign(text); }
  String& assign(const String& other);
  String& assign(const char* text);
  String& assign(const char16_t* text);

  String& append(const char* text);
  String& append(const String& other);
  String& append(int32_t value);
  String& append(uint32_t value);
  String& append(float value);
  // One byte, kept even when it is zero (the size counts it; c_str() stops there).
  String& appendChar(char unit);

  bool operator==(const String& other) const;
  bool operator!=(const String& other) const { return !(*this == other); }
  // False for a null text.
  bool operator==(const char* text) const;
  bool operator!=(const char* text) const { return !(*this == text); }
  // Signed bytes: 0x80..0xFF sort before 0x00..0x7F; a prefix sorts before its extensions.
  bool operator<(const String& other) const;
  // True when the first `count` characters agree, or both texts end together before that.
  bool equalsN(const char* text, int32_t count) const;

  String subString(int32_t index, int32_t count) const;
  void erase(int32_t index, int32_t count);
  // Index of the first occurrence of the text, or -1 (also for a null or empty text).
  int32_t find(const char* text) const;
  // Removes leading and trailing space, tab, line feed and carriage return.
  void trim();
  // Gives the buffer exactly `count` units (at least one); a shorter buffer cuts the text.
  void reallocate(uint32_t count);

  const char* c_str() const { return data_; }
  // Characters before the terminator.
  uint32_t size() const { return used_ - 1; }
  bool empty() const { return used_ == 1; }
  uint32_t capacity() const { return capacity_; }
  uint32_t used() const { return used_; }
  // The character at the index; the terminator's zero outside the text.
  char operator[](uint32_t index) const { return index < used_ ? data_[index] : '\0'; }

  // One shared empty string; never modified, never destroyed.
  static const String& emptyString();

 private:
  void assignUnits(const char* text, uint32_t count);
  void appendUnits(const char* text, uint32_t count);

  char* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
};

String operator+(const String& left, const char* right);
String operator+(const String& left, const char16_t* right);
String operator+(const char* left, const String& right);
String operator+(const String& left, const String& right);

}  // namespace yvo
