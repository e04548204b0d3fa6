// Reads arbitrary progress and view-state texts into an awards record, saves it into the active
// player's profile, reads the saved profile file back with a fresh profile manager and loads
// the record again: the second load must give the same seventeen values and view states.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CLogWriter.h"
#include "game/app/GAchievements.h"
#include "tests/fuzz/MemoryFilesManager.h"

namespace {

using fuzzing::MemoryFilesManager;

// The global device, holding a profile manager the target replaces for every input.
class ProfileDevice : public yvo::CYVODevice {
 public:
  ProfileDevice() { yvo::setGlobalDevice(this); }
  void useProfiles(yvo::CProfileManager* profiles) {
    profileManager_ = yvo::RefPointer<yvo::CProfileManager>::retain(profiles);
  }
};

ProfileDevice& device() {
  yvo::CLogWriter::getInstance()->setLevel(3);
  static ProfileDevice* made = new ProfileDevice();
  return *made;
}

void sameOrAbort(const plimova::GAchievements& a, const plimova::GAchievements& b) {
  for (int32_t i = 0; i < plimova::GAchievements::kCount; ++i) {
    if (a.getProgress(i) != b.getProgress(i)) std::abort();
    if (a.getViewState(i) != b.getViewState(i)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // The progress text, then a line feed, then the view-state text.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\n');
  const std::string progress = input.substr(0, split);
  const std::string viewStates = split == std::string::npos ? "" : input.substr(split + 1);

  auto files = yvo::RefPointer<MemoryFilesManager>::adopt(new MemoryFilesManager());
  auto profiles =
      yvo::RefPointer<yvo::CProfileManager>::adopt(new yvo::CProfileManager(files.get(), nullptr));
  if (!profiles->addProfile(u"Fuzz") || !profiles->setActiveProfile(0)) std::abort();
  device().useProfiles(profiles.get());

  auto first = yvo::RefPointer<plimova::GAchievements>::adopt(new plimova::GAchievements());
  first->load(progress.c_str(), viewStates.c_str());
  first->save();

  auto reread =
      yvo::RefPointer<yvo::CProfileManager>::adopt(new yvo::CProfileManager(files.get(), nullptr));
  reread->loadAll();
  if (reread->getProfileCount() != 1) std::abort();
  yvo::CProfile* saved = reread->getProfile(0);
  auto second = yvo::RefPointer<plimova::GAchievements>::adopt(new plimova::GAchievements());
  second->load(saved->getString("AchievementsProgress"), saved->getString("AchievementsViewState"));
  sameOrAbort(*first, *second);

  // Counting up from whatever was stored stays defined.
  for (int32_t i = 0; i < plimova::GAchievements::kCount; ++i) {
    second->update(i, second->getProgress(i));
    second->update(i, 1);
  }
  device().useProfiles(nullptr);
  return 0;
}
