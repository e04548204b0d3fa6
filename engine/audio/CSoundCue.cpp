/*
 * Loads a cue's settings and sound list from XML and runs its instances. play clones the
 * registered template into an instance, starts a randomly picked sound and sets up an optional
 * fade-in. The player's frame update then calls advance on each instance; this steps fades by
 * elapsed milliseconds, stops sounds whose fade-out is done and restarts looping instances with a
 * new pick. The effective volume is the cue's own volume times the player's group -1 volume and
 * its group volume, recomputed by applyVolume.
 */
#include "engine/audio/CSoundCue.h"

#include <cmath>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/CEngineServices.h"

namespace yvo {

namespace {

// StreamingType 1 sets the driver's streaming threshold to 0 and 2 sets it to its largest value,
// only while this cue's sounds load.
constexpr int32_t kStreamAlways = 1;
constexpr int32_t kStreamNever = 2;

// position / length of the effective volume; the caller keeps length above 0.
float fadedVolume(float volume, int64_t position, int32_t length) {
  // Example: volume 0.8 at position 250 of 1000 gives 0.2.
  return volume * static_cast<float>(position) / static_cast<float>(length);
}

}  // namespace

CSoundCue::CSoundCue(int32_t nameId) : name_(nameId) {
  setCategoryMask(kEventCategorySound);
  // With no player yet, the effective volume is just volume_; there are no sounds to set.
  applyVolume();
}

CSoundCue::~CSoundCue() = default;

bool CSoundCue::onEvent(CEvent* event) {
  return handleOwnEvent(IEventTarget::getMessageMap(), event);
}

void CSoundCue::readXml(IXmlStreamReader* reader, CContentManager* manager) {
  // Missing attributes give group -1, volume 1 and no loop; only the exact text "true" turns
  // looping on.
  group_ = reader->attributeInt(u"GroupID", -1);
  volume_ = reader->attributeFloat(u"Vol", 1.0f);
  loop_ = reader->attributeText(u"Loop") == u"true";

  CYVODevice* device = getDevice();
  IAudioDriver* driver = device ? device->getAudioDriver() : nullptr;
  int32_t streamingType = 0;
  // The driver's threshold is saved so that the override only affects the sounds loaded below.
  uint32_t savedThreshold = 0;
  if (driver) {
    savedThreshold = driver->getStreamingThreshold();
    streamingType = reader->attributeInt(u"StreamingType", 0);
    if (streamingType == kStreamAlways) driver->setStreamingThreshold(0);
    if (streamingType == kStreamNever) driver->setStreamingThreshold(0xFFFFFFFFu);
  }

  // A self-closing cue has no content and no end node: reading on would swallow the next cue.
  if (!reader->isSelfClosing()) readSounds(reader, manager);

  // Restored whenever a nonzero type was read, which covers both overrides.
  if (streamingType != 0 && driver) driver->setStreamingThreshold(savedThreshold);
}

void CSoundCue::readSounds(IXmlStreamReader* reader, CContentManager* manager) {
  // depth counts open elements nested inside the cue; an end node at depth 0 is the cue's own end,
  // so reading stops there.
  int32_t depth = 0;
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::ElementEnd) {
      if (depth == 0) return;
      --depth;
    } else if (kind == XmlNodeKind::Element) {
      // Only direct Sound children are loaded; deeper elements are passed over through the depth
      // count.
      if (depth == 0 && reader->tagName() == u"Sound" && manager) {
        const WString& fileName = reader->attributeText(u"Filename");
        IContent* content =
            fileName.empty() ? nullptr : manager->load(kContentTypeSound, fileName, true);
        // The loaded reference is adopted; content of another type is released so it is not kept.
        if (content && content->getTypeCode() == ISoundSource::kContentType) {
          sounds_.append(RefPointer<ISoundSource>::adopt(static_cast<ISoundSource*>(content)));
        } else if (content) {
          content->release();
        }
      }
      // Self-closing elements produce no end node, so counting them would unbalance depth.
      if (!reader->isSelfClosing()) ++depth;
    }
  }
}

CSoundCue* CSoundCue::play(int32_t fadeInMs) {
  if (!player_ || !player_->canPlay(this)) return nullptr;
  // clone's single reference is adopted here; it frees the instance if start fails, and
  // addInstance takes its own reference before this local one ends.
  RefPointer<CSoundCue> instance = RefPointer<CSoundCue>::adopt(clone(player_));
  if (!instance->start()) return nullptr;
  if (fadeInMs > 0) {
    instance->fadeLength_ = fadeInMs;
    instance->fadeState_ = kFadeIn;
    instance->fadePosition_ = 0;
    // The fade-in starts from silence, and advance raises the volume step by step.
    instance->sounds_[static_cast<uint32_t>(instance->current_)]->setVolume(0.0f);
  }
  // An instance of a paused group joins the pause at once.
  if (player_->getGroupSettings(group_).paused) instance->setPaused(true);
  player_->addInstance(instance.get());
  return instance.get();
}

int32_t CSoundCue::stop(int32_t fadeOutMs) {
  if (current_ < 0) return -1;
  ISoundSource* sound = sounds_[static_cast<uint32_t>(current_)].get();
  if (fadeOutMs > 0 && playedTime_ >= kMinPlayedForFadeOutMs &&
      sound->getState() != ISoundSource::kPaused) {
    if (fadeState_ == kFadeNone) {
      fadeLength_ = fadeOutMs;
      // A fade-out counts fadePosition_ down from fadeLength_ to 0, so it starts at the current
      // full volume.
      fadePosition_ = fadeOutMs;
    } else if (fadeState_ == kFadeIn) {
      // The fade-out starts from the level the fade-in reached.
      const float reached =
          fadeLength_ > 0 ? static_cast<float>(fadePosition_) / static_cast<float>(fadeLength_)
                          : 1.0f;
      fadeLength_ = fadeOutMs;
      // Example: a fade-in at 400 of 1000 has reached 0.4; a 500 ms fade-out then starts at
      // floor(500 × 0.4 + 0.5) = 200, and the volume continues from 0.4. An instance already
      // fading out keeps its position and length.
      fadePosition_ = saturateToInt(std::floor(static_cast<float>(fadeOutMs) * reached + 0.5f));
    }
    fadeState_ = kFadeOut;
    return 0;
  }
  // Cut at once; current_ of -1 makes getState report kStateNone, so the player drops the instance
  // on its next update.
  fadeState_ = kFadeNone;
  sound->stop();
  current_ = -1;
  return 0;
}

void CSoundCue::setPaused(bool paused) {
  if (current_ < 0) return;
  sounds_[static_cast<uint32_t>(current_)]->setPaused(paused);
}

int32_t CSoundCue::getState() const {
  if (current_ < 0) return kStateNone;
  if (sounds_[static_cast<uint32_t>(current_)]->getState() == ISoundSource::kPaused) {
    return kStatePaused;
  }
  return kStatePlaying;
}

void CSoundCue::advance(uint32_t elapsedMs) {
  // Stopped instances gain no played time.
  if (current_ < 0) return;
  playedTime_ += elapsedMs;
  ISoundSource* sound = sounds_[static_cast<uint32_t>(current_)].get();
  switch (fadeState_) {
    case kFadeNone:
      // A natural end is only checked when no fade is running. A looping cue picks again, avoiding
      // the sound that just ended; if that start fails, current_ stays -1.
      if (sound->getState() == ISoundSource::kStopped) {
        const int32_t ended = current_;
        current_ = -1;
        if (loop_) start(ended);
      }
      break;
    case kFadeIn: {
      // Widened to 64 bits so that adding elapsed time cannot overflow.
      const int64_t position = static_cast<int64_t>(fadePosition_) + elapsedMs;
      if (position < fadeLength_) {
        fadePosition_ = static_cast<int32_t>(position);
        // Example: effective volume 1.0, position 250 of 1000 gives 0.25.
        sound->setVolume(fadedVolume(effectiveVolume_, position, fadeLength_));
      } else {
        fadePosition_ = fadeLength_;
        fadeState_ = kFadeNone;
        sound->setVolume(effectiveVolume_);
      }
      break;
    }
    case kFadeOut: {
      const int64_t position = static_cast<int64_t>(fadePosition_) - elapsedMs;
      if (position > 0) {
        fadePosition_ = static_cast<int32_t>(position);
        sound->setVolume(fadedVolume(effectiveVolume_, position, fadeLength_));
      } else {
        fadePosition_ = 0;
        sound->stop();
        current_ = -1;
        fadeState_ = kFadeNone;
      }
      break;
    }
    default:
      break;
  }
}

bool CSoundCue::start(int32_t previous) {
  const uint32_t count = sounds_.size();
  // With no loaded sounds nothing can start, so play returns null.
  if (count == 0) return false;
  uint32_t pick = 0;
  if (count == 1) {
    // A single sound carries the cue's loop flag itself; the random pick below only applies when
    // there are several.
    sounds_[0]->setLoop(loop_);
  } else {
    const bool hasPrevious = previous >= 0 && static_cast<uint32_t>(previous) < count;
    const uint32_t draw = CEngineServices::getInstance()->getRandom()->nextTwister();
    // Example: with 4 sounds and previous 1, the draw modulo 3 gives 0 to 2; a 1 becomes 3, so 0,
    // 2 or 3 are picked, each from one residue.
    pick = draw % (hasPrevious ? count - 1 : count);
    // The draw leaves out the last index, which stands in for the previous pick.
    if (hasPrevious && pick == static_cast<uint32_t>(previous)) pick = count - 1;
  }
  // current_ changes only when play succeeds.
  if (!sounds_[pick]->play()) return false;
  current_ = static_cast<int32_t>(pick);
  return true;
}

CSoundCue* CSoundCue::clone(CSoundCuePlayer* player) const {
  // The new cue starts with one reference, which the caller adopts.
  auto* copy = new CSoundCue(name_);
  copy->player_ = player;
  copy->group_ = group_;
  copy->volume_ = volume_;
  copy->loop_ = loop_;
  for (uint32_t i = 0; i < sounds_.size(); ++i) {
    ISoundSource* sound = sounds_[i]->clone();
    // Sounds that fail to clone are left out, so the instance may have fewer sounds than the
    // template.
    if (sound) copy->sounds_.append(RefPointer<ISoundSource>::adopt(sound));
  }
  // Now that player_ is set, the player's group volumes apply.
  copy->applyVolume();
  return copy;
}

void CSoundCue::applyVolume() {
  float volume = volume_;
  if (player_) {
    // Example: volume 0.5, group -1 volume 0.8 and group volume 0.5 give 0.2.
    volume *= player_->getGroupVolume(-1);
    if (group_ != -1) volume *= player_->getGroupVolume(group_);
  }
  effectiveVolume_ = volume;
  for (uint32_t i = 0; i < sounds_.size(); ++i) sounds_[i]->setVolume(effectiveVolume_);
  // A running fade keeps its level: a volume change must not jump the sound to full volume
  // until the next step.
  if (current_ >= 0 && fadeState_ != kFadeNone && fadeLength_ > 0) {
    sounds_[static_cast<uint32_t>(current_)]->setVolume(
        fadedVolume(effectiveVolume_, fadePosition_, fadeLength_));
  }
}

}  // namespace yvo
