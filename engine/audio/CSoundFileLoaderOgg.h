#pragma once

#include "engine/device/content/ISoundFileLoader.h"

namespace yvo {

// Ogg Vorbis files, mono or stereo, decoded to 16-bit samples.
class CSoundFileLoaderOgg : public ISoundFileLoader {
 public:
  bool acceptsExtension(const WString& extension) const override;
  bool recognises(IReadableFile* file) const override;
  // Null when libvorbisfile cannot open the file or the sound has no frames.
  CSoundDecoder* load(IReadableFile* file, const NodeCreationContext& context) const override;
};

}  // namespace yvo
