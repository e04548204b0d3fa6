/*
 * Turns backslashes into forward slashes for archive paths, and opens an archive named by path
 * through the files manager before passing the open file to the subclass's createFromFile.
 */
#include "engine/device/files/CVirtualFilesReaderArchive.h"

#include "engine/device/files/IFilesManager.h"

namespace yvo {

WString withForwardSlashes(const WString& path) {
  WString result;
  for (uint32_t i = 0; i < path.size(); ++i) result.appendChar(path[i] == u'\\' ? u'/' : path[i]);
  return result;
}

IVirtualFilesReader* CVirtualFilesReaderFactoryArchive::createFromPath(const WString& path,
                                                                       const char* password) {
  IReadableFile* file = m_manager ? m_manager->openReadFile(path) : nullptr;
  if (!file) return nullptr;
  IVirtualFilesReader* reader = createFromFile(file, password);
  // The zip and zca readers take their own reference in their base constructor, so this call drops
  // the reference from openReadFile.
  file->release();
  return reader;
}

}  // namespace yvo
