#pragma once

#include "engine/scene/CEvent.h"

namespace yvo {

class IVideoDriver;
class IAudioDriver;

// Driver changes (ids 10 to 13): sent before a driver goes and after a new one came, so
// that objects holding driver resources drop and rebuild them.
class CEventDevice : public CEvent {
  YVO_TYPE(CEvent, 1)

 protected:
  CEventDevice() : CEvent(kEventCategoryDevice) {}
};

class CEventDeviceVideoDriverRelease : public CEventDevice {
  YVO_TYPE(CEventDevice, 10)
};

class CEventDeviceVideoDriverCreated : public CEventDevice {
  YVO_TYPE(CEventDevice, 11)

 public:
  explicit CEventDeviceVideoDriverCreated(IVideoDriver* videoDriver) : videoDriver(videoDriver) {}

  IVideoDriver* videoDriver;  // no reference: the device holds the driver
};

class CEventDeviceAudioDriverRelease : public CEventDevice {
  YVO_TYPE(CEventDevice, 12)
};

class CEventDeviceAudioDriverCreated : public CEventDevice {
  YVO_TYPE(CEventDevice, 13)

 public:
  explicit CEventDeviceAudioDriverCreated(IAudioDriver* audioDriver) : audioDriver(audioDriver) {}

  IAudioDriver* audioDriver;  // no reference: the device holds the driver
};

}  // namespace yvo
