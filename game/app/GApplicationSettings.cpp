// The application's sound and display settings and the music fade.
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CVideoModeList.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CSoftwareImage.h"
#include "game/app/GApplication.h"

namespace plimova {

namespace {

constexpr int32_t kMusicGroup = 1;
constexpr int32_t kEffectGroups[] = {0, 2, 3};
constexpr int32_t kGamePlaySceneTypeId = 1114;
// Music fades by this many volume units (0 to 100) per second.
constexpr float kFadeUnitsPerSecond = 50.0f;
// A desktop lower than this keeps the game fullscreen whatever the player chose.
constexpr int32_t kMinWindowedDesktopHeight = 788;

GApplication::SceneMusicCueReader& playSceneMusicCueReader() {
  static GApplication::SceneMusicCueReader reader = nullptr;
  return reader;
}

yvo::CProfile* activePlayerOf(yvo::CYVODevice* device) {
  yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr;
  return profiles ? profiles->getActiveProfile() : nullptr;
}

// A profile volume (0 to 100) as a group volume; a damaged file may hold anything.
float volumeFraction(float units) {
  if (!(units > 0.0f)) return 0.0f;
  return units < 100.0f ? units * 0.01f : 1.0f;
}

// The volume the music group has while nothing is lowered, in profile units.
float playerMusicLevel(const yvo::CProfile& player) {
  return player.getBool("MusicOn") ? player.getFloat("MusicVolume") : 0.0f;
}

// The music of the scene stack: that of the topmost game-play scene, else the menu music.
int32_t musicCueOfStack(yvo::SceneManager& scenes) {
  static const int32_t menuMusic = yvo::NameRegistry::intern("MenuMusic");
  for (yvo::SceneNode* scene = scenes.getTopScene(); scene; scene = scene->getSceneBelow()) {
    if (!scene->isKindOf(kGamePlaySceneTypeId)) continue;
    GApplication::SceneMusicCueReader reader = playSceneMusicCueReader();
    return reader ? reader(scene) : -1;
  }
  return menuMusic;
}

}  // namespace

void GApplication::setPlaySceneMusicCueReader(SceneMusicCueReader reader) {
  playSceneMusicCueReader() = reader;
}

void GApplication::applySoundSettings() {
  yvo::CProfile* player = activePlayerOf(device_);
  yvo::CSoundCuePlayer* sounds = device_ ? device_->getSoundCuePlayer() : nullptr;
  if (!player || !sounds) return;
  const bool soundOn = player->getBool("SoundOn");
  const bool musicOn = player->getBool("MusicOn");
  const float effects = soundOn ? volumeFraction(player->getFloat("SoundVolume")) : 0.0f;
  for (int32_t group : kEffectGroups) sounds->setGroupVolume(effects, group);
  sounds->setGroupVolume(musicOn ? volumeFraction(player->getFloat("MusicVolume")) : 0.0f,
                         kMusicGroup);

  if (musicOn) {
    if (uiSceneManager_ && uiSceneManager_->getTopScene()) {
      sounds->playCue(musicCueOfStack(*uiSceneManager_), true, 0);
    }
  } else {
    sounds->stopGroup(kMusicGroup);
  }
  if (!soundOn) {
    for (int32_t group : kEffectGroups) sounds->stopGroup(group);
  }
}

void GApplication::applyDisplaySettings() {
  yvo::CProfile* player = activePlayerOf(device_);
  if (!player) return;

  yvo::CMouseCursor* cursor = device_->getMouseCursor();
  if (!player->getBool("WindowsCursor")) {
    auto image = yvo::RefPointer<yvo::IContent>::adopt(
        contentManager_
            ? contentManager_->load(yvo::kContentTypeImage, u"scenes/images/Cursor.png", false)
            : nullptr);
    if (cursor && image && image->getTypeCode() == yvo::kContentTypeImage) {
      cursor->setPointerImage(static_cast<yvo::CSoftwareImage*>(image.get()), 3, 2);
    }
  } else if (cursor) {
    cursor->setPointerImage(nullptr, 0, 0);
  }

  const bool wantsFullscreen = player->getBool("FullScreen");
  const yvo::CVideoModeList* modes = device_->getVideoModeList();
  const int32_t desktopHeight = modes ? modes->desktopMode.height : 0;
  if (wantsFullscreen == deviceParameters_.fullscreen) return;
  if (!wantsFullscreen && desktopHeight < kMinWindowedDesktopHeight) return;
  deviceParameters_.fullscreen = wantsFullscreen;
  deviceParameters_.width = 1024;
  deviceParameters_.height = 768;
  device_->applyCreationParams(deviceParameters_);
}

void GApplication::duckMusic(bool restore) {
  yvo::CProfile* player = activePlayerOf(device_);
  if (!player) return;
  if (restore) {
    // Back to the player's music volume whatever changed since the music was lowered: the
    // sound settings may have changed meanwhile, and the music must not stay low.
    if (fadeState_ == Idle) return;
    fadeTarget_ = playerMusicLevel(*player);
    fadeState_ = FadingUp;
    return;
  }
  if (fadeState_ == FadingDown || fadeState_ == Ducked) return;
  const float soundVolume = player->getFloat("SoundVolume");
  const float musicVolume = player->getFloat("MusicVolume");
  if (!player->getBool("SoundOn") || soundVolume < 10.0f || musicVolume + 30.0f < soundVolume) {
    return;
  }
  // Music that is switched off stays silent: a fade would give its group a volume again.
  if (!player->getBool("MusicOn")) return;
  const float target = soundVolume - 30.0f;
  fadeTarget_ = target > 0.0f ? target : 0.0f;
  if (fadeState_ == Idle) fadeValue_ = musicVolume;
  fadeState_ = FadingDown;
}

void GApplication::updateMusicFade(uint32_t elapsedMs) {
  const float step = static_cast<float>(elapsedMs) * 0.001f * kFadeUnitsPerSecond;
  if (fadeState_ == FadingUp) {
    fadeValue_ += step;
    if (fadeValue_ >= fadeTarget_) {
      fadeValue_ = fadeTarget_;
      fadeState_ = Idle;
    }
  } else if (fadeState_ == FadingDown) {
    fadeValue_ -= step;
    if (fadeValue_ <= fadeTarget_) {
      fadeValue_ = fadeTarget_;
      fadeState_ = Ducked;
    }
  } else {
    return;
  }
  yvo::CSoundCuePlayer* sounds = device_ ? device_->getSoundCuePlayer() : nullptr;
  if (sounds) sounds->setGroupVolume(volumeFraction(fadeValue_), kMusicGroup);
}

}  // namespace plimova
