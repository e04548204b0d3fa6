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
inline std::vector<int32_t> elementLines(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  } else {
    for (uint8_t b : bytes) text.push_back(b);  // markup is ASCII; that is all we count
  }
  std::vector<int32_t> lines;
  int32_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') ++line;
    if (text[i] != u'<' || i + 1 >= text.size()) continue;
    const char16_t next = text[i + 1];
    if (next == u'!' && text.compare(i, 4, u"<!--") == 0) {
      const size_t end = text.find(u"-->", i);
      for (size_t k = i; k < end && k < text.size(); ++k)
        if (text[k] == u'\n') ++line;
      if (end == std::u16string::npos) break;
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
