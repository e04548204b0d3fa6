/*
 * Declares the portable files manager, whose methods share three pieces of state. The first is the
 * ordered list of archive factories, tried when mounting. The second is the list of mounted
 * readers, searched after disk in mount order. The third is a set of three folder overrides, which
 * the base class only stores and returns.
 */
#pragma once

#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/Array.h"

namespace yvo {

class CYVODevice;

// The portable files manager: disk files through the C runtime's rules, archives through a list
// of factories (zca, zip, folder, then any added later), folders from their overrides only.
class CFilesManager : public IFilesManager {
 public:
  // The device is only stored and may be null.
  explicit CFilesManager(CYVODevice* device = nullptr);
  ~CFilesManager() override;

  bool hasFile(const WString& path, bool alsoArchives) override;
  bool removeFile(const WString& path) override;
  bool renameFile(const WString& oldPath, const WString& newPath) override;
  WString makeUniqueFileName(const WString& folder, const WString& prefix) override;
  IReadableFile* openReadFile(const WString& path) override;
  IReadableFile* wrapMemoryBlock(void* block, int32_t size, const WString& name,
                                 bool ownsBlock) override;
  IWritableFile* wrapMemoryBlockWritable(void* block, int32_t size, const WString& name,
                                         bool ownsBlock) override;
  IWritableFile* openWriteFile(const WString& path, bool append) override;
  IVirtualFilesReader* mountArchiveFromFile(IReadableFile* file, const char* password) override;
  IVirtualFilesReader* mountArchive(const WString& path, const char* password) override;
  void unmountArchive(IVirtualFilesReader* archive) override;
  // This count and getMounted index the same list, so indexes 0..count-1 are valid.
  int32_t getMountedCount() const override { return static_cast<int32_t>(m_mounted.size()); }
  IVirtualFilesReader* getMounted(int32_t index) const override;
  void addArchiveFactory(IVirtualFilesReaderFactory* factory) override;
  IXmlStreamReader* openXmlReader(IReadableFile* file) override;
  IXmlStreamReader* openXmlReaderAt(const WString& path) override;
  IXmlStreamWriter* openXmlWriter(IWritableFile* file) override;
  IXmlStreamWriter* openXmlWriterAt(const WString& path) override;
  void setUserDataDir(const WString& path) override { m_userDataDir = path; }
  WString getUserDataDir() override { return m_userDataDir; }
  void setCommonDataDir(const WString& path) override { m_commonDataDir = path; }
  WString getCommonDataDir() override { return m_commonDataDir; }
  void setCacheDir(const WString& path) override { m_cacheDir = path; }
  WString getCacheDir() override { return m_cacheDir; }

 protected:
  // Asks each factory that recognises the file's content; the file stays the caller's.
  IVirtualFilesReader* createFromOpenFile(IReadableFile* file, const char* password);

  // Stored as given, not owned.
  CYVODevice* m_device;
  // Owned references, probed in order; the constructor places zca, zip and folder first.
  Array<IVirtualFilesReaderFactory*> m_factories;
  // Owned references in mount order; openReadFile and hasFile walk them front to back.
  Array<IVirtualFilesReader*> m_mounted;
  // Empty until set. The base getters return these unchanged, while CFilesManagerWin32 treats an
  // empty value as a request to ask the platform.
  WString m_userDataDir;
  WString m_commonDataDir;
  WString m_cacheDir;
};

}  // namespace yvo
