/*
 * Drives OpenAL output. init opens a device and a context, then generates up to kMaxSources
 * sources and kMaxBuffers buffers once and keeps them in free pools, each pool under its own lock.
 * Sound objects borrow from these pools through takeSource and takeBuffers and return names
 * through giveSource and giveBuffers. A loaded sound becomes a streamed source when its decoded
 * size passes the streaming threshold, and a fully decoded static source otherwise. Streams
 * register into a start queue, and updateStreams moves them to the playing list and refills them;
 * it is called from threadRun's loop, or on each frame update when not threaded.
 */
#include "engine/audio/COpenALAudioDriver.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>
#include <string>

#include "engine/audio/CSoundBuffer.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/audio/CStaticSoundSource.h"
#include "engine/audio/CStreamedSoundSource.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/foundation/CLogWriter.h"
#include "platform/Clock.h"

namespace yvo {

namespace {

ALCdevice* asDevice(void* device) {
  return static_cast<ALCdevice*>(device);
}

ALCcontext* asContext(void* context) {
  return static_cast<ALCcontext*>(context);
}

// Removes one entry by swapping in the last one; false when it is not there.
bool removeSwapping(Array<CStreamedSoundSource*>& list, const CStreamedSoundSource* stream) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == stream) {
      // Order is not kept: removing a from {a, b, c} leaves {c, b}. Only the first match is
      // removed.
      list[i] = list[list.size() - 1];
      list.erase(list.size() - 1);
      return true;
    }
  }
  return false;
}

}  // namespace

COpenALAudioDriver::COpenALAudioDriver(const CDeviceParameters& parameters,
                                       IFilesManager* filesManager,
                                       CSoundLoadersRegistry* soundLoaders)
    : CNullAudioDriver(parameters, filesManager, soundLoaders),
      threaded_(parameters.audioThreaded) {
  updateThread_.setPriority(CWorkerThread::kPriorityLowest);
}

COpenALAudioDriver::~COpenALAudioDriver() {
  // Cleared before the join so that threadRun's loop ends; the join may wait out one sleep
  // interval.
  initialised_ = false;
  updateThread_.join();
  // allSources_ and allBuffers_ hold every generated name, whether borrowed or free, so all of
  // them are deleted at once.
  if (!allSources_.empty())
    alDeleteSources(static_cast<ALsizei>(allSources_.size()), allSources_.data());
  if (!allBuffers_.empty())
    alDeleteBuffers(static_cast<ALsizei>(allBuffers_.size()), allBuffers_.data());
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
  }
  if (device_) alcCloseDevice(asDevice(device_));
}

bool COpenALAudioDriver::init() {
  // Falls back to the default device (a null name) when the named one will not open.
  ALCdevice* device = alcOpenDevice("Generic Software");
  if (!device) {
    logError("Failed to open the OpenAL \"Generic Software\" audio device");
    device = alcOpenDevice(nullptr);
    if (!device) {
      logError("Failed to open the OpenAL best audio device");
      return false;
    }
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    // Closed here because device_ is not yet set, so the destructor would not close it.
    alcCloseDevice(device);
    logError("Failed to create the OpenAL audio context");
    return false;
  }
  device_ = device;
  context_ = context;

  initialised_ = true;
  bufferDataStatic_ = alcGetProcAddress(device, "alBufferDataStatic");
  active_ = alcMakeContextCurrent(context) == ALC_TRUE;

  // device_ and context_ are already stored at this point, so the destructor still closes them
  // when a failed driver is released.
  if (threaded_ && !updateThread_.start()) {
    initialised_ = false;
    logError("Failed to create the OpenAL update thread");
    return false;
  }

  for (uint32_t i = 0; i < kMaxSources; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Generation stops at the first error or zero name, so a pool may end up smaller than its
    // maximum, even empty, and init still succeeds. Zero is never pooled, which lets 0 mean "none"
    // in takeSource and the sound objects.
    if (alGetError() != AL_NO_ERROR || source == 0) break;
    allSources_.append(source);
  }
  for (uint32_t i = 0; i < kMaxBuffers; ++i) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR || buffer == 0) break;
    allBuffers_.append(buffer);
  }
  {
    CriticalSectionGuard guard(freeSourcesLock_);
    freeSources_ = allSources_;
  }
  {
    CriticalSectionGuard guard(freeBuffersLock_);
    freeBuffers_ = allBuffers_;
  }
  return true;
}

void COpenALAudioDriver::setActive(bool active) {
  if (!context_) return;
  if (active) {
    // active_ becomes true only when the context becomes current again; deactivating always clears
    // it.
    if (alcMakeContextCurrent(asContext(context_)) == ALC_TRUE) {
      alcProcessContext(asContext(context_));
      active_ = true;
    }
  } else {
    alcMakeContextCurrent(nullptr);
    alcSuspendContext(asContext(context_));
    active_ = false;
  }
}

ISoundSource* COpenALAudioDriver::createSoundFromFile(IReadableFile* file,
                                                      const NodeCreationContext& context) {
  // Needs a successful init, a file and a loader registry.
  if (!initialised_ || !file || !getSoundLoaders()) return nullptr;
  RefPointer<CSoundDecoder> decoder =
      RefPointer<CSoundDecoder>::adopt(getSoundLoaders()->loadSound(file, NodeCreationContext()));
  // An empty or failed decode gives no sound, and so does a format that openALFormatOf maps to 0.
  if (!decoder || decoder->getLength() <= 0) return nullptr;
  if (openALFormatOf(decoder->getFormatCode()) == 0) {
    logError("Unsupported OpenAL buffer format");
    return nullptr;
  }

  // In 64 bits: a long 16-bit stereo sound would wrap a 32-bit size below the threshold.
  const uint64_t size = static_cast<uint64_t>(decoder->getBytesPerFrame()) *
                        static_cast<uint64_t>(decoder->getLength());
  // For example, 4 bytes per frame over 100000 frames is 400000 bytes, which is above the default
  // threshold of 0x40000 (262144), so the sound streams.
  if (size > getStreamingThreshold()) {
    auto* stream = new CStreamedSoundSource(this, decoder.get(), context);
    // A stream that could not get its buffers from the pool is released at once instead of being
    // handed out.
    if (!stream->hasBuffers()) {
      logError("No free OpenAL buffers for a streamed sound");
      stream->release();
      return nullptr;
    }
    return stream;
  }

  RefPointer<CDecodedSound> decoded =
      RefPointer<CDecodedSound>::adopt(new CDecodedSound(decoder.get()));
  // Otherwise the whole sound is decoded up front. A buffer name of 0 means the buffer pool was
  // empty.
  if (!decoded->hasData()) return nullptr;
  RefPointer<CSoundBuffer> buffer =
      RefPointer<CSoundBuffer>::adopt(new CSoundBuffer(this, decoded.get()));
  if (buffer->getName() == 0) {
    logError("No free OpenAL buffer for a sound");
    return nullptr;
  }
  return new CStaticSoundSource(this, buffer.get(), context);
}

String COpenALAudioDriver::getDescription() const {
  std::string text = "OpenAL\r Device: ";
  // Sections are separated by carriage returns. The device name is left out when no device is
  // open.
  const ALCchar* name = device_ ? alcGetString(asDevice(device_), ALC_DEVICE_SPECIFIER) : nullptr;
  if (name) text += name;
  text += "\r";
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE) {
    text += " Available devices: ";
    // Names follow one another, each ended by a zero, the list by an empty name.
    const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    if (!list || !*list) {
      text += "none";
    } else {
      // Each step skips a name and its zero, so names a and b followed by the empty name give "a b
      // ".
      for (const ALCchar* entry = list; *entry; entry += std::strlen(entry) + 1) {
        text += entry;
        text += " ";
      }
    }
    text += "\r";
  }
  return String(text.c_str());
}

bool COpenALAudioDriver::onFrameUpdate(CEventSystemFrameUpdate*) {
  // When threaded, the update thread does this work, so frame updates do not refill the same
  // streams as well.
  if (!threaded_) updateStreams();
  return false;
}

void COpenALAudioDriver::updateStreams() {
  {
    // Both locks are held, queue first, while streams move. forgetStream checks the queue and then
    // the playing list, so it always finds a stream in one of the two.
    CriticalSectionGuard queueGuard(queueLock_);
    CriticalSectionGuard playingGuard(playingLock_);
    for (CStreamedSoundSource* stream : startedStreams_) playingStreams_.append(stream);
    startedStreams_.clear();
  }
  Array<CStreamedSoundSource*> streams;
  {
    CriticalSectionGuard guard(playingLock_);
    // Works on a snapshot, so playingLock_ is taken per stream rather than across the whole loop.
    streams = playingStreams_;
  }
  for (CStreamedSoundSource* stream : streams) {
    CriticalSectionGuard guard(playingLock_);
    // A stream destroyed since the copy has left the list under this lock.
    bool listed = false;
    for (CStreamedSoundSource* entry : playingStreams_) listed = listed || entry == stream;
    // refill runs under playingLock_, so forgetStream waits for it to return before the stream can
    // leave the list.
    if (listed) stream->refill();
  }
}

void COpenALAudioDriver::threadRun() {
  while (initialised_) {
    updateStreams();
    // Streams are refilled once per kUpdateIntervalMs pause, not continuously.
    platform::sleepMs(kUpdateIntervalMs);
  }
}

uint32_t COpenALAudioDriver::takeSource() {
  CriticalSectionGuard guard(freeSourcesLock_);
  // Returns 0 when no source is free. The pool is last in, first out.
  if (freeSources_.empty()) return 0;
  const uint32_t source = freeSources_[freeSources_.size() - 1];
  freeSources_.erase(freeSources_.size() - 1);
  return source;
}

void COpenALAudioDriver::giveSource(uint32_t source) {
  // 0 is ignored, so a holder that never got a source can give it back without checking.
  if (source == 0) return;
  CriticalSectionGuard guard(freeSourcesLock_);
  freeSources_.append(source);
}

bool COpenALAudioDriver::takeBuffers(uint32_t* buffers, uint32_t count) {
  CriticalSectionGuard guard(freeBuffersLock_);
  // All or nothing: with fewer than count free, no buffers are taken.
  if (freeBuffers_.size() < count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    buffers[i] = freeBuffers_[freeBuffers_.size() - 1];
    freeBuffers_.erase(freeBuffers_.size() - 1);
  }
  return true;
}

void COpenALAudioDriver::giveBuffers(const uint32_t* buffers, uint32_t count) {
  CriticalSectionGuard guard(freeBuffersLock_);
  for (uint32_t i = 0; i < count; ++i) {
    // Zero entries are skipped, so a partly filled array can be given back whole.
    if (buffers[i] != 0) freeBuffers_.append(buffers[i]);
  }
}

void COpenALAudioDriver::registerStream(CStreamedSoundSource* stream) {
  CriticalSectionGuard guard(queueLock_);
  // Only queued here; the stream reaches the playing list at the next updateStreams.
  startedStreams_.append(stream);
}

void COpenALAudioDriver::forgetStream(CStreamedSoundSource* stream) {
  {
    CriticalSectionGuard guard(queueLock_);
    // Removed from both lists, each under its own lock, since the stream may be in either one.
    removeSwapping(startedStreams_, stream);
  }
  CriticalSectionGuard guard(playingLock_);
  removeSwapping(playingStreams_, stream);
}

uint32_t COpenALAudioDriver::getFreeSourceCount() const {
  CriticalSectionGuard guard(freeSourcesLock_);
  return freeSources_.size();
}

uint32_t COpenALAudioDriver::getFreeBufferCount() const {
  CriticalSectionGuard guard(freeBuffersLock_);
  return freeBuffers_.size();
}

// Checks only the playing list, so a registered stream still waiting in the queue reads false.
bool COpenALAudioDriver::isStreamPlayingListed(const CStreamedSoundSource* stream) const {
  CriticalSectionGuard guard(playingLock_);
  for (const CStreamedSoundSource* entry : playingStreams_) {
    if (entry == stream) return true;
  }
  return false;
}

COpenALAudioDriver* createOpenALAudioDriver(const CDeviceParameters& parameters,
                                            IFilesManager* filesManager,
                                            CSoundLoadersRegistry* soundLoaders) {
  auto* driver = new COpenALAudioDriver(parameters, filesManager, soundLoaders);
  // A failed init releases the half-built driver, so callers get either an initialised driver or
  // null.
  if (!driver->init()) {
    driver->release();
    return nullptr;
  }
  return driver;
}

}  // namespace yvo
