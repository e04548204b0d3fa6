#pragma once

#include <cstdint>
#include <string>

namespace yvo {
namespace platform {

// Brings the window with this id to the front, restoring it first when it is minimised. The
// window layer installs it; without one nothing is raised.
using BringToFrontHook = void (*)(uint64_t windowId);
void setBringToFrontHook(BringToFrontHook hook);
// False when no hook is installed or the id is 0.
bool bringWindowToFront(uint64_t windowId);

// Tests point the lock files at a temporary folder; an empty folder restores the default
// ($XDG_RUNTIME_DIR, else the temporary folder with the user id in the file name).
void setSingleInstanceFolder(const std::string& folder);
// The lock file of a named instance.
std::string singleInstanceLockPath(const std::string& name);
// The lock file in the temporary folder ($TMPDIR, else "/tmp"), tried when the first cannot be
// used; the user id in its name keeps the users of a shared folder apart.
std::string singleInstanceFallbackLockPath(const std::string& name);

// An exclusive lock (flock) on a small file that holds the owner's window id. The system drops
// the lock when its owner ends in any way, so a crashed copy never blocks the next start.
class SingleInstanceLock {
 public:
  enum class Result { Owner, OtherRunning, Failed };

  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Owner: the lock is held and the stored id reset to 0. OtherRunning: another holder has it;
  // `runningWindowId` receives the id it stored (0 when none yet). Failed: the file cannot be
  // opened or locked, or is no regular file of this user that only this user can write; a
  // symbolic link in its place is never followed (`lastError` and `lastProblem` tell why).
  Result acquire(const std::string& path, uint64_t& runningWindowId);
  // The system's error number of the last Failed acquire, 0 after any other result.
  int lastError() const { return m_error; }
  // The reason of the last Failed acquire in words ("a symbolic link", "owned by another user",
  // the system's text of the error); empty after any other result.
  const std::string& lastProblem() const { return m_problem; }
  // Writes the id while the lock is held; false otherwise.
  bool storeWindowId(uint64_t windowId);
  // Drops the lock; the file stays, so a copy starting meanwhile never locks a removed file.
  void release();
  bool isHeld() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  int m_error = 0;
  std::string m_problem;
};

}  // namespace platform
}  // namespace yvo
