/*
 * Decodes a whole sound into memory and places it in one pooled OpenAL buffer. CDecodedSound pulls
 * frames from the decoder in chunks until it reaches the stated length or gets a short read.
 * CSoundBuffer then takes a buffer name from the driver's pool and uploads the data. When the
 * library has the static-data entry point, OpenAL reads the decoded memory in place and the
 * decoded sound is kept alive; otherwise alBufferData copies it. The name goes back to the pool
 * when the buffer is destroyed.
 */
#include "engine/audio/CSoundBuffer.h"

#include <AL/al.h>

#include "engine/audio/COpenALAudioDriver.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/foundation/CLogWriter.h"

namespace yvo {

namespace {
using BufferDataStatic = void (*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);
}

// Any code other than the four decoder formats yields 0, which CSoundBuffer treats as unsupported.
int32_t openALFormatOf(int32_t formatCode) {
  switch (formatCode) {
    case CSoundDecoder::kFormatMono8:
      return AL_FORMAT_MONO8;
    case CSoundDecoder::kFormatStereo8:
      return AL_FORMAT_STEREO8;
    case CSoundDecoder::kFormatMono16:
      return AL_FORMAT_MONO16;
    case CSoundDecoder::kFormatStereo16:
      return AL_FORMAT_STEREO16;
    default:
      return 0;
  }
}

CDecodedSound::CDecodedSound(CSoundDecoder* decoder)
    : name_(decoder->getName()),
      channels_(decoder->getChannels()),
      sampleRate_(decoder->getSampleRate()),
      formatCode_(decoder->getFormatCode()) {
  const int32_t bytesPerFrame = decoder->getBytesPerFrame();
  const int32_t frames = decoder->getLength();
  // With no frame size or no frames, data_ stays empty and length_ stays 0, so hasData() is false.
  if (bytesPerFrame <= 0 || frames <= 0) return;
  // The length is the file's claim; memory follows what the decoder really delivers.
  while (length_ < frames) {
    // Example: a claimed length of 40000 frames is asked for as 16384, 16384 and then 7232.
    const int32_t wanted = frames - length_ < kReadFrames ? frames - length_ : kReadFrames;
    const size_t at = static_cast<size_t>(length_) * static_cast<size_t>(bytesPerFrame);
    // The buffer grows by the whole requested chunk so the decoder can write after the frames
    // already held; the resize below trims it back to what actually arrived.
    data_.resize(at + static_cast<size_t>(wanted) * static_cast<size_t>(bytesPerFrame));
    int32_t read = decoder->readFrames(data_.data() + at, wanted);
    // Negative results are treated as nothing read, and oversized ones are clamped, so length_
    // never counts bytes the decoder did not write.
    if (read < 0) read = 0;
    if (read > wanted) read = wanted;
    length_ += read;
    data_.resize(static_cast<size_t>(length_) * static_cast<size_t>(bytesPerFrame));
    // A short read ends decoding early, and length_ keeps only the delivered frames.
    if (read < wanted) break;
  }
  data_.shrink_to_fit();
}

CSoundBuffer::CSoundBuffer(COpenALAudioDriver* driver, CDecodedSound* sound)
    : driver_(RefPointer<COpenALAudioDriver>::retain(driver)) {
  const ALenum format = openALFormatOf(sound->getFormatCode());
  if (format == 0) {
    CLogWriter::getInstance()->log("Unsupported OpenAL buffer format", kLogError);
    return;
  }
  uint32_t name = 0;
  // When the pool is empty, name_ stays 0, no data is uploaded and the destructor returns nothing.
  if (!driver->takeBuffers(&name, 1)) return;
  name_ = name;
  const auto size = static_cast<ALsizei>(sound->getData().size());
  if (driver->getBufferDataStatic()) {
    // OpenAL reads the memory for as long as the buffer lives.
    auto bufferDataStatic = reinterpret_cast<BufferDataStatic>(driver->getBufferDataStatic());
    bufferDataStatic(name_, format, sound->getData().data(), size, sound->getSampleRate());
    // Retained because the buffer refers to this memory rather than to a copy.
    sound_ = RefPointer<CDecodedSound>::retain(sound);
  } else {
    alBufferData(name_, format, sound->getData().data(), size, sound->getSampleRate());
  }
}

CSoundBuffer::~CSoundBuffer() {
  // Only a name actually taken goes back to the pool; the retained driver_ is still alive at this
  // point.
  if (name_ != 0) driver_->giveBuffers(&name_, 1);
}

}  // namespace yvo
