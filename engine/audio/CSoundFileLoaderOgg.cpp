/*
 * Hooks the Ogg decoder into content loading: it matches the exact extension "ogg" or
 * libvorbisfile's own probe, and loads by building a decoder and dropping it when it has no
 * frames.
 */
#include "engine/audio/CSoundFileLoaderOgg.h"

#include "engine/audio/CSoundDecoderOgg.h"

namespace yvo {

bool CSoundFileLoaderOgg::acceptsExtension(const WString& extension) const {
  return extension == u"ogg";
}

bool CSoundFileLoaderOgg::recognises(IReadableFile* file) const {
  return CSoundDecoderOgg::recognises(file);
}

CSoundDecoder* CSoundFileLoaderOgg::load(IReadableFile* file, const NodeCreationContext&) const {
  if (!file) return nullptr;
  CSoundDecoderOgg* decoder = new CSoundDecoderOgg(file);
  if (decoder->getLength() == 0) {
    decoder->release();
    return nullptr;
  }
  return decoder;
}

}  // namespace yvo
