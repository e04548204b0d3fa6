#pragma once

#include <cstdint>

#include "engine/audio/ISoundSource.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

class CContentManager;
class CSoundCuePlayer;
class IXmlStreamReader;

// A named, playable unit of the sound pack: one or several sounds, a group, a volume and a
// loop flag. A registered cue is a template; every play runs a clone of it, the instance,
// which picks one of the sounds at random, fades in and out and picks again when it loops.
class CSoundCue : public IEventTarget {
 public:
  // getState values.
  static constexpr int32_t kStateNone = 0;
  static constexpr int32_t kStatePaused = 1;
  static constexpr int32_t kStatePlaying = 2;

  // Fade states.
  static constexpr int32_t kFadeNone = 0;
  static constexpr int32_t kFadeIn = 1;
  static constexpr int32_t kFadeOut = 2;

  // A stop earlier than this cuts at once: too short a sound to be worth a fade.
  static constexpr uint32_t kMinPlayedForFadeOutMs = 50;

  explicit CSoundCue(int32_t nameId);
  ~CSoundCue() override;

  // Watchers see CEventSoundFinished here; the cue itself handles nothing.
  bool onEvent(CEvent* event) override;

  // Reads the attributes and the sounds of the "SoundCue" element the reader stands on,
  // leaving the reader on its end. Sounds that do not load are left out.
  void readXml(IXmlStreamReader* reader, CContentManager* manager);

  // Starts a new instance of this cue; the player's playing list owns it. Null when there is
  // no player, the group refuses it or no sound starts.
  CSoundCue* play(int32_t fadeInMs);
  // Fades the instance out, or cuts it when there is no fade time, it has played less than
  // kMinPlayedForFadeOutMs or it is paused. -1 when nothing was playing.
  int32_t stop(int32_t fadeOutMs);
  void setPaused(bool paused);
  int32_t getState() const;

  // Moves fades on and picks the next sound of a looping instance whose sound ended.
  void advance(uint32_t elapsedMs);
  // Picks a sound and starts it; previous is the index not to pick again (-1 for none).
  bool start(int32_t previous = -1);
  // A new instance with one reference: same settings, a clone of each sound.
  CSoundCue* clone(CSoundCuePlayer* player) const;
  // Recomputes the effective volume from the player's groups and sets it on every sound.
  void applyVolume();

  CSoundCuePlayer* getPlayer() const { return player_; }
  void setPlayer(CSoundCuePlayer* player) { player_ = player; }
  int32_t getName() const { return name_; }
  int32_t getGroup() const { return group_; }
  float getVolume() const { return volume_; }
  float getEffectiveVolume() const { return effectiveVolume_; }
  bool isLooping() const { return loop_; }
  uint32_t getPlayedTime() const { return playedTime_; }
  int32_t getFadeState() const { return fadeState_; }
  int32_t getFadePosition() const { return fadePosition_; }
  int32_t getFadeLength() const { return fadeLength_; }
  uint32_t getSoundCount() const { return sounds_.size(); }
  ISoundSource* getSound(uint32_t index) const { return sounds_[index].get(); }
  int32_t getCurrentIndex() const { return current_; }

 private:
  void readSounds(IXmlStreamReader* reader, CContentManager* manager);

  CSoundCuePlayer* player_ = nullptr;  // not counted: the player outlives its cues' use of it
  int32_t name_;
  int32_t group_ = -1;
  float volume_ = 1.0f;
  float effectiveVolume_ = 1.0f;
  bool loop_ = false;
  uint32_t playedTime_ = 0;
  int32_t fadeState_ = kFadeNone;
  int32_t fadePosition_ = 0;
  int32_t fadeLength_ = 0;
  Array<RefPointer<ISoundSource>> sounds_;
  int32_t current_ = -1;
};

}  // namespace yvo
