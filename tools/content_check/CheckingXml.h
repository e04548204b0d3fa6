#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/WString.h"
#include "engine/scene/BaseNode.h"
#include "tools/content_check/CheckingText.h"

// XML and node-tree helpers the content check's rules share.
namespace plimova {
namespace checking {

// Lines of the element starts of an XML text, in document order, for problem reports.
// Read in place: the largest scenes are checked several times per run, and a text copy of each
// cost more than the scan itself.
inline std::vector<int32_t> elementLines(const std::vector<uint8_t>& bytes) {
  const bool utf16 = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  const size_t count = utf16 ? (bytes.size() - 2) / 2 : bytes.size();
  // Markup is ASCII; that is all we count.
  auto at = [&](size_t i) -> char16_t {
    return utf16 ? static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8)) : bytes[i];
  };
  std::vector<int32_t> lines;
  int32_t line = 1;
  for (size_t i = 0; i < count; ++i) {
    const char16_t c = at(i);
    if (c == u'\n') ++line;
    if (c != u'<' || i + 1 >= count) continue;
    const char16_t next = at(i + 1);
    if (next == u'!' && i + 4 <= count && at(i + 2) == u'-' && at(i + 3) == u'-') {
      size_t end = i;
      while (end + 3 <= count && !(at(end) == u'-' && at(end + 1) == u'-' && at(end + 2) == u'>'))
        ++end;
      const bool closed = end + 3 <= count;
      if (!closed) end = count;
      for (size_t k = i; k < end; ++k)
        if (at(k) == u'\n') ++line;
      if (!closed) break;
      i = end;
      continue;
    }
    if (next != u'/' && next != u'?' && next != u'!') lines.push_back(line);
  }
  return lines;
}

// "a/b" among direct children, one level at a time.
inline yvo::BaseNode* findNodePath(yvo::BaseNode* from, const std::string& path) {
  size_t at = 0;
  while (from && at <= path.size()) {
    const size_t slash = path.find('/', at);
    const std::string part =
        path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    from = from->findChildByName(nameId(part.c_str()), 1);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return from;
}

inline std::string hex4(char16_t c) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int32_t i = 3; i >= 0; --i, c = static_cast<char16_t>(c >> 4)) text[i] = kDigits[c & 15];
  return text;
}

inline bool hasAttribute(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  for (int32_t i = 0; i < reader.countAttributes(); ++i) {
    if (reader.attributeNameAt(i) == yvo::WString(name)) return true;
  }
  return false;
}

inline bool inList(const std::vector<const char*>& list, const std::string& name) {
  for (const char* item : list)
    if (name == item) return true;
  return false;
}

inline bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace checking
}  // namespace plimova
