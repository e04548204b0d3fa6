#pragma once

#include <string>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "tests/support/FakeFilesManager.h"

namespace plimova {
namespace testing {

// A files manager over memory that also serves XML readers, in whatever encoding the bytes
// are in.
class ConfigurationFilesManager : public yvo::testing::FakeFilesManager {
 public:
  yvo::IXmlStreamReader* openXmlReaderAt(const yvo::WString& path) override {
    yvo::IReadableFile* file = openReadFile(path);
    if (!file) return nullptr;
    auto* reader = new yvo::CXmlStreamReader(file);
    file->release();
    return reader;
  }
};

// A device whose files manager serves the mini-game configuration files; global while it lives.
class ConfigurationDevice : public yvo::CYVODevice {
 public:
  ConfigurationDevice() : previous_(yvo::getDevice()) {
    files = new ConfigurationFilesManager();
    filesManager_ = yvo::RefPointer<yvo::IFilesManager>::adopt(files);
    yvo::setGlobalDevice(this);
  }
  // The device that was global before comes back.
  ~ConfigurationDevice() override { yvo::setGlobalDevice(previous_); }

  ConfigurationFilesManager* files;

 private:
  yvo::CYVODevice* previous_;
};

constexpr const char kBallsFile[] = "levels/minigames/balls/MiniGameConfiguration.xml";
constexpr const char kDanceFile[] = "levels/minigames/dance/MiniGameConfiguration.xml";
constexpr const char kRoulFile[] = "levels/minigames/roul/MiniGameConfiguration.xml";

}  // namespace testing
}  // namespace plimova
