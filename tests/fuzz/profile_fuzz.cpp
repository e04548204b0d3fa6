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
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/device/files/CVirtualFile.h"

namespace {

using Store = std::map<std::u16string, std::string>;

std::u16string key(const yvo::WString& path) {
  return std::u16string(path.c_str(), path.size());
}

// Collects its bytes into the store when released.
class StoredFile : public yvo::CVirtualFile {
 public:
  StoredFile(Store& store, const yvo::WString& path)
      : yvo::CVirtualFile(path, 4096), store_(store), path_(key(path)) {}
  ~StoredFile() override {
    std::string bytes(static_cast<size_t>(getSize()), '\0');
    seek(0);
    if (!bytes.empty()) read(&bytes[0], static_cast<int32_t>(bytes.size()));
    store_[path_] = bytes;
  }

 private:
  Store& store_;
  std::u16string path_;
};

class MemoryFilesManager : public yvo::CFilesManager {
 public:
  yvo::IReadableFile* openReadFile(const yvo::WString& path) override {
    auto found = store.find(key(path));
    if (found == store.end()) return nullptr;
    const std::string& bytes = found->second;
    uint8_t* block = new uint8_t[bytes.size() + 1];
    std::memcpy(block, bytes.data(), bytes.size());
    return new yvo::CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), path, true);
  }
  yvo::IWritableFile* openWriteFile(const yvo::WString& path, bool) override {
    return new StoredFile(store, path);
  }
  bool renameFile(const yvo::WString& from, const yvo::WString& to) override {
    auto found = store.find(key(from));
    if (found == store.end()) return false;
    store[key(to)] = found->second;
    store.erase(key(from));
    return true;
  }
  bool removeFile(const yvo::WString& path) override { return store.erase(key(path)) > 0; }
  yvo::WString getUserDataDir() override { return u"user"; }
  yvo::WString getCommonDataDir() override { return u"common"; }

  Store store;
};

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
