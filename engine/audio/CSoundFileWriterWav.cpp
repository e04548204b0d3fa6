/*
 * Writes a decoder's sound as a PCM WAV with the plain 44-byte header: the header sizes come from
 * the decoder's claimed length, and the body is whatever readFrames then delivers, in 4 KiB
 * blocks.
 */
#include "engine/audio/CSoundFileWriterWav.h"

#include <cstring>

#include "engine/audio/CSoundDecoder.h"
#include "engine/device/files/IWritableFile.h"

namespace yvo {

namespace {

void put16(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
  put16(at, value);
  put16(at + 2, value >> 16);
}

}  // namespace

bool CSoundFileWriterWav::acceptsName(const WString& fileName) const {
  // A negative find result means absent, so ".wav" may appear anywhere in the name, for example
  // "a.wav.bak".
  return fileName.find(".wav") >= 0;
}

bool CSoundFileWriterWav::write(IWritableFile* file, CSoundDecoder* decoder) const {
  if (!file || !decoder) return false;
  const uint32_t bytesPerSample = uint32_t(decoder->getBytesPerSample());
  const int32_t bytesPerFrame = decoder->getBytesPerFrame();
  // Without a supported format there is no frame size to write blocks of.
  if (bytesPerSample == 0 || bytesPerFrame <= 0) return false;
  const uint32_t channels = uint32_t(decoder->getChannels());
  const uint32_t rate = uint32_t(decoder->getSampleRate());
  // Example: 1000 frames of 16-bit stereo give 2 * 1000 * 2 = 4000 data bytes and a RIFF size of
  // 4036.
  const uint32_t dataBytes = bytesPerSample * uint32_t(decoder->getLength()) * channels;

  uint8_t header[44];
  std::memcpy(header, "RIFF", 4);
  put32(header + 4, dataBytes + 36);
  std::memcpy(header + 8, "WAVE", 4);
  std::memcpy(header + 12, "fmt ", 4);
  put32(header + 16, 16);
  // Format tag 1 is plain PCM; the block align written at offset 32 equals the frame size.
  put16(header + 20, 1);
  put16(header + 22, channels);
  put32(header + 24, rate);
  put32(header + 28, rate * bytesPerSample * channels);
  put16(header + 32, bytesPerSample * channels);
  put16(header + 34, bytesPerSample * 8);
  std::memcpy(header + 36, "data", 4);
  put32(header + 40, dataBytes);
  if (file->write(header, 44) != 44) return false;

  uint8_t block[4096];
  // For 4-byte frames this is 1024 frames per block.
  const int32_t framesPerBlock = int32_t(sizeof(block)) / bytesPerFrame;
  for (;;) {
    const int32_t frames = decoder->readFrames(block, framesPerBlock);
    if (frames <= 0) break;
    // More frames than the block holds cannot have fit in it, so the write is abandoned.
    if (frames > framesPerBlock) return false;
    const int32_t bytes = frames * bytesPerFrame;
    if (file->write(block, bytes) != bytes) return false;
  }
  return true;
}

}  // namespace yvo
