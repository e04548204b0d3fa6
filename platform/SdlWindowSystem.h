#pragma once

#include "platform/WindowSystem.h"

namespace yvo {
namespace platform {

// The real window system over SDL2, for the one process-wide instance windowSystem() makes.
// SDL's video part starts on first use of a window; without a display every call fails.
WindowSystem* createSdlWindowSystem();

// The Windows virtual-key code of an SDL scan code (positions of a US keyboard); 0 for keys
// the engine has no code for.
uint32_t virtualKeyFromSdlScancode(int32_t scancode);
// The same with the key's meaning on the user's layout: a letter key names its letter (the A
// key of an AZERTY keyboard sits where a US keyboard has Q); other keys go by position.
uint32_t virtualKeyFromSdlKey(int32_t keycode, int32_t scancode);

}  // namespace platform
}  // namespace yvo
