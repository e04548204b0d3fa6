#pragma once

#include <cstdint>

#include "engine/device/files/IWritableFile.h"
#include "engine/foundation/WString.h"
#include "platform/File.h"

namespace yvo {

// A disk file opened for writing, truncated or appended to. Released, it is flushed and closed.
class CDiskWritableFile : public IWritableFile {
 public:
  // An empty path opens nothing.
  CDiskWritableFile(const WString& path, bool append);
  ~CDiskWritableFile() override;

  int32_t write(const void* buffer, int32_t count) override;
  bool seek(int32_t offset, bool relative = false) override;
  int32_t getPosition() const override;
  const WString& getFileName() const override { return name_; }
  bool flush() override;
  bool isOpen() const { return file_.isOpen(); }

 private:
  WString name_;
  platform::File file_;
  int64_t sizeAtOpen_ = 0;
};

// The open file with one reference owned by the caller, or null when it cannot be opened.
CDiskWritableFile* createDiskWritableFile(const WString& path, bool append);

}  // namespace yvo
