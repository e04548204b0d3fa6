#pragma once

namespace yvo {
namespace platform {

// Told once when the connection to the display breaks (its X server went away), with the
// display's name. No window call may follow and unwinding from there is not safe, so once the
// hook returns the process ends at once with status 1, without the libraries' exit handlers
// (the sound library's would stop a thread that is still mixing). The hook only logs. A save is
// never cut short by this: saves run on the main thread, and write a file that is renamed.
using DisplayLostHook = void (*)(const char* displayName);
void setDisplayLostHook(DisplayLostHook hook);

// Installs the handler on the X library; the window system calls it once its X display is open.
void watchForDisplayLoss();

}  // namespace platform
}  // namespace yvo
