// level-preview <assets folder> <screenshot.png>: draws the first level of the first setting
// with a client of every colour, the heroine and a money effect, and keeps the frame.
#include <cstdio>

#include "tools/preview/CLevelPreview.h"

// Allocations the libraries keep for the life of the process, not ours to free: libdbus's
// session buffer that SDL's video start opens and Mesa's copies of shader error texts.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n";
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: level-preview <assets folder> <screenshot.png>\n");
    return 2;
  }
  plimova::CLevelPreview preview;
  if (!preview.open() || !preview.load(argv[1]) || !preview.drawFrame() ||
      !preview.saveScreenshot(argv[2]))
    return 1;
  std::printf("level-preview: %s\n", argv[2]);
  return 0;
}
