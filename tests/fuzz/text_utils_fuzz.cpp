// Paths and name lists come from scene and configuration files. The input is two texts split at
// the first line feed: a base path (or name list) and a second path.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

yvo::WString widen(const std::string& bytes) {
  std::u16string units;
  for (char c : bytes) {
    if (c == '\0') break;
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  return yvo::WString(units.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\n');
  std::string first = input.substr(0, cut);
  std::string second = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  yvo::WString base = widen(first);
  yvo::WString target = widen(second);

  yvo::getPathRoot(base);
  yvo::getFileDirectory(base);
  yvo::getFileExtension(target);
  yvo::WString relative = yvo::getRelativePath(base, target);
  check(relative.size() <= target.size() + 3 * base.size());
  yvo::resolveRelativePath(base, target);
  yvo::resolveRelativePath(base, relative);
  yvo::WString absolute = yvo::getAbsolutePath(target);
  check(target.empty() == absolute.empty());

  // A list split, joined and split again gives the same ids.
  yvo::String list(first.c_str());
  yvo::Array<int32_t> ids = yvo::splitNameList(list, true);
  yvo::Array<int32_t> again = yvo::splitNameList(yvo::String(yvo::joinNameList(ids).c_str()), true);
  check(ids.size() == again.size());
  for (uint32_t i = 0; i < ids.size(); ++i) check(ids[i] == again[i]);
  return 0;
}
