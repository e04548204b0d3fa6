#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

class CSoftwareImage;
class IWritableFile;

// Writes images in one file format.
class IImageWriter : public virtual RefCounted {
 public:
  // Takes the whole file name and decides by its extension.
  virtual bool isWritableExtension(const WString& fileName) const = 0;
  virtual bool writeImage(IWritableFile* file, const CSoftwareImage* image,
                          int32_t quality) const = 0;
};

}  // namespace yvo
