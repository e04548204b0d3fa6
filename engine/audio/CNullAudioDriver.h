#pragma once

#include <cstdint>

#include "engine/audio/IAudioDriver.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

class CSoundLoadersRegistry;
class IFilesManager;

// The audio driver without output: the device starts with it and falls back to it. It makes
// no sounds, so the game runs silently. Base of the drivers that do make sound.
class CNullAudioDriver : public IAudioDriver {
 public:
  static constexpr uint32_t kDefaultStreamingThreshold = 0x40000;

  // Takes a reference to the files manager and the registry; either may be null.
  CNullAudioDriver(const CDeviceParameters& parameters, IFilesManager* filesManager,
                   CSoundLoadersRegistry* soundLoaders);
  ~CNullAudioDriver() override;

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;

  void setActive(bool active) override;
  bool isActive() const override;
  void setStreamingThreshold(uint32_t bytes) override { streamingThreshold_ = bytes; }
  uint32_t getStreamingThreshold() const override { return streamingThreshold_; }
  ISoundSource* createSoundFromFile(IReadableFile* file,
                                    const NodeCreationContext& context) override;
  ISoundSource* createSound(const WString& path, const NodeCreationContext& context) override;
  String getDescription() const override;
  bool onFrameUpdate(CEventSystemFrameUpdate* event) override;

  IFilesManager* getFilesManager() const { return filesManager_.get(); }
  CSoundLoadersRegistry* getSoundLoaders() const { return soundLoaders_.get(); }

 private:
  RefPointer<IFilesManager> filesManager_;
  RefPointer<CSoundLoadersRegistry> soundLoaders_;
  uint32_t streamingThreshold_ = kDefaultStreamingThreshold;
};

}  // namespace yvo
