/*
 * Keeps the registered cue templates by name, the list of playing instances and the per-group
 * settings, and drives the instances from the system frame update. playCue finds a template and
 * has it play; this asks canPlay about the group's limit and hands the new instance back through
 * addInstance. Each frame update advances every instance. An instance that has ended gets a
 * CEventSoundFinished and is dropped from the list. Group settings are created with defaults on
 * first lookup, and the driver reference follows the device's driver release and creation events.
 */
#include "engine/audio/CSoundCuePlayer.h"

#include "engine/audio/CEventSound.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventSystem.h"

namespace yvo {

CSoundCuePlayer::CSoundCuePlayer(IAudioDriver* audioDriver)
    : audioDriver_(RefPointer<IAudioDriver>::retain(audioDriver)) {
  // The device category brings the driver events and the system category brings the frame update.
  setCategoryMask(kEventCategoryDevice | kEventCategorySystem);
}

CSoundCuePlayer::~CSoundCuePlayer() {
  removeAllCues();
}

CSoundCue* CSoundCuePlayer::playCue(int32_t nameId, bool onlyIfNotPlaying, int32_t fadeInMs) {
  // Instances are matched by name, and one that is still fading out counts as playing.
  if (onlyIfNotPlaying && isCuePlaying(nameId)) return nullptr;
  CSoundCue* cue = findCue(nameId);
  if (!cue) return nullptr;
  // A 0 fade takes the group's default; a negative one reaches play, which then skips the fade-in.
  if (fadeInMs == 0) fadeInMs = getGroupSettings(cue->getGroup()).defaultFadeInMs;
  return cue->play(fadeInMs);
}

void CSoundCuePlayer::stopCue(int32_t nameId, int32_t fadeOutMs) {
  for (uint32_t i = 0; i < playing_.size(); ++i) {
    CSoundCue* instance = playing_[i].get();
    // Only the first instance with this name is stopped.
    if (instance->getName() != nameId) continue;
    if (fadeOutMs == 0) fadeOutMs = getGroupSettings(instance->getGroup()).defaultFadeOutMs;
    instance->stop(fadeOutMs);
    return;
  }
}

bool CSoundCuePlayer::isCuePlaying(int32_t nameId) const {
  for (uint32_t i = 0; i < playing_.size(); ++i) {
    if (playing_[i]->getName() == nameId) return true;
  }
  return false;
}

void CSoundCuePlayer::stopGroup(int32_t group) {
  for (uint32_t i = 0; i < playing_.size(); ++i) {
    CSoundCue* instance = playing_[i].get();
    // stop(0) cuts at once; the stopped instances stay listed until the next update removes them.
    if (group == kMasterGroup || instance->getGroup() == group) instance->stop(0);
  }
}

void CSoundCuePlayer::pauseGroup(bool paused, int32_t group) {
  // A master pause is not stored, so instances started later are only made paused by their own
  // group's setting.
  if (group != kMasterGroup) getGroupSettings(group).paused = paused;
  for (uint32_t i = 0; i < playing_.size(); ++i) {
    CSoundCue* instance = playing_[i].get();
    if (group == kMasterGroup || instance->getGroup() == group) instance->setPaused(paused);
  }
}

float CSoundCuePlayer::getGroupVolume(int32_t group) {
  return getGroupSettings(group).volume;
}

void CSoundCuePlayer::setGroupVolume(float volume, int32_t group) {
  getGroupSettings(group).volume = volume;
  // Templates and playing instances both recompute their effective volume.
  for (auto it = cues_.begin(); it != cues_.end(); ++it) {
    CSoundCue* cue = it->value.get();
    if (group == kMasterGroup || cue->getGroup() == group) cue->applyVolume();
  }
  for (uint32_t i = 0; i < playing_.size(); ++i) {
    CSoundCue* instance = playing_[i].get();
    if (group == kMasterGroup || instance->getGroup() == group) instance->applyVolume();
  }
}

SoundGroupSettings& CSoundCuePlayer::getGroupSettings(int32_t group) {
  // An unseen group is inserted with default settings, so lookups also add entries.
  return groups_.findOrInsert(group, SoundGroupSettings()).node->value;
}

bool CSoundCuePlayer::addCue(CSoundCue* cue) {
  if (!cue) return false;
  // An empty pointer is inserted first, so one lookup both checks the name and reserves its slot;
  // a duplicate name is refused and the first cue kept.
  auto result = cues_.findOrInsert(cue->getName(), RefPointer<CSoundCue>());
  if (!result.inserted) return false;
  result.node->value = RefPointer<CSoundCue>::retain(cue);
  cue->setPlayer(this);
  cue->applyVolume();
  return true;
}

void CSoundCuePlayer::removeAllCues() {
  // player_ is not counted, so cues still referenced elsewhere must lose their pointer to this
  // player.
  for (auto it = cues_.begin(); it != cues_.end(); ++it) it->value->setPlayer(nullptr);
  cues_.clear();
  // Taken out of the list first: releasing an instance must not find itself still listed.
  Array<RefPointer<CSoundCue>> playing(std::move(playing_));
  playing_.clear();
  for (uint32_t i = 0; i < playing.size(); ++i) playing[i]->setPlayer(nullptr);
}

CSoundCue* CSoundCuePlayer::findCue(int32_t nameId) const {
  auto found = cues_.find(nameId);
  return found.atEnd() ? nullptr : found->value.get();
}

bool CSoundCuePlayer::canPlay(CSoundCue* cue) {
  const int32_t group = cue->getGroup();
  const SoundGroupSettings& settings = getGroupSettings(group);
  // A group at volume 0 refuses to play, and a maxInstances of 0 means no limit.
  if (settings.volume == 0.0f) return false;
  if (settings.maxInstances == 0) return true;
  int32_t count = 0;
  CSoundCue* oldest = nullptr;
  for (uint32_t i = 0; i < playing_.size(); ++i) {
    CSoundCue* instance = playing_[i].get();
    // Ended and fading-out instances do not count toward the limit; oldest is the earliest such
    // instance in list order.
    if (instance->getGroup() != group || instance->getState() == CSoundCue::kStateNone ||
        instance->getFadeState() == CSoundCue::kFadeOut) {
      continue;
    }
    if (!oldest) oldest = instance;
    ++count;
  }
  if (count < settings.maxInstances) return true;
  if (settings.overflowMode == SoundGroupSettings::kOverflowRefuse) return false;
  if (settings.overflowMode == SoundGroupSettings::kOverflowFadeOutOldest && oldest) {
    // The oldest instance is faded out to make room, and the new instance still plays; under any
    // other overflow mode it plays over the limit.
    oldest->stop(settings.defaultFadeOutMs);
  }
  return true;
}

void CSoundCuePlayer::addInstance(CSoundCue* instance) {
  if (instance) playing_.append(RefPointer<CSoundCue>::retain(instance));
}

const MessageMap& CSoundCuePlayer::getMessageMap() {
  static const MessageMap* map = MessageMap::derive(
      IEventTarget::getMessageMap(),
      {YVO_MESSAGE_ENTRY(CSoundCuePlayer, CEventSystemFrameUpdate, update),
       YVO_MESSAGE_ENTRY(CSoundCuePlayer, CEventDeviceAudioDriverRelease, OnAudioDriverRelease),
       YVO_MESSAGE_ENTRY(CSoundCuePlayer, CEventDeviceAudioDriverCreated, OnAudioDriverCreated)});
  return *map;
}

bool CSoundCuePlayer::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool CSoundCuePlayer::update(CEventSystemFrameUpdate* event) {
  uint32_t index = 0;
  while (index < playing_.size()) {
    // The local reference keeps the instance alive while its watchers run, even if they remove it
    // from the list.
    RefPointer<CSoundCue> instance = playing_[index];
    instance->advance(event->elapsed);
    if (instance->getState() != CSoundCue::kStateNone) {
      ++index;
      continue;
    }
    CEventSoundFinished* finished = new CEventSoundFinished(instance.get());
    // Watchers may call back into the player and change playing_.
    instance->onEvent(finished);
    finished->release();
    // What the instance's watchers did may have moved it, or dropped the whole list.
    if (index < playing_.size() && playing_[index] == instance) {
      playing_.erase(index);
    } else {
      for (uint32_t i = 0; i < playing_.size(); ++i) {
        if (playing_[i] == instance) {
          playing_.erase(i);
          if (i < index) --index;
          break;
        }
      }
    }
  }
  return false;
}

bool CSoundCuePlayer::OnAudioDriverRelease(CEventDeviceAudioDriverRelease*) {
  // Without a driver the player keeps running; the reference is taken again when a new driver is
  // announced.
  audioDriver_.reset();
  return false;
}

bool CSoundCuePlayer::OnAudioDriverCreated(CEventDeviceAudioDriverCreated* event) {
  audioDriver_ = RefPointer<IAudioDriver>::retain(event->audioDriver);
  return false;
}

}  // namespace yvo
