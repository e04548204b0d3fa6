// The end of a level: the player's progress and statistics, the awards it unlocks, the award
// pop-ups one after the other and then the results.
#include <cmath>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/GAwardUnlockedScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GLevelCompletedScene.h"

namespace plimova {

namespace {

constexpr int32_t kAwardLastLevel = 0;
constexpr int32_t kAwardThreeStars = 1;
constexpr int32_t kAwardTwoStars = 2;
constexpr int32_t kAwardNoClientLost = 14;
constexpr int32_t kAwardNoRecycling = 16;

// The level played after winning level d: the next one, or after the tenth level of an act
// (whose eleventh is played from the map only) the first level of the next act.
int32_t nextLevelAfter(int32_t won) {
  if ((won - 1) % GGamePlayScene::kLevelsPerAct > 8) {
    return (won / GGamePlayScene::kLevelsPerAct) * GGamePlayScene::kLevelsPerAct + 12;
  }
  return won + 1;
}

// A scene file loaded as a node, with the caller's reference; null when it does not load.
yvo::BaseNode* loadSceneNode(const yvo::WString& path) {
  GApplication* app = GApplication::getInstance();
  yvo::CContentManager* content = app ? app->getContentManager() : nullptr;
  yvo::IContent* loaded =
      content ? content->load(yvo::BaseNode::kContentType, path, true) : nullptr;
  if (!loaded) return nullptr;
  if (loaded->getTypeCode() != yvo::BaseNode::kContentType) {
    loaded->release();
    return nullptr;
  }
  return static_cast<yvo::BaseNode*>(loaded);
}

}  // namespace

bool GGamePlayScene::OnLevelResult(GEventLevelResult* event) {
  finishLevel(event->won);
  return true;
}

bool GGamePlayScene::finishLevel(bool won) {
  GGameLevelScene* level = levelScene_.get();
  if (!levelFinished_) {
    levelFinished_ = true;
    if (level) level->onLevelFinished();
    yvo::CProfile* profile = activeProfile();
    LevelConfig* config = level ? level->getLevelConfig() : nullptr;
    if (won && profile && level) {
      const int32_t played = profile->getInt("LevelIndex");
      profile->setInt("LastCompletedLevelIndex", played);
      const int32_t maxUnlocked = profile->getInt("MaxUnlockedLevelIndex");
      if (maxUnlocked < played && played < kLastLevel) {
        const int32_t next = nextLevelAfter(played);
        profile->setInt("LevelIndex", next);
        profile->setInt("MaxUnlockedLevelIndex", next - 1);
      }
      const int32_t levelIndex = config ? config->levelIndex : played;
      yvo::Array<int32_t> stats;
      stats.append(
          yvo::saturateToInt(std::trunc(level->getMoney(GGameLevelScene::kMoneySlotCount))));
      stats.append(level->getDayClock());
      stats.append(yvo::saturateToInt(std::trunc(level->getLevelHearts())));
      profile->setString(yvo::String("Level") + yvo::toString(levelIndex) + "Stats",
                         yvo::joinIntList(stats));

      if (level->getLostClients() == 0) updateAward(kAwardNoClientLost, 1);
      if (level->getStars() == 3) {
        updateAward(kAwardThreeStars, 1);
      } else if (level->getStars() == 2) {
        updateAward(kAwardTwoStars, 1);
      }
      if (levelIndex == kLastLevel && updateAward(kAwardLastLevel, 1)) {
        // The first win of the last level earns the final credits once.
        profile->setBool("ShowFinalCredits", true);
      }
      updateAward(kAwardNoRecycling, level->getMoney(kMoneyRecycle) != 0.0f ? 0 : 1);
      if (GAchievements* record = applicationAchievements()) record->save();
    }
  }
  if (showNextAward() || !isTopScene()) return false;
  return showLevelCompleted();
}

bool GGamePlayScene::OnAwardUnlocked(GEventAwardUnlocked* event) {
  awardQueue_.append(event->awardIndex);
  showNextAward();
  if (GAchievements* record = applicationAchievements()) record->save();
  return true;
}

bool GGamePlayScene::showNextAward() {
  if (awardQueue_.empty()) return false;
  if (!isTopScene()) return true;
  const int32_t award = awardQueue_[0];
  awardQueue_.erase(0);
  yvo::BaseNode* loaded = loadSceneNode(u"scenes/NewAwardScene.zscn");
  auto* scene = yvo::kind_cast<GAwardUnlockedScene>(loaded);
  bool shown = false;
  if (scene) {
    scene->setAward(award);
    shown = showModal(scene, true, stateNavFrom(), stateNavTo());
  }
  // From here on the manager's tree holds the scene, or nothing does.
  if (loaded) loaded->release();
  return shown;
}

bool GGamePlayScene::showLevelCompleted() {
  yvo::BaseNode* loaded = loadSceneNode(u"scenes/LevelCompletedScene.zscn");
  auto* scene = yvo::kind_cast<GLevelCompletedScene>(loaded);
  bool shown = false;
  if (scene) {
    scene->setLevelScene(levelScene_.get());
    shown = showModal(scene, true, stateNavFrom(), stateNavTo());
  }
  if (loaded) loaded->release();
  if (shown) playSound(levelScene_ && levelScene_->getStars() >= 1 ? "LevelWon" : "LevelLost");
  return shown;
}

}  // namespace plimova
