/*
 * Mounts a disk folder as a virtual-file reader. The factory accepts a path without an extension,
 * and only when the platform can enter that folder. The reader stores the folder as an absolute
 * path with forward slashes and a trailing "/". Each openFile checks the relative path, joins it
 * to that prefix and opens the disk file directly, and findFile only reports whether that open
 * succeeds.
 */
#include "engine/device/files/CVirtualFilesReaderFolder.h"

#include "engine/foundation/TextUtils.h"
#include "platform/FileSystem.h"

namespace yvo {

CFolderReadableFile::CFolderReadableFile(const WString& diskPath, const WString& relativePath)
    : CDiskReadableFile(diskPath), m_relativePath(relativePath) {}

CVirtualFilesReaderFolder::CVirtualFilesReaderFolder(IFilesManager* /*manager*/,
                                                     const WString& folderPath)
    : CVirtualFilesReaderZip(nullptr) {
  m_typeName = "mount";
  WString path = withForwardSlashes(folderPath);
  if (path.empty() || path[path.size() - 1] != u'/') path.appendChar(u'/');
  m_archivePath = path;
}

bool CVirtualFilesReaderFolder::staysInside(const WString& path) {
  if (path.empty() || isPathSeparator(path[0])) return false;
  // Refuses drive paths such as "C:x", whose second character is a colon.
  if (path.size() >= 2 && path[1] == u':') return false;
  uint32_t start = 0;
  // Runs to i == size so the last component is checked too; in "a/../b" the component from start 2
  // to the separator at 4 is "..", so the path is refused.
  for (uint32_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !isPathSeparator(path[i])) continue;
    if (i - start == 2 && path[start] == u'.' && path[start + 1] == u'.') return false;
    start = i + 1;
  }
  return true;
}

IReadableFile* CVirtualFilesReaderFolder::openFile(const WString& path) {
  if (!staysInside(path)) return nullptr;
  // The disk path is the folder prefix plus the relative path, while the file reports only the
  // relative path.
  CFolderReadableFile* file = new CFolderReadableFile(m_archivePath + path, path);
  if (!file->isOpen()) {
    file->release();
    return nullptr;
  }
  return file;
}

int32_t CVirtualFilesReaderFolder::findFile(const WString& path) {
  IReadableFile* file = openFile(path);
  if (!file) return -1;
  file->release();
  // Reports presence only; 1 is not an index into the reader's entries.
  return 1;
}

bool CVirtualFilesReaderFactoryFolder::canReadPath(const WString& path) {
  return getFileExtension(path).empty();
}

IVirtualFilesReader* CVirtualFilesReaderFactoryFolder::createFromPath(const WString& path,
                                                                      const char* /*password*/) {
  // The current folder is saved and restored afterwards on both outcomes, because the existence
  // test changes it.
  const std::u16string previous = platform::getCurrentFolder();
  const WString absolute = getAbsolutePath(path);
  IVirtualFilesReader* reader = nullptr;
  // Entering the folder is the test that it exists and may be read.
  if (!absolute.empty() && platform::setCurrentFolder(textView(absolute)))
    reader = new CVirtualFilesReaderFolder(m_manager, absolute);
  platform::setCurrentFolder(previous);
  return reader;
}

}  // namespace yvo
