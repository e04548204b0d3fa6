#pragma once

#include <cstdint>
#include <string>

namespace yvo {
namespace platform {

// The system error number of the calling thread's last failed file call (File's open, write,
// flush and sync, renameFile, removeFile), kept as Win32 keeps its last error: a success does
// not reset it. A failure the system gives no number for (a flush the sync hook refused, a
// short write) is EIO.
int32_t getLastError();
void setLastError(int32_t error);
// Records the error of a call that has just failed (EIO for 0); false, to be returned.
bool recordFailure(int32_t error);
// The system's text of an error number ("No space left on device").
std::string errorText(int32_t error);

}  // namespace platform
}  // namespace yvo
