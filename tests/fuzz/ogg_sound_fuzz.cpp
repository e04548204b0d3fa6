// Ogg Vorbis files come from the game's folders and archives: the decoder must refuse bad bytes
// cleanly, whatever libvorbisfile asks of the file through the callbacks.
#include <cstdint>

#include "engine/audio/CSoundFileLoaderOgg.h"
#include "tests/fuzz/ImageFuzzCheck.h"
#include "tests/fuzz/SoundFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yvo::CMemoryReadableFile* file = yvo::fuzzFile(data, size, "fuzz.ogg");
  yvo::CSoundFileLoaderOgg loader;
  loader.recognises(file);
  file->seek(0, false);
  yvo::checkDecoder(loader.load(file, yvo::NodeCreationContext()));
  file->release();
  return 0;
}
