/*
 * Text helpers over WString and String: clock and number formatting, ";"-joined lists of name ids
 * resolved through NameRegistry, and path arithmetic. The path functions accept both "/" and "\"
 * through isPathSeparator, and the separators they insert themselves are "/". Several of them
 * build the result in a std::u16string and turn it into a WString at the end through fromUnits.
 * Only getAbsolutePath asks the platform for anything, namely the current folder; the others work
 * on the text alone and never check that a path exists.
 */
#include "engine/foundation/TextUtils.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "platform/FileSystem.h"

namespace yvo {

namespace {

int32_t length(const WString& s) {
  return static_cast<int32_t>(s.size());
}

WString fromUnits(const std::u16string& units) {
  return WString(units.c_str());
}

void appendTwoDigits(WString& out, uint32_t value) {
  // Pads 0 to 9 with a leading zero, so 5 becomes "05".
  if (value < 10) out.appendChar(u'0');
  out.append(value);
}

// Compares from index at of s, unit by unit, until the prefix's terminator; an empty prefix
// matches.
bool startsWith(const WString& s, int32_t at, const char16_t* prefix) {
  for (int32_t i = 0; prefix[i]; ++i) {
    if (s[static_cast<uint32_t>(at + i)] != prefix[i]) return false;
  }
  return true;
}

// Drops the last separator and what follows; a text without a separator becomes empty.
WString parentOf(const WString& folder) {
  // Example: "a/b/c" gives "a/b", and "a" gives the empty text.
  for (int32_t i = length(folder) - 1; i >= 0; --i) {
    if (isPathSeparator(folder[static_cast<uint32_t>(i)])) return folder.subString(0, i);
  }
  return WString();
}

}  // namespace

WString formatMinutesSeconds(uint32_t milliseconds) {
  WString text;
  // Example: 3725000 ms is 62 minutes, shown as 62 % 60 = 2, and 3725 seconds % 60 = 5, so the
  // text is "02:05".
  appendTwoDigits(text, milliseconds / 60000 % 60);
  text.appendChar(u':');
  appendTwoDigits(text, milliseconds / 1000 % 60);
  return text;
}

WString formatThousands(int32_t value, char16_t separator) {
  // The magnitude as unsigned, so that INT32_MIN has its digits too.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  std::u16string reversed;
  int digits = 0;
  // The digits come out lowest first, with a separator before the 4th, 7th and every later third
  // digit; do-while writes "0" for zero. Example: 1234567 with ',' builds "765,432,1", which is
  // reversed to "1,234,567".
  do {
    if (digits > 0 && digits % 3 == 0) reversed.push_back(separator);
    reversed.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  // The minus is pushed last so that the reversal puts it in front.
  if (value < 0) reversed.push_back(u'-');
  return fromUnits(std::u16string(reversed.rbegin(), reversed.rend()));
}

WString joinNameList(const Array<int32_t>& ids) {
  WString text;
  for (uint32_t i = 0; i < ids.size(); ++i) {
    // A ';' goes only between names, so one id gives no separator and an empty array gives the
    // empty text.
    if (i > 0) text.appendChar(u';');
    text.append(WString(NameRegistry::getName(ids[i]).c_str()));
  }
  return text;
}

Array<int32_t> splitNameList(const String& text, bool skipEmpty) {
  Array<int32_t> ids;
  const char* data = text.c_str();
  uint32_t start = 0;
  for (uint32_t i = 0;; ++i) {
    // i runs one past the last character. At each ';' and at the end, the piece since start is
    // cut, so a trailing ';' or an empty text still yields a final empty piece. Example: "a; ;b"
    // gives "a", "" and "b" after trimming.
    if (i < text.size() && data[i] != ';') continue;
    String piece = text.subString(static_cast<int32_t>(start), static_cast<int32_t>(i - start));
    piece.trim();
    if (!piece.empty() || !skipEmpty) ids.append(NameRegistry::intern(piece));
    // The break comes after the last piece has been handled, which is why the loop has no
    // condition.
    if (i >= text.size()) break;
    start = i + 1;
  }
  return ids;
}

String joinIntList(const Array<int32_t>& values) {
  String text;
  for (uint32_t i = 0; i < values.size(); ++i) {
    // Values are written in decimal through String::append(int32_t), with ';' only between them.
    if (i > 0) text.append(";");
    text.append(values[i]);
  }
  return text;
}

WString getPathRoot(const WString& path) {
  const int32_t n = length(path);
  // A drive needs its colon at index 1, so "C:" and "C:\x" both give "C"; anything shorter than
  // two units has no root.
  if (n < 2) return WString();
  if (path[1] == u':') return path.subString(0, 1);
  if (!isPathSeparator(path[0]) || !isPathSeparator(path[1])) return WString();
  // "//server/share": up to the separator after the share, or all of a shorter path.
  int32_t separators = 0;
  for (int32_t i = 2; i < n; ++i) {
    // Counting from index 2, the first separator ends the server and the second ends the share:
    // "//srv/share/dir" gives "//srv/share".
    if (isPathSeparator(path[static_cast<uint32_t>(i)]) && ++separators == 2) {
      return path.subString(0, i);
    }
  }
  return path;
}

WString getFileDirectory(const WString& path) {
  int32_t last = path.findLastOf(u"/\\:", 3);
  // last <= 0 also rejects a separator at index 0, so "/file" gives the empty text. Otherwise the
  // separator is kept: "a/b.txt" gives "a/".
  if (last <= 0) return WString();
  return path.subString(0, last + 1);
}

WString getFileExtension(const WString& path) {
  int32_t dot = path.findLast(u'.');
  int32_t separator = path.findLastOf(u"/\\", 2);
  // A dot before the last separator belongs to a folder: "a.b/c" has no extension, while "a/b.c.d"
  // gives "d" and ".hidden" gives "hidden".
  if (dot < 0 || dot < separator) return WString();
  return path.subStringFrom(dot + 1);
}

WString getRelativePath(const WString& base, const WString& target) {
  if (base.empty() || getPathRoot(base) != getPathRoot(target)) return target;

  // The common part ends at the last separator both paths share before they differ.
  int32_t common = -1;
  const int32_t n = std::min(length(base), length(target));
  for (int32_t i = 0; i < n; ++i) {
    char16_t b = base[static_cast<uint32_t>(i)];
    char16_t t = target[static_cast<uint32_t>(i)];
    // A pair of separators at the same index counts as shared, whichever kind each one is.
    if (isPathSeparator(b) && isPathSeparator(t)) {
      common = i;
    } else if (b != t) {
      break;
    }
  }

  std::u16string result;
  // Every separator left in the base after the common part is one folder to climb. Example: base
  // "C:/a/b/f.txt" and target "C:/a/c/x.png" share up to index 4; the base's rest, "b/f.txt", has
  // one separator, giving "../c/x.png".
  for (int32_t i = common + 1; i < length(base); ++i) {
    if (isPathSeparator(base[static_cast<uint32_t>(i)])) result += u"../";
  }
  for (int32_t i = common + 1; i < length(target); ++i) {
    char16_t c = target[static_cast<uint32_t>(i)];
    result.push_back(c == u'\\' ? u'/' : c);
  }
  return fromUnits(result);
}

WString resolveRelativePath(const WString& base, const WString& relative) {
  // The relative path is returned unchanged when the base is empty, when the relative path has a
  // drive or network root, or when the base has no folder part.
  if (base.empty() || !getPathRoot(relative).empty() || base.findLastOf(u"/\\", 2) < 0) {
    return relative;
  }
  WString folder = parentOf(base);
  int32_t at = 0;
  for (;;) {
    // Each "../" drops one more folder; more steps than folders leave folder empty, and the rest
    // is returned alone. Example: base "data/maps/a.map" with "../gfx/t.png" gives folder "data",
    // then "data/gfx/t.png".
    if (startsWith(relative, at, u"../") || startsWith(relative, at, u"..\\")) {
      at += 3;
      folder = parentOf(folder);
    } else if (startsWith(relative, at, u"./") || startsWith(relative, at, u".\\")) {
      at += 2;
    } else {
      break;
    }
  }
  WString rest = relative.subStringFrom(at);
  if (folder.empty()) return rest;
  folder.appendChar(u'/');
  folder.append(rest);
  return folder;
}

WString getAbsolutePath(const WString& path) {
  if (path.empty()) return WString();
  std::u16string full;
  // A leading separator marks a rooted path, which is used without the current folder.
  if (!isPathSeparator(path[0])) {
    full = platform::getCurrentFolder();
    if (full.empty()) return WString();
    full.push_back(u'/');
  }
  full.append(path.c_str(), path.size());

  // Split at either separator and resolve "." and ".." the way the system's full-path call
  // does: ".." at the top stays at the top.
  std::vector<std::u16string> parts;
  std::u16string part;
  // i runs up to and including full.size() so that the last part is flushed. Empty parts from
  // doubled separators vanish, and so do "." parts. Example: "/a/./b/../c/" keeps a and c, giving
  // "/a/c/" once the final separator is restored.
  for (size_t i = 0; i <= full.size(); ++i) {
    if (i < full.size() && !isPathSeparator(full[i])) {
      part.push_back(full[i]);
      continue;
    }
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    part.clear();
  }
  std::u16string result;
  for (const std::u16string& p : parts) result += u"/" + p;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  // GCC 12 sees an overlapping copy of impossible size inside the library's inlined assignment
  // (a known false report of -Wrestrict at -O2); the copy is of two units into an empty string.
  if (result.empty()) result = u"/";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  // A path that names a folder keeps its final separator.
  if (isPathSeparator(full.back()) && result.back() != u'/') result.push_back(u'/');
  return fromUnits(result);
}

bool isPathSeparator(char16_t c) {
  return c == u'/' || c == u'\\';
}

std::u16string_view textView(const WString& text) {
  return {text.c_str(), text.size()};
}

}  // namespace yvo
