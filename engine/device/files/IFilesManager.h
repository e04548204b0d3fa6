#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IVirtualFilesReader.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

class IXmlStreamReader;
class IXmlStreamWriter;

// The engine's single door to storage: the disk, mounted folders and archives, memory blocks,
// XML over files, and the per-user and per-machine folders. Files, readers and writers it returns
// carry one reference the caller owns; mounted archives stay owned by the mounted list.
class IFilesManager : public RefCounted {
 public:
  // With alsoArchives, true when a mounted archive has the path; otherwise asks the disk only.
  virtual bool hasFile(const WString& path, bool alsoArchives) = 0;
  virtual bool removeFile(const WString& path) = 0;
  virtual bool renameFile(const WString& oldPath, const WString& newPath) = 0;
  // prefix + six random digits, naming no file in the folder yet.
  virtual WString makeUniqueFileName(const WString& folder, const WString& prefix) = 0;
  // The disk first, then each mounted archive in mount order.
  virtual IReadableFile* openReadFile(const WString& path) = 0;
  virtual IReadableFile* wrapMemoryBlock(void* block, int32_t size, const WString& name,
                                         bool ownsBlock) = 0;
  virtual IWritableFile* wrapMemoryBlockWritable(void* block, int32_t size, const WString& name,
                                                 bool ownsBlock) = 0;
  virtual IWritableFile* openWriteFile(const WString& path, bool append) = 0;
  virtual IVirtualFilesReader* mountArchiveFromFile(IReadableFile* file, const char* password) = 0;
  virtual IVirtualFilesReader* mountArchive(const WString& path, const char* password) = 0;
  // The mounted list's reference passes to the caller.
  virtual void unmountArchive(IVirtualFilesReader* archive) = 0;
  virtual int32_t getMountedCount() const = 0;
  virtual IVirtualFilesReader* getMounted(int32_t index) const = 0;
  // Takes over the caller's reference; tried after the factories already there.
  virtual void addArchiveFactory(IVirtualFilesReaderFactory* factory) = 0;
  virtual IXmlStreamReader* openXmlReader(IReadableFile* file) = 0;
  virtual IXmlStreamReader* openXmlReaderAt(const WString& path) = 0;
  virtual IXmlStreamWriter* openXmlWriter(IWritableFile* file) = 0;
  virtual IXmlStreamWriter* openXmlWriterAt(const WString& path) = 0;
  virtual void setUserDataDir(const WString& path) = 0;
  virtual WString getUserDataDir() = 0;
  virtual void setCommonDataDir(const WString& path) = 0;
  virtual WString getCommonDataDir() = 0;
  virtual void setCacheDir(const WString& path) = 0;
  virtual WString getCacheDir() = 0;
};

}  // namespace yvo
