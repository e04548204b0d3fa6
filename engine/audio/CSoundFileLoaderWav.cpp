/*
 * Hooks the WAV decoder into content loading; recognising parses the header and leaves the file
 * wherever the chunk walk stopped.
 */
#include "engine/audio/CSoundFileLoaderWav.h"

#include "engine/audio/CSoundDecoderWav.h"

namespace yvo {

bool CSoundFileLoaderWav::acceptsExtension(const WString& extension) const {
  return extension == u"wav";
}

bool CSoundFileLoaderWav::recognises(IReadableFile* file) const {
  WavHeader header;
  return header.parse(file);
}

CSoundDecoder* CSoundFileLoaderWav::load(IReadableFile* file, const NodeCreationContext&) const {
  WavHeader header;
  // parse reads from the current position, so the file handed in must be rewound.
  if (!header.parse(file)) return nullptr;
  CSoundDecoderWav* decoder = new CSoundDecoderWav(file, header);
  if (decoder->getLength() == 0) {
    decoder->release();
    return nullptr;
  }
  return decoder;
}

}  // namespace yvo
