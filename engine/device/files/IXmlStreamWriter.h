#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

// Streaming writer of UTF-16LE XML with tab indentation. Line breaks are written only where the
// caller asks for them. Every call does nothing without a file or with a null name or text.
class IXmlStreamWriter : public RefCounted {
 public:
  // The byte-order mark, the declaration and a line break.
  virtual void emitPrologue() = 0;
  // Attributes are written for indexes below the smaller of the two array sizes.
  virtual void openTag(const char16_t* name, bool empty, const Array<WString>& names,
                       const Array<WString>& values) = 0;
  // A pair is written only when both its name and its value are not null.
  virtual void openTagWithPairs(const char16_t* name, bool empty, const char16_t* name1 = nullptr,
                                const char16_t* value1 = nullptr, const char16_t* name2 = nullptr,
                                const char16_t* value2 = nullptr, const char16_t* name3 = nullptr,
                                const char16_t* value3 = nullptr, const char16_t* name4 = nullptr,
                                const char16_t* value4 = nullptr, const char16_t* name5 = nullptr,
                                const char16_t* value5 = nullptr) = 0;
  virtual void emitComment(const char16_t* text) = 0;
  virtual void closeTag(const char16_t* name) = 0;
  virtual void emitEscapedText(const char16_t* text) = 0;
  virtual void emitNewline() = 0;
};

}  // namespace yvo
