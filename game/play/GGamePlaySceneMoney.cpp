/*
 * Handles a money-text event: the slot's amount is credited to the level and an effect from a
 * template is shown at the event's place. Most paths credit the amount exactly once, at once or
 * after the coin flight. An event with no level credits nothing, and an event that is posted again
 * for later credits nothing now. If a text is already showing at the same spot, the event is first
 * posted again after kOverlapDelayMs and the shown text is pushed left. If the event cannot be
 * posted again, the new text drifts right. steerMoneyEffect works on the effect's SelfDestruct
 * state by starting or stopping its actions named Left and Right.
 */
#include <cmath>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/Base.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/play/GGamePlayScene.h"

namespace plimova {

namespace {

// An award index passed to updateAward with 1 each time a swap text is shown.
constexpr int32_t kSwapAward = 15;
// Tolerance allowed on each axis in samePlace, compared in double precision.
constexpr double kSamePlace = 1e-6;
// The coin spawner is moved by a random offset in [-5, 5] on x and on y.
constexpr float kCoinScatter = 5.0f;

// All three axes must lie within kSamePlace. For example, x values of 10.0 and 10.0000005 still
// count as the same place.
bool samePlace(const yvo::Vector3d& a, const yvo::Vector3d& b) {
  return std::fabs(static_cast<double>(a.x) - b.x) <= kSamePlace &&
         std::fabs(static_cast<double>(a.y) - b.y) <= kSamePlace &&
         std::fabs(static_cast<double>(a.z) - b.z) <= kSamePlace;
}

// A null manager or a missing template collection gives null, like an unknown name.
yvo::BaseNode* findTemplateIn(yvo::ISceneManager* manager, const char* name) {
  yvo::TemplateCollectionNode* templates = manager ? manager->getTemplateCollection() : nullptr;
  return templates ? templates->findTemplate(yvo::NameRegistry::intern(name)) : nullptr;
}

// A null parent, a missing child, or a child that is not a TextNode all give null, so callers just
// skip that caption.
yvo::TextNode* textChild(yvo::BaseNode* parent, const char* name) {
  return yvo::kind_cast<yvo::TextNode>(
      parent ? parent->findChildByName(yvo::NameRegistry::intern(name), 1) : nullptr);
}

// The effect of a slot: the swap text is the HUD's, the others come with the level.
const char* effectTemplateName(int32_t slot) {
  switch (slot) {
    case kMoneySwap:
      return "SwapText";
    case kMoneyChain:
      return "ChainEffect";
    case kMoneyColorMatch:
      return "CMEffect";
    default:
      return "MoneyEffect";
  }
}

// A null cue, for colour-match and chain money, means OnMoneyText plays no sound.
const char* slotCue(int32_t slot) {
  switch (slot) {
    case kMoneyCheckout:
      return "Checkout";
    case kMoneySwap:
      return "BonusSwap";
    case kMoneyColorMatch:
    case kMoneyChain:
      return nullptr;
    default:
      return "Money";
  }
}

// "+ " before a gain of at least one, then the amount in the "MoneyDollar" text.
yvo::WString moneyCaption(float amount) {
  // The sign is chosen from the rounded value. For example, 2.6 rounds to 3 and shows "+ " with
  // the formatted 3, while 0.4 rounds to 0 and negatives show no prefix. Without a dictionary the
  // bare number is used.
  const int32_t rounded = yvo::roundToInt(amount);
  const yvo::WString number = yvo::WString().append(rounded);
  yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
  yvo::WString caption(rounded >= 1 ? u"+ " : u"");
  caption.append(dictionary ? dictionary->formatText("MoneyDollar", number, yvo::WString(),
                                                     yvo::WString(), yvo::WString())
                            : number);
  return caption;
}

}  // namespace

// Returns quietly when the effect has no Holder child or that child has no SelfDestruct state.
// With drift set, only the action on the toLeft side is started. With drift unset, nothing is
// started and only drifts still running are stopped.
void GGamePlayScene::steerMoneyEffect(yvo::BaseNode* effect, bool drift, bool toLeft) {
  yvo::BaseNode* holder = effect ? effect->findChildByName(nameHolder(), 1) : nullptr;
  yvo::NodeState* state = holder ? holder->getState(nameSelfDestruct()) : nullptr;
  if (!state) return;
  // Stopping a drift may complete the state, and the effect then destroys itself with its
  // states: the effect and the actions are held while they are steered.
  const auto heldEffect = yvo::RefPointer<yvo::BaseNode>::retain(effect);
  // The actions are first gathered into the two lists, so the loop over getActions ends before any
  // action is started or stopped.
  yvo::Array<yvo::RefPointer<yvo::Base>> wanted, unwanted;
  for (yvo::Base* action : state->getActions()) {
    const bool left = action->getName() == nameLeft();
    if (!left && action->getName() != nameRight()) continue;
    // For example, drift=true and toLeft=true keep Left and stop Right. drift=false keeps neither.
    const bool keep = drift && left == toLeft;
    // A drift already stopped has reported once; a second report would end the state early.
    if (!keep && !action->getScheduler()) continue;
    (keep ? wanted : unwanted).append(yvo::RefPointer<yvo::Base>::retain(action));
  }
  // The scheduler is null when the effect is not in a scene, and start then receives null.
  yvo::IScheduler* scheduler = effect->getScene() ? effect->getScene()->getScheduler() : nullptr;
  // The kept drift runs first, so stopping the other one cannot end the state before it.
  for (uint32_t i = 0; i < wanted.size(); ++i) wanted[i]->start(scheduler);
  // Reported, so the state still completes without the drift.
  for (uint32_t i = 0; i < unwanted.size(); ++i) unwanted[i]->stop(false, true);
}

// Always returns true, so the event counts as handled on every path.
bool GGamePlayScene::OnMoneyText(GEventMoneyText* event) {
  GGameLevelScene* level = levelScene_.get();
  if (!level) return true;
  const int32_t slot = event->moneySlot;
  // The credit is clamped to the int range, while the caption below rounds the original float.
  const int32_t credit = yvo::saturateToInt(event->amount);
  yvo::BaseNode* holder = level->getEffectsHolder();
  // Without a place to show the text the money still counts.
  if (!holder) {
    level->addDelayedMoney(slot, credit, 0);
    return true;
  }
  // Flattening z makes the overlap test compare only x and y and places the effect at z 0.
  event->position.z = 0.0f;
  bool overlap = false;
  // Swap texts skip the overlap test. Only the first effect found at the same place is considered.
  if (slot != kMoneySwap) {
    for (uint32_t i = 0; i < holder->getChildCount(); ++i) {
      yvo::BaseNode* shown = holder->getChild(i);
      if (!samePlace(shown->getPosition(), event->position)) continue;
      // Once posted again, this event comes back later and is credited then. The text already
      // shown is sent drifting left to make room.
      if (level->postDelayedMessage(event, kOverlapDelayMs)) {
        steerMoneyEffect(shown, true, true);
        return true;
      }
      // Posting failed, so the text is shown now and steered right further down, away from the one
      // in place.
      overlap = true;
      break;
    }
  } else {
    const yvo::Vector3d& bounds = holder->getBounds();
    // Swap text is always centred in the holder. For example, bounds of (800, 600, 0) give (400,
    // 300, 0).
    event->position = yvo::Vector3d(bounds.x * 0.5f, bounds.y * 0.5f, bounds.z * 0.5f);
    updateAward(kSwapAward, 1);
  }

  GApplication* app = GApplication::getInstance();
  yvo::ISceneManager* world = app ? app->getWorldSceneManager() : nullptr;
  yvo::BaseNode* found =
      findTemplateIn(slot == kMoneySwap ? getSceneManager() : world, effectTemplateName(slot));
  // Without a template, or if cloning fails below, the money is still credited at once.
  if (!found) {
    level->addDelayedMoney(slot, credit, 0);
    return true;
  }
  yvo::BaseNode* effect = found->clone(holder, nullptr);
  if (!effect) {
    level->addDelayedMoney(slot, credit, 0);
    return true;
  }
  effect->setPosition(event->position);
  effect->markTransformDirty();
  effect->setVisible(true);
  // Both captions hang under the effect's Holder child, and either one may be absent.
  yvo::BaseNode* captions = effect->findChildByName(nameHolder(), 1);
  if (yvo::TextNode* text = textChild(captions, "Text")) text->setText(event->text);
  if (yvo::TextNode* money = textChild(captions, "Money"))
    money->setText(moneyCaption(event->amount));
  effect->setState(nameSelfDestruct());
  // With overlap unset this only stops drifts still running, so a fresh text stays in place.
  steerMoneyEffect(effect, overlap, false);

  // Coins fly only for a positive amount and only when a popups layer exists. The spawner template
  // comes from the play scene's own manager.
  yvo::BaseNode* spawner = event->amount > 0.0f && popupsLayer_
                               ? findTemplateIn(getSceneManager(), "MoneySpawnerEffect")
                               : nullptr;
  yvo::BaseNode* coins = spawner ? spawner->clone(popupsLayer_, nullptr) : nullptr;
  if (coins) {
    // The coins run and pause with the level.
    coins->setSceneManager(level->getSceneManager(), level);
    coins->setVisible(true);
    yvo::CRandom* random = yvo::CEngineServices::getInstance()->getRandom();
    const float dx = random->nextFloatRange(-kCoinScatter, kCoinScatter);
    const float dy = random->nextFloatRange(-kCoinScatter, kCoinScatter);
    yvo::Vector3d scattered = event->position;
    scattered += yvo::Vector3d(dx, dy, 0.0f);
    coins->setPosition(scattered);
    coins->markTransformDirty();
    coins->setState(nameSelfDestruct());
    // With coins in flight, the credit waits kCoinFlightMs; otherwise it lands at once.
    level->addDelayedMoney(slot, credit, kCoinFlightMs);
  } else {
    level->addDelayedMoney(slot, credit, 0);
  }
  if (const char* cue = slotCue(slot)) playSound(cue);
  return true;
}

}  // namespace plimova
