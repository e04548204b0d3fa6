/*
 * Turns engine paths into names the disk knows. toSystemPath makes slash-separated UTF-8 bytes
 * from 16-bit text. When the exact name is missing, resolveSystemPath rebuilds the path one
 * component at a time, looking each missing one up in its folder's listing with ASCII case folding
 * through findFolded.
 */
#include "platform/SystemPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/TextConversion.h"

namespace yvo {
namespace platform {
namespace {

bool pathExists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

char foldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The entry of `folder` that equals `name` without regard to ASCII case. Several candidates
// (a case-sensitive disk may hold "a.txt" and "A.TXT") resolve to the smallest byte string,
// so the choice does not depend on the listing order.
bool findFolded(const std::string& folder, const std::string& name, std::string& match) {
  // An empty folder stands for the start of a relative path, read as the working directory.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (!equalsIgnoringAsciiCase(candidate, name)) continue;
    if (!found || candidate < match) match.assign(candidate);
    found = true;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
}

std::string toSystemPath(std::u16string_view path) {
  if (path.empty()) return std::string();
  std::string bytes = toUtf8(path.data(), path.size());
  for (char& c : bytes) {
    // Only a zero unit yields a zero byte, and multi-byte output never holds '\\', so both checks
    // see the input's own units.
    if (c == '\0') return std::string();
    if (c == '\\') c = '/';
  }
  return bytes;
}

std::string resolveSystemPath(const std::string& path, bool* exists) {
  if (exists != nullptr) *exists = false;
  if (path.empty()) return path;
  if (pathExists(path)) {
    if (exists != nullptr) *exists = true;
    return path;
  }

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Empty components from "//" or a leading or trailing slash are dropped, so "a//b" comes back
    // as "a/b".
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }

  std::string resolved = path[0] == '/' ? "/" : "";
  bool found = true;
  for (const std::string& part : parts) {
    std::string folder = resolved;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    // Example: with "/data/maps/X.MAP" on disk, "/Data/Maps/x.map" finds "data" in "/", then
    // "maps" in "/data", then "X.MAP". "." and ".." are never looked up.
    if (found && part != "." && part != ".." && !pathExists(resolved + part)) {
      std::string match;
      if (findFolded(folder, part, match)) {
        resolved += match;
        continue;
      }
      // From here on each component is appended as written.
      found = false;
    }
    resolved += part;
  }
  if (path.back() == '/' && resolved.back() != '/') resolved += '/';
  // Only a path whose every component matched is checked again as a whole.
  if (found) found = pathExists(resolved);
  if (exists != nullptr) *exists = found;
  return resolved;
}

}  // namespace platform
}  // namespace yvo
