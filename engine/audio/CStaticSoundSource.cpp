/*
 * Plays a whole preloaded buffer through one OpenAL source borrowed from the driver only while it
 * sounds: play takes a source and applies the stored gain, looping and position, and stop detaches
 * the buffer and hands the source back. Volume and loop are stored so they reach the current
 * source and the next one.
 */
#include "engine/audio/CStaticSoundSource.h"

#include <AL/al.h>

#include "engine/audio/COpenALAudioDriver.h"
#include "engine/audio/CSoundBuffer.h"

namespace yvo {

CStaticSoundSource::CStaticSoundSource(COpenALAudioDriver* driver, CSoundBuffer* buffer,
                                       const NodeCreationContext& context)
    : ISoundSource(context),
      driver_(RefPointer<COpenALAudioDriver>::retain(driver)),
      buffer_(RefPointer<CSoundBuffer>::retain(buffer)) {}

CStaticSoundSource::~CStaticSoundSource() {
  // Returns any held source to the driver's pool.
  stop();
}

ISoundSource* CStaticSoundSource::clone() const {
  // The copy shares driver and buffer but starts without a source; the position is not copied.
  auto* copy = new CStaticSoundSource(driver_.get(), buffer_.get(), getCreationContext());
  copy->volume_ = volume_;
  copy->loop_ = loop_;
  return copy;
}

int32_t CStaticSoundSource::getState() const {
  if (source_ == 0) return kStopped;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return kPlaying;
  if (state == AL_PAUSED) return kPaused;
  return kStopped;
}

bool CStaticSoundSource::play() {
  if (source_ == 0) {
    source_ = driver_->takeSource();
    if (source_ == 0) return false;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_->getName()));
    alSourcef(source_, AL_GAIN, volume_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcefv(source_, AL_POSITION, position_);
  }
  // On a source already held this restarts or resumes it, as OpenAL's play call does.
  alSourcePlay(source_);
  return true;
}

void CStaticSoundSource::stop() {
  if (source_ == 0) return;
  alSourceStop(source_);
  // The buffer is detached before the source goes back, so the next user of that source does not
  // play this sound.
  alSourcei(source_, AL_BUFFER, 0);
  driver_->giveSource(source_);
  source_ = 0;
}

void CStaticSoundSource::setPaused(bool paused) {
  if (source_ == 0) return;
  if (paused) {
    alSourcePause(source_);
  } else if (getState() == kPaused) {
    // A sound that ended while paused must not start over.
    alSourcePlay(source_);
  }
}

void CStaticSoundSource::setVolume(float volume) {
  volume_ = volume;
  if (source_ != 0) alSourcef(source_, AL_GAIN, volume_);
}

void CStaticSoundSource::setLoop(bool loop) {
  loop_ = loop;
  if (source_ != 0) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

}  // namespace yvo
