// The game's start, from the application's construction until the main menu is the top scene,
// in process CPU time, with the built content. A fake clock moves 20 ms per loop pass, so the
// logos' and the intro's waits cost no CPU; what is left is loading and drawing. Beside it, in
// the same run: the bare engine's start (device, window, OpenGL, OpenAL) and an empty scene
// drawn for the same number of passes. Needs a display (scripts/bench gives it Xvfb).

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/COpenGLDriver.h"
#include "game/app/GApplication.h"
#include "platform/FakeClock.h"

namespace {

constexpr uint32_t kPassMs = 20;
constexpr int32_t kMaxPasses = 5000;

double cpuSeconds() {
  struct timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
int32_t startGame(const std::string& buildFolder, double& seconds) {
  plimova::GApplication::setWorkingFolder(yvo::WString(buildFolder.c_str()) + "/");
  yvo::platform::FakeClock clock;
  const double start = cpuSeconds();
  auto* application = new plimova::GApplication();
  int32_t passes = -1;
  if (application->init(yvo::WString())) {
    for (int32_t i = 0; i < kMaxPasses; ++i) {
      if (menuShown(*application)) {
        passes = i;
        break;
      }
      clock.advanceMs(kPassMs);
      if (!application->runFrame()) break;
    }
  }
  seconds = cpuSeconds() - start;
  application->release();
  return passes;
}

// The engine alone: the same device set-up and an empty scene drawn for as many passes.
void startEngine(int32_t passes, double& seconds) {
  yvo::platform::FakeClock clock;
  const double start = cpuSeconds();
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
    device->unregisterEventHandler(manager);
    manager->release();
    device->release();
  }
  seconds = cpuSeconds() - start;
}

}  // namespace

int main(int, char** argv) {
  std::error_code ignored;
  const std::filesystem::path self = std::filesystem::canonical(argv[0], ignored);
  const std::string buildFolder = self.parent_path().parent_path().string();
  if (!std::filesystem::exists(buildFolder + "/assets.zca")) {
    std::fprintf(stderr, "startup_bench: no built content in %s\n", buildFolder.c_str());
    return 1;
  }
  // Fresh data folders: no player, no profile, as on a first start.
  std::string data = (std::filesystem::temp_directory_path() / "plimova-bench-XXXXXX").string();
  if (!mkdtemp(&data[0])) return 1;
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", data.c_str(), 1);
  yvo::installWin32DeviceCreator();
  yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createOpenGLDriver);
  yvo::CLogWriter::getInstance()->setLevel(3);

  double game = 0.0;
  const int32_t passes = startGame(buildFolder, game);
  if (passes < 0) {
    std::fprintf(stderr, "startup_bench: the main menu never showed\n");
    return 1;
  }
  double engine = 0.0;
  startEngine(passes, engine);
  std::filesystem::remove_all(data, ignored);
  std::printf("game start to main menu: %.3f s CPU over %d passes of %u ms (goal: under 1 s)\n",
              game, passes, kPassMs);
  std::printf("bare engine, empty scene, same passes: %.3f s CPU\n", engine);
  return 0;
}
