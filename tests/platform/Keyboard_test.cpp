#include "platform/Keyboard.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace yvo {
namespace platform {
namespace {

struct Case {
  uint32_t key;
  std::initializer_list<uint32_t> held;  // keys down (or toggled on, for the lock keys)
  char16_t expected;
};

TEST(KeyboardTest, TranslatesKeysWithTheKeyboardState) {
  const Case cases[] = {
      {kVkA, {}, u'a'},
      {kVkA + 25, {kVkShift}, u'Z'},
      {kVkA + 1, {kVkCapital}, u'B'},
      {kVkA + 1, {kVkCapital, kVkShift}, u'b'},
      {kVk0 + 7, {}, u'7'},
      {kVk0 + 1, {kVkShift}, u'!'},
      {kVk0, {kVkShift}, u')'},
      {kVkOemMinus, {}, u'-'},
      {kVkOemMinus, {kVkShift}, u'_'},
      {kVkOem7, {kVkShift}, u'"'},
      {kVkOem5, {}, u'\\'},
      {kVkSpace, {}, u' '},
      {kVkReturn, {}, 0x0D},
      {kVkBack, {}, 0x08},
      {kVkEscape, {}, 0x1B},
      {kVkTab, {}, 0x09},
      // Control with a letter gives its control character; with other keys nothing.
      {kVkA + 2, {kVkControl}, 0x03},
      {kVk0 + 2, {kVkControl}, 0},
      // The keypad types digits only with Num Lock on.
      {kVkNumpad0 + 4, {kVkNumLock}, u'4'},
      {kVkNumpad0 + 4, {}, 0},
      {kVkAdd, {}, u'+'},
      // Alt alone does not change the character.
      {kVk0 + 5, {kVkMenu}, u'5'},
      {kVkA + 7, {kVkMenu}, u'h'},
      {kVkA + 7, {kVkMenu, kVkControl}, 0},
      // Keys that make no character.
      {kVkLeft, {}, 0},
      {kVkUp, {kVkShift}, 0},
      {kVkF1, {}, 0},
      {kVkDelete, {}, 0},
      {kVkShift, {kVkShift}, 0},
      {0x1FF, {}, 0},
  };
  for (const Case& c : cases) {
    uint8_t state[256] = {};
    for (uint32_t held : c.held) {
      const bool lock = held == kVkCapital || held == kVkNumLock;
      state[held] = lock ? kKeyToggled : kKeyDown;
    }
    EXPECT_EQ(translateKey(c.key, state), c.expected) << "key " << c.key;
  }
}

}  // namespace
}  // namespace platform
}  // namespace yvo
