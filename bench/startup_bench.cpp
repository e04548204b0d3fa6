// The game's start, from the application's construction until the main menu is the top scene,
// with the built content. A fake clock moves 20 ms per loop pass, so the logos' and the intro's
// waits cost no CPU; what is left is loading and drawing. Beside it: the bare engine's start
// (device, window, OpenGL, OpenAL) and an empty scene drawn for the same number of passes.
// The figure compared is the CPU time of the main thread, where the game's own work runs;
// the process's CPU time and the share of it spent in Mesa's software rasteriser threads
// (under Xvfb most of it) are printed apart. Each round is a fresh process (this program run
// with --once). Needs a display (scripts/bench gives it Xvfb).

#include <dirent.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/Rounds.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/COpenGLDriver.h"
#include "game/app/GApplication.h"
#include "game/program/GameClassRegistry.h"
#include "platform/FakeClock.h"

namespace {

constexpr uint32_t kPassMs = 20;
constexpr int32_t kMaxPasses = 5000;
constexpr int kRounds = 5;

// CPU seconds of each of the process's threads whose name starts with "llvmpipe" (Mesa's
// rasteriser), by thread id.
std::map<long, double> rasteriserThreads() {
  std::map<long, double> threads;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return threads;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + entry->d_name + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) continue;
    char line[1024];
    const size_t got = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    line[got] = '\0';
    // "tid (name) state ...": the name may hold spaces, so it ends at the last ')'.
    const char* open = std::strchr(line, '(');
    const char* close = std::strrchr(line, ')');
    if (!open || !close || close < open) continue;
    if (std::strncmp(open + 1, "llvmpipe", 8) != 0) continue;
    unsigned long user = 0;
    unsigned long system = 0;
    // After the name: state, then 10 fields before utime and stime.
    if (std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                    &system) == 2) {
      threads[std::atol(entry->d_name)] = static_cast<double>(user + system) / tick;
    }
  }
  closedir(tasks);
  return threads;
}

// What one start cost: the main thread, the process and the rasteriser threads.
struct StartCost {
  double mainThread = 0.0;
  double process = 0.0;
  double rasteriser = 0.0;

  void begin() {
    mainThread = yvo::bench::threadCpuSeconds();
    process = yvo::bench::processCpuSeconds();
    before_ = rasteriserThreads();
  }
  // Called while the start's threads still live.
  void end() {
    mainThread = yvo::bench::threadCpuSeconds() - mainThread;
    process = yvo::bench::processCpuSeconds() - process;
    rasteriser = 0.0;
    for (const auto& [tid, seconds] : rasteriserThreads()) {
      const auto earlier = before_.find(tid);
      rasteriser += seconds - (earlier == before_.end() ? 0.0 : earlier->second);
    }
  }

 private:
  std::map<long, double> before_;
};

yvo::IVideoDriver* createOpenGLDriver(const yvo::CDeviceParameters& parameters,
                                      yvo::IFilesManager* filesManager,
                                      yvo::platform::WindowId window) {
  return yvo::COpenGLDriver::create(parameters, filesManager, window);
}

bool menuShown(plimova::GApplication& application) {
  yvo::SceneNode* top =
      application.getUiSceneManager() ? application.getUiSceneManager()->getTopScene() : nullptr;
  return top && top->getCreationContext().getPath().find("MainMenuScene.zscn") >= 0;
}

// The game: passes until the main menu is on top; -1 when it never comes.
int32_t startGame(const std::string& buildFolder, StartCost& cost) {
  plimova::GApplication::setWorkingFolder(yvo::WString(buildFolder.c_str()) + "/");
  plimova::GApplication::setGameClassTables(plimova::getStartupGameClasses(),
                                            plimova::getLoadedGameClasses());
  yvo::platform::FakeClock clock;
  cost.begin();
  auto* application = new plimova::GApplication();
  int32_t passes = -1;
  if (!application->init(yvo::WString())) {
    std::fprintf(stderr, "startup_bench: the game does not initialise\n");
  } else {
    for (int32_t i = 0; i < kMaxPasses; ++i) {
      if (menuShown(*application)) {
        passes = i;
        break;
      }
      clock.advanceMs(kPassMs);
      if (!application->runFrame()) {
        std::fprintf(stderr, "startup_bench: the game stopped after %d passes\n", i);
        break;
      }
    }
  }
  cost.end();
  if (passes < 0) {
    yvo::SceneNode* top = application->getUiSceneManager()
                              ? application->getUiSceneManager()->getTopScene()
                              : nullptr;
    std::string path;
    const yvo::WString none(u"none");
    for (const char16_t* c = (top ? top->getCreationContext().getPath() : none).c_str(); *c; ++c) {
      path += static_cast<char>(*c);
    }
    std::fprintf(stderr, "startup_bench: the menu never showed; on top: %s\n", path.c_str());
  }
  application->release();
  return passes;
}

// The engine alone: the same device set-up and an empty scene drawn for as many passes.
void startEngine(int32_t passes, StartCost& cost) {
  yvo::platform::FakeClock clock;
  cost.begin();
  yvo::CDeviceParameters parameters;
  parameters.driverType = 3;
  parameters.width = 1024;
  parameters.height = 768;
  parameters.bits = 32;
  parameters.audioDriverType = 1;
  parameters.audioThreaded = true;
  yvo::CYVODevice* device = yvo::constructDevice(parameters);
  if (device) {
    yvo::SceneManager* manager = device->createSceneManager();
    auto* scene = new yvo::SceneNode(yvo::NodeCreationContext(), nullptr, manager);
    manager->setScene(scene);
    scene->release();
    device->registerEventHandler(manager, 2);
    for (int32_t i = 0; i < passes; ++i) {
      clock.advanceMs(kPassMs);
      device->pumpAndStep();
      if (yvo::IVideoDriver* driver = device->getVideoDriver()) {
        driver->beginScene(true, true, yvo::Color(0u));
        manager->draw(driver);
        driver->endScene();
      }
    }
    cost.end();
    device->unregisterEventHandler(manager);
    manager->release();
    device->release();
  } else {
    cost.end();
  }
}

// One round in this process: prints "@start passes game... engine..." for the parent.
int runOnce(const std::string& buildFolder) {
  std::error_code ignored;
  // Fresh data folders: no player, no profile, as on a first start.
  std::string data = (std::filesystem::temp_directory_path() / "plimova-bench-XXXXXX").string();
  if (!mkdtemp(&data[0])) return 1;
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", data.c_str(), 1);
  yvo::installWin32DeviceCreator();
  yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createOpenGLDriver);
  yvo::CLogWriter::getInstance()->setLevel(3);

  StartCost game;
  const int32_t passes = startGame(buildFolder, game);
  if (passes < 0) {
    std::filesystem::remove_all(data, ignored);
    std::fprintf(stderr, "startup_bench: the main menu never showed\n");
    return 1;
  }
  StartCost engine;
  startEngine(passes, engine);
  std::filesystem::remove_all(data, ignored);
  std::printf("@start %d %.4f %.4f %.4f %.4f %.4f %.4f\n", passes, game.mainThread, game.process,
              game.rasteriser, engine.mainThread, engine.process, engine.rasteriser);
  return 0;
}

std::string seconds(double value) {
  return yvo::bench::formatSeconds(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ignored;
  const std::filesystem::path self = std::filesystem::canonical(argv[0], ignored);
  const std::string buildFolder = self.parent_path().parent_path().string();
  if (!std::filesystem::exists(buildFolder + "/assets.zca")) {
    std::fprintf(stderr, "startup_bench: no built content in %s\n", buildFolder.c_str());
    return 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return runOnce(buildFolder);

  yvo::bench::Rounds mainThread;
  yvo::bench::Rounds process;
  yvo::bench::Rounds rasteriser;
  int passes = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string command = "'" + self.string() + "' --once";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return 1;
    char line[512];
    bool read = false;
    double g[3] = {0, 0, 0};
    double e[3] = {0, 0, 0};
    while (std::fgets(line, sizeof(line), child)) {
      read |= std::sscanf(line, "@start %d %lf %lf %lf %lf %lf %lf", &passes, &g[0], &g[1], &g[2],
                          &e[0], &e[1], &e[2]) == 7;
    }
    if (pclose(child) != 0 || !read) {
      std::fprintf(stderr, "startup_bench: round %d failed\n", round + 1);
      return 1;
    }
    std::printf(
        "round %d: %d passes; main thread %s (engine %s), process %s (engine %s), "
        "rasteriser threads %s (engine %s)\n",
        round + 1, passes, seconds(g[0]).c_str(), seconds(e[0]).c_str(), seconds(g[1]).c_str(),
        seconds(e[1]).c_str(), seconds(g[2]).c_str(), seconds(e[2]).c_str());
    mainThread.ours.push_back(g[0]);
    mainThread.reference.push_back(e[0]);
    process.ours.push_back(g[1]);
    process.reference.push_back(e[1]);
    rasteriser.ours.push_back(g[2]);
    rasteriser.reference.push_back(e[2]);
  }
  yvo::bench::printRow("start to main menu, main thread CPU", "bare engine, empty scene",
                       mainThread);
  yvo::bench::printRow("start to main menu, process CPU (apart)", "bare engine, empty scene",
                       process);
  yvo::bench::printRow("start to main menu, rasteriser threads' CPU (apart)",
                       "bare engine, empty scene", rasteriser);
  return 0;
}
