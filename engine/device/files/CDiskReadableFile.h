#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/WString.h"
#include "platform/File.h"

namespace yvo {

// A disk file opened for reading; its size is measured once, at open.
class CDiskReadableFile : public IReadableFile {
 public:
  // An empty path opens nothing; so does a file of 2 GiB or more, which 32-bit sizes can't hold.
  explicit CDiskReadableFile(const WString& path);
  ~CDiskReadableFile() override;

  int32_t read(void* buffer, int32_t count) override;
  bool seek(int32_t offset, bool relative = false) override;
  int32_t getSize() const override { return size_; }
  int32_t getPosition() const override;
  const WString& getFileName() const override { return name_; }
  virtual bool isOpen() const { return file_.isOpen(); }

 private:
  WString name_;
  platform::File file_;
  int32_t size_ = 0;
};

// The open file with one reference owned by the caller, or null when it cannot be opened.
CDiskReadableFile* createDiskReadableFile(const WString& path);

}  // namespace yvo
