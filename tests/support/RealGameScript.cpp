#include "tests/support/RealGameScript.h"

#include <signal.h>

#include <filesystem>

#include "tests/support/RealGame.h"
#include "tests/support/SceneLayout.h"

namespace yvo {
namespace testing {

namespace {

// Lines a healthy start may log at warning or error level: OpenAL Soft not knowing the device
// name the driver asks for first, and the archive a run from the content folder alone does not
// have. The game draws through its Direct3D 9 layer, so a fallback to OpenGL is a fault.
bool documented(const std::string& line, const std::string& missingArchive) {
  return line == "ERR: Failed to open the OpenAL \"Generic Software\" audio device" ||
         line == missingArchive;
}

}  // namespace

ScriptRun playScript(EndToEndScript& script, const std::string& name, const ScriptLaunch& launch) {
  ScriptRun run;
  if (!std::filesystem::exists(RealGame::buildFolder() + "/plimova"))
    return run.error = "no game in the build folder", run;
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  if (!script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/" + name, layout, launch.values,
                   run.error))
    return run;
  RealGame game(1024, 768);
  if (!game.hasScreen()) return run.error = "no screen", run;
  game.linkContent(launch.contentFolder, true);
  const std::string shots = RealGame::buildFolder() + "/e2e/" + launch.folder;
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  if (!script.writeSeededPlayers(game.userDataFolder()))
    return run.error = "the seeded players' file cannot be written", run;
  const pid_t pid = game.launch();
  if (!game.focusGame(20000)) {
    game.kill(pid, SIGKILL);
    game.waitForExit(pid, 5000);
    return run.error = "the game's window never came", run;
  }
  run.ran = script.run(game, shots, run.error);
  if (!run.ran) game.saveScreen(shots + "/failed.png");
  const std::vector<std::string> lines = game.logLines();
  game.kill(pid, SIGKILL);
  game.waitForExit(pid, 5000);
  const std::string archive = "ERR: Could not create archive for: " + game.workFolder() + "/";
  for (const std::string& line : lines) {
    if (line.compare(0, 5, "WRN: ") != 0 && line.compare(0, 5, "ERR: ") != 0) continue;
    if (!documented(line, line.compare(0, archive.size(), archive) == 0 ? line : ""))
      run.unexpected.push_back(line);
  }
  return run;
}

}  // namespace testing
}  // namespace yvo
