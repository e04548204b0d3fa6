#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// Value syntaxes shared by the game's configuration files. Names are narrowed to 8-bit text and
// interned; lists are ";"-separated.

// The interned id of the text narrowed; -1 for the empty text.
int32_t configName(const yvo::WString& text);
// The pieces between ";", trimmed, empty ones dropped, each interned.
yvo::Array<int32_t> configNameList(const yvo::WString& text);
// Every number of the text (each starting at a "-" or a digit) truncated toward zero.
yvo::Array<int32_t> configIntList(const yvo::WString& text);

// The reader stands on an element: true when it is an element of that name.
bool isConfigElement(const yvo::IXmlStreamReader& reader, const char16_t* name);
// The reader stands on the end tag of that name.
bool isConfigElementEnd(const yvo::IXmlStreamReader& reader, const char16_t* name);

// Steps to the next element inside the container element whose name is given, the reader
// standing on that container's start tag or on one of its descendants. False at the
// container's end tag or at the end of the document. A self-closing container is empty: it
// must not swallow what follows it.
class ConfigChildren {
 public:
  ConfigChildren(yvo::IXmlStreamReader& reader, const char16_t* containerName);
  bool next();

 private:
  yvo::IXmlStreamReader& reader_;
  const char16_t* containerName_;
  bool done_;
};

}  // namespace plimova
