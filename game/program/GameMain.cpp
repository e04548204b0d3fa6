#include "game/program/GameMain.h"

#include "engine/device/core/CSingleInstanceGuard.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "game/app/GApplication.h"
#include "game/program/GameClassRegistry.h"
#include "platform/CrashReport.h"
#include "platform/FileSystem.h"
#include "platform/TextConversion.h"

namespace plimova {

namespace {

yvo::WString widenUtf8(const char* text) {
  const std::u16string wide = yvo::platform::fromUtf8(text ? text : "");
  return yvo::WString(wide.c_str());
}

}  // namespace

int runGame(int argc, char** argv, yvo::CYVODeviceWin32::OpenGLDriverCreator openGL) {
  // A closed standard output is no reason to stop: the log goes on in its file.
  yvo::platform::ignoreBrokenPipes();
  yvo::CSingleInstanceGuard guard("Plimova Game Instance");
  if (guard.isSecondInstance()) return 0;
  yvo::installWin32DeviceCreator();
  yvo::CYVODeviceWin32::setOpenGLDriverCreator(openGL);

  // The system has already split the command line: the program, then an optional folder to
  // mount before the assets; further words are ignored.
  if (argc >= 1 && argv) GApplication::setProgramPath(widenUtf8(argv[0]));
  const yvo::WString extraMountPath = argc >= 2 && argv ? widenUtf8(argv[1]) : yvo::WString();
  yvo::WString workingFolder(yvo::platform::getCurrentFolder().c_str());
  workingFolder.append(u"/");
  GApplication::setWorkingFolder(workingFolder);

  GApplication::setGameClassTables(getStartupGameClasses(), getLoadedGameClasses());
  auto* application = new GApplication();
  const bool started = application->init(extraMountPath);
  // Said only now: the log's file is opened by the start-up.
  if (!guard.getSetupProblem().empty()) {
    yvo::CLogWriter::getInstance()->log(guard.getSetupProblem(), 2);
  }
  if (!guard.getFallbackNotice().empty()) {
    yvo::CLogWriter::getInstance()->log(guard.getFallbackNotice(), 2);
  }
  if (!started) {
    yvo::CLogWriter::getInstance()->log("Failed to initialize game", 3);
    application->release();
    return 1;
  }
  if (auto* device = dynamic_cast<yvo::CYVODeviceWin32*>(application->getDevice())) {
    guard.storeWindowHandle(device->getWindow());
  }
  while (application->runFrame()) {
  }
  application->release();
  return 0;
}

}  // namespace plimova
