#pragma once

// Shared by the sound fuzz targets: every decoder a loader makes must report a format it can
// deliver and hand out no more than whole frames, twice over after a rewind; decoded whole, it
// takes memory for the frames that come, not for the length the file claims.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/CSoundBuffer.h"
#include "engine/audio/CSoundDecoder.h"

namespace yvo {

// exactLength: the decoder knows its true length up front (WAV), so a whole decode delivers
// exactly that many frames.
inline void checkDecoder(CSoundDecoder* decoder, bool exactLength = false) {
  if (!decoder) return;
  const int32_t bytesPerFrame = decoder->getBytesPerFrame();
  if (decoder->getLength() <= 0 || bytesPerFrame <= 0 || bytesPerFrame > 4) std::abort();
  // A guard byte behind the buffer shows a read past the frames asked for.
  const int32_t frames = 1000;
  std::vector<uint8_t> buffer(size_t(frames * bytesPerFrame) + 1);
  for (int32_t pass = 0; pass < 2; ++pass) {
    buffer.back() = 0xA5;
    // Enough for any seed; a long fuzzed stream need not be decoded to its end.
    for (int32_t reads = 0; reads < 64; ++reads) {
      const int32_t got = decoder->readFrames(buffer.data(), frames);
      if (got < 0 || got > frames || buffer.back() != 0xA5) std::abort();
      if (got == 0) break;
    }
    decoder->rewind();
  }
  if (decoder->rewind()) {
    const int32_t claimed = decoder->getLength();
    CDecodedSound* whole = new CDecodedSound(decoder);
    const size_t bytes = size_t(whole->getLength()) * size_t(bytesPerFrame);
    if (whole->getLength() > claimed || whole->getData().size() != bytes ||
        whole->getData().capacity() > bytes + 65536) {
      std::abort();
    }
    if (exactLength && (whole->getLength() != claimed || decoder->getLength() != claimed)) {
      std::abort();
    }
    whole->release();
  }
  decoder->release();
}

}  // namespace yvo
