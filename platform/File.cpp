/*
 * Wraps one POSIX file descriptor in a buffered stdio stream. open converts the path to its disk
 * spelling, opens the descriptor with flags that match the FileMode, accepts only a regular file,
 * and then hands the descriptor to fdopen, after which the stream owns it. m_lastOp records
 * whether the stream last read or wrote, so that prepare can reposition between the two on an
 * update stream; open, close and seek reset it.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/SystemError.h"
#include "platform/SystemPath.h"

namespace yvo {
namespace platform {

File::~File() {
  close();
}

bool File::open(std::u16string_view path, FileMode mode) {
  // Reopening first closes the old stream, so a File whose open fails is left closed.
  close();
  const std::string systemPath = toSystemPath(path);
  // A path with no disk form fails as a missing file.
  if (systemPath.empty()) return recordFailure(ENOENT);

  int flags = O_CLOEXEC;
  const char* streamMode = "rb";
  switch (mode) {
    case FileMode::Read:
      flags |= O_RDONLY;
      break;
    case FileMode::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      streamMode = "wb";
      break;
    case FileMode::Append:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      streamMode = "ab";
      break;
    case FileMode::ReadWrite:
      flags |= O_RDWR;
      streamMode = "r+b";
      break;
  }

  const std::string diskPath = resolveSystemPath(systemPath);
  int fd;
  // An open interrupted by a signal is retried instead of being reported.
  do {
    fd = ::open(diskPath.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return recordFailure(errno);

  // Only regular files are files here: a folder would "open" for reading and fail later.
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    // The recorded error names the cause: fstat's own errno, EISDIR for a folder, or EINVAL for
    // anything else, such as a pipe or a device.
    const int error = !known ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return recordFailure(error);
  }
  // The stdio mode must agree with the descriptor's access. For example, ReadWrite pairs O_RDWR
  // with "r+b". Creating and truncating were already done by the open flags.
  m_stream = ::fdopen(fd, streamMode);
  if (m_stream == nullptr) {
    // Until fdopen succeeds the descriptor is still owned here, so it has to be closed on this
    // path.
    const int error = errno;
    ::close(fd);
    return recordFailure(error);
  }
  m_lastOp = LastOp::None;
  return true;
}

void File::close() {
  if (m_stream != nullptr) std::fclose(m_stream);
  m_stream = nullptr;
  m_lastOp = LastOp::None;
}

// A stream opened for update must be repositioned between a write and a read.
bool File::prepare(LastOp next) {
  if (m_stream == nullptr) return false;
  if (m_lastOp != LastOp::None && m_lastOp != next) {
    // A zero-length fseeko from the current position is the repositioning that stdio requires
    // between writing and reading.
    if (::fseeko(m_stream, 0, SEEK_CUR) != 0) return false;
  }
  m_lastOp = next;
  return true;
}

size_t File::read(void* buffer, size_t count) {
  if (buffer == nullptr || count == 0 || !prepare(LastOp::Read)) return 0;
  return std::fread(buffer, 1, count, m_stream);
}

size_t File::write(const void* buffer, size_t count) {
  if (buffer == nullptr || count == 0 || !prepare(LastOp::Write)) return 0;
  // errno is cleared so that a short write which sets no error does not record a stale value.
  errno = 0;
  const size_t written = std::fwrite(buffer, 1, count, m_stream);
  if (written < count) recordFailure(errno);
  return written;
}

bool File::seek(int64_t offset, SeekOrigin origin) {
  if (m_stream == nullptr) return false;
  int whence = SEEK_SET;
  if (origin == SeekOrigin::Current) whence = SEEK_CUR;
  if (origin == SeekOrigin::End) whence = SEEK_END;
  if (::fseeko(m_stream, static_cast<off_t>(offset), whence) != 0) return false;
  m_lastOp = LastOp::None;
  return true;
}

int64_t File::tell() const {
  if (m_stream == nullptr) return -1;
  return static_cast<int64_t>(::ftello(m_stream));
}

int64_t File::size() const {
  if (m_stream == nullptr) return -1;
  // Buffered bytes are not yet in the file, so they are flushed first and fstat then counts them.
  if (m_lastOp == LastOp::Write) std::fflush(m_stream);
  struct stat info;
  if (::fstat(::fileno(m_stream), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool File::flush() {
  if (m_stream == nullptr) return false;
  errno = 0;
  return std::fflush(m_stream) == 0 || recordFailure(errno);
}

bool File::sync() {
  if (!flush()) return false;
  // The refusal comes after flush has already handed the buffer to the system; the sync then fails
  // as an I/O error would.
  if (!syncAllowed(SyncTarget::File)) return recordFailure(EIO);
  return ::fsync(::fileno(m_stream)) == 0 || recordFailure(errno);
}

namespace {
// Atomic, so the hook can be set on one thread and read on another without a lock.
std::atomic<SyncHook> syncHook{nullptr};
}

void setSyncHook(SyncHook hook) {
  syncHook = hook;
}

bool syncAllowed(SyncTarget target) {
  const SyncHook hook = syncHook;
  return hook == nullptr || hook(target);
}

}  // namespace platform
}  // namespace yvo
