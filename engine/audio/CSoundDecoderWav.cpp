/*
 * Reads RIFF WAVE files. WavHeader::parse walks the chunks of a rewound file, keeping the format
 * chunk and where the data chunk starts; CSoundDecoderWav turns that record into a format code and
 * a length, then serves frames straight from the file between dataOffset and dataOffset +
 * dataSize. The file position is the decoder's only read state, so rewind is a seek to the data
 * start.
 */
#include "engine/audio/CSoundDecoderWav.h"

#include <cstring>
#include <limits>

#include "engine/device/files/IReadableFile.h"

namespace yvo {

namespace {

uint32_t readWord32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Compares exactly four bytes, folding ASCII lowercase to uppercase on both sides, so "riff" and
// "wave" also match.
bool sameIgnoringCase(const uint8_t* bytes, const char* text) {
  for (int32_t i = 0; i < 4; ++i) {
    uint8_t a = bytes[i];
    uint8_t b = uint8_t(text[i]);
    if (a >= 'a' && a <= 'z') a = uint8_t(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = uint8_t(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// Reads until count bytes came or the file gives no more.
int32_t readFully(IReadableFile* file, void* buffer, int32_t count) {
  int32_t total = 0;
  while (total < count) {
    const int32_t got = file->read(static_cast<uint8_t*>(buffer) + total, count - total);
    if (got <= 0) break;
    total += got;
  }
  return total;
}

}  // namespace

bool WavHeader::parse(IReadableFile* file) {
  *this = WavHeader();
  if (!file) return false;
  uint8_t riff[12];
  if (readFully(file, riff, 12) != 12 || !sameIgnoringCase(riff, "RIFF") ||
      !sameIgnoringCase(riff + 8, "WAVE"))
    return false;

  const int64_t fileSize = file->getSize();
  uint8_t chunk[8];
  // Each chunk header is four tag bytes and a little-endian size; a header cut short ends the
  // walk.
  while (readFully(file, chunk, 8) == 8) {
    const uint32_t size = readWord32(chunk + 4);
    const int64_t start = file->getPosition();
    // The "fmt " tag is compared case-sensitively, and a format chunk larger than 40 bytes is
    // stepped over without being read.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size <= sizeof(format)) {
      uint8_t bytes[sizeof(format)] = {};
      // A short or cut chunk leaves zeros behind it, never bytes of the next chunk.
      readFully(file, bytes, int32_t(size));
      std::memset(format, 0, sizeof(format));
      const uint16_t tag = uint16_t(bytes[0] | bytes[1] << 8);
      if (tag == kTagPcm) {
        kind = kKindPcm;
        // For PCM only the 16 basic bytes are kept, so channelMask reads 0.
        std::memcpy(format, bytes, 16);
      } else if (tag == kTagExtensible) {
        kind = kKindExtensible;
        std::memcpy(format, bytes, sizeof(format));
      } else {
        kind = 0;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A later "data" chunk replaces an earlier one; the offset is where its bytes begin, just
      // behind the 8-byte chunk header.
      dataSize = size;
      dataOffset = int32_t(start);
    }
    // A chunk said to run past the end (a cut file) ends the walk.
    const int64_t next = start + int64_t(size) + int64_t(size & 1);
    // The size & 1 term skips the pad byte behind an odd-sized chunk: a 7-byte chunk whose body
    // starts at 100 puts the next header at 108.
    if (next > fileSize || !file->seek(int32_t(next), false)) break;
  }

  if (dataSize == 0 || dataOffset == 0 || (kind != kKindPcm && kind != kKindExtensible)) {
    *this = WavHeader();
    return false;
  }
  return true;
}

CSoundDecoderWav::CSoundDecoderWav(IReadableFile* file, const WavHeader& header)
    : file_(RefPointer<IReadableFile>::retain(file)), header_(header) {
  channels_ = header.channels();
  sampleRate_ = int32_t(header.sampleRate() > uint32_t(std::numeric_limits<int32_t>::max())
                            ? std::numeric_limits<int32_t>::max()
                            : header.sampleRate());

  bool layoutKnown = header.kind == WavHeader::kKindPcm;
  if (header.kind == WavHeader::kKindExtensible) {
    const uint32_t mask = header.channelMask();
    // Mask 4 is the front-centre speaker bit, and 3 is front left plus front right, the bits of
    // the WAVE extensible format.
    layoutKnown = (channels_ == 1 && mask == 4) || (channels_ == 2 && mask == 3);
  }
  const uint16_t bits = header.bitsPerSample();
  if (layoutKnown && (bits == 8 || bits == 16)) {
    if (channels_ == 1) formatCode_ = bits == 16 ? kFormatMono16 : kFormatMono8;
    if (channels_ == 2) formatCode_ = bits == 16 ? kFormatStereo16 : kFormatStereo8;
  }
  if (formatCode_ == kFormatUnsupported || !file_) return;

  name_ = String(file_->getFileName().c_str());
  // The "data" size is only a claim: a cut or crafted file may promise gigabytes it does not
  // hold, and the whole-sound path would reserve all of it.
  const uint32_t bytesPerFrame = uint32_t(getBytesPerFrame());
  // Example: 1000 data bytes of 16-bit stereo (4-byte frames) give 250 frames; bytes of a partial
  // frame are not counted.
  const uint32_t frames = header_.dataSize / bytesPerFrame;
  length_ = int32_t(frames > uint32_t(std::numeric_limits<int32_t>::max())
                        ? std::numeric_limits<int32_t>::max()
                        : frames);
  // The bytes really present after the data start; when the claim exceeds them, dataSize shrinks
  // so readFrames never asks past the file's end.
  const int64_t present = int64_t(file_->getSize()) - int64_t(header.dataOffset);
  if (int64_t(header_.dataSize) > present) {
    header_.dataSize = present > 0 ? uint32_t(present) : 0;
    const int32_t held = int32_t(header_.dataSize / bytesPerFrame);
    // Without a single frame the file is refused, quietly like any other file with no sound.
    if (held == 0) length_ = 0;
    // cutLength only logs when held is below the current length, so a length already set to 0 just
    // above is not warned about.
    cutLength(held);
  }
  rewind();
}

CSoundDecoderWav::~CSoundDecoderWav() = default;

bool CSoundDecoderWav::rewind() {
  return file_ && header_.dataOffset > 0 && file_->seek(header_.dataOffset, false);
}

int32_t CSoundDecoderWav::readFrames(void* destination, int32_t frames) {
  const int32_t bytesPerFrame = getBytesPerFrame();
  if (!file_ || !destination || frames <= 0 || bytesPerFrame <= 0) return 0;
  const int64_t end = int64_t(header_.dataOffset) + int64_t(header_.dataSize);
  const int64_t position = file_->getPosition();
  // A position outside the data chunk, for example after an unrelated seek on the shared file,
  // delivers nothing.
  if (position < header_.dataOffset || position >= end) return 0;
  int64_t wanted = int64_t(frames) * bytesPerFrame;
  if (wanted > end - position) wanted = end - position;
  const int64_t most = std::numeric_limits<int32_t>::max() / bytesPerFrame * bytesPerFrame;
  if (wanted > most) wanted = most;
  // A short read yields the whole frames that came; bytes of a trailing partial frame stay
  // consumed.
  const int32_t got = readFully(file_.get(), destination, int32_t(wanted));
  return got / bytesPerFrame;
}

}  // namespace yvo
