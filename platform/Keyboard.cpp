/*
 * Maps a virtual key and a 256-byte keyboard state to the character it would type on a US layout.
 * Editing keys are handled first, then letters (where Control produces control characters), then
 * digits, keypad and symbol keys, which produce nothing while Control is held.
 */
#include "platform/Keyboard.h"

namespace yvo {
namespace platform {

namespace {

struct SymbolKey {
  uint32_t key;
  char16_t plain;
  char16_t shifted;
};

// Each symbol key's plain and shifted character; the keypad operators type the same character
// either way.
constexpr SymbolKey kSymbolKeys[] = {
    {kVkOem1, u';', u':'},     {kVkOemPlus, u'=', u'+'},   {kVkOemComma, u',', u'<'},
    {kVkOemMinus, u'-', u'_'}, {kVkOemPeriod, u'.', u'>'}, {kVkOem2, u'/', u'?'},
    {kVkOem3, u'`', u'~'},     {kVkOem4, u'[', u'{'},      {kVkOem5, u'\\', u'|'},
    {kVkOem6, u']', u'}'},     {kVkOem7, u'\'', u'"'},     {kVkSpace, u' ', u' '},
    {kVkMultiply, u'*', u'*'}, {kVkAdd, u'+', u'+'},       {kVkSubtract, u'-', u'-'},
    {kVkDivide, u'/', u'/'},
};

// Indexed by digit, so Shift+2 gives kShiftedDigits[2], which is '@'.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

}  // namespace

char16_t translateKey(uint32_t virtualKey, const uint8_t state[256]) {
  const bool shift = (state[kVkShift] & kKeyDown) != 0;
  const bool control = (state[kVkControl] & kKeyDown) != 0;
  const bool alt = (state[kVkMenu] & kKeyDown) != 0;
  // Caps Lock is read from its toggle bit, not from whether it is held down.
  const bool capsLock = (state[kVkCapital] & kKeyToggled) != 0;

  switch (virtualKey) {
    case kVkBack:
      // Control+Backspace gives DEL (0x7F) and Control+Enter gives a line feed instead of a
      // carriage return.
      return control ? 0x7F : 0x08;
    case kVkTab:
      return control ? 0 : 0x09;
    case kVkReturn:
      return control ? 0x0A : 0x0D;
    case kVkEscape:
      return 0x1B;
    default:
      break;
  }
  if (virtualKey >= kVkA && virtualKey <= kVkA + 25) {
    const uint32_t index = virtualKey - kVkA;
    // Control+C has index 2 and gives 3. Control together with Alt is treated as AltGr and gives
    // nothing.
    if (control && !alt) return static_cast<char16_t>(index + 1);
    if (control) return 0;
    // Shift and Caps Lock cancel each other out. For example, Shift with Caps Lock on types 'a'.
    return static_cast<char16_t>((shift != capsLock ? u'A' : u'a') + index);
  }
  // Alt alone leaves the character as it is; Control (or AltGr) over a key without a control
  // character makes none on this layout.
  if (control) return 0;
  if (virtualKey >= kVk0 && virtualKey <= kVk0 + 9) {
    const uint32_t digit = virtualKey - kVk0;
    return shift ? kShiftedDigits[digit] : static_cast<char16_t>(u'0' + digit);
  }
  // The keypad types digits only while Num Lock is on.
  if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9) {
    return (state[kVkNumLock] & kKeyToggled) != 0
               ? static_cast<char16_t>(u'0' + (virtualKey - kVkNumpad0))
               : 0;
  }
  if (virtualKey == kVkDecimal) return (state[kVkNumLock] & kKeyToggled) != 0 ? u'.' : 0;
  for (const SymbolKey& symbol : kSymbolKeys) {
    if (symbol.key == virtualKey) return shift ? symbol.shifted : symbol.plain;
  }
  return 0;
}

}  // namespace platform
}  // namespace yvo
