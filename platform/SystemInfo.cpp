/*
 * Reports the system's name, processor clock and memory size by reading /proc/cpuinfo,
 * /proc/meminfo and /etc/os-release as text, falling back on uname and sysinfo. Each file is read
 * whole into a string and handed to a parser that walks it line by line through forEachLine, whose
 * visitor ends the walk by returning false. The parsers take strings so they run without the
 * files, and the public calls only join reading and parsing.
 */
#include "platform/SystemInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace yvo {
namespace platform {

namespace {

std::string readTextFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty, which every parser treats as "not found".
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each line as its key (up to the colon or equals sign, trimmed) and its value (trimmed).
template <typename Visit>
void forEachLine(const std::string& text, char separator, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // Steps past the newline; on a last line without one this lands beyond the size and ends the
    // loop.
    start = end + 1;
    const size_t split = line.find(separator);
    // Lines without the separator, blank ones included, are skipped.
    if (split == std::string::npos) continue;
    const auto trim = [](const std::string& part) {
      const size_t first = part.find_first_not_of(" \t\r");
      if (first == std::string::npos) return std::string();
      const size_t last = part.find_last_not_of(" \t\r");
      return part.substr(first, last - first + 1);
    };
    if (!visit(trim(line.substr(0, split)), trim(line.substr(split + 1)))) return;
  }
}

// A decimal number at the start of the text; false when there is none or it is too large.
bool leadingNumber(const std::string& text, uint64_t& value) {
  // The first character must be a digit, because strtoull would otherwise accept leading spaces or
  // a sign; "16314472 kB" gives 16314472.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  // ERANGE on overflow; the output is left untouched then.
  if (errno != 0) return false;
  value = parsed;
  return true;
}

}  // namespace

bool parseCpuMhz(const std::string& cpuinfo, uint32_t& megahertz) {
  bool found = false;
  forEachLine(cpuinfo, ':', [&](const std::string& key, const std::string& value) {
    if (key != "cpu MHz") return true;
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    // Example: "2995.200" parses as 2995.2 and is stored as 2995, while 2995.7 would give 2996.
    // The scan ends at the first "cpu MHz" line whether or not its value parses.
    if (end != value.c_str() && parsed > 0.0 && parsed < 4294967295.0) {
      megahertz = static_cast<uint32_t>(parsed + 0.5);
      found = true;
    }
    return false;
  });
  return found;
}

bool parseMemInfo(const std::string& meminfo, uint64_t& totalKb, uint64_t& availableKb) {
  bool haveTotal = false;
  bool haveAvailable = false;
  forEachLine(meminfo, ':', [&](const std::string& key, const std::string& value) {
    // A later line with the same key overwrites the earlier result.
    if (key == "MemTotal") haveTotal = leadingNumber(value, totalKb);
    if (key == "MemAvailable") haveAvailable = leadingNumber(value, availableKb);
    // Stops reading as soon as both values are known.
    return !(haveTotal && haveAvailable);
  });
  return haveTotal && haveAvailable;
}

std::string parseOsReleaseName(const std::string& osRelease) {
  std::string name;
  forEachLine(osRelease, '=', [&](const std::string& key, const std::string& value) {
    if (key != "PRETTY_NAME") return true;
    name = value;
    // Strips one pair of matching outer quotes, single or double; a lone or mismatched quote stays
    // in the name.
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
        name.back() == name.front()) {
      name = name.substr(1, name.size() - 2);
    }
    return false;
  });
  return name;
}

std::string osVersionText() {
  utsname system;
  if (uname(&system) != 0) return std::string();
  std::string text = std::string(system.sysname) + " " + system.release + " " + system.machine;
  const std::string distribution = parseOsReleaseName(readTextFile("/etc/os-release"));
  if (!distribution.empty()) text += " (" + distribution + ")";
  return text;
}

bool processorSpeedMhz(uint32_t& megahertz) {
  return parseCpuMhz(readTextFile("/proc/cpuinfo"), megahertz);
}

bool memoryStatusKb(uint64_t& totalKb, uint64_t& availableKb) {
  if (parseMemInfo(readTextFile("/proc/meminfo"), totalKb, availableKb)) return true;
  // Older kernels lack MemAvailable: the free memory is the nearest they tell.
  struct sysinfo info;
  if (sysinfo(&info) != 0) return false;
  // Widened before multiplying by mem_unit so a large count cannot overflow; e.g. 2,000,000 units
  // of 4096 bytes give 8,000,000 kB.
  totalKb = static_cast<uint64_t>(info.totalram) * info.mem_unit / 1024;
  availableKb = static_cast<uint64_t>(info.freeram) * info.mem_unit / 1024;
  return true;
}

}  // namespace platform
}  // namespace yvo
