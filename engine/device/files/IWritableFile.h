#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

// A sink of bytes. Shares its reference count with IReadableFile in classes that are both.
class IWritableFile : public virtual RefCounted {
 public:
  // Returns the number of bytes written.
  virtual int32_t write(const void* buffer, int32_t count) = 0;
  // With relative set the offset counts from the current position, else from the start.
  virtual bool seek(int32_t offset, bool relative = false) = 0;
  virtual int32_t getPosition() const = 0;
  virtual const WString& getFileName() const = 0;
  // Puts everything written so far on the disk, so it survives a power cut; false when the disk
  // refuses. A file with no disk beneath it has nothing to flush.
  virtual bool flush() { return true; }
};

}  // namespace yvo
