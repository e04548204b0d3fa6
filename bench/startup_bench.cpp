// The game's start, from the application's construction until the main menu is the top scene,
// with the built content, started as the program starts it: the Direct3D layer installed, the
// video driver the common profile names (none stored: Direct3D 9, the default). A fake clock
// moves 20 ms per loop pass, so the logos' and the intro's waits cost no CPU; what is left is
// loading and drawing. Beside it: the bare engine's start through the same driver (device,
// window, the driver, OpenAL) and an empty scene drawn for the same number of passes. One row
// through Direct3D 9, one through OpenGL (stored as a player who chose it would). The figure
// compared is the CPU time of the main thread, where the game's own work runs; the process's
// CPU time and the share of it spent in Mesa's software rasteriser threads (under Xvfb most of
// it) are printed apart. Each start is a fresh process (this program run with --once and the
// driver), and the run fails when the driver the device made is not the one asked for. Needs a
// display (scripts/bench gives it Xvfb).

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/CpuSplit.h"
#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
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
#include "platform/direct3d/Direct3DModules.h"

namespace {

using yvo::bench::CpuSplit;

constexpr uint32_t kPassMs = 20;
constexpr int32_t kMaxPasses = 5000;
constexpr int kRounds = 5;
// The rows' drivers: Direct3D 9 (the game's default) and OpenGL.
constexpr int32_t kDrivers[] = {2, 3};

const char* driverName(int32_t type) {
  switch (type) {
    case 1:
      return "Direct3D 8";
    case 2:
      return "Direct3D 9";
    case 3:
      return "OpenGL";
    default:
      return "no driver";
  }
}

yvo::IVideoDriver* createOpenGLDriver(const yvo::CDeviceParameters& parameters,
                                      yvo::IFilesManager* filesManager,
                                      yvo::platform::WindowId window) {
  return yvo::COpenGLDriver::create(parameters, filesManager, window);
}

int32_t driverTypeOf(yvo::CYVODevice* device) {
  yvo::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  return driver ? driver->getDriverType() : 0;
}

bool menuShown(plimova::GApplication& application) {
  yvo::SceneNode* top =
      application.getUiSceneManager() ? application.getUiSceneManager()->getTopScene() : nullptr;
  return top && top->getCreationContext().getPath().find("MainMenuScene.zscn") >= 0;
}

// The game: passes until the main menu is on top (-1 when it never comes), and the driver the
// device made.
int32_t startGame(const std::string& buildFolder, CpuSplit& cost, int32_t& driverType) {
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
  driverType = driverTypeOf(application->getDevice());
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

// The engine alone: the same device set-up through the driver and an empty scene drawn for as
// many passes; the driver the device made.
int32_t startEngine(int32_t asked, int32_t passes, CpuSplit& cost) {
  yvo::platform::FakeClock clock;
  cost.begin();
  yvo::CDeviceParameters parameters;
  parameters.driverType = asked;
  parameters.width = 1024;
  parameters.height = 768;
  parameters.bits = 32;
  parameters.audioDriverType = 1;
  parameters.audioThreaded = true;
  yvo::CYVODevice* device = yvo::constructDevice(parameters);
  if (!device) {
    cost.end();
    return 0;
  }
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
  const int32_t made = driverTypeOf(device);
  device->unregisterEventHandler(manager);
  manager->release();
  device->release();
  return made;
}

// One start through the driver in this process: prints "@start driver driver passes game...
// engine..." for the parent, the drivers being those the game's and the engine's devices made.
int runOnce(const std::string& buildFolder, int32_t asked) {
  std::error_code ignored;
  // Fresh data folders: no player, as on a first start; a driver other than the default stored
  // in the common profile, as the game's options store it.
  std::string data = (std::filesystem::temp_directory_path() / "plimova-bench-XXXXXX").string();
  if (!mkdtemp(&data[0])) return 1;
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", data.c_str(), 1);
  if (asked != 2) {
    const std::string folder = data + "/Tessaquin/Plimova";
    std::filesystem::create_directories(folder, ignored);
    std::ofstream(folder + "/profile.dat", std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><int "
           "Name=\"VideoDriver\" "
           "Value=\""
        << asked << "\"/></Parameters></CommonProfile></Profiles>\n";
  }
  // As the program's main: the layer answers "d3d8.dll" and "d3d9.dll".
  yvo::installOpenGLDirect3D8();
  yvo::installOpenGLDirect3D9();
  yvo::installWin32DeviceCreator();
  yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createOpenGLDriver);
  yvo::CLogWriter::getInstance()->setLevel(3);

  CpuSplit game;
  int32_t gameDriver = 0;
  const int32_t passes = startGame(buildFolder, game, gameDriver);
  if (passes < 0) {
    std::filesystem::remove_all(data, ignored);
    std::fprintf(stderr, "startup_bench: the main menu never showed\n");
    return 1;
  }
  CpuSplit engine;
  const int32_t engineDriver = startEngine(asked, passes, engine);
  std::filesystem::remove_all(data, ignored);
  std::printf("@start %d %d %d %.4f %.4f %.4f %.4f %.4f %.4f\n", gameDriver, engineDriver, passes,
              game.mainThread, game.process, game.rasteriser, engine.mainThread, engine.process,
              engine.rasteriser);
  return 0;
}

std::string seconds(double value) {
  return yvo::bench::formatSeconds(value);
}

// The rounds of one driver's row.
struct DriverRow {
  yvo::bench::Rounds mainThread;
  yvo::bench::Rounds process;
  yvo::bench::Rounds rasteriser;
};

// Starts a child for the driver and adds its figures to the row; false, and why, when it failed
// or a device made another driver.
bool startRound(const std::string& self, int32_t asked, int round, DriverRow& row) {
  const std::string command = "'" + self + "' --once " + std::to_string(asked);
  FILE* child = popen(command.c_str(), "r");
  if (!child) return false;
  char line[512];
  bool read = false;
  int32_t drivers[2] = {0, 0};
  int32_t passes = 0;
  double g[3] = {0, 0, 0};
  double e[3] = {0, 0, 0};
  while (std::fgets(line, sizeof(line), child)) {
    read |= std::sscanf(line, "@start %d %d %d %lf %lf %lf %lf %lf %lf", &drivers[0], &drivers[1],
                        &passes, &g[0], &g[1], &g[2], &e[0], &e[1], &e[2]) == 9;
  }
  if (pclose(child) != 0 || !read) {
    std::fprintf(stderr, "startup_bench: round %d through %s failed\n", round + 1,
                 driverName(asked));
    return false;
  }
  if (drivers[0] != asked || drivers[1] != asked) {
    std::fprintf(stderr,
                 "startup_bench: round %d asked for %s; the game's device made %s, the bare "
                 "engine's %s\n",
                 round + 1, driverName(asked), driverName(drivers[0]), driverName(drivers[1]));
    return false;
  }
  std::printf(
      "round %d through %s: %d passes; main thread %s (engine %s), process %s (engine %s), "
      "rasteriser threads %s (engine %s)\n",
      round + 1, driverName(asked), passes, seconds(g[0]).c_str(), seconds(e[0]).c_str(),
      seconds(g[1]).c_str(), seconds(e[1]).c_str(), seconds(g[2]).c_str(), seconds(e[2]).c_str());
  row.mainThread.ours.push_back(g[0]);
  row.mainThread.reference.push_back(e[0]);
  row.process.ours.push_back(g[1]);
  row.process.reference.push_back(e[1]);
  row.rasteriser.ours.push_back(g[2]);
  row.rasteriser.reference.push_back(e[2]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = yvo::bench::takeShortFlag(argc, argv);
  std::error_code ignored;
  const std::filesystem::path self = std::filesystem::canonical(argv[0], ignored);
  const std::string buildFolder = self.parent_path().parent_path().string();
  if (!std::filesystem::exists(buildFolder + "/assets.zca")) {
    std::fprintf(stderr, "startup_bench: no built content in %s\n", buildFolder.c_str());
    return 1;
  }
  if (argc > 2 && std::strcmp(argv[1], "--once") == 0) {
    return runOnce(buildFolder, std::atoi(argv[2]));
  }

  // The drivers take turns at going first, round by round.
  DriverRow rows[2];
  const int rounds = quick ? 1 : kRounds;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 2; ++i) {
      const int which = round % 2 == 0 ? i : 1 - i;
      if (!startRound(self.string(), kDrivers[which], round, rows[which])) return 1;
    }
  }
  for (int which = 0; which < 2; ++which) {
    const std::string through = std::string(" through ") + driverName(kDrivers[which]);
    const std::string engine = "bare engine" + through + ", empty scene";
    yvo::bench::printRow("start to main menu" + through + ", main thread CPU", engine,
                         rows[which].mainThread);
    yvo::bench::printRow("start to main menu" + through + ", process CPU (apart)", engine,
                         rows[which].process);
    yvo::bench::printRow("start to main menu" + through + ", rasteriser threads' CPU (apart)",
                         engine, rows[which].rasteriser);
  }
  return 0;
}
