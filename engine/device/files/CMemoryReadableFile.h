#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/WString.h"

namespace yvo {

// A file over one fixed memory block: reads and writes stop at the block's end, it never grows.
// An owned block must have been allocated with new uint8_t[].
class CMemoryReadableFile : public IReadableFile, public IWritableFile {
 public:
  CMemoryReadableFile(void* block, int32_t size, const WString& name, bool ownsBlock);
  ~CMemoryReadableFile() override;

  int32_t read(void* buffer, int32_t count) override;
  int32_t write(const void* buffer, int32_t count) override;
  bool seek(int32_t offset, bool relative = false) override;
  int32_t getSize() const override { return size_; }
  int32_t getPosition() const override { return position_; }
  const WString& getFileName() const override { return name_; }

 private:
  uint8_t* block_;
  int32_t size_;
  int32_t position_ = 0;
  WString name_;
  bool ownsBlock_;
};

}  // namespace yvo
