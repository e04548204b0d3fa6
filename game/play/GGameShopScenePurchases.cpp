// Buying in the shop: a step of a line is paid from the budget, the club changes on the spot,
// the price flies off the object, and the offers slide into the bought one's place.
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/StaffConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GShopListNode.h"
#include "game/widgets/GSelfDestructNode.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// The line's next step when it can be bought at the level with the money, else null.
UpgradeStep* affordableNext(const UpgradesConfiguration* upgrades, int32_t line, int32_t levelIndex,
                            int32_t money) {
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  // Null upgrades, a line getSteps does not know, or a line already at its last step (no next) all
  // give null, so no offer is made for it.
  if (!upgrades || !upgrades->getSteps(line, current, next) || !next) return nullptr;
  // Both gates are inclusive: a step of level 4 is open at level 4, and money equal to the price
  // buys it, leaving exactly 0.
  if (next->levelIndex > levelIndex || money < next->price) return nullptr;
  return next;
}

yvo::KeyFrame* firstKeyFrame(const yvo::NodeState* state) {
  // A missing state, or one without actions, gives null; otherwise only the first action is looked
  // at, through castToKeyFrameAction.
  if (!state || state->getActions().empty()) return nullptr;
  return yvo::castToKeyFrameAction(state->getActions()[0]);
}

}  // namespace

void GGameShopScene::buyOffer(int32_t index) {
  // Holds its own reference so the offer stays alive while the purchase refreshes the list it came
  // from.
  yvo::RefPointer<GShopOffer> offer = yvo::RefPointer<GShopOffer>::retain(offerAt(index));
  if (!offer) return;
  // Compared after the purchase: a shorter list means the bought card vanished and the cards after
  // it must slide into its place.
  const int32_t oldCount = itemsList_->getItemCount();
  // Read by slideOffers, which does nothing while this is -1 and sets it back to -1 when it is
  // done.
  slideIndex_ = index;

  // The bought card leaves in a copy of its own while the list changes underneath.
  yvo::BaseNode* element = itemsList_->getElement(itemsList_->slotOfItem(index));
  // The index maps to a slot through slotOfItem; only a card that exists and is on screen gets a
  // flying copy.
  if (element && element->isVisible()) {
    auto* flying = new GSelfDestructNode(yvo::NodeCreationContext(), itemsList_, getSceneManager());
    yvo::Vector3d at = element->getPosition();
    // Offset on z by kFlyingCopyDepth from the card it copies, so it stays apart from the cards
    // that slide under it.
    at.z += kFlyingCopyDepth;
    flying->setPosition(at);
    flying->markTransformDirty();
    if (yvo::BaseNode* copy = element->clone(flying, nullptr)) {
      // The holder carries the position, so the clone sits at the holder's origin.
      copy->setPosition(yvo::Vector3d(0.0f, 0.0f, 0.0f));
      copy->markTransformDirty();
    }
    flying->setState(GGamePlayScene::nameSelfDestruct());
    // This gives up the reference new returned; the holder was parented to itemsList_ at its
    // construction.
    flying->release();
  }
  // The remembered offer at this index is dropped whether or not the purchase then succeeds; a
  // negative or too large index leaves the vector as it is.
  if (index >= 0 && static_cast<uint32_t>(index) < previousOffers_.size()) {
    previousOffers_.erase(static_cast<uint32_t>(index));
  }

  bool bought = false;
  // No object means an environment upgrade; an object that is neither a place nor a staff member
  // leaves bought false, and nothing changes hands.
  if (!offer->object) {
    bought = buyEnvironmentUpgrade(offer.get());
  } else if (auto* location = yvo::kind_cast<GLocationNode>(offer->object.get())) {
    bought = buyLocation(location);
  } else if (auto* member = yvo::kind_cast<GStaffNode>(offer->object.get())) {
    bought = buyStaff(member);
  }
  if (!bought) return;
  // When the list kept its length (the line has a further step, now offered in the same card),
  // nothing slides.
  if (itemsList_->getItemCount() < oldCount) slideOffers(true);
  // The offer that took the bought one's place.
  previewOfferAt(index);
}

bool GGameShopScene::buyLocation(GLocationNode* location) {
  GGameLevelScene* level = levelScene_.get();
  ObjectConfigurations* objects = level ? level->getObjectConfigurations() : nullptr;
  UpgradeStep* next =
      location ? affordableNext(upgrades_.get(), location->getName(), getLevelIndex(), money_)
               : nullptr;
  LocationConfig* config = next && objects ? objects->findLocation(next->type) : nullptr;
  // A null config covers every failure above: no level, no object configurations, no location, a
  // step not affordable, or a step of an unknown type. So level and location are non-null from
  // here on.
  if (!config) return false;
  // A reference of its own keeps the step alive for the rest of the purchase while the upgrade
  // table's current step changes.
  const auto step = yvo::RefPointer<UpgradeStep>::retain(next);
  // Shown before the money drops, at the place's position, with the step's price: a price of 250
  // shows -250.
  showSpendEffect(location, step->price);
  upgrades_->setCurrentStep(location->getName(), step->type);
  // Cannot go below zero, because affordableNext already required money_ to be at least the price.
  money_ -= step->price;
  location->setTemplateName(config->name);
  // A place bought without a preview (a new pad) was hidden until now.
  location->setVisible(true);
  location->setColor(0);
  location->setLocationConfig(config);
  location->setLevelScene(level);
  // A required step changes the club's look and reloads the whole shop; an optional one re-lays
  // the dance pads and refreshes only the offers.
  if (step->required) {
    refreshLooks();
    refreshShop(false);
  } else {
    level->arrangeDancePads();
    showUpgradeOverlay(location, false);
    refreshOfferList();
  }
  location->startState(nameId(content::kStateHideBought), nullptr, -1);
  showMoney();
  // Queued on the level so the new step can be introduced there.
  level->addUpgradeToIntroduce(step->type);
  playSound(content::kCueShopBought);
  return true;
}

bool GGameShopScene::buyStaff(GStaffNode* member) {
  GGameLevelScene* level = levelScene_.get();
  ObjectConfigurations* objects = level ? level->getObjectConfigurations() : nullptr;
  UpgradeStep* next =
      member ? affordableNext(upgrades_.get(), member->getName(), getLevelIndex(), money_)
             : nullptr;
  // As for places, a null config means nothing is bought and money_ is untouched; a non-null
  // config also proves that level and member are non-null.
  StaffConfig* config = next && objects ? objects->findStaff(next->type) : nullptr;
  if (!config) return false;
  const auto step = yvo::RefPointer<UpgradeStep>::retain(next);
  showSpendEffect(member, step->price);
  upgrades_->setCurrentStep(member->getName(), step->type);
  money_ -= step->price;
  member->setStaffConfig(config);
  member->setLevelScene(level);
  // Same split as for places, but without the pad layout or a hide-bought animation.
  if (step->required) {
    refreshLooks();
    refreshShop(false);
  } else {
    showUpgradeOverlay(member, false);
    refreshOfferList();
  }
  showMoney();
  level->addUpgradeToIntroduce(step->type);
  playSound(content::kCueShopBought);
  return true;
}

bool GGameShopScene::buyEnvironmentUpgrade(GShopOffer* offer) {
  // The disabled card cannot be clicked, but an event can still name it: never below zero.
  if (!offer || !offer->next || !upgrades_ || money_ < offer->next->price) return false;
  // Unlike the object purchases, only presence and money are checked here, not the step's level;
  // step->name stands for the line in the table.
  const auto step = offer->next;
  upgrades_->setCurrentStep(step->name, step->type);
  money_ -= step->price;
  // The background first goes to the step's own state, then to that type's hide-bought state.
  setBackgroundState(step->type);
  setBackgroundState(typeState(step->type, content::kStateHideBought));
  refreshOfferList();
  showMoney();
  playSound(content::kCueShopBought);
  return true;
}

void GGameShopScene::showSpendEffect(yvo::BaseNode* object, int32_t price) {
  GApplication* app = GApplication::getInstance();
  yvo::SceneManager* world = app ? app->getWorldSceneManager() : nullptr;
  yvo::BaseNode* holder = levelScene_ ? levelScene_->getEffectsHolder() : nullptr;
  yvo::TemplateCollectionNode* templates = world ? world->getTemplateCollection() : nullptr;
  yvo::BaseNode* found =
      templates ? templates->findTemplate(nameId(content::kMoneyEffectShop)) : nullptr;
  // There is no effect without an effects holder, the money template in the world's template
  // collection, or an object.
  if (!holder || !found || !object) return;
  yvo::BaseNode* effect = found->clone(holder, nullptr);
  if (!effect) return;
  yvo::Vector3d at = object->getPosition();
  // Offset by kSpendEffectRise toward smaller y from the object's position.
  at.y -= kSpendEffectRise;
  effect->setPosition(at);
  effect->markTransformDirty();
  effect->setVisible(true);
  effect->setState(GGamePlayScene::nameSelfDestruct());
  yvo::BaseNode* captions = directChild(effect, "Holder");
  if (auto* text = directChildOfKind<yvo::TextNode>(captions, "Text"))
    text->setText(yvo::WString());
  if (auto* money = directChildOfKind<yvo::TextNode>(captions, "Money")) {
    yvo::CDictionary* dictionary = gameDictionary();
    // The price is negated, so 250 reads -250. It goes through the dictionary's MoneyDollar
    // format, or is shown bare when there is no dictionary.
    const yvo::WString amount = yvo::WString().append(-price);
    money->setText(dictionary ? dictionary->formatText("MoneyDollar", amount, yvo::WString(),
                                                       yvo::WString(), yvo::WString())
                              : amount);
  }
  // Straight up: neither drift.
  GGamePlayScene::steerMoneyEffect(effect, false, false);
}

void GGameShopScene::slideOffers(bool toLeft) {
  GShopListNode* list = itemsList_;
  yvo::BaseNode* elementTemplate = list ? list->getElementTemplate() : nullptr;
  // Needs an element template to read the slide from, and a slide started by buyOffer.
  if (!elementTemplate || slideIndex_ == -1) return;
  const int32_t name = nameId(toLeft ? "SlideL" : "SlideR");
  // The template's first key frame is the model; its vector values are offsets, not places.
  yvo::KeyFrame* model = firstKeyFrame(elementTemplate->getState(name));
  if (!model) return;
  // Going left walks toward higher slots: every card after the bought one moves toward the gap.
  const int32_t step = toLeft ? 1 : -1;
  // The loop has no end condition of its own; the walk stops at the first missing or hidden
  // element.
  for (int32_t slot = list->slotOfItem(slideIndex_);; slot += step) {
    yvo::BaseNode* element = list->getElement(slot);
    if (!element || !element->isVisible()) break;
    const yvo::Vector3d p = element->getPosition();
    // The template's values are written relative to the element: each copy gets its place.
    if (yvo::KeyFrame* own = firstKeyFrame(element->getState(name))) {
      // Frame and value counts are the smaller of the model's and the card's, so neither key frame
      // is indexed past its own length.
      const uint32_t frames = own->getFrameCount() < model->getFrameCount()
                                  ? own->getFrameCount()
                                  : model->getFrameCount();
      for (uint32_t f = 0; f < frames; ++f) {
        const yvo::KeyFrame::Frame& from = model->getFrame(f);
        yvo::KeyFrame::Frame& to = own->getFrame(f);
        const uint32_t values =
            to.values.size() < from.values.size() ? to.values.size() : from.values.size();
        for (uint32_t v = 0; v < values; ++v) {
          const auto* relative = yvo::kind_cast<yvo::CPropertyDataVector3d>(from.values[v].get());
          // Values that are not 3-d vectors keep the card's own value.
          if (!relative) continue;
          yvo::Vector3d placed = relative->getValue();
          // For example, a model offset (-120, 0, 0) on a card at (360, 40, 0) gives the frame
          // value (240, 40, 0).
          placed += p;
          to.values[v] = yvo::CPropertyDataVector3d::create(placed);
        }
      }
    }
    // Started even when the card has no key frame of its own to rewrite.
    element->startState(name, nullptr, -1);
  }
  // Reset so a second call does nothing until the next purchase sets it again.
  slideIndex_ = -1;
}

}  // namespace plimova
