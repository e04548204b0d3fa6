/*
 * Decodes Ogg Vorbis through libvorbisfile, which reads the engine's file through four callbacks
 * that get the IReadableFile as their data pointer. The constructor opens the stream, takes rate,
 * channels and total frames, and closes it again when no length results. readFrames pulls 16-bit
 * samples until the request is filled and shortens the length when decoding ends early, using
 * position_, which counts frames since the start or the last rewind.
 */
#include "engine/audio/CSoundDecoderOgg.h"

#include <cstdio>
#include <limits>

#include "engine/device/files/IReadableFile.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace yvo {

namespace {

size_t readCallback(void* destination, size_t size, size_t count, void* source) {
  IReadableFile* file = static_cast<IReadableFile*>(source);
  if (size == 0 || count == 0) return 0;
  size_t bytes = size * count;
  // The division test catches size * count overflowing before it is multiplied; for example size 2
  // and count 2^31 cap the request at 2147483647 bytes, the most the int32 read takes.
  if (count > size_t(std::numeric_limits<int32_t>::max()) / size)
    bytes = size_t(std::numeric_limits<int32_t>::max());
  const int32_t got = file->read(destination, int32_t(bytes));
  return got > 0 ? size_t(got) : 0;
}

int seekCallback(void* source, ogg_int64_t offset, int whence) {
  IReadableFile* file = static_cast<IReadableFile*>(source);
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = file->getPosition();
  } else if (whence == SEEK_END) {
    base = file->getSize();
  } else if (whence != SEEK_SET) {
    return -1;
  }
  // Offsets come from the stream's own bytes: keep the sum inside the file.
  if (offset < -int64_t(file->getSize()) || offset > int64_t(file->getSize())) return -1;
  const int64_t target = base + offset;
  if (target < 0 || target > file->getSize()) return -1;
  return file->seek(int32_t(target), false) ? 0 : -1;
}

// The decoder keeps and releases the file itself.
int closeCallback(void*) {
  return 0;
}

long tellCallback(void* source) {
  return static_cast<IReadableFile*>(source)->getPosition();
}

const ov_callbacks kCallbacks = {readCallback, seekCallback, closeCallback, tellCallback};

}  // namespace

struct CSoundDecoderOgg::Stream {
  OggVorbis_File file;
};

CSoundDecoderOgg::CSoundDecoderOgg(IReadableFile* file)
    : file_(RefPointer<IReadableFile>::retain(file)), stream_(new Stream()) {
  // A failed open leaves open_ false and the length 0, so the loader discards the decoder.
  if (!file_ || ov_open_callbacks(file_.get(), &stream_->file, nullptr, 0, kCallbacks) != 0) return;
  open_ = true;
  if (const vorbis_info* info = ov_info(&stream_->file, -1)) {
    // libvorbis reports the rate as a long; it is clamped into int32 range, a negative rate to 0.
    sampleRate_ = int32_t(info->rate > long(std::numeric_limits<int32_t>::max())
                              ? std::numeric_limits<int32_t>::max()
                          : info->rate < 0 ? 0
                                           : info->rate);
    channels_ = info->channels;
    // Any other channel count keeps kFormatUnsupported, so no length is taken and the stream is
    // closed below.
    if (channels_ == 1) formatCode_ = kFormatMono16;
    if (channels_ == 2) formatCode_ = kFormatStereo16;
  }
  if (formatCode_ != kFormatUnsupported) {
    const ogg_int64_t total = ov_pcm_total(&stream_->file, -1);
    if (total > 0) {
      length_ =
          int32_t(total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                              : total);
      name_ = String(file_->getFileName().c_str());
    }
  }
  // Closing here also clears open_, which the destructor checks before its own ov_clear.
  if (length_ == 0) {
    ov_clear(&stream_->file);
    open_ = false;
  }
}

CSoundDecoderOgg::~CSoundDecoderOgg() {
  if (open_) ov_clear(&stream_->file);
  delete stream_;
}

bool CSoundDecoderOgg::rewind() {
  if (!open_) return false;
  // A failed seek leaves positionKnown_ false, so a later end of stream cannot cut the length from
  // a count that no longer matches the stream.
  positionKnown_ = ov_pcm_seek(&stream_->file, 0) == 0;
  position_ = 0;
  return positionKnown_;
}

int32_t CSoundDecoderOgg::readFrames(void* destination, int32_t frames) {
  const int32_t bytesPerFrame = getBytesPerFrame();
  if (!open_ || !destination || frames <= 0 || bytesPerFrame <= 0) return 0;
  int64_t wanted = int64_t(frames) * bytesPerFrame;
  // The largest whole-frame byte count that fits an int32; 4-byte stereo frames cap it at
  // 2147483644.
  const int64_t most = std::numeric_limits<int32_t>::max() / bytesPerFrame * bytesPerFrame;
  if (wanted > most) wanted = most;
  char* out = static_cast<char*>(destination);
  int64_t got = 0;
  bool ended = false;
  while (got < wanted) {
    int section = 0;
    // The arguments ask for little-endian (0), 16-bit words (2), signed samples (1); ov_read may
    // return fewer bytes than asked, hence the loop.
    const long n = ov_read(&stream_->file, out + got, int(wanted - got), 0, 2, 1, &section);
    // A lost or damaged page leaves a hole; the stream goes on behind it, and stopping there
    // would drop the rest of the sound.
    if (n == OV_HOLE) continue;
    ended = n == 0;
    // Zero marks the end of the stream; other negative codes stop the read without cutting the
    // length.
    if (n <= 0) break;
    got += n;
  }
  const int32_t delivered = int32_t(got / bytesPerFrame);
  position_ += delivered;
  // The claimed length comes from the last page's granule position, which nothing checks:
  // the real end is where decoding stops.
  if (ended && positionKnown_ && position_ < length_) cutLength(int32_t(position_));
  return delivered;
}

bool CSoundDecoderOgg::recognises(IReadableFile* file) {
  if (!file) return false;
  OggVorbis_File stream;
  // The probe uses the same callbacks, so ov_clear below leaves the caller's file open.
  if (ov_open_callbacks(file, &stream, nullptr, 0, kCallbacks) != 0) return false;
  const bool known = ov_info(&stream, -1) != nullptr;
  ov_clear(&stream);
  return known;
}

}  // namespace yvo
