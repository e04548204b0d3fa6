#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace yvo {
namespace platform {
namespace {

std::atomic<BringToFrontHook> g_bringToFront{nullptr};

std::mutex& folderMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::string& folderOverride() {
  static std::string* folder = new std::string;
  return *folder;
}

// The id is 8 bytes, least significant first, at the start of the file.
bool writeId(int fd, uint64_t id) {
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(id >> (8 * i));
  return ::pwrite(fd, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes);
}

uint64_t readId(int fd) {
  unsigned char bytes[8];
  if (::pread(fd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return 0;
  uint64_t id = 0;
  for (int i = 0; i < 8; ++i) id |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return id;
}

// A separator in the name never reaches another folder.
std::string fileStem(const std::string& name) {
  std::string file;
  for (char c : name) file += c == '/' ? '_' : c;
  return file;
}

}  // namespace

void setBringToFrontHook(BringToFrontHook hook) {
  g_bringToFront.store(hook);
}

bool bringWindowToFront(uint64_t windowId) {
  const BringToFrontHook hook = g_bringToFront.load();
  if (hook == nullptr || windowId == 0) return false;
  hook(windowId);
  return true;
}

void setSingleInstanceFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(folderMutex());
  folderOverride() = folder;
}

std::string singleInstanceLockPath(const std::string& name) {
  const std::string file = fileStem(name);
  {
    std::lock_guard<std::mutex> guard(folderMutex());
    if (!folderOverride().empty()) return folderOverride() + "/" + file + ".lock";
  }
  const char* runtime = ::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + file + ".lock";
  return singleInstanceFallbackLockPath(name);
}

std::string singleInstanceFallbackLockPath(const std::string& name) {
  const std::string file = fileStem(name);
  // The shared temporary folder is seen by every user: the user id keeps the copies apart.
  const char* tmp = ::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  return folder + "/" + file + "." + std::to_string(::getuid()) + ".lock";
}

SingleInstanceLock::~SingleInstanceLock() {
  release();
}

SingleInstanceLock::Result SingleInstanceLock::acquire(const std::string& path,
                                                       uint64_t& runningWindowId) {
  runningWindowId = 0;
  m_error = 0;
  m_problem.clear();
  if (m_fd >= 0) return Result::Owner;
  // The folder may be shared: a link planted there is never followed, and a file someone
  // else made or can write is not ours to lock or to write the window into.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    m_error = errno;
    m_problem = m_error == ELOOP ? "a symbolic link" : std::strerror(m_error);
    return Result::Failed;
  }
  struct stat status;
  const char* refused = nullptr;
  if (::fstat(fd, &status) != 0) {
    m_error = errno;
    m_problem = std::strerror(m_error);
  } else if (!S_ISREG(status.st_mode)) {
    m_error = EINVAL;
    refused = "not a regular file";
  } else if (status.st_uid != ::geteuid()) {
    m_error = EPERM;
    refused = "owned by another user";
  } else if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    m_error = EPERM;
    refused = "writable by other users";
  }
  if (refused != nullptr) m_problem = refused;
  if (m_error != 0) {
    ::close(fd);
    return Result::Failed;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    const bool held = error == EWOULDBLOCK;
    if (held) runningWindowId = readId(fd);
    ::close(fd);
    if (held) return Result::OtherRunning;
    m_error = error;
    m_problem = std::strerror(error);
    return Result::Failed;
  }
  // An id left by a copy that ended without releasing belongs to no window any more.
  errno = 0;
  if (!writeId(fd, 0)) {
    m_error = errno != 0 ? errno : EIO;
    m_problem = std::strerror(m_error);
    ::close(fd);
    return Result::Failed;
  }
  m_fd = fd;
  return Result::Owner;
}

bool SingleInstanceLock::storeWindowId(uint64_t windowId) {
  return m_fd >= 0 && writeId(m_fd, windowId);
}

void SingleInstanceLock::release() {
  if (m_fd < 0) return;
  ::close(m_fd);  // closing the only descriptor drops the lock
  m_fd = -1;
}

}  // namespace platform
}  // namespace yvo
