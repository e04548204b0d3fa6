#pragma once

#include "engine/device/content/ISoundFileLoader.h"

namespace yvo {

// RIFF WAVE files, PCM or the extensible format, 8 or 16 bits, mono or stereo.
class CSoundFileLoaderWav : public ISoundFileLoader {
 public:
  bool acceptsExtension(const WString& extension) const override;
  bool recognises(IReadableFile* file) const override;
  // Null when the header does not parse or the sound has no whole frame.
  CSoundDecoder* load(IReadableFile* file, const NodeCreationContext& context) const override;
};

}  // namespace yvo
