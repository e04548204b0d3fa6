#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/WString.h"

namespace yvo {

// A growable file in memory, stored as equally sized chunks so that growing never moves the
// bytes already written.
class CVirtualFile : public IReadableFile, public IWritableFile {
 public:
  CVirtualFile(const WString& name, int32_t chunkSize);
  ~CVirtualFile() override;

  int32_t read(void* buffer, int32_t count) override;
  int32_t write(const void* buffer, int32_t count) override;
  bool seek(int32_t offset, bool relative = false) override;
  // The highest position ever written.
  int32_t getSize() const override { return size_; }
  int32_t getPosition() const override { return position_; }
  const WString& getFileName() const override { return name_; }

  int32_t getChunkCount() const { return static_cast<int32_t>(chunks_.size()); }

 private:
  bool addChunks(int32_t count);

  Array<uint8_t*> chunks_;
  int32_t chunkSize_;
  int32_t size_ = 0;
  int32_t position_ = 0;
  WString name_;
};

}  // namespace yvo
