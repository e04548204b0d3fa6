/*
 * Implements the silent driver. It keeps references to the files manager and the sound loader
 * registry for subclasses, and listens to device and system events so that frame updates reach
 * onFrameUpdate through its message map. Otherwise it makes no sounds, reports itself inactive and
 * gives a fixed description.
 */
#include "engine/audio/CNullAudioDriver.h"

#include "engine/audio/ISoundSource.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IReadableFile.h"

namespace yvo {

CNullAudioDriver::CNullAudioDriver(const CDeviceParameters&, IFilesManager* filesManager,
                                   CSoundLoadersRegistry* soundLoaders)
    : filesManager_(RefPointer<IFilesManager>::retain(filesManager)),
      soundLoaders_(RefPointer<CSoundLoadersRegistry>::retain(soundLoaders)) {
  setCategoryMask(kEventCategoryDevice | kEventCategorySystem);
}

CNullAudioDriver::~CNullAudioDriver() = default;

const MessageMap& CNullAudioDriver::getMessageMap() {
  // Built once, on the first call, and then shared by every instance. It extends the base target's
  // map with the frame-update entry.
  static const MessageMap* map = MessageMap::derive(
      IEventTarget::getMessageMap(),
      {YVO_MESSAGE_ENTRY(CNullAudioDriver, CEventSystemFrameUpdate, onFrameUpdate)});
  return *map;
}

bool CNullAudioDriver::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void CNullAudioDriver::setActive(bool) {}

bool CNullAudioDriver::isActive() const {
  return false;
}

ISoundSource* CNullAudioDriver::createSoundFromFile(IReadableFile*, const NodeCreationContext&) {
  return nullptr;
}

ISoundSource* CNullAudioDriver::createSound(const WString& path,
                                            const NodeCreationContext& context) {
  if (!filesManager_) return nullptr;
  IReadableFile* file = filesManager_->openReadFile(path);
  if (!file) return nullptr;
  // createSoundFromFile is virtual, so a subclass's loading runs here. The file is released
  // whether or not a sound came of it, and in this class the answer is always null.
  ISoundSource* sound = createSoundFromFile(file, context);
  file->release();
  return sound;
}

String CNullAudioDriver::getDescription() const {
  return String("Null audio device");
}

bool CNullAudioDriver::onFrameUpdate(CEventSystemFrameUpdate*) {
  return false;
}

}  // namespace yvo
