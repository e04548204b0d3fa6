// content-check <folder or archive.zca>: checks the game's content against the names the code
// looks up; prints one line per problem and exits 1 when there is any.
#include <cstdio>

#include "tools/content_check/CContentChecker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: content-check <assets folder or assets.zca>\n");
    return 2;
  }
  plimova::CContentChecker checker;
  const bool ok = checker.mount(argv[1]) && checker.run();
  for (const std::string& warning : checker.warnings())
    std::printf("warning: %s\n", warning.c_str());
  for (const std::string& problem : checker.problems()) std::printf("%s\n", problem.c_str());
  std::printf("content-check: %s: %s\n", argv[1], ok ? "passed" : "failed");
  return ok ? 0 : 1;
}
