/*
 * Plays a sound by decoding it chunk by chunk into four OpenAL buffers queued on a source taken
 * from the driver's pool. play() takes a source, rewinds the decoder, marks the stream for a first
 * fill and registers it with the driver once. After that, the driver's update calls refill(),
 * which fills every buffer on its first call and later refills each buffer OpenAL has finished
 * with. All mutable state sits behind lock_, and play() releases it before registering. Looping
 * happens in fillBuffer, which rewinds the decoder partway through a chunk; the source itself
 * never loops.
 */
#include "engine/audio/CStreamedSoundSource.h"

#include <AL/al.h>

#include "engine/audio/COpenALAudioDriver.h"
#include "engine/audio/CSoundBuffer.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CLogWriter.h"

namespace yvo {

CStreamedSoundSource::CStreamedSoundSource(COpenALAudioDriver* driver, CSoundDecoder* decoder,
                                           const NodeCreationContext& context,
                                           int32_t framesPerChunk)
    : ISoundSource(context, kNeverCached),
      driver_(RefPointer<COpenALAudioDriver>::retain(driver)),
      decoder_(RefPointer<CSoundDecoder>::retain(decoder)),
      framesPerChunk_(framesPerChunk > 0 ? framesPerChunk : kDefaultFramesPerChunk) {
  // When the pool cannot supply all four buffers, every name is zeroed, so hasBuffers() is false
  // and play() refuses.
  if (!driver_->takeBuffers(buffers_, kBufferCount)) {
    for (uint32_t& buffer : buffers_) buffer = 0;
  }
  // A zero format, like a missing decoder, makes every later play() fail with a log line.
  format_ = decoder_ ? openALFormatOf(decoder_->getFormatCode()) : 0;
}

CStreamedSoundSource::~CStreamedSoundSource() {
  // Out of the update's lists first: once this returns no refill of this stream runs or starts.
  driver_->forgetStream(this);
  CriticalSectionGuard guard(lock_);
  if (source_ != 0) {
    alSourceStop(source_);
    // The buffer queue is detached before the source goes back to the pool, so the next owner does
    // not inherit these buffers.
    alSourcei(source_, AL_BUFFER, 0);
    driver_->giveSource(source_);
    source_ = 0;
  }
  if (hasBuffers()) driver_->giveBuffers(buffers_, kBufferCount);
  decoder_ = RefPointer<CSoundDecoder>();
  chunk_.clear();
}

ISoundSource* CStreamedSoundSource::clone() const {
  const NodeCreationContext& context = getCreationContext();
  if (!context.contentManager) return nullptr;
  // The stream was created with kNeverCached, so the cache never holds it and each load goes
  // through the processor again.
  IContent* content = context.contentManager->load(kContentType, context.getPath(), true);
  if (!content) return nullptr;
  // An object of the wrong type is released here, so its reference is not leaked.
  if (content->getTypeCode() != kContentType) {
    content->release();
    return nullptr;
  }
  auto* copy = static_cast<ISoundSource*>(content);
  copy->setVolume(getVolume());
  copy->setLoop(getLoop());
  return copy;
}

int32_t CStreamedSoundSource::getState() const {
  CriticalSectionGuard guard(lock_);
  // A stream that has never taken a source reports stopped, whatever its flags say.
  if (source_ == 0) return kStopped;
  if (paused_) return kPaused;
  if (playing_) return kPlaying;
  return kStopped;
}

bool CStreamedSoundSource::play() {
  bool registerNow = false;
  {
    CriticalSectionGuard guard(lock_);
    if (!decoder_ || format_ == 0 || !hasBuffers()) {
      CLogWriter::getInstance()->log("Failed to play streamed sound", kLogError);
      return false;
    }
    // Replaying first empties the old queue but keeps the source, so a replay reuses it instead of
    // taking another from the pool.
    stop();
    if (source_ == 0) {
      source_ = driver_->takeSource();
      if (source_ == 0) return false;
    }
    alSourcef(source_, AL_GAIN, volume_);
    // Looping rewinds the decoder; the source itself never loops.
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    // If the rewind fails, the source stays held but playing_ stays false, so refill() ignores the
    // stream.
    if (!decoder_->rewind()) return false;
    playing_ = true;
    paused_ = false;
    // The first fill is left to the next refill(), so data is only ever queued from the update.
    needsStart_ = true;
    // registered_ is never cleared, so the stream is registered with the driver at most once,
    // however often it plays.
    registerNow = !registered_;
    registered_ = true;
  }
  // Outside the stream's lock: the update takes the driver's locks before it.
  if (registerNow) driver_->registerStream(this);
  return true;
}

void CStreamedSoundSource::stop() {
  CriticalSectionGuard guard(lock_);
  if (source_ == 0) return;
  playing_ = false;
  paused_ = false;
  alSourceStop(source_);
  // Setting AL_BUFFER to 0 unqueues everything, which OpenAL allows only on a stopped source. The
  // source stays owned until destruction.
  alSourcei(source_, AL_BUFFER, 0);
}

void CStreamedSoundSource::setPaused(bool paused) {
  CriticalSectionGuard guard(lock_);
  // Stored even without a source, so a pause before the first refill keeps that refill from
  // starting playback.
  paused_ = paused;
  if (source_ == 0) return;
  if (paused) {
    alSourcePause(source_);
  } else if (playing_) {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that ran dry is restarted by the refill; playing it here would replay old data.
    if (state == AL_PAUSED) alSourcePlay(source_);
  }
}

float CStreamedSoundSource::getVolume() const {
  CriticalSectionGuard guard(lock_);
  return volume_;
}

void CStreamedSoundSource::setVolume(float volume) {
  CriticalSectionGuard guard(lock_);
  volume_ = volume;
  // play() applies volume_ again, so a volume set before playing takes effect then.
  if (source_ != 0) alSourcef(source_, AL_GAIN, volume_);
}

bool CStreamedSoundSource::getLoop() const {
  CriticalSectionGuard guard(lock_);
  return loop_;
}

void CStreamedSoundSource::setLoop(bool loop) {
  CriticalSectionGuard guard(lock_);
  // Only fillBuffer reads this, so a change takes effect from the next chunk.
  loop_ = loop;
}

uint32_t CStreamedSoundSource::getSourceName() const {
  CriticalSectionGuard guard(lock_);
  return source_;
}

int32_t CStreamedSoundSource::getFramesInLastChunk() const {
  CriticalSectionGuard guard(lock_);
  return framesInLastChunk_;
}

// With 22050 frames per chunk and 10000 frames left in a looping sound, 10000 frames are read, the
// decoder rewinds, and 12050 more fill the chunk. Without looping, 10000 frames are queued and the
// next call returns false.
bool CStreamedSoundSource::fillBuffer(uint32_t buffer) {
  const int32_t bytesPerFrame = decoder_->getBytesPerFrame();
  uint8_t* chunk = chunk_.data();
  int32_t frames = decoder_->readFrames(chunk, framesPerChunk_);
  if (frames < 0) frames = 0;
  // The clamp keeps a misbehaving decoder from claiming more frames than chunk_ can hold.
  if (frames > framesPerChunk_) frames = framesPerChunk_;
  while (frames < framesPerChunk_ && loop_) {
    // A decoder that gives nothing after a rewind would never fill the chunk: end it here.
    if (!decoder_->rewind()) break;
    int32_t more = decoder_->readFrames(chunk + static_cast<size_t>(frames) * bytesPerFrame,
                                        framesPerChunk_ - frames);
    if (more <= 0) break;
    if (more > framesPerChunk_ - frames) more = framesPerChunk_ - frames;
    frames += more;
  }
  framesInLastChunk_ = frames;
  if (frames == 0) return false;
  ALuint name = buffer;
  // The size is in bytes: 22050 frames at 4 bytes per frame gives 88200.
  alBufferData(name, format_, chunk, frames * bytesPerFrame, decoder_->getSampleRate());
  alSourceQueueBuffers(source_, 1, &name);
  return true;
}

void CStreamedSoundSource::refill() {
  CriticalSectionGuard guard(lock_);
  if (!playing_ || source_ == 0 || !decoder_) return;
  if (needsStart_) {
    needsStart_ = false;
    if (chunk_.empty()) {
      // Allocated once, at the first start; its size stays fixed by framesPerChunk_.
      chunk_.resize(static_cast<size_t>(framesPerChunk_) * decoder_->getBytesPerFrame());
    }
    uint32_t queued = 0;
    while (queued < kBufferCount && fillBuffer(buffers_[queued])) ++queued;
    if (queued == 0) {
      // Nothing to play at all: without this the stream would report playing for ever.
      stop();
      return;
    }
    if (!paused_) alSourcePlay(source_);
    return;
  }

  ALint state = 0;
  ALint processed = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // Processed buffers are those OpenAL has finished playing; each one is unqueued and refilled, so
  // the same four buffers keep circulating.
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  bool refilledAny = false;
  for (ALint i = 0; i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    const bool filled = buffer != 0 && fillBuffer(buffer);
    // The queue ran dry: start again, unless the player paused the stream meanwhile.
    if (filled && !refilledAny && state == AL_STOPPED && !paused_) alSourcePlay(source_);
    refilledAny = refilledAny || filled;
  }
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  // Playing ends when buffers finished, none could be refilled and nothing is left queued, that
  // is, when the decoder is exhausted.
  if (processed > 0 && !refilledAny && queued == 0) playing_ = false;
  // Read again, because the alSourcePlay above may have changed the state.
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED && queued == 0 && !playing_) stop();
}

}  // namespace yvo
