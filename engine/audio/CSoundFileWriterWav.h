#pragma once

#include "engine/device/content/ISoundFileLoader.h"

namespace yvo {

// Stores a decoder's sound as a PCM WAV file with a 44-byte header, from the decoder's current
// position on (it is not rewound).
class CSoundFileWriterWav : public ISoundFileWriter {
 public:
  // Any name containing ".wav".
  bool acceptsName(const WString& fileName) const override;
  // False for a decoder without a supported format or when the file takes fewer bytes than
  // given.
  bool write(IWritableFile* file, CSoundDecoder* decoder) const override;
};

}  // namespace yvo
