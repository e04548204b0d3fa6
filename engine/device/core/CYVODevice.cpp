/*
 * Holds the device core. It copies the creation parameters, owns the services (settings, clock,
 * drivers, content, profiles, cursor) through reference pointers, and routes each posted event
 * first to its own onEvent and then to a priority-sorted handler list. frameStep turns elapsed
 * game time into update events of bounded size, plus render events. The free functions keep one
 * global device, built on demand through a creator that setDeviceCreator installs.
 */
#include "engine/device/core/CYVODevice.h"

#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CPlatformServices.h"
#include "engine/device/core/CVideoModeList.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/String.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

namespace {

const char kEngineVersion[] = "0.9.0";

// The device that getDevice returns; constructDevice sets it and the device's own destructor
// clears it.
CYVODevice* globalDevice = nullptr;
DeviceCreator deviceCreator = nullptr;

// Copies every field from driverType to windowHandle; the audio fields and the version are left to
// the caller.
void copyVideoPart(const CDeviceParameters& from, CDeviceParameters& to) {
  to.driverType = from.driverType;
  to.width = from.width;
  to.height = from.height;
  to.bits = from.bits;
  to.zBufferBits = from.zBufferBits;
  to.fullscreen = from.fullscreen;
  to.stencilBuffer = from.stencilBuffer;
  to.vsync = from.vsync;
  to.antiAlias = from.antiAlias;
  to.useDesktopSize = from.useDesktopSize;
  for (int i = 0; i < 5; ++i) to.driverOptions[i] = from.driverOptions[i];
  to.highPrecisionFpu = from.highPrecisionFpu;
  to.windowHandle = from.windowHandle;
}

}  // namespace

CYVODevice::CYVODevice(const CDeviceParameters& parameters) {
  // With every bit set, the device accepts events of every category.
  setCategoryMask(0xFFFFFFFFu);
  copyVideoPart(parameters, parameters_);
  parameters_.audioDriverType = parameters.audioDriverType;
  parameters_.audioThreaded = parameters.audioThreaded;
  // The stored version is the engine's own, whatever the caller passed.
  parameters_.version = kEngineVersion;

  settings_ = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  settings_->setStringW("PublisherName", WString("YVO"));
  settings_->setStringW("TitleName", WString("YVO Title"));
  settings_->setStringW("TitleCaption", WString("YVO Title"));
  videoModeList_ = RefPointer<CVideoModeList>::adopt(new CVideoModeList());
  deviceClock_ = RefPointer<CDeviceClock>::adopt(new CDeviceClock());

  CLogWriter::getInstance()->log(String("YVO Game Engine version ") + kEngineVersion, kLogInfo);
}

CYVODevice::~CYVODevice() {
  // Services released below may still post through the device; none of them may then reach
  // a handler that is already gone.
  unregisterEventHandler(audioDriver_.get());
  unregisterEventHandler(soundCuePlayer_.get());
  unregisterEventHandler(contentProcessors_.get());
  audioDriver_.reset();
  videoDriver_.reset();
  profileManager_.reset();
  soundCuePlayer_.reset();
  contentProcessors_.reset();
  filesManager_.reset();
  platformServices_.reset();
  mouseCursor_.reset();
  videoModeList_.reset();
  deviceClock_.reset();
  settings_.reset();
  // The global is cleared only while it still points at this device, so a newer device set in the
  // meantime stays.
  if (globalDevice == this) globalDevice = nullptr;
}

bool CYVODevice::onEvent(CEvent* event) {
  (void)event;
  return false;
}

bool CYVODevice::sendToParent(int32_t mode, CEvent* event) {
  (void)mode;
  (void)event;
  return false;
}

bool CYVODevice::sendToChildren(int32_t mode, CEvent* event) {
  EventTargetGuard self(this);
  // The handlers as they were when the event came, kept off the heap for the usual few: every
  // event of every frame passes here.
  constexpr uint32_t kInline = 16;
  IEventTarget* inlineCopy[kInline];
  std::vector<IEventTarget*> spilled;
  const uint32_t count = handlers_.size();
  IEventTarget** snapshot = inlineCopy;
  if (count > kInline) {
    spilled.resize(count);
    snapshot = spilled.data();
  }
  // Handlers are called from this copy, so registering or removing during dispatch does not
  // disturb the loop; isListed skips handlers removed meanwhile, and handlers added meanwhile miss
  // this event.
  for (uint32_t i = 0; i < count; ++i) snapshot[i] = handlers_[i].handler;
  bool handled = false;
  for (uint32_t i = 0; i < count; ++i) {
    IEventTarget* handler = snapshot[i];
    if (!isListed(handler)) continue;
    if (!handler->accepts(event)) continue;
    EventTargetGuard keep(handler);
    handled = handler->handle(mode, event);
    // The first handler that reports handled stops the event, which is how a close request gets
    // vetoed.
    if (handled) break;
  }
  return handled;
}

bool CYVODevice::applyCreationParams(const CDeviceParameters& parameters) {
  (void)parameters;
  return false;
}

bool CYVODevice::recreateAudioDriver(int32_t audioDriverType, bool threaded) {
  (void)audioDriverType;
  (void)threaded;
  return false;
}

bool CYVODevice::pumpAndStep() {
  return false;
}

void CYVODevice::closeDevice() {
  CLogWriter::getInstance()->log("closeDevice() was called", kLogInfo);
  ++closeRequests_;
}

bool CYVODevice::registerEventHandler(IEventTarget* handler, int32_t priority) {
  // Null and duplicate handlers are refused, and the list is sorted again after each insert, so
  // call order follows the sort of the stored entries.
  if (!handler || isListed(handler)) return false;
  handlers_.append({handler, priority});
  handlers_.sort();
  return true;
}

void CYVODevice::unregisterEventHandler(IEventTarget* handler) {
  for (uint32_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].handler == handler) {
      // Only the first match is removed, and it is the only one, since registration refuses
      // duplicates.
      handlers_.erase(i);
      return;
    }
  }
}

CContentManager* CYVODevice::createContentManager() {
  return new CContentManager(videoDriver_.get(), filesManager_.get(), contentProcessors_.get());
}

SceneManager* CYVODevice::createSceneManager() {
  NodeCreationContext context;
  context.init(nullptr, WString());
  return new SceneManager(context, nullptr, nullptr);
}

CScheduler* CYVODevice::createScheduler() {
  return new CScheduler();
}

void CYVODevice::setTitleText(const WString& text) {
  (void)text;
}

bool CYVODevice::hasFocus() const {
  return false;
}

bool CYVODevice::isIconified() const {
  return false;
}

bool CYVODevice::applyGamma(float red, float green, float blue, float brightness, float contrast) {
  (void)red;
  (void)green;
  (void)blue;
  (void)brightness;
  (void)contrast;
  return false;
}

bool CYVODevice::readGamma(float& red, float& green, float& blue, float& brightness,
                           float& contrast) const {
  (void)red;
  (void)green;
  (void)blue;
  (void)brightness;
  (void)contrast;
  return false;
}

bool CYVODevice::openURL(const char* url) {
  (void)url;
  return false;
}

void CYVODevice::setMinUpdateInterval(uint32_t milliseconds) {
  // Zero is raised to 1 so the stored interval is never zero; setMaxUpdateStep does the same.
  minUpdateInterval_ = milliseconds == 0 ? 1 : milliseconds;
}

void CYVODevice::setMaxUpdateStep(uint32_t milliseconds) {
  maxUpdateStep_ = milliseconds == 0 ? 1 : milliseconds;
}

void CYVODevice::initServices() {
  profileManager_ =
      RefPointer<CProfileManager>::adopt(new CProfileManager(filesManager_.get(), settings_.get()));
  contentProcessors_ = RefPointer<CContentProcessorsManager>::adopt(
      new CContentProcessorsManager(videoDriver_.get(), audioDriver_.get(), filesManager_.get(),
                                    CEngineServices::getInstance()->getNodeFactory()));
  // Content processors register at -1 and the sound cue player at 1, so these priorities set their
  // places among the handlers.
  registerEventHandler(contentProcessors_.get(), -1);
  soundCuePlayer_ = RefPointer<CSoundCuePlayer>::adopt(new CSoundCuePlayer(audioDriver_.get()));
  registerEventHandler(soundCuePlayer_.get(), 1);
  // The update clock starts here, so the first frameStep counts time from when the services came
  // up.
  lastUpdateTime_ = deviceClock_->getGameTime();
}

void CYVODevice::frameStep(bool update, bool render, uint32_t minInterval, uint32_t maxStep,
                           uint32_t maxLag) {
  CDeviceClock& clock = *deviceClock_;
  // With neither update nor render, the clock is paused so game time does not run while frames are
  // skipped.
  if (!update && !render) {
    if (!clock.isPaused()) clock.pause();
    return;
  }
  if (mouseCursor_) mouseCursor_->pollPointerPosition();
  // Render only: game time stays frozen and only a render event goes out.
  if (!update) {
    if (!clock.isPaused()) clock.pause();
    postEvent(new CEventSystemFrameRender());
    return;
  }
  if (clock.isPaused()) clock.resume();
  // This copy of the counter is compared after the updates to see whether one of them called
  // closeDevice.
  const uint32_t closeRequests = closeRequests_;
  const uint32_t now = clock.getGameTime();
  if (maxStep == 0) maxStep = 1;

  // Everything is measured as time since the last update, so the steps stay right when the
  // 32-bit game time wraps around.
  uint32_t due = now - lastUpdateTime_;
  // Lag beyond maxLag is dropped. With maxLag 200 and 500 ms due, lastUpdateTime_ moves to now -
  // 200 and 200 ms remain.
  if (due > maxLag) {
    lastUpdateTime_ = now - maxLag;
    due = maxLag;
  }
  // With too little time for an update, lastUpdateTime_ stays put so the time accumulates into a
  // later frame.
  if (due < minInterval) {
    if (render) postEvent(new CEventSystemFrameRender());
    return;
  }
  if (due <= maxStep) {
    postEvent(new CEventSystemFrameUpdate(due));
    lastUpdateTime_ = now;
  } else {
    // The time is split into whole steps. With due 50 and maxStep 16, three updates of 16 go out,
    // and the 2 ms left over is carried to the next frame by lastUpdateTime_.
    do {
      postEvent(new CEventSystemFrameUpdate(maxStep));
      lastUpdateTime_ += maxStep;
      due -= maxStep;
    } while (due >= maxStep);
  }
  // An update that closed the device took the window with it: presenting there would fail.
  // (A device closed and made again, as a mode change may, draws on from the next frame.)
  if (closeRequests_ == closeRequests) postEvent(new CEventSystemFrameRender());
}

void CYVODevice::postEvent(CEvent* event) {
  // The device's own onEvent gets first refusal. The event is released after dispatch, so the
  // caller hands its reference over.
  if (!onEvent(event)) sendToChildren(1, event);
  event->release();
}

bool CYVODevice::isListed(const IEventTarget* handler) const {
  for (uint32_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].handler == handler) return true;
  }
  return false;
}

void setDeviceCreator(DeviceCreator creator) {
  deviceCreator = creator;
}

CYVODevice* constructDevice(const CDeviceParameters& parameters) {
  if (!deviceCreator) return nullptr;
  CYVODevice* device = deviceCreator(parameters);
  if (!device) return nullptr;
  // A device that has no video driver although one was asked for is closed, given one pump to act
  // on the close, and released; driver type 0 may come without a driver.
  if (!device->getVideoDriver() && parameters.driverType != 0) {
    device->closeDevice();
    device->pumpAndStep();
    device->release();
    return nullptr;
  }
  setGlobalDevice(device);
  return device;
}

CYVODevice* getDevice() {
  // The first call without a device tries to build one from default parameters; the device stays
  // null while no creator is set.
  if (!globalDevice) constructDevice(CDeviceParameters());
  return globalDevice;
}

void setGlobalDevice(CYVODevice* device) {
  globalDevice = device;
}

// These helpers return null whenever no device can be had.
IFilesManager* deviceFilesManager() {
  CYVODevice* device = getDevice();
  return device ? device->getFilesManager() : nullptr;
}

CProfileManager* deviceProfileManager() {
  CYVODevice* device = getDevice();
  return device ? device->getProfileManager() : nullptr;
}

CSoundCuePlayer* deviceSoundCuePlayer() {
  CYVODevice* device = getDevice();
  return device ? device->getSoundCuePlayer() : nullptr;
}

}  // namespace yvo
