#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class CSoftwareImage;
class IReadableFile;

// Reads one image file format. The loader registry asks each reader whether it takes a file,
// first by extension, then by content.
class IImageReader : public virtual RefCounted {
 public:
  // The extension is already lower case.
  virtual bool isReadableExtension(const WString& extension) const = 0;
  // Looks at the file's bytes from wherever the caller left the position.
  virtual bool isReadableFormat(IReadableFile* file) const = 0;
  // A new image with one reference, or null.
  virtual CSoftwareImage* readImage(IReadableFile* file,
                                    const NodeCreationContext& context) const = 0;
};

}  // namespace yvo
