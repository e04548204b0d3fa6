#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {

enum class XmlNodeKind : int32_t {
  None = 0,  // before the first node
  Element = 1,
  ElementEnd = 2,
  Text = 3,
  Comment = 4,
  CData = 5,
  Other = 6,  // the declaration and processing instructions
};

// Pull reader over a whole document held in memory as 16-bit text: one node per readNext.
class IXmlStreamReader : public RefCounted {
 public:
  // False when nothing is loaded, at the end of the text, or once the document broke a limit.
  virtual bool readNext() = 0;
  // The current element ended with "/>": it has no content and no element end follows.
  virtual bool isSelfClosing() const = 0;
  virtual XmlNodeKind nodeKind() const = 0;
  // The element's name for elements and element ends, the content for text, comments and CDATA.
  virtual const WString& tagName() const = 0;
  virtual const WString& textContent() const = 0;

  virtual int32_t countAttributes() const = 0;
  // The empty text when the index is out of range.
  virtual const WString& attributeNameAt(int32_t index) const = 0;
  // The value of the first attribute of that exact name, or the empty text.
  virtual const WString& attributeText(const WString& name) const = 0;
  virtual const WString& attributeTextAt(int32_t index) const = 0;
  // Integers are read as floats and truncated toward zero.
  virtual int32_t attributeIntAt(int32_t index, int32_t defaultValue) const = 0;
  virtual int32_t attributeInt(const WString& name, int32_t defaultValue) const = 0;
  virtual float attributeFloatAt(int32_t index, float defaultValue) const = 0;
  virtual float attributeFloat(const WString& name, float defaultValue) const = 0;

  // The process-wide entities: each entry is the character followed by the name and its ";".
  virtual Array<WString>& getEntityTable() = 0;
  virtual void addEntity(const WString& definition) = 0;
};

// The attribute's text of the current element, narrowed as String narrows wide text.
inline String narrowAttribute(const IXmlStreamReader& reader, const char16_t* name) {
  return String(reader.attributeText(name).c_str());
}

}  // namespace yvo
