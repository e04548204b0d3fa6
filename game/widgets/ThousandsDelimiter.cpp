/*
 * The delimiter lives in one file-scope variable with no locking. Whatever setThousandsDelimiter
 * stores is used by every number grouped afterwards.
 */
#include "game/widgets/ThousandsDelimiter.h"

namespace plimova {

namespace {
char16_t gThousandsDelimiter = u',';
}

char16_t getThousandsDelimiter() {
  return gThousandsDelimiter;
}

void setThousandsDelimiter(char16_t delimiter) {
  gThousandsDelimiter = delimiter;
}

}  // namespace plimova
