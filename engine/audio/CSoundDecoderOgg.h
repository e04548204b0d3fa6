#pragma once

#include <cstdint>

#include "engine/audio/CSoundDecoder.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

class IReadableFile;

// Decodes an Ogg Vorbis file through libvorbisfile, always to 16-bit samples.
class CSoundDecoderOgg : public CSoundDecoder {
 public:
  // Takes a reference to the file and opens the stream from the file's start. Mono and stereo
  // streams with a known length stay open; anything else is closed again (isOpen false, length
  // 0). The length is the stream's claim; when decoding ends short of it, it is cut to the
  // frames that came, with one warning.
  explicit CSoundDecoderOgg(IReadableFile* file);
  ~CSoundDecoderOgg() override;

  bool rewind() override;
  int32_t readFrames(void* destination, int32_t frames) override;

  bool isOpen() const { return open_; }

  // Whether libvorbisfile opens the file (from its current position) and reports stream
  // information. The stream is closed again; the file stays the caller's.
  static bool recognises(IReadableFile* file);

 private:
  struct Stream;

  RefPointer<IReadableFile> file_;
  Stream* stream_;
  bool open_ = false;
  // Frames delivered since the start, while known (a failed seek loses it).
  int64_t position_ = 0;
  bool positionKnown_ = true;
};

}  // namespace yvo
