// The game's program.
#include "engine/device/core/CCrashDumpHandler.h"
#include "engine/video/COpenGLDriver.h"
#include "game/program/GameMain.h"
#include "platform/direct3d/Direct3DModules.h"

namespace {

yvo::IVideoDriver* createOpenGLDriver(const yvo::CDeviceParameters& parameters,
                                      yvo::IFilesManager* filesManager,
                                      yvo::platform::WindowId window) {
  return yvo::COpenGLDriver::create(parameters, filesManager, window);
}

}  // namespace

int main(int argc, char** argv) {
  // Installed before anything else, so even a failing start leaves a crash report.
  static yvo::CCrashDumpHandler crashHandler;
  crashHandler.install(false, 0);
  // Video drivers 1 and 2 find "d3d8.dll" and "d3d9.dll" only once the layer answers them.
  yvo::installOpenGLDirect3D8();
  yvo::installOpenGLDirect3D9();
  return plimova::runGame(argc, argv, &createOpenGLDriver);
}
