// Names read from the disk: any bytes must convert to 16-bit text and back unchanged, and any
// 16-bit text must survive the trip to the system and back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/TextConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (yvo::platform::toUtf8(yvo::platform::fromUtf8(bytes)) != bytes) std::abort();

  std::u16string wide;
  for (size_t i = 0; i + 1 < size; i += 2) {
    wide += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  const std::string system = yvo::platform::toUtf8(wide);
  const std::u16string back = yvo::platform::fromUtf8(system);
  // Whatever the text, the system name it gives is stable: it names the same bytes again.
  if (yvo::platform::toUtf8(back) != system) std::abort();
  // Units U+FF80..U+FFFF stand for raw bytes and may recombine into characters; without them
  // the trip is exact.
  bool hasRawUnits = false;
  for (char16_t unit : wide) hasRawUnits = hasRawUnits || unit >= 0xFF80;
  if (!hasRawUnits && back != wide) std::abort();
  return 0;
}
