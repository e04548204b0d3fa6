#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class CSoundDecoder;
class IReadableFile;
class IWritableFile;

// Makes sound decoders for one file format.
class ISoundFileLoader : public virtual RefCounted {
 public:
  // The extension is already lower case.
  virtual bool acceptsExtension(const WString& extension) const = 0;
  // Looks at the first bytes of a rewound file.
  virtual bool recognises(IReadableFile* file) const = 0;
  // A decoder over the file with one reference, or null when the file holds no sound.
  virtual CSoundDecoder* load(IReadableFile* file, const NodeCreationContext& context) const = 0;
};

// Stores the sound of a decoder in one file format.
class ISoundFileWriter : public virtual RefCounted {
 public:
  virtual bool acceptsName(const WString& fileName) const = 0;
  virtual bool write(IWritableFile* file, CSoundDecoder* decoder) const = 0;
};

}  // namespace yvo
