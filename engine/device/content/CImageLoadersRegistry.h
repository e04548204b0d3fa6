#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/IImageReader.h"
#include "engine/video/IImageWriter.h"

namespace yvo {

class CSoftwareImage;
class IReadableFile;
class IWritableFile;

// The image readers (JPEG, "jpga", PNG, "zimg") and writers (JPEG, PNG). A file is offered to
// the readers that take its extension first, then to every reader that recognises its bytes, so
// a file with a wrong or missing extension still loads. Handles no events.
class CImageLoadersRegistry : public IEventTarget {
 public:
  CImageLoadersRegistry();
  ~CImageLoadersRegistry() override;

  // A new image with one reference, or null. Logs nothing: the callers report.
  CSoftwareImage* loadImage(IReadableFile* file, const NodeCreationContext& context) const;
  // Quality is the int that options points to, 100 without options.
  bool saveImage(const CSoftwareImage* image, IWritableFile* file,
                 const int32_t* options = nullptr) const;

  const Array<RefPointer<IImageReader>>& getReaders() const { return readers_; }
  const Array<RefPointer<IImageWriter>>& getWriters() const { return writers_; }

 private:
  Array<RefPointer<IImageReader>> readers_;
  Array<RefPointer<IImageWriter>> writers_;
};

}  // namespace yvo
