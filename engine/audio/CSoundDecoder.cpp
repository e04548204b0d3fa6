#include "engine/audio/CSoundDecoder.h"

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

}  // namespace yvo
