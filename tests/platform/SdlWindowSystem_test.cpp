#include "platform/SdlWindowSystem.h"

#include <gtest/gtest.h>

#include "platform/Keyboard.h"

namespace yvo {
namespace platform {
namespace {

// Scan codes are the USB keyboard usage numbers, which SDL uses as they are.
TEST(SdlWindowSystemTest, ScanCodesBecomeWindowsVirtualKeys) {
  struct Case {
    int32_t scancode;
    uint32_t key;
  };
  const Case cases[] = {
      {4, kVkA},
      {29, kVkA + 25},
      {30, kVk0 + 1},
      {38, kVk0 + 9},
      {39, kVk0},
      {40, kVkReturn},
      {41, kVkEscape},
      {42, kVkBack},
      {43, kVkTab},
      {44, kVkSpace},
      {45, kVkOemMinus},
      {58, kVkF1},
      {69, kVkF1 + 11},
      {76, kVkDelete},
      {74, kVkHome},
      {77, kVkEnd},
      {79, kVkRight},
      {80, kVkLeft},
      {81, kVkDown},
      {82, kVkUp},
      {88, kVkReturn},
      {89, kVkNumpad0 + 1},
      {98, kVkNumpad0},
      {224, kVkControl},
      {225, kVkShift},
      {229, kVkShift},
      {226, kVkMenu},
      {57, kVkCapital},
      {0, 0},
      {500, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(virtualKeyFromSdlScancode(c.scancode), c.key) << "scancode " << c.scancode;
  }
}

TEST(SdlWindowSystemTest, LetterKeysFollowTheLayout) {
  // AZERTY: the key at the US position of Q types 'a'; the top row still gives the digits.
  EXPECT_EQ(virtualKeyFromSdlKey('a', 20), kVkA);
  EXPECT_EQ(virtualKeyFromSdlKey('q', 4), kVkA + ('Q' - 'A'));
  EXPECT_EQ(virtualKeyFromSdlKey('&', 30), kVk0 + 1);
  // Events without a key code (made by a program) go by position.
  EXPECT_EQ(virtualKeyFromSdlKey(0, 4), kVkA);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
