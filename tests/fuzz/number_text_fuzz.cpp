// Number text from scene, configuration and XML files: every reader must stay inside the text,
// never produce NaN, and read the widened text exactly as the narrow one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/NumberText.h"

namespace {

// Compares bits rather than values, so 0 and -0 count as different.
bool sameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string narrow(reinterpret_cast<const char*>(data), size);
  // The readers stop at the first zero byte, so the text is cut there and both forms see the same
  // characters.
  narrow = narrow.c_str();  // up to the first zero, as the readers see it
  std::u16string wide;
  // Going through signed char sign-extends bytes above 127, so 0xE9 becomes the code unit 0xFFE9
  // rather than 0x00E9.
  for (char c : narrow) wide.push_back(static_cast<char16_t>(static_cast<signed char>(c)));
  const char* n = narrow.c_str();
  const char16_t* w = wide.c_str();
  const size_t length = narrow.size();

  // start runs up to length inclusive, so every reader also gets the empty text at the terminator.
  for (size_t start = 0; start <= length; ++start) {
    float a = 0.0f;
    float b = 0.0f;
    const char* endA = yvo::parseFloat(n + start, &a);
    const char16_t* endB = yvo::parseFloat(w + start, &b);
    check(!std::isnan(a) && sameFloat(a, b));
    // Both reads must stop at the same offset, and the narrow read may neither move backwards nor
    // run past the text.
    check(endA >= n + start && endA <= n + length && endA - n == endB - w);

    const char* intEnd = nullptr;
    const char16_t* wideIntEnd = nullptr;
    check(yvo::parseInt(n + start, &intEnd) == yvo::parseInt(w + start, &wideIntEnd));
    check(intEnd <= n + length && intEnd - n == wideIntEnd - w);

    check(yvo::parseHex(n + start, &intEnd) == yvo::parseHex(w + start, &wideIntEnd));
    check(intEnd <= n + length && intEnd - n == wideIntEnd - w);

    const float digits = yvo::parseDigits(n + start, &intEnd);
    // parseDigits must also never give a negative result, whatever follows the digits.
    check(sameFloat(digits, yvo::parseDigits(w + start, &wideIntEnd)) && digits >= 0.0f);
    check(intEnd <= n + length && intEnd - n == wideIntEnd - w);
  }

  float four[4];
  float wideFour[4];
  // The multi-value readers run only on the whole text, from offset 0.
  yvo::parseFloat4(n, four);
  yvo::parseFloat4(w, wideFour);
  for (int i = 0; i < 4; ++i) check(!std::isnan(four[i]) && sameFloat(four[i], wideFour[i]));

  const yvo::Vector3d v = yvo::parseVector3d(n);
  check(v == yvo::parseVector3d(w) && !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z));
  check(yvo::parseVector2d(n) == yvo::parseVector2d(w));

  const yvo::Array<int32_t> list = yvo::parseIntList(n);
  const yvo::Array<int32_t> wideList = yvo::parseIntList(w);
  check(list.size() == wideList.size());
  // Lists must match element by element as well as in length.
  for (uint32_t i = 0; i < list.size(); ++i) check(list[i] == wideList[i]);
  check(yvo::parseIntPair(n) == yvo::parseIntPair(w));
  check(yvo::parseIntProperty(n) == yvo::parseIntProperty(w));
  return 0;
}
