#pragma once

// Shared by the sound fuzz targets: every decoder a loader makes must report a format it can
// deliver and hand out no more than whole frames, twice over after a rewind.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/CSoundDecoder.h"

namespace yvo {

inline void checkDecoder(CSoundDecoder* decoder) {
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
  decoder->release();
}

}  // namespace yvo
