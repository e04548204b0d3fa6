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
  std::vector<EndToEndScript*> parts = {&script};
  return playScripts(parts, name, {launch});
}

ScriptRun playScripts(const std::vector<EndToEndScript*>& scripts, const std::string& name,
                      const std::vector<ScriptLaunch>& launches) {
  ScriptRun run;
  if (scripts.empty() || scripts.size() != launches.size())
    return run.error = "one launch's values for each part", run;
  if (!std::filesystem::exists(RealGame::buildFolder() + "/plimova"))
    return run.error = "no game in the build folder", run;
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  for (size_t i = 0; i < scripts.size(); ++i) {
    if (!scripts[i]->load(std::string(YVO_TEST_DATA_DIR) + "/e2e/" + name, layout,
                          launches[i].values, run.error))
      return run;
    if (i > 0) scripts[0]->addSeedsFrom(*scripts[i]);
  }
  RealGame game(1024, 768);
  if (const ::testing::AssertionResult screen = game.hasScreen(); !screen)
    return run.error = screen.message(), run;
  game.linkContent(launches[0].contentFolder, true);
  std::vector<std::string> shots;
  for (const ScriptLaunch& launch : launches) {
    shots.push_back(RealGame::buildFolder() + "/e2e/" + launch.folder);
    std::filesystem::remove_all(shots.back());
    std::filesystem::create_directories(shots.back());
  }
  if (!scripts[0]->writeSeededPlayers(game.userDataFolder()))
    return run.error = "the seeded players' file cannot be written", run;
  const pid_t pid = game.launch();
  if (const ::testing::AssertionResult focused = game.focusGame(RealGame::kStartMs); !focused) {
    game.kill(pid, SIGKILL);
    game.waitForExit(pid, RealGame::kStartMs);
    return run.error = focused.message(), run;
  }
  // Each part goes on from the screen the one before it left.
  for (size_t i = 0; i < scripts.size(); ++i) {
    run.ran = scripts[i]->run(game, shots[i], run.error);
    if (!run.ran) {
      if (scripts.size() > 1) run.error = launches[i].folder + ": " + run.error;
      game.saveScreen(shots[i] + "/failed.png");
      break;
    }
  }
  const std::vector<std::string> lines = game.logLines();
  game.kill(pid, SIGKILL);
  game.waitForExit(pid, RealGame::kStartMs);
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
