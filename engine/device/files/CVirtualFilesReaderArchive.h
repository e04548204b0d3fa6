#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IVirtualFilesReader.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/WString.h"

namespace yvo {

class IFilesManager;

// The path with every "\\" turned into "/".
WString withForwardSlashes(const WString& path);

// What the zip and zca readers share: the archive file, held for the reader's life, and an entry
// table sorted by name and searched by bisection. An Entry sorts by its operator< and answers
// lookupKey() with the name it is found by; names match exactly, case and separators included.
template <class Entry>
class CVirtualFilesReaderArchive : public IVirtualFilesReader {
 public:
  WString getArchivePath() const override { return m_archivePath; }
  int32_t getFileCount() const override { return static_cast<int32_t>(m_entries.size()); }

  IReadableFile* openFile(const WString& path) override {
    const int32_t index = findFile(path);
    return index < 0 ? nullptr : openFileByIndex(index);
  }

  int32_t findFile(const WString& path) override {
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(m_entries.size()) - 1;
    while (lo <= hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      const WString& key = m_entries[mid].lookupKey();
      if (path.lessThan(key)) {
        hi = mid - 1;
      } else if (key.lessThan(path)) {
        lo = mid + 1;
      } else {
        return mid;
      }
    }
    return -1;
  }

  const void* getFileEntry(int32_t index) const override { return entryAt(index); }

 protected:
  // Takes its own reference on the file; a null file leaves an archive without entries.
  explicit CVirtualFilesReaderArchive(IReadableFile* file) : m_file(file) {
    if (!m_file) return;
    m_file->addRef();
    m_archivePath = withForwardSlashes(m_file->getFileName());
  }
  ~CVirtualFilesReaderArchive() override {
    if (m_file) m_file->release();
  }

  const Entry* entryAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(m_entries.size())) return nullptr;
    return &m_entries[index];
  }

  IReadableFile* m_file = nullptr;
  Array<Entry> m_entries;
  WString m_archivePath;
};

// What the zip and zca factories share: a path is opened through the files manager, so an
// archive lying inside a mounted one is found too, and handed to createFromFile.
class CVirtualFilesReaderFactoryArchive : public IVirtualFilesReaderFactory {
 public:
  IVirtualFilesReader* createFromPath(const WString& path, const char* password) override;

 protected:
  explicit CVirtualFilesReaderFactoryArchive(IFilesManager* manager) : m_manager(manager) {}

  IFilesManager* m_manager;  // owns this factory
};

}  // namespace yvo
