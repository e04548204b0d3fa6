#pragma once

#include <cstdint>

#include "engine/audio/CSoundCue.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

class CEventDeviceAudioDriverCreated;
class CEventDeviceAudioDriverRelease;
class CEventSystemFrameUpdate;
class IAudioDriver;

// The rules of one sound group; the game fills them in place at start-up.
struct SoundGroupSettings {
  // What a start does when the group is full.
  static constexpr int32_t kOverflowRefuse = 0;
  static constexpr int32_t kOverflowFadeOutOldest = 1;

  int32_t overflowMode = kOverflowRefuse;
  // Used when a stop by name asks for 0 ms, and for the instance an overflow removes.
  int32_t defaultFadeOutMs = 0;
  // Used when a play asks for 0 ms.
  int32_t defaultFadeInMs = 0;
  // 0 means no limit.
  int32_t maxInstances = 0;
  float volume = 1.0f;
  // New instances of the group start paused.
  bool paused = false;
};

// The one front end through which the game and the widgets make sound: plays registered cues
// by name as fresh instances, advances them on every update and applies the group rules.
// Group -1 is the master record, whose volume scales every cue. Main thread only.
class CSoundCuePlayer : public IEventTarget {
 public:
  static constexpr int32_t kMasterGroup = -1;

  // Takes a reference to the driver, which may be null.
  explicit CSoundCuePlayer(IAudioDriver* audioDriver);
  ~CSoundCuePlayer() override;

  // The started instance, owned by the playing list until the update that drops it (a caller
  // that keeps it takes its own reference), or null. fadeInMs 0 takes the group's default.
  CSoundCue* playCue(int32_t nameId, bool onlyIfNotPlaying, int32_t fadeInMs);
  // Stops the earliest playing instance of the name; fadeOutMs 0 takes the group's default.
  void stopCue(int32_t nameId, int32_t fadeOutMs);
  // True while an instance of the name is listed, fading out, paused or just ended.
  bool isCuePlaying(int32_t nameId) const;
  // Cuts every instance of the group at once; -1 cuts every instance.
  void stopGroup(int32_t group);
  // For -1 every instance is paused or resumed and no record changes.
  void pauseGroup(bool paused, int32_t group);
  float getGroupVolume(int32_t group);
  void setGroupVolume(float volume, int32_t group);
  // The group's record, made with the defaults on first use.
  SoundGroupSettings& getGroupSettings(int32_t group);

  // False when a cue of that name is already registered.
  bool addCue(CSoundCue* cue);
  // Forgets every registered cue and every playing instance; the group records stay.
  void removeAllCues();
  // The registered cue of the name, or null; no reference is added.
  CSoundCue* findCue(int32_t nameId) const;

  // Admission of a new instance of the cue's group; may fade out the group's oldest.
  bool canPlay(CSoundCue* cue);
  // Appends a started instance to the playing list with a new reference.
  void addInstance(CSoundCue* instance);

  uint32_t getPlayingCount() const { return playing_.size(); }
  CSoundCue* getPlaying(uint32_t index) const { return playing_[index].get(); }
  IAudioDriver* getAudioDriver() const { return audioDriver_.get(); }

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  // Each answers false, so the event goes on to the handlers behind the player.
  virtual bool update(CEventSystemFrameUpdate* event);
  virtual bool OnAudioDriverRelease(CEventDeviceAudioDriverRelease* event);
  virtual bool OnAudioDriverCreated(CEventDeviceAudioDriverCreated* event);

 private:
  RefPointer<IAudioDriver> audioDriver_;
  Map<int32_t, SoundGroupSettings> groups_;
  Map<int32_t, RefPointer<CSoundCue>> cues_;
  Array<RefPointer<CSoundCue>> playing_;
};

}  // namespace yvo
