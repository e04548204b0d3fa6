/*
 * Keeps every file as bytes in a map keyed by its UTF-16 path, so fuzz targets can save and load
 * again with no disk. Writing goes through a StoredFile, which puts its whole contents into the
 * map only in its destructor, so bytes written become readable only once the writer is gone.
 * Reading hands out a memory file over a fresh copy of the stored bytes, so readers never share
 * the map's storage. Renaming copies the entry under the new key and then erases the old one.
 */
#pragma once

// A files manager that keeps its files in memory, for fuzz targets that save and load again.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"

namespace fuzzing {

using Store = std::map<std::u16string, std::string>;

// Keys are the path's code units as they stand, so two paths name the same file only when they are
// equal unit for unit, with no folding of case or separators.
inline std::u16string key(const yvo::WString& path) {
  return std::u16string(path.c_str(), path.size());
}

// Collects its bytes into the store when released.
class StoredFile : public yvo::CVirtualFile {
 public:
  StoredFile(Store& store, const yvo::WString& path)
      : yvo::CVirtualFile(path, 4096), store_(store), path_(key(path)) {}
  ~StoredFile() override {
    std::string bytes(static_cast<size_t>(getSize()), '\0');
    // Reads from the start whatever position writing left, so the copy takes every byte of the
    // file.
    seek(0);
    // An empty file skips the read but is still stored below as an empty entry, so it exists for
    // later opens.
    if (!bytes.empty()) read(&bytes[0], static_cast<int32_t>(bytes.size()));
    // Replaces any earlier file at the same path.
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
    // One byte more than the data, so even an empty file gets a block to hand over.
    uint8_t* block = new uint8_t[bytes.size() + 1];
    std::memcpy(block, bytes.data(), bytes.size());
    return new yvo::CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), path, true);
  }
  // The flag is ignored: every open starts from an empty file, and the old contents are replaced
  // once the StoredFile is destroyed.
  yvo::IWritableFile* openWriteFile(const yvo::WString& path, bool) override {
    return new StoredFile(store, path);
  }
  bool renameFile(const yvo::WString& from, const yvo::WString& to) override {
    auto found = store.find(key(from));
    if (found == store.end()) return false;
    // Renaming onto an existing name replaces that file's bytes.
    store[key(to)] = found->second;
    store.erase(key(from));
    return true;
  }
  // True only when a file of that path was there to remove.
  bool removeFile(const yvo::WString& path) override { return store.erase(key(path)) > 0; }
  yvo::WString getUserDataDir() override { return u"user"; }
  yvo::WString getCommonDataDir() override { return u"common"; }

  // Public, so a target can put in files or read what was saved.
  Store store;
};

}  // namespace fuzzing
