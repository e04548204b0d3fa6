#pragma once

#include <cstdint>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

class CContentManager;
class CContentProcessorsManager;
class CDeviceClock;
class CEvent;
class CMouseCursor;
class CPlatformServices;
class CProfileManager;
class CPropertyBag;
class CScheduler;
class CSoundCuePlayer;
class CVideoModeList;
class IAudioDriver;
class IFilesManager;
class IVideoDriver;
class SceneManager;
class WString;

// The one device of the process: owner of the engine's long-lived services, registry of the
// event handlers and source of the frame's update and render events. This is the part that
// does not depend on the system; the concrete device adds the window, the message pump and
// the drivers. Main thread only.
class CYVODevice : public IEventTarget {
 public:
  // Copies the video and audio parts of the parameters (the version is always the engine's),
  // makes the settings bag, an empty mode list and the running clock, and logs the banner.
  explicit CYVODevice(const CDeviceParameters& parameters = CDeviceParameters());
  // Releases the services in a fixed order and stops being the global device; the handlers
  // are not told.
  ~CYVODevice() override;

  bool onEvent(CEvent* event) override;
  bool sendToParent(int32_t mode, CEvent* event) override;
  // The handler dispatch; see dispatchEvent.
  bool sendToChildren(int32_t mode, CEvent* event) override;
  // Offers the event to the handlers by ascending priority, skipping those whose category mask
  // misses the event's category, until one handles it. Handlers may register, unregister and
  // post while being called: a handler taken off is not called, a new one waits for the next
  // dispatch.
  bool dispatchEvent(int32_t mode, CEvent* event) { return sendToChildren(mode, event); }

  // Window, driver and loop operations that only the concrete device gives effect.
  virtual bool applyCreationParams(const CDeviceParameters& parameters);
  virtual bool recreateAudioDriver(int32_t audioDriverType, bool threaded);
  virtual bool pumpAndStep();
  virtual void closeDevice();

  // False for null or for a handler already listed (its place is kept). The list holds no
  // references: a handler takes itself off before it goes away.
  virtual bool registerEventHandler(IEventTarget* handler, int32_t priority);
  virtual void unregisterEventHandler(IEventTarget* handler);
  // New objects with one reference for the caller.
  virtual CContentManager* createContentManager();
  virtual SceneManager* createSceneManager();
  virtual CScheduler* createScheduler();

  virtual void setTitleText(const WString& text);
  virtual bool hasFocus() const;
  virtual bool isIconified() const;
  virtual bool usesFullscreen() const { return parameters_.fullscreen; }
  virtual bool applyGamma(float red, float green, float blue, float brightness, float contrast);
  virtual bool readGamma(float& red, float& green, float& blue, float& brightness,
                         float& contrast) const;
  virtual bool openURL(const char* url);

  // Shortest game time between two update events, and longest single update step; 0 is
  // taken as 1.
  void setMinUpdateInterval(uint32_t milliseconds);
  void setMaxUpdateStep(uint32_t milliseconds);
  uint32_t getMinUpdateInterval() const { return minUpdateInterval_; }
  uint32_t getMaxUpdateStep() const { return maxUpdateStep_; }

  // The current creation parameters.
  const CDeviceParameters& getParameters() const { return parameters_; }

  // Plain reads: no reference is added; any but the settings, clock and mode list may be null.
  CPropertyBag* getSettings() const { return settings_.get(); }
  IFilesManager* getFilesManager() const { return filesManager_.get(); }
  CDeviceClock* getDeviceClock() const { return deviceClock_.get(); }
  virtual CMouseCursor* getMouseCursor() const { return mouseCursor_.get(); }
  CPlatformServices* getPlatformServices() const { return platformServices_.get(); }
  CContentProcessorsManager* getContentProcessorsManager() const {
    return contentProcessors_.get();
  }
  CVideoModeList* getVideoModeList() const { return videoModeList_.get(); }
  IVideoDriver* getVideoDriver() const { return videoDriver_.get(); }
  virtual CSoundCuePlayer* getSoundCuePlayer() const { return soundCuePlayer_.get(); }
  virtual IAudioDriver* getAudioDriver() const { return audioDriver_.get(); }
  CProfileManager* getProfileManager() const { return profileManager_.get(); }

 protected:
  // The last step of the concrete device's construction, once the files manager and the
  // drivers exist: the profile manager, the content processors (priority -1), the sound cue
  // player (priority 1), and update time counted from now.
  void initServices();

  // Turns the game time passed since the last update into update events and asks for a
  // render; see the source for the exact steps. The concrete loop calls it once per pass
  // after storing the clock's current time.
  void frameStep(bool update, bool render, uint32_t minInterval, uint32_t maxStep, uint32_t maxLag);

  // Sends an event the device made (one reference, which this call releases): first to the
  // device itself, then to the handlers with mode 1.
  void postEvent(CEvent* event);

  uint32_t getLastUpdateTime() const { return lastUpdateTime_; }

  CDeviceParameters parameters_;
  RefPointer<CPropertyBag> settings_;
  RefPointer<IFilesManager> filesManager_;
  RefPointer<CDeviceClock> deviceClock_;
  RefPointer<CMouseCursor> mouseCursor_;
  RefPointer<CPlatformServices> platformServices_;
  RefPointer<CContentProcessorsManager> contentProcessors_;
  RefPointer<CVideoModeList> videoModeList_;
  RefPointer<IVideoDriver> videoDriver_;
  RefPointer<CSoundCuePlayer> soundCuePlayer_;
  RefPointer<IAudioDriver> audioDriver_;
  RefPointer<CProfileManager> profileManager_;
  uint32_t minUpdateInterval_ = 5;
  uint32_t maxUpdateStep_ = 15;
  uint32_t lastUpdateTime_ = 0;
  bool usesExternalWindow_ = false;
  // Calls of closeDevice so far: the frame whose update made one is not drawn.
  uint32_t closeRequests_ = 0;

 private:
  struct HandlerEntry {
    IEventTarget* handler;
    int32_t priority;
    bool operator<(const HandlerEntry& other) const { return priority < other.priority; }
  };

  bool isListed(const IEventTarget* handler) const;

  Array<HandlerEntry> handlers_;
};

// Makes the concrete device of this system from parameters; installed by the platform device.
using DeviceCreator = CYVODevice* (*)(const CDeviceParameters& parameters);
void setDeviceCreator(DeviceCreator creator);

// The global device. With none yet it constructs one from default parameters; null when that
// fails or no concrete device is installed. No reference is added: the first caller takes
// over the creation reference.
CYVODevice* getDevice();
// Builds a device through the installed creator. A device that lacks the video driver it was
// asked for is closed, pumped once and dropped (null, the global device unchanged); otherwise
// it becomes the global device and is returned with its creation reference.
CYVODevice* constructDevice(const CDeviceParameters& parameters);
// Stores the pointer; the caller keeps the device alive while it is global.
void setGlobalDevice(CYVODevice* device);

// The device's services; null without a device.
IFilesManager* deviceFilesManager();
CProfileManager* deviceProfileManager();
CSoundCuePlayer* deviceSoundCuePlayer();

}  // namespace yvo
