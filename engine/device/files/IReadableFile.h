#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

// A source of bytes. Loaders see only this, so the same loader reads from disk, from memory or
// from a slice of an archive. Sizes and positions are 32-bit byte counts.
class IReadableFile : public virtual RefCounted {
 public:
  // Copies up to count bytes; returns how many were copied (0 at the end or on failure).
  virtual int32_t read(void* buffer, int32_t count) = 0;
  // With relative set the offset counts from the current position, else from the start.
  virtual bool seek(int32_t offset, bool relative = false) = 0;
  virtual int32_t getSize() const = 0;
  virtual int32_t getPosition() const = 0;
  virtual const WString& getFileName() const = 0;
};

}  // namespace yvo
