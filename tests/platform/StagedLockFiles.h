// What may stand in a lock file's place in a shared folder, staged for the lock's tests.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace yvo {
namespace platform {

struct StagedLock {
  const char* name;
  // Giving a file to another user needs root.
  bool needsRoot;
  // The reason the lock gives for refusing it; empty when it is used.
  const char* problem;
};

// The target a planted link points at, beside the lock, and the bytes it holds.
inline std::string linkTargetOf(const std::string& lock) {
  return lock + ".target";
}
constexpr const char kLinkTargetBytes[] = "precious bytes";

inline const StagedLock (&stagedLocks())[5] {
  static const StagedLock kLocks[5] = {
      {"a symbolic link", false, "a symbolic link"},
      {"a world-writable file", false, "writable by other users"},
      {"another user's file", true, "owned by another user"},
      {"a directory", false, "Is a directory"},
      {"this user's stale file", false, ""},
  };
  return kLocks;
}

// Puts the case's thing at the lock's path; false when the system refused.
inline bool stageLock(const StagedLock& staged, const std::string& lock) {
  const std::string name = staged.name;
  if (name == "a symbolic link") {
    std::ofstream(linkTargetOf(lock), std::ios::binary) << kLinkTargetBytes;
    return ::symlink(linkTargetOf(lock).c_str(), lock.c_str()) == 0;
  }
  if (name == "a directory") return ::mkdir(lock.c_str(), 0700) == 0;
  // A stale id of a window that is long gone.
  std::ofstream(lock, std::ios::binary) << "\x07\x07\x07\x07\x07\x07\x07\x07";
  if (name == "a world-writable file") return ::chmod(lock.c_str(), 0666) == 0;
  if (::chmod(lock.c_str(), 0600) != 0) return false;
  if (name == "another user's file")
    return ::chown(lock.c_str(), ::geteuid() + 4242, ::getegid()) == 0;
  return true;
}

// Whether the planted link's target, when there is one, still holds its bytes.
inline bool linkTargetUntouched(const std::string& lock) {
  std::ifstream in(linkTargetOf(lock), std::ios::binary);
  if (!in) return true;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes == kLinkTargetBytes;
}

}  // namespace platform
}  // namespace yvo
