#pragma once

#include <cstdint>

namespace yvo {
namespace platform {

// Virtual-key codes keep the Windows numbers: the widgets and the game compare them as numbers.
enum VirtualKey : uint32_t {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,
  kVkPause = 0x13,
  kVkCapital = 0x14,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,
  kVkNext = 0x22,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkSnapshot = 0x2C,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVk0 = 0x30,  // '0'..'9' are 0x30..0x39
  kVkA = 0x41,  // 'A'..'Z' are 0x41..0x5A
  kVkLWin = 0x5B,
  kVkRWin = 0x5C,
  kVkApps = 0x5D,
  kVkNumpad0 = 0x60,  // ..0x69
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,  // F1..F24 are 0x70..0x87
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkOem1 = 0xBA,  // ;:
  kVkOemPlus = 0xBB,
  kVkOemComma = 0xBC,
  kVkOemMinus = 0xBD,
  kVkOemPeriod = 0xBE,
  kVkOem2 = 0xBF,  // /?
  kVkOem3 = 0xC0,  // `~
  kVkOem4 = 0xDB,  // [{
  kVkOem5 = 0xDC,  // \|
  kVkOem6 = 0xDD,  // ]}
  kVkOem7 = 0xDE,  // '"
};

// In a keyboard state table of 256 bytes indexed by virtual key, the top bit marks a key that
// is down and the low bit a toggle key (Caps Lock) that is on.
constexpr uint8_t kKeyDown = 0x80;
constexpr uint8_t kKeyToggled = 0x01;

// The character a key makes with the given keyboard state on a US layout: 0 when it makes
// none (arrows, function keys, a Control chord with a key that has no control character).
// Control with a letter gives the control characters 1..26, as terminals and Windows do.
char16_t translateKey(uint32_t virtualKey, const uint8_t state[256]);

}  // namespace platform
}  // namespace yvo
