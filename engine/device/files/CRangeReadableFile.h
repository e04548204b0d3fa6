#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/WString.h"

namespace yvo {

// A read-only window [start, start + size) on a parent file, which it keeps alive. Every read
// seeks the parent first, so several windows over one parent may be read in turn.
class CRangeReadableFile : public IReadableFile {
 public:
  CRangeReadableFile(const WString& name, IReadableFile* parent, int32_t start, int32_t size);
  ~CRangeReadableFile() override;

  int32_t read(void* buffer, int32_t count) override;
  // Clamps the target into the window; always succeeds.
  bool seek(int32_t offset, bool relative = false) override;
  int32_t getSize() const override { return end_ - start_; }
  int32_t getPosition() const override { return position_; }
  const WString& getFileName() const override { return name_; }

 private:
  WString name_;
  IReadableFile* parent_;
  int32_t start_ = 0;
  int32_t end_ = 0;
  int32_t position_ = 0;
};

// Returns the window with one reference owned by the caller.
CRangeReadableFile* createRangeReadableFile(const WString& name, IReadableFile* parent,
                                            int32_t start, int32_t size);

}  // namespace yvo
