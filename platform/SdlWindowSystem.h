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

}  // namespace platform
}  // namespace yvo
