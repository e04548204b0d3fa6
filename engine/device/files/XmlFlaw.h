#pragma once

#include <cstdint>

namespace yvo {

enum class XmlFlawKind : int32_t {
  None = 0,
  LessThanInTag,         // a "<" inside a start tag, outside its values
  LessThanInValue,       // a "<" inside an attribute value
  EndTagMismatch,        // an end tag whose name is not the open element's
  EndsInsideTag,         // a tag without its ">"
  EndsWithOpenElements,  // the text ends before every element is closed
  NoElement,             // the text holds no element at all
  TooDeep,               // nested deeper than the reader reads
  TooManyAttributes,     // more attributes on one element than the reader reads
};

// The first sign that a text is not well-formed, found by walking it the way CXmlStreamReader
// cuts it into nodes. The reader itself stays lenient; a caller that must not lose data reads
// only the text before `offset`.
struct XmlFlaw {
  XmlFlawKind kind = XmlFlawKind::None;
  // The "<" of the tag that holds the sign, or the end of the text.
  int32_t offset = 0;
  // The place of `offset`, from 1; lines end with a line feed.
  int32_t line = 1;
  int32_t column = 1;

  explicit operator bool() const { return kind != XmlFlawKind::None; }
  // A short English phrase for a log line, such as "a '<' inside an attribute value".
  const char* describe() const;
};

XmlFlaw findXmlFlaw(const char16_t* text, int32_t length);

}  // namespace yvo
