#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/device/core/CWorkerThread.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/CCriticalSection.h"

namespace yvo {

class CStreamedSoundSource;

// Sound output through OpenAL 1.1. Sources and buffers are made once at start and recycled
// through pools, so nothing is created while the game plays. Small sounds are decoded once into a
// shared buffer; larger ones stream through four queued chunks that the update refills, on a
// thread of its own when asked, else on every frame update.
class COpenALAudioDriver : public CNullAudioDriver {
 public:
  static constexpr uint32_t kMaxSources = 64;
  static constexpr uint32_t kMaxBuffers = 512;
  static constexpr uint32_t kUpdateIntervalMs = 30;

  COpenALAudioDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
                     CSoundLoadersRegistry* soundLoaders);
  ~COpenALAudioDriver() override;

  // Opens the device and the context, starts the update thread when threaded and fills the
  // pools. False (after one log line) when the driver cannot run.
  bool init();

  void setActive(bool active) override;
  bool isActive() const override { return active_; }
  ISoundSource* createSoundFromFile(IReadableFile* file,
                                    const NodeCreationContext& context) override;
  String getDescription() const override;
  bool onFrameUpdate(CEventSystemFrameUpdate* event) override;

  // Moves started streams into the playing list and refills every playing stream.
  void updateStreams();
  // The update thread's loop: runs while the driver is initialised.
  void threadRun();

  // Pools used by the sources. A source name of 0 means none.
  uint32_t takeSource();
  void giveSource(uint32_t source);
  // All `count` names or none.
  bool takeBuffers(uint32_t* buffers, uint32_t count);
  void giveBuffers(const uint32_t* buffers, uint32_t count);
  void registerStream(CStreamedSoundSource* stream);
  void forgetStream(CStreamedSoundSource* stream);

  // The "alBufferDataStatic" entry point, or null when the library has none.
  void* getBufferDataStatic() const { return bufferDataStatic_; }

  bool isInitialised() const { return initialised_; }
  bool isThreaded() const { return threaded_; }
  uint32_t getSourceCount() const { return allSources_.size(); }
  uint32_t getBufferCount() const { return allBuffers_.size(); }
  uint32_t getFreeSourceCount() const;
  uint32_t getFreeBufferCount() const;
  bool isStreamPlayingListed(const CStreamedSoundSource* stream) const;
  const CWorkerThread& getUpdateThread() const { return updateThread_; }

 private:
  class UpdateThread : public CWorkerThread {
   public:
    explicit UpdateThread(COpenALAudioDriver& driver) : driver_(driver) {}

   protected:
    void run() override { driver_.threadRun(); }

   private:
    COpenALAudioDriver& driver_;
  };

  UpdateThread updateThread_{*this};
  std::atomic<bool> initialised_{false};
  bool active_ = false;
  bool threaded_ = false;
  void* device_ = nullptr;
  void* context_ = nullptr;
  Array<uint32_t> freeSources_;
  Array<uint32_t> allSources_;
  Array<uint32_t> freeBuffers_;
  Array<uint32_t> allBuffers_;
  Array<CStreamedSoundSource*> playingStreams_;
  Array<CStreamedSoundSource*> startedStreams_;
  mutable CCriticalSection freeSourcesLock_;
  mutable CCriticalSection freeBuffersLock_;
  mutable CCriticalSection queueLock_;
  mutable CCriticalSection playingLock_;
  void* bufferDataStatic_ = nullptr;
};

// A new initialised driver with one reference, or null when OpenAL cannot be opened.
COpenALAudioDriver* createOpenALAudioDriver(const CDeviceParameters& parameters,
                                            IFilesManager* filesManager,
                                            CSoundLoadersRegistry* soundLoaders);

}  // namespace yvo
