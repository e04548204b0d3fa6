#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace yvo {
namespace platform {

enum class FileMode {
  Read,       // an existing file, reading only
  Write,      // created or truncated, writing only
  Append,     // created when missing, every write goes to the end
  ReadWrite,  // an existing file, reading and writing, nothing truncated
};

enum class SeekOrigin { Begin, Current, End };

// What a flush to the disk is about to make lasting: a file's bytes, or a folder's names.
enum class SyncTarget { File, Folder };

// Asked before every flush to the disk (File::sync, syncFolder); a hook that answers false makes
// that flush fail as a failing disk would. For tests; null (the start) flushes for real.
using SyncHook = bool (*)(SyncTarget target);
void setSyncHook(SyncHook hook);
// False when the hook refuses the flush.
bool syncAllowed(SyncTarget target);

// One open disk file, reached by a 16-bit path with "/" or "\\" separators. A path that misses
// is retried without regard to ASCII case per component; a file created by Write or Append
// keeps the spelling of its missing components. The stream is buffered; `flush` hands the
// buffer to the system and `sync` also waits until the data is on the disk, so that it
// survives a power cut (a file that holds a player's data is synced before it is renamed into
// place).
// Failures are results: false, 0 or -1.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool open(std::u16string_view path, FileMode mode);
  bool isOpen() const { return m_stream != nullptr; }
  void close();

  // Bytes actually moved; fewer than asked at the end of the file or on failure.
  size_t read(void* buffer, size_t count);
  size_t write(const void* buffer, size_t count);

  bool seek(int64_t offset, SeekOrigin origin);
  int64_t tell() const;  // -1 when closed
  int64_t size() const;  // -1 when closed; the current length, pending writes included
  bool flush();
  bool sync();

 private:
  enum class LastOp { None, Read, Write };
  bool prepare(LastOp next);

  std::FILE* m_stream = nullptr;
  LastOp m_lastOp = LastOp::None;
};

}  // namespace platform
}  // namespace yvo
