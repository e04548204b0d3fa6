#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/String.h"

namespace yvo {
namespace testing {

// A files manager over texts in memory, keyed by the exact path (narrowed). It records every
// path asked for; files written are kept and can be read back. Archives, XML and folders are
// not served.
class FakeFilesManager : public IFilesManager {
 public:
  void put(const std::string& path, const std::string& text) { files[path] = text; }

  bool hasFile(const WString& path, bool) override { return files.count(narrow(path)) != 0; }
  bool removeFile(const WString& path) override { return files.erase(narrow(path)) != 0; }
  bool renameFile(const WString&, const WString&) override { return false; }
  WString makeUniqueFileName(const WString&, const WString&) override { return WString(); }

  IReadableFile* openReadFile(const WString& path) override {
    const std::string name = narrow(path);
    opened.push_back(name);
    auto found = files.find(name);
    if (found == files.end()) return nullptr;
    const std::string& text = found->second;
    auto* block = new uint8_t[text.size() + 1];
    std::memcpy(block, text.data(), text.size());
    return new CMemoryReadableFile(block, static_cast<int32_t>(text.size()), path, true);
  }

  IReadableFile* wrapMemoryBlock(void*, int32_t, const WString&, bool) override { return nullptr; }
  IWritableFile* wrapMemoryBlockWritable(void*, int32_t, const WString&, bool) override {
    return nullptr;
  }

  // Files written are kept as written once the last reference goes, read back by written().
  IWritableFile* openWriteFile(const WString& path, bool) override {
    const std::string name = narrow(path);
    created.push_back(name);
    if (unwritable.count(name)) return nullptr;
    files[name].clear();
    auto* file = new CVirtualFile(path, 64);
    file->addRef();
    // Writing a path again starts a new file, as a disk would; the earlier one is let go.
    CVirtualFile*& slot = writeFiles[name];
    if (slot) slot->release();
    slot = file;
    return file;
  }

  // The bytes written so far to a file created through openWriteFile.
  std::string written(const std::string& path) {
    auto found = writeFiles.find(path);
    if (found == writeFiles.end()) return files.count(path) ? files[path] : "<none>";
    CVirtualFile* file = found->second;
    std::string bytes(static_cast<size_t>(file->getSize()), '\0');
    const int32_t position = file->getPosition();
    file->seek(0);
    if (!bytes.empty()) file->read(&bytes[0], file->getSize());
    file->seek(position);
    return bytes;
  }

  ~FakeFilesManager() override {
    for (auto& entry : writeFiles) entry.second->release();
  }

  IVirtualFilesReader* mountArchiveFromFile(IReadableFile*, const char*) override {
    return nullptr;
  }
  IVirtualFilesReader* mountArchive(const WString&, const char*) override { return nullptr; }
  void unmountArchive(IVirtualFilesReader*) override {}
  int32_t getMountedCount() const override { return 0; }
  IVirtualFilesReader* getMounted(int32_t) const override { return nullptr; }
  void addArchiveFactory(IVirtualFilesReaderFactory* factory) override {
    if (factory) factory->release();
  }
  IXmlStreamReader* openXmlReader(IReadableFile*) override { return nullptr; }
  IXmlStreamReader* openXmlReaderAt(const WString&) override { return nullptr; }
  IXmlStreamWriter* openXmlWriter(IWritableFile*) override { return nullptr; }
  IXmlStreamWriter* openXmlWriterAt(const WString&) override { return nullptr; }
  void setUserDataDir(const WString&) override {}
  WString getUserDataDir() override { return WString(); }
  void setCommonDataDir(const WString&) override {}
  WString getCommonDataDir() override { return WString(); }
  void setCacheDir(const WString&) override {}
  WString getCacheDir() override { return WString(); }

  // How many times a path was asked for to be read.
  int32_t openCount(const std::string& path) const {
    int32_t count = 0;
    for (const std::string& name : opened) count += name == path ? 1 : 0;
    return count;
  }

  static std::string narrow(const WString& path) { return String(path.c_str()).c_str(); }

  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;
  std::vector<std::string> opened;
  std::vector<std::string> created;
  std::map<std::string, CVirtualFile*> writeFiles;
};

}  // namespace testing
}  // namespace yvo
