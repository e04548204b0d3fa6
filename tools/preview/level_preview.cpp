// level-preview <assets folder> <screenshot.png> [setting [decor]]: draws the club of the
// setting (the first when none is given) with a client of every colour, the heroine and a
// money effect, and keeps the frame; "decor" shows every environment upgrade bought.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/preview/CLevelPreview.h"

// Allocations the libraries keep for the life of the process, not ours to free: libdbus's
// session buffer that SDL's video start opens and Mesa's copies of shader error texts.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n";
}

int main(int argc, char** argv) {
  const bool decor = argc == 5 && std::strcmp(argv[4], "decor") == 0;
  if (argc < 3 || argc > 5 || (argc == 5 && !decor)) {
    std::fprintf(stderr,
                 "usage: level-preview <assets folder> <screenshot.png> [setting [decor]]\n");
    return 2;
  }
  // Anything but 1 to 4 becomes 0, which the preview refuses.
  const long number = argc >= 4 ? std::strtol(argv[3], nullptr, 10) : 1;
  const int32_t setting = number >= 1 && number <= 4 ? static_cast<int32_t>(number) : 0;
  plimova::CLevelPreview preview;
  if (!preview.open() || !preview.load(argv[1], setting, decor) || !preview.drawFrame() ||
      !preview.saveScreenshot(argv[2]))
    return 1;
  std::printf("level-preview: %s\n", argv[2]);
  return 0;
}
