/*
 * Resolves engine paths first on disk and then in the mounted archives, in mount order. Archive
 * readers come from an ordered list of factories, where the first factory that accepts the input
 * and succeeds wins. The manager owns one reference to every factory and every mounted reader, and
 * releases them all when it is destroyed. XML readers and writers are built over files it opens,
 * and its own file reference is dropped once the stream has been made.
 */
#include "engine/device/files/CFilesManager.h"

#include <cstdio>

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/CDiskWritableFile.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFilesReaderFolder.h"
#include "engine/device/files/CVirtualFilesReaderZca.h"
#include "engine/device/files/CVirtualFilesReaderZip.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEngineServices.h"
#include "platform/FileSystem.h"

namespace yvo {

// Registration order is the probing order: a factory added later through addArchiveFactory is
// tried only after these three have declined or failed.
CFilesManager::CFilesManager(CYVODevice* device) : m_device(device) {
  m_factories.append(new CVirtualFilesReaderFactoryZca(this));
  m_factories.append(new CVirtualFilesReaderFactoryZip(this));
  m_factories.append(new CVirtualFilesReaderFactoryFolder(this));
}

CFilesManager::~CFilesManager() {
  for (IVirtualFilesReaderFactory* factory : m_factories) factory->release();
  for (IVirtualFilesReader* archive : m_mounted) archive->release();
}

// With alsoArchives, only the mounted archives are searched and disk is not tried at all. Without
// it, only disk is tried, by opening the file and releasing it at once.
bool CFilesManager::hasFile(const WString& path, bool alsoArchives) {
  if (alsoArchives) {
    for (IVirtualFilesReader* archive : m_mounted)
      if (archive->findFile(path) != -1) return true;
    return false;
  }
  IReadableFile* file = createDiskReadableFile(path);
  if (!file) return false;
  file->release();
  return true;
}

bool CFilesManager::removeFile(const WString& path) {
  return platform::removeFile(textView(path));
}

bool CFilesManager::renameFile(const WString& oldPath, const WString& newPath) {
  return platform::renameFile(textView(oldPath), textView(newPath));
}

WString CFilesManager::makeUniqueFileName(const WString& folder, const WString& prefix) {
  // The loop repeats until a free name turns up. The remainder of 999999 lies between 0 and 999998
  // and is padded to six digits, so 42 becomes the prefix plus "000042". Existence is checked on
  // disk only, at the folder joined with a slash.
  CRandom* random = CEngineServices::getInstance()->getRandom();
  for (;;) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", random->nextTwister() % 999999u);
    WString candidate = prefix + digits;
    if (!hasFile(folder + "/" + candidate, false)) return candidate;
  }
}

IReadableFile* CFilesManager::openReadFile(const WString& path) {
  // Disk comes before archives, and archives are searched front to back, so an earlier mount
  // shadows later ones for the same path.
  if (IReadableFile* file = createDiskReadableFile(path)) return file;
  for (IVirtualFilesReader* archive : m_mounted)
    if (IReadableFile* file = archive->openFile(path)) return file;
  return nullptr;
}

IReadableFile* CFilesManager::wrapMemoryBlock(void* block, int32_t size, const WString& name,
                                              bool ownsBlock) {
  if (!block) return nullptr;
  // The block is taken as it is; with ownsBlock, CMemoryReadableFile frees it with delete[], so
  // such a block must come from new[].
  return new CMemoryReadableFile(block, size, name, ownsBlock);
}

IWritableFile* CFilesManager::wrapMemoryBlockWritable(void* block, int32_t size,
                                                      const WString& name, bool ownsBlock) {
  if (!block) return nullptr;
  // The same memory class serves writable wrapping: writes land inside the block and can never
  // grow it.
  return new CMemoryReadableFile(block, size, name, ownsBlock);
}

IWritableFile* CFilesManager::openWriteFile(const WString& path, bool append) {
  return createDiskWritableFile(path, append);
}

IVirtualFilesReader* CFilesManager::createFromOpenFile(IReadableFile* file, const char* password) {
  for (IVirtualFilesReaderFactory* factory : m_factories) {
    // A probe may move the read position, so the file is rewound before each check and again
    // before each reader is built.
    file->seek(0);
    if (!factory->canReadFile(file)) continue;
    file->seek(0);
    if (IVirtualFilesReader* reader = factory->createFromFile(file, password)) return reader;
  }
  return nullptr;
}

IVirtualFilesReader* CFilesManager::mountArchive(const WString& path, const char* password) {
  IVirtualFilesReader* reader = nullptr;
  for (IVirtualFilesReaderFactory* factory : m_factories) {
    if (!factory->canReadPath(path)) continue;
    reader = factory->createFromPath(path, password);
    if (reader) break;
  }
  if (!reader) {
    // By content: an archive inside an already mounted one can be mounted too.
    if (IReadableFile* file = openReadFile(path)) {
      reader = createFromOpenFile(file, password);
      // The manager drops its own reference to the file whether or not a reader was made.
      file->release();
    }
  }
  if (!reader) {
    CLogWriter::getInstance()->log("Could not create archive for: " + path, kLogError);
    return nullptr;
  }
  // New mounts are appended, so they are searched after every earlier mount.
  m_mounted.append(reader);
  return reader;
}

IVirtualFilesReader* CFilesManager::mountArchiveFromFile(IReadableFile* file,
                                                         const char* password) {
  if (!file) return nullptr;
  IVirtualFilesReader* reader = createFromOpenFile(file, password);
  if (!reader) {
    CLogWriter::getInstance()->log("Could not create archive for: " + file->getFileName(),
                                   kLogError);
    return nullptr;
  }
  m_mounted.append(reader);
  return reader;
}

void CFilesManager::unmountArchive(IVirtualFilesReader* archive) {
  // Only the first matching entry is removed; a null or unknown archive leaves the list as it was.
  for (uint32_t i = 0; i < m_mounted.size(); ++i) {
    if (m_mounted[i] == archive) {
      m_mounted.erase(i);
      return;
    }
  }
}

IVirtualFilesReader* CFilesManager::getMounted(int32_t index) const {
  // Any index outside 0..count-1, negative ones included, gives null.
  if (index < 0 || index >= static_cast<int32_t>(m_mounted.size())) return nullptr;
  return m_mounted[index];
}

void CFilesManager::addArchiveFactory(IVirtualFilesReaderFactory* factory) {
  if (factory) m_factories.append(factory);
}

IXmlStreamReader* CFilesManager::openXmlReader(IReadableFile* file) {
  if (!file) return nullptr;
  return new CXmlStreamReader(file);
}

IXmlStreamReader* CFilesManager::openXmlReaderAt(const WString& path) {
  IReadableFile* file = openReadFile(path);
  if (!file) return nullptr;
  IXmlStreamReader* reader = openXmlReader(file);
  // The reader is built before the manager's reference to the file is dropped.
  file->release();
  return reader;
}

IXmlStreamWriter* CFilesManager::openXmlWriter(IWritableFile* file) {
  return new CXmlStreamWriter(file);
}

IXmlStreamWriter* CFilesManager::openXmlWriterAt(const WString& path) {
  // The file is opened without append, so an existing file is truncated.
  IWritableFile* file = openWriteFile(path, false);
  if (!file) return nullptr;
  IXmlStreamWriter* writer = openXmlWriter(file);
  file->release();
  return writer;
}

}  // namespace yvo
