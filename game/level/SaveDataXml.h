#pragma once

#include <cstdint>

#include "engine/foundation/WString.h"

namespace yvo {
class IXmlStreamReader;
class IXmlStreamWriter;
}  // namespace yvo

namespace plimova {

// The pieces every element of the level save data is made of: value elements (an empty
// element whose attribute "Value" holds the value) and the skipping of what a reader does not
// know.
namespace savedata {

void writeValue(yvo::IXmlStreamWriter& writer, const char16_t* tag, const yvo::WString& value);
void writeInt(yvo::IXmlStreamWriter& writer, const char16_t* tag, int32_t value);
// Six decimals.
void writeFloat(yvo::IXmlStreamWriter& writer, const char16_t* tag, float value);
// The name's text; the empty text for -1.
void writeName(yvo::IXmlStreamWriter& writer, const char16_t* tag, int32_t name);

// The text interned; -1 for the empty text.
int32_t nameOf(const yvo::WString& text);
// The current element's "Value" interned; -1 for the empty text.
int32_t readName(const yvo::IXmlStreamReader& reader);
// Moves to the next child element of the open element named `tag`; false at its end tag or at
// the end of input.
bool nextChild(yvo::IXmlStreamReader& reader, const char16_t* tag);
// Moves the reader from the start of the current element to its end; nothing for an element
// without content.
void skipElement(yvo::IXmlStreamReader& reader);

}  // namespace savedata
}  // namespace plimova
