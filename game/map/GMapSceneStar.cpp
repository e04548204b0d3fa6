// The star that flies from the level results to the completed level's button, the map
// tutorial of the last completed level, and the developer keys of debug mode.
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapScene.h"
#include "game/tutorial/GTutorialController.h"
#include "game/widgets/GSplineMovableNode.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// Flies a copy of a star node along a two-key spline from a fixed point to the button of the last
// completed level. It also starts and stops the map tutorial of that level, and handles developer
// keys that unlock levels or open comics scenes. flyStar parents the flight to effectsNode_ and
// clones the star into it. startMapTutorial always calls stopTutorial first, so tutorial_ holds at
// most one controller registered as a pre-handler.
constexpr float kStarStartX = 259.0f;
constexpr float kStarStartY = 98.0f;
constexpr float kStarEndX = 219.0f;
constexpr float kStarSlotWidth = 70.0f;
constexpr float kStarEndY = 712.0f;
constexpr float kTangentX = 100.0f;
constexpr float kStartTangentY = -100.0f;
constexpr float kEndTangentY = 300.0f;
constexpr int32_t kStarDelayMs = 350;
constexpr int32_t kStarFlightMs = 1150;

constexpr int32_t kKeyU = 0x55;
constexpr int32_t kKeyDigit1 = 0x31;
constexpr int32_t kKeyDigit5 = 0x35;
constexpr int32_t kAllLevelsUnlocked = 1000;

}  // namespace

void GMapScene::flyStar(yvo::BaseNode* starNode) {
  static const int32_t starName = yvo::NameRegistry::intern("Star");
  static const int32_t appear = yvo::NameRegistry::intern("Appear");
  static const int32_t mapEffect = yvo::NameRegistry::intern("MapEffect");
  if (!starNode || !effectsNode_) return;
  yvo::CProfile* profile = activePlayer();
  if (!profile) return;
  // The index modulo kSlotsPerAct gives the slot within the current act. A result of 0 returns
  // before the unsigned subtraction, so 0 never wraps to a huge slot.
  const uint32_t completed =
      static_cast<uint32_t>(profile->getInt("LastCompletedLevelIndex")) % kSlotsPerAct;
  if (completed == 0 || completed - 1 >= levelButtons_.size()) return;
  const uint32_t slot = completed - 1;

  yvo::ControlNode* buttonLook = levelButtons_[slot]->getTemplateRoot();
  yvo::BaseNode* buttonStar = buttonLook ? buttonLook->findChildByName(starName, 1) : nullptr;
  if (!buttonStar) return;
  // The button's own star is told to appear before the flight is built.
  buttonStar->startState(appear, nullptr, -1);

  auto* flight =
      new GSplineMovableNode(yvo::NodeCreationContext(), effectsNode_, getSceneManager());
  flight->delayMs = kStarDelayMs;
  flight->durationMs = kStarFlightMs;
  // Target x by slot: slot 0 gives 219, left of the start at 259, so the curve leaves leftward;
  // slot 2 gives 70 * 2 + 219 = 359, so it leaves rightward. The two tangents are mirrored in x,
  // which bends the path into an arc.
  const float x = kStarSlotWidth * static_cast<float>(slot) + kStarEndX;
  const bool rightward = x > kStarStartX;
  yvo::Array<SplineKey> keys;
  SplineKey from;
  from.position = yvo::Vector2d(kStarStartX, kStarStartY);
  from.tangent = yvo::Vector2d(rightward ? kTangentX : -kTangentX, kStartTangentY);
  SplineKey to;
  to.position = yvo::Vector2d(x, kStarEndY);
  to.tangent = yvo::Vector2d(rightward ? -kTangentX : kTangentX, kEndTangentY);
  keys.append(from);
  keys.append(to);
  flight->setPath(keys);
  // "Effects" keeps the flight until it destroys itself.
  flight->release();

  // The clone becomes a child of the flight at its local origin, so it is drawn wherever the
  // flight carries it. The original star is hidden even if cloning returned null.
  yvo::BaseNode* copy = starNode->clone(flight, getSceneManager());
  if (copy) {
    copy->setPosition(yvo::Vector3d(0.0f, 0.0f, 0.0f));
    copy->startState(mapEffect, nullptr, -1);
  }
  starNode->setVisible(false);
}

void GMapScene::startMapTutorial() {
  stopTutorial();
  yvo::CProfile* profile = activePlayer();
  if (!profile) return;
  // The name uses the full level index, not the per-act slot used by flyStar.
  const yvo::String name =
      yvo::String("MapLevel") + yvo::toString(profile->getInt("LastCompletedLevelIndex"));
  const yvo::String shownKey = yvo::String("ShownTutorial") + name;
  // Debug mode replays a tutorial that was already shown.
  if (!GApplication::isDebugMode() && profile->getBool(shownKey)) return;

  GApplication* application = GApplication::getInstance();
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  if (!application || !files) return;
  const yvo::String path = yvo::String(content::kTutorialFolder) + name + ".xml";
  yvo::IXmlStreamReader* reader = files->openXmlReaderAt(yvo::WString(path.c_str()));
  if (!reader) return;
  yvo::SceneManager* ui = application->getUiSceneManager();
  tutorial_ = new GTutorialController(directChild(this, "Scene"),
                                      ui ? ui->getTemplateCollection() : nullptr,
                                      application->getContentManager());
  tutorial_->load(reader, nullptr, path);
  // The reader stays owned here and is released once load returns.
  reader->release();
  addPreHandler(tutorial_);
  // The shown flag is set only after the file opened, so a missing file lets a later call try
  // again. The profile is not saved here.
  profile->setBool(shownKey, true);
}

void GMapScene::stopTutorial() {
  if (!tutorial_) return;
  // The controller is unregistered as a handler before its reference is dropped.
  removePreHandler(tutorial_);
  tutorial_->release();
  tutorial_ = nullptr;
}

bool GMapScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  const int32_t key = event->virtualKey;
  // Only U and the digits 1 to 5 are developer keys. Outside debug mode, or for any other key, the
  // base class handles the event.
  const bool mapKey = key == kKeyU || (key >= kKeyDigit1 && key <= kKeyDigit5);
  if (!GApplication::isDebugMode() || !mapKey) return GBaseSceneNode::OnKeyUp(event);
  if (key == kKeyU) {
    if (yvo::CProfile* profile = activePlayer()) {
      profile->setInt("MaxUnlockedLevelIndex", kAllLevelsUnlocked);
      refreshLevelButtons();
      profile->save();
    }
    // The key is consumed even when there is no active player.
    return true;
  }
  if (GApplication* application = GApplication::getInstance()) {
    if (yvo::CContentManager* content = application->getContentManager()) content->purgeUnused();
  }
  const yvo::String path =
      yvo::String(content::kComicsScenePrefix) + yvo::toString(key - kKeyDigit1 + 1) + ".zscn";
  showModalFromFile(yvo::WString(path.c_str()), false, stateNavFrom(), stateNavTo());
  return true;
}

}  // namespace plimova
