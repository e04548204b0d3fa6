#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace yvo {
namespace platform {
namespace {
thread_local int32_t t_lastError = 0;
}

int32_t getLastError() {
  return t_lastError;
}

void setLastError(int32_t error) {
  t_lastError = error;
}

bool recordFailure(int32_t error) {
  t_lastError = error != 0 ? error : EIO;
  return false;
}

std::string errorText(int32_t error) {
  char buffer[256];
  // The GNU form: the text may be a static string rather than the buffer.
  return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace platform
}  // namespace yvo
