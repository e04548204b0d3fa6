#pragma once

namespace plimova {

// The character every number the game shows puts between groups of three digits; "," until the
// logos scene takes it from the dictionary.
char16_t getThousandsDelimiter();
void setThousandsDelimiter(char16_t delimiter);

}  // namespace plimova
