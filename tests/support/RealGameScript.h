// Plays a script of tests/data/e2e/ in one launch of the real game from a fresh data folder
// (written with the script's seeded players' file), screenshots kept in
// build/<preset>/e2e/<folder>/ with "failed.png" when a step fails.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"

namespace yvo {
namespace testing {

// What a run of a script left behind.
struct ScriptRun {
  bool ran = false;
  std::string error;
  // The log's warnings and errors that a healthy run does not write.
  std::vector<std::string> unexpected;
};

struct ScriptLaunch {
  // The folder under build/<preset>/e2e/ the screenshots go to.
  std::string folder;
  // The "${NAME}" values of the script.
  std::map<std::string, std::string> values;
  // Without the content folder the game reads everything from the archive.
  bool contentFolder = true;
};

ScriptRun playScript(EndToEndScript& script, const std::string& name, const ScriptLaunch& launch);
// The same script run as parts one after another in one launch, each with its own values and
// screenshot folder, from one players' file holding every part's seeded players (the first
// part's first player active).
ScriptRun playScripts(const std::vector<EndToEndScript*>& scripts, const std::string& name,
                      const std::vector<ScriptLaunch>& launches);

}  // namespace testing
}  // namespace yvo
