/*
 * Holds the out-of-line helpers of the decoder base: the sample width of a format code, and the
 * shortening of a claimed length to the frames a file really holds.
 */
#include "engine/audio/CSoundDecoder.h"

#include <string>

#include "engine/foundation/CLogWriter.h"

namespace yvo {

int32_t CSoundDecoder::bytesPerSample(int32_t formatCode) {
  switch (formatCode) {
    case kFormatMono8:
    case kFormatStereo8:
      return 1;
    case kFormatMono16:
    case kFormatStereo16:
      return 2;
    default:
      return 0;
  }
}

void CSoundDecoder::cutLength(int32_t frames) {
  if (frames < 0) frames = 0;
  // A count at or above the current length never lengthens the sound and logs nothing.
  if (frames >= length_) return;
  const std::string line = std::string("The sound file \"") + name_.c_str() + "\" claims " +
                           std::to_string(length_) + " frames but holds " + std::to_string(frames) +
                           "; only those are played";
  CLogWriter::getInstance()->log(line.c_str(), kLogWarning);
  length_ = frames;
}

}  // namespace yvo
