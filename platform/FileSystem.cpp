/*
 * Implements the path-based disk calls on POSIX. Every public call converts the 16-bit path with
 * toSystemPath and then resolveSystemPath to the spelling on disk. existingPath keeps that
 * spelling only when the path was found, so all lookups share one test for existence. renameFile
 * and syncFolder finish with syncSystemFolder, which asks the sync hook first and then fsyncs a
 * descriptor opened on the folder.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/File.h"
#include "platform/SystemError.h"
#include "platform/SystemPath.h"
#include "platform/TextConversion.h"

namespace yvo {
namespace platform {
namespace {

// The disk name of an existing path, or empty when there is none.
std::string existingPath(std::u16string_view path) {
  const std::string systemPath = toSystemPath(path);
  if (systemPath.empty()) return systemPath;
  bool found = false;
  std::string resolved = resolveSystemPath(systemPath, &found);
  // resolveSystemPath also answers for paths that do not exist, so the found flag decides the
  // result.
  return found ? resolved : std::string();
}

bool isFolderAt(const std::string& systemPath) {
  struct stat info;
  return ::stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const std::string& systemPath) {
  if (::mkdir(systemPath.c_str(), 0777) == 0) return true;
  // EEXIST counts as success only when the thing already at that path is a folder; a file with the
  // same name makes the call fail.
  return errno == EEXIST && isFolderAt(systemPath);
}

bool syncSystemFolder(const std::string& systemPath) {
  if (!syncAllowed(SyncTarget::Folder)) return recordFailure(EIO);
  int fd;
  do {
    fd = ::open(systemPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return recordFailure(errno);
  // The descriptor is closed whether fsync succeeded or failed, and the fsync result is what the
  // function returns.
  const bool synced = ::fsync(fd) == 0 || recordFailure(errno);
  ::close(fd);
  return synced;
}

}  // namespace

bool exists(std::u16string_view path) {
  return !existingPath(path).empty();
}

bool isFolder(std::u16string_view path) {
  const std::string resolved = existingPath(path);
  return !resolved.empty() && isFolderAt(resolved);
}

bool removeFile(std::u16string_view path) {
  const std::string resolved = existingPath(path);
  if (resolved.empty()) return recordFailure(ENOENT);
  return ::unlink(resolved.c_str()) == 0 || recordFailure(errno);
}

bool renameFile(std::u16string_view from, std::u16string_view to) {
  const std::string source = existingPath(from);
  const std::string target = toSystemPath(to);
  if (source.empty() || target.empty()) return recordFailure(ENOENT);
  // The target does not need to exist, so its resolved spelling keeps any components that are
  // missing.
  const std::string resolved = resolveSystemPath(target);
  if (::rename(source.c_str(), resolved.c_str()) != 0) return recordFailure(errno);
  const size_t slash = resolved.rfind('/');
  // The folder to sync is the part before the last slash. For example, "/a/b.txt" gives "/a", "/b"
  // gives "/" (slash at 0 keeps one character), and a bare "b" gives ".".
  const std::string folder =
      slash == std::string::npos ? std::string(".") : resolved.substr(0, slash == 0 ? 1 : slash);
  return syncSystemFolder(folder);
}

bool syncFolder(std::u16string_view path) {
  const std::string resolved = existingPath(path);
  return !resolved.empty() && syncSystemFolder(resolved);
}

bool createFolder(std::u16string_view path) {
  std::string systemPath = toSystemPath(path);
  if (systemPath.empty()) return false;
  return makeFolder(resolveSystemPath(systemPath));
}

bool createFolders(std::u16string_view path) {
  std::string systemPath = toSystemPath(path);
  if (systemPath.empty()) return false;
  const std::string resolved = resolveSystemPath(systemPath);
  if (isFolderAt(resolved)) return true;
  // Each level is made in turn; levels that exist (in any case) were resolved above.
  for (size_t slash = resolved.find('/', 1); slash != std::string::npos;
       slash = resolved.find('/', slash + 1)) {
    const std::string level = resolved.substr(0, slash);
    // An empty level or one ending in "/" comes from repeated slashes and is skipped.
    if (level.empty() || level.back() == '/' || isFolderAt(level)) continue;
    if (!makeFolder(level)) return false;
  }
  return makeFolder(resolved);
}

bool listFolder(std::u16string_view path, std::vector<FolderEntry>& entries) {
  entries.clear();
  const std::string resolved = existingPath(path);
  if (resolved.empty()) return false;
  DIR* dir = ::opendir(resolved.c_str());
  if (dir == nullptr) return false;
  std::vector<std::pair<std::string, bool>> names;
  // The prefix is built so that isFolderAt can stat each entry by its full path.
  const std::string prefix = resolved.back() == '/' ? resolved : resolved + "/";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name, isFolderAt(prefix + name));
  }
  ::closedir(dir);
  // Pairs sort by name bytes first; names within one folder are unique, so the folder flag never
  // affects the order.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) entries.push_back({fromUtf8(name.first), name.second});
  return true;
}

std::u16string getCurrentFolder() {
  std::string buffer(256, '\0');
  // The buffer starts at 256 bytes and doubles on ERANGE. Once it grows past 1 MiB (1u << 20), the
  // next ERANGE gives up and returns empty.
  while (::getcwd(&buffer[0], buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::u16string();
    buffer.resize(buffer.size() * 2);
  }
  // getcwd writes a terminated string into the larger buffer, so it is cut at the first NUL.
  buffer.resize(buffer.find('\0'));
  return fromUtf8(buffer);
}

bool setCurrentFolder(std::u16string_view path) {
  const std::string resolved = existingPath(path);
  return !resolved.empty() && ::chdir(resolved.c_str()) == 0;
}

}  // namespace platform
}  // namespace yvo
