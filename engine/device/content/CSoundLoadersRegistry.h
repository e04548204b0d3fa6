#pragma once

#include "engine/device/content/ISoundFileLoader.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class CSoundDecoder;
class IReadableFile;

// The sound loaders (WAV, then Ogg) and the WAV writer. A file is offered to the loaders that
// take its extension first, then to every loader that recognises its bytes. Handles no events.
class CSoundLoadersRegistry : public IEventTarget {
 public:
  // The WAV loader, then the Ogg loader; the WAV writer.
  CSoundLoadersRegistry();
  // For a given set of loaders and writers, in search order.
  CSoundLoadersRegistry(const Array<RefPointer<ISoundFileLoader>>& loaders,
                        const Array<RefPointer<ISoundFileWriter>>& writers);
  ~CSoundLoadersRegistry() override;

  // A decoder with one reference, or null. Logs nothing: the callers report.
  CSoundDecoder* loadSound(IReadableFile* file, const NodeCreationContext& context) const;

  const Array<RefPointer<ISoundFileLoader>>& getLoaders() const { return loaders_; }
  const Array<RefPointer<ISoundFileWriter>>& getWriters() const { return writers_; }

 private:
  Array<RefPointer<ISoundFileLoader>> loaders_;
  Array<RefPointer<ISoundFileWriter>> writers_;
};

}  // namespace yvo
