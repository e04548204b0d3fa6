// Loads arbitrary bytes as both profile files through a files manager that keeps its files in
// memory, saves the user file, and checks that loading and saving what was saved gives the same
// bytes again: whatever a damaged file held, the next save is stable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/profiles/CProfileManager.h"
#include "tests/fuzz/MemoryFilesManager.h"

namespace {

using fuzzing::MemoryFilesManager;

std::string saveAfterLoading(MemoryFilesManager* files) {
  auto* manager = new yvo::CProfileManager(files, nullptr);
  manager->getPlayerDefaults()->addInt("LevelIndex", 1);
  manager->getCommonDefaults()->addInt("VideoDriver", 2);
  if (!manager->loadAll()) std::abort();
  if (!manager->saveUserProfiles()) std::abort();
  if (!manager->saveCommonProfile()) std::abort();
  const int32_t count = manager->getProfileCount();
  for (int32_t i = 0; i < count; ++i) {
    if (manager->getProfile(i)->getName().empty()) std::abort();
    if (manager->findProfile(manager->getProfile(i)->getName()) != manager->getProfile(i)) {
      std::abort();
    }
  }
  manager->release();
  return files->store[u"user/profile.dat"] + files->store[u"common/profile.dat"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto* files = new MemoryFilesManager();
  const std::string input(reinterpret_cast<const char*>(data), size);
  files->store[u"user/profile.dat"] = input;
  files->store[u"common/profile.dat"] = input;
  const std::string first = saveAfterLoading(files);
  const std::string second = saveAfterLoading(files);
  if (first != second) {
    for (char c : first)
      if (c) fputc(c, stderr);
    fputs("\n-----\n", stderr);
    for (char c : second)
      if (c) fputc(c, stderr);
    std::abort();
  }
  files->release();
  return 0;
}
