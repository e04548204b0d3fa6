#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace yvo {
namespace platform {
namespace {

std::atomic<DisplayLostHook> g_displayLost{nullptr};

// Xlib ends the process itself when this returns; it never does.
int onDisplayLost(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  if (name == nullptr) name = "";
  if (const DisplayLostHook hook = g_displayLost.load()) hook(name);
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(1);
}

}  // namespace

void setDisplayLostHook(DisplayLostHook hook) {
  g_displayLost.store(hook);
}

void watchForDisplayLoss() {
  XSetIOErrorHandler(&onDisplayLost);
}

}  // namespace platform
}  // namespace yvo
