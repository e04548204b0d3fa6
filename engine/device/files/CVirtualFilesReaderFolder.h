#pragma once

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/CVirtualFilesReaderZip.h"

namespace yvo {

class IFilesManager;

// A disk file opened through a mounted folder: it reports the path it was asked for, relative to
// the folder, not the disk path.
class CFolderReadableFile : public CDiskReadableFile {
 public:
  CFolderReadableFile(const WString& diskPath, const WString& relativePath);

  const WString& getFileName() const override { return m_relativePath; }

 private:
  WString m_relativePath;
};

// A disk folder mounted as an archive. It lists nothing; every lookup goes to the disk, so files
// added later are found. Paths that would leave the folder are refused.
class CVirtualFilesReaderFolder : public CVirtualFilesReaderZip {
 public:
  // The manager is the factory's; the folder reader itself reads the disk directly.
  CVirtualFilesReaderFolder(IFilesManager* manager, const WString& folderPath);

  IReadableFile* openFile(const WString& path) override;
  int32_t findFile(const WString& path) override;
  const void* getFileEntry(int32_t) const override { return nullptr; }

  // False for an absolute path, a drive path or one with a ".." component.
  static bool staysInside(const WString& path);
};

// Mounts paths without an extension as folders when the folder exists.
class CVirtualFilesReaderFactoryFolder : public IVirtualFilesReaderFactory {
 public:
  explicit CVirtualFilesReaderFactoryFolder(IFilesManager* manager) : m_manager(manager) {}

  bool canReadFile(IReadableFile*) override { return false; }
  bool canReadPath(const WString& path) override;
  IVirtualFilesReader* createFromFile(IReadableFile*, const char*) override { return nullptr; }
  IVirtualFilesReader* createFromPath(const WString& path, const char* password) override;

 private:
  IFilesManager* m_manager;  // owns this factory
};

}  // namespace yvo
