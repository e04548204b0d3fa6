// WAV files come from the game's folders and archives: the loader must refuse bad bytes cleanly
// and never read past a chunk or a buffer.
#include <cstdint>

#include "engine/audio/CSoundFileLoaderWav.h"
#include "engine/audio/CSoundFileWriterWav.h"
#include "engine/device/files/CVirtualFile.h"
#include "tests/fuzz/ImageFuzzCheck.h"
#include "tests/fuzz/SoundFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yvo::CMemoryReadableFile* file = yvo::fuzzFile(data, size, "fuzz.wav");
  yvo::CSoundFileLoaderWav loader;
  loader.recognises(file);
  file->seek(0, false);
  yvo::CSoundDecoder* decoder = loader.load(file, yvo::NodeCreationContext());
  if (decoder) {
    // The writer reads the decoder through to its end.
    yvo::CVirtualFile* out = new yvo::CVirtualFile(yvo::WString("out.wav"), 65536);
    yvo::CSoundFileWriterWav().write(out, decoder);
    out->release();
    decoder->rewind();
  }
  yvo::checkDecoder(decoder, true);
  file->release();
  return 0;
}
