// What the shop offers, how the list shows it, and the previews of the hovered offer on the
// club.
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GCharacterNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GShopListNode.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// True when the upgrade table knows the line and the club's current step of it has a type other
// than -1, which here means some step of the line is owned; false when there is no table or the
// line is unknown.
bool hasType(const UpgradesConfiguration* upgrades, const char* line) {
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  return upgrades && upgrades->getSteps(nameId(line), current, next) && current->type != -1;
}

// Offers tied to an object use the ShopItem2 templates and environment offers use the ShopItem1
// templates, each in its "R" form when recommended; the four name ids are computed once, on the
// first call.
int32_t templateFor(const GShopOffer& offer, bool recommended) {
  static const int32_t objectRecommended = nameId(content::kShopItem2RButton);
  static const int32_t object = nameId(content::kShopItem2Button);
  static const int32_t environmentRecommended = nameId(content::kShopItem1RButton);
  static const int32_t environment = nameId(content::kShopItem1Button);
  if (offer.object) return recommended ? objectRecommended : object;
  return recommended ? environmentRecommended : environment;
}

// The path is built from the next step's type name and the setting index; for setting 2 and a type
// named T, an environment offer gives folder+"S2T.png", a pad-type object gives folder+"T_s2.png",
// and any other object gives folder+"T.png".
yvo::String iconPath(const GShopOffer& offer, int32_t settingIndex) {
  const yvo::String type = yvo::NameRegistry::getName(offer.next->type);
  const yvo::String setting = yvo::toString(settingIndex);
  const yvo::String folder(content::kShopIconFolder);
  if (!offer.object) return folder + "S" + setting + type + ".png";
  if (type == yvo::String(content::kShopPadType)) return folder + type + "_s" + setting + ".png";
  return folder + type + ".png";
}

// Null when there is no application or content manager; the loaded content is adopted rather than
// retained, the same way the new GShopOffer is wrapped in makeOffer.
yvo::RefPointer<yvo::IContent> loadIcon(const yvo::String& path) {
  GApplication* app = GApplication::getInstance();
  yvo::CContentManager* content = app ? app->getContentManager() : nullptr;
  if (!content) return nullptr;
  return yvo::RefPointer<yvo::IContent>::adopt(
      content->load(yvo::kContentTypeAtlasTexture, yvo::WString(path.c_str()), true));
}

// Empty text when there is no game dictionary.
yvo::WString dictionaryText(const yvo::String& key) {
  yvo::CDictionary* dictionary = gameDictionary();
  return dictionary ? dictionary->getText(key) : yvo::WString();
}

// The pairwise rule of the offer order: true when j must come before i.
bool comesFirst(const GShopOffer& j, const GShopOffer& i, int32_t levelIndex) {
  // Trace: i and j are both recommended object offers, i at price 100 and j at 300, so the last
  // line gives true and the dearer j moves ahead; an object offer j also beats an environment
  // offer i even when only i is recommended, because that check runs before recommendation is
  // compared again.
  const bool recommendedI = GGameShopScene::isRecommended(i, levelIndex);
  const bool recommendedJ = GGameShopScene::isRecommended(j, levelIndex);
  if (!recommendedI && recommendedJ) return true;
  if (!i.object && j.object) return true;
  return recommendedI == recommendedJ && !i.object == !j.object && i.next->price < j.next->price;
}

}  // namespace

// False for an offer without a next step; otherwise the offer is recommended once the level index
// has reached the step's recommendedLevel.
bool GGameShopScene::isRecommended(const GShopOffer& offer, int32_t levelIndex) {
  return offer.next && offer.next->recommendedLevel <= levelIndex;
}

// A type named X with the suffix "Show" gives the name id of "XShow".
int32_t GGameShopScene::typeState(int32_t type, const char* suffix) {
  return nameId((yvo::NameRegistry::getName(type) + suffix).c_str());
}

// n = 3 gives the name id of "Up3".
int32_t GGameShopScene::environmentLine(int32_t n) {
  return nameId(yvo::String("Up").append(n).c_str());
}

// The hint is hidden even when there is no offer at the index; in that case previewIndex_ keeps
// its old value.
void GGameShopScene::previewOfferAt(int32_t index) {
  hideHint();
  if (!offerAt(index)) return;
  previewIndex_ = index;
  previewOffer();
}

// The item data is a raw pointer set by refreshOfferList; the offer stays alive because
// previousOffers_ holds the same references.
GShopOffer* GGameShopScene::offerAt(int32_t index) const {
  if (!itemsList_) return nullptr;
  return static_cast<GShopOffer*>(itemsList_->getItemData(index));
}

// No offer when there is no table, the line is unknown, the line has no next step, or the next
// step belongs to a later level.
yvo::RefPointer<GShopOffer> GGameShopScene::makeOffer(int32_t lineName,
                                                      yvo::BaseNode* object) const {
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  if (!upgrades_ || !upgrades_->getSteps(lineName, current, next) || !next) return nullptr;
  if (next->levelIndex > getLevelIndex()) return nullptr;
  // A masseur needs a table to work at, a fitness trainer her place.
  const bool firstHire = current->type == -1 && next->type != -1;
  if (firstHire && current->name == nameId("Masseur") && !hasType(upgrades_.get(), "MassageTable1"))
    return nullptr;
  if (firstHire && current->name == nameId("Fitness") && !hasType(upgrades_.get(), "FitnessPlace1"))
    return nullptr;
  // The offer takes its own references: it adopts the fresh object and retains the existing steps
  // and the level object.
  auto offer = yvo::RefPointer<GShopOffer>::adopt(new GShopOffer());
  offer->current = yvo::RefPointer<UpgradeStep>::retain(current);
  offer->next = yvo::RefPointer<UpgradeStep>::retain(next);
  offer->object = yvo::RefPointer<yvo::BaseNode>::retain(object);
  return offer;
}

// The overlay receives the address of money_, so later budget changes are visible through it. It
// gets next only when a step is owned, the next step exists, its level has been reached and, when
// requiredOnly is set, that step is required.
void GGameShopScene::showUpgradeOverlay(GObjectNode* object, bool requiredOnly) {
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  if (!object || !upgrades_ || !upgrades_->getSteps(object->getName(), current, next)) return;
  const bool shown = current->type != -1 && next && next->levelIndex <= getLevelIndex() &&
                     (!requiredOnly || next->required);
  object->setUpgradeMode(true, &money_, current, shown ? next : nullptr);
}

void GGameShopScene::dim(yvo::BaseNode* node) const {
  if (node) node->setTintColor(yvo::Color(kDimTint));
}

// -1 stands for no name here, and it yields an empty result just as a missing background does.
yvo::Array<yvo::BaseNode*> GGameShopScene::backgroundChildrenWithState(int32_t stateName) const {
  yvo::Array<yvo::BaseNode*> found;
  yvo::BaseNode* background = levelScene_ ? levelScene_->getBackground() : nullptr;
  if (!background || stateName == -1) return found;
  for (uint32_t i = 0; i < background->getChildCount(); ++i) {
    if (background->getChild(i)->getState(stateName)) found.append(background->getChild(i));
  }
  return found;
}

void GGameShopScene::setBackgroundState(int32_t stateName) const {
  yvo::BaseNode* background = levelScene_ ? levelScene_->getBackground() : nullptr;
  if (background && stateName != -1) background->setState(stateName);
}

// Everything is dimmed here; previewOffer later tints only the offer being looked at white.
void GGameShopScene::refreshLooks() {
  GGameLevelScene* level = levelScene_.get();
  if (!level) return;
  for (GLocationNode* location : level->getLocations()) {
    showUpgradeOverlay(location, false);
    dim(location);
  }
  for (GStaffNode* member : level->getStaff()) {
    showUpgradeOverlay(member, false);
    dim(member);
  }
  if (GHeroNode* hero = level->getHero()) {
    showUpgradeOverlay(hero, false);
    dim(hero);
  }
}

// A full refresh also redoes the dimming, overlays, sandwich panel and the list of upgrades to
// introduce; both kinds of refresh rearrange the pads, update the bought text, enable Continue and
// rebuild the list.
void GGameShopScene::refreshShop(bool full) {
  GGameLevelScene* level = levelScene_.get();
  if (!level) return;
  const int32_t levelIndex = getLevelIndex();
  if (full) {
    if (yvo::BaseNode* background = level->getBackground()) {
      for (uint32_t i = 0; i < background->getChildCount(); ++i) dim(background->getChild(i));
    }
    refreshLooks();
    // The panel is looked up again on each full refresh and is visible only while some
    // SandwichMachine step is owned.
    sandwichPanel_ = directChild(level->getBackground(), "Sandwich2");
    if (sandwichPanel_) sandwichPanel_->setVisible(hasType(upgrades_.get(), "SandwichMachine"));
  }
  level->arrangeDancePads();
  showBoughtText();
  if (continueButton_) continueButton_->setEnabled(true);
  if (full && upgrades_) {
    // Steps this level gives for free are introduced in the level by their tutorials.
    for (GLocationNode* location : level->getLocations()) {
      UpgradeStep* current = nullptr;
      UpgradeStep* next = nullptr;
      if (!upgrades_->getSteps(location->getName(), current, next)) continue;
      // A free step is one whose price is 0 and whose level is this very level.
      if (current->levelIndex == levelIndex && current->price == 0) {
        level->addUpgradeToIntroduce(current->type);
      }
    }
  }
  refreshOfferList();
}

void GGameShopScene::refreshOfferList() {
  GShopListNode* list = itemsList_;
  GGameLevelScene* level = levelScene_.get();
  if (!list || !level) return;
  // Captured before the rebuild so the scroll position can be carried over.
  const int32_t oldTop = list->getTopItem();
  const int32_t oldCount = list->getItemCount();
  const int32_t levelIndex = getLevelIndex();

  yvo::Array<yvo::RefPointer<GShopOffer>> offers;
  auto add = [&](int32_t line, yvo::BaseNode* object) {
    yvo::RefPointer<GShopOffer> offer = makeOffer(line, object);
    if (offer) offers.append(offer);
  };
  // Offers are collected as staff, then the hero, then locations, then Up1 to Up6; because the
  // order rule is not strict, this starting order affects the result.
  for (GStaffNode* member : level->getStaff()) add(member->getName(), member);
  if (GHeroNode* hero = level->getHero()) add(hero->getName(), hero);
  for (GLocationNode* location : level->getLocations()) add(location->getName(), location);
  for (int32_t n = 1; n <= kEnvironmentLines; ++n) {
    add(environmentLine(n), nullptr);
  }

  // Recommended first, objects before the environment, dearer first; kept in exactly this
  // pairwise form, which is no strict order.
  const uint32_t count = offers.size();
  // For each position i, any later offer j that comesFirst is swapped into i, so position i ends
  // up holding whichever offer won its last comparison.
  for (uint32_t i = 0; i < count; ++i) {
    for (uint32_t j = i + 1; j < count; ++j) {
      if (comesFirst(*offers[j], *offers[i], levelIndex)) {
        yvo::RefPointer<GShopOffer> swapped = offers[i];
        offers[i] = offers[j];
        offers[j] = swapped;
      }
    }
  }

  // An offer is new when no earlier offer had its object; each match uses one earlier offer,
  // so offers without object pair off one by one.
  yvo::Array<bool> isNew;
  // The copy lets matched entries be erased without touching previousOffers_. Example: two earlier
  // environment offers and three now means the first two are matched and the third counts as new.
  yvo::Array<yvo::RefPointer<GShopOffer>> earlier = previousOffers_;
  for (uint32_t i = 0; i < count; ++i) {
    bool matched = false;
    for (uint32_t k = 0; k < earlier.size(); ++k) {
      if (earlier[k]->object.get() == offers[i]->object.get()) {
        earlier.erase(k);
        matched = true;
        break;
      }
    }
    isNew.append(!matched);
  }
  // The next refresh compares against these, and they keep the raw item data pointers valid.
  previousOffers_ = offers;

  // Setting 0 is used when there is no level config.
  const int32_t settingIndex = level->getLevelConfig() ? level->getLevelConfig()->settingIndex : 0;
  list->setItemCount(static_cast<int32_t>(count));
  for (uint32_t j = 0; j < count; ++j) {
    const GShopOffer& offer = *offers[j];
    const int32_t item = static_cast<int32_t>(j);
    list->setItemTemplate(item, templateFor(offer, isRecommended(offer, levelIndex)));
    // An item is clickable only while the budget covers the next step's price.
    list->setItemEnabled(item, money_ >= offer.next->price);
    list->setItemString(item, 0, moneyText(offer.next->price));
    yvo::RefPointer<yvo::IContent> icon = loadIcon(iconPath(offer, settingIndex));
    // Only atlas textures are used; a failed load or any other content type leaves the item
    // without an image.
    list->setItemImage(item, 0,
                       icon && icon->getTypeCode() == yvo::CAtlasTexture::kContentType
                           ? static_cast<yvo::CAtlasTexture*>(icon.get())
                           : nullptr);
    list->setItemData(item, offers[j].get());
  }

  const int32_t newCount = static_cast<int32_t>(count);
  // Example: oldTop 4, oldCount 12, newCount 10, slideIndex_ -1; since 4+6 >= 10 and -1 < 4, the
  // top becomes 4-(12-10) = 2. Otherwise the list keeps the old top.
  if (oldTop + 6 >= newCount && slideIndex_ < oldTop) {
    list->setTopItem(oldTop - (oldCount - newCount));
  } else {
    list->setTopItem(oldTop);
  }

  // Only visible elements of new offers play Grow.
  static const int32_t grow = nameId("Grow");
  for (uint32_t j = 0; j < count; ++j) {
    if (!isNew[j]) continue;
    yvo::BaseNode* element = list->getElement(list->slotOfItem(static_cast<int32_t>(j)));
    if (element && element->isVisible()) element->startState(grow, nullptr, -1);
  }

  // Hover states follow the changed list at once.
  yvo::CYVODevice* device = yvo::getDevice();
  // A mouse move at the last pointer position is posted to the scene manager, so hover states are
  // checked again without the pointer moving.
  yvo::CMouseCursor* cursor = device ? device->getMouseCursor() : nullptr;
  yvo::ISceneManager* manager = getSceneManager();
  if (cursor && manager) {
    const yvo::CMouseCursor::Position at = cursor->lastPointerPosition();
    auto move = yvo::RefPointer<yvo::CEventInputMouseMove>::adopt(
        new yvo::CEventInputMouseMove(at.x, at.y));
    if (yvo::SceneManager* scenes = manager->asSceneManager())
      manager->postEvent(scenes, yvo::kDispatchChildrenThenSelf, move.get());
  }
}

// An environment offer lights the background children that have a state for the next type, then
// sets the background to that type and then to "<type>Show". An object offer gets the hint, the
// step on the object, the overlay with next, and a white tint.
void GGameShopScene::previewOffer() {
  GShopOffer* offer = offerAt(previewIndex_);
  if (!offer) return;
  const UpgradeStep& next = *offer->next;
  if (!offer->object) {
    for (yvo::BaseNode* decor : backgroundChildrenWithState(next.type)) {
      decor->setTintColor(yvo::Color(kWhiteTint));
    }
    setBackgroundState(next.type);
    setBackgroundState(typeState(next.type, "Show"));
    return;
  }
  auto* object = yvo::kind_cast<GObjectNode>(offer->object.get());
  if (!object || !hintNode_) return;
  const yvo::String type = yvo::NameRegistry::getName(next.type);
  showHint(object, dictionaryText(type), dictionaryText(type + content::kShopInfoSuffix));
  // Characters are shown with -1; other objects are shown with the next step's type.
  if (object->isKindOf(GCharacterNode::kTypeId)) {
    object->show(-1);
  } else {
    object->show(next.type);
  }
  const bool location = object->isKindOf(GLocationNode::kTypeId);
  // For SandwichMachine2 or 3 the panel is shown, and its first child is visible only for
  // SandwichMachine3.
  if (location &&
      (type == yvo::String("SandwichMachine2") || type == yvo::String("SandwichMachine3"))) {
    if (sandwichPanel_) {
      sandwichPanel_->setVisible(true);
      if (sandwichPanel_->getChildCount() > 0) {
        sandwichPanel_->getChild(0)->setVisible(type != yvo::String("SandwichMachine2"));
      }
    }
  }
  object->setUpgradeMode(true, &money_, offer->current.get(), offer->next.get());
  object->setTintColor(yvo::Color(kWhiteTint));
  // A previewed location can change the layout, so the dance pads are arranged again.
  if (location && levelScene_) levelScene_->arrangeDancePads();
}

// Reverses previewOffer: the object is hidden back to its current step, or the decor is dimmed and
// the background is set to the current type and then to "<next>Hide". previewIndex_ is cleared
// only when there was an offer.
void GGameShopScene::unpreviewOffer() {
  GShopOffer* offer = offerAt(previewIndex_);
  if (!offer) return;
  const UpgradeStep& current = *offer->current;
  const UpgradeStep& next = *offer->next;
  if (auto* object = yvo::kind_cast<GObjectNode>(offer->object.get())) {
    const bool location = object->isKindOf(GLocationNode::kTypeId);
    if (object->isKindOf(GCharacterNode::kTypeId)) {
      object->hide(-1);
    } else {
      object->hide(current.type);
    }
    // Going back to SandwichMachine1 hides the panel's first child; the panel itself stays
    // visible.
    if (location && current.type == nameId("SandwichMachine1") && sandwichPanel_ &&
        sandwichPanel_->getChildCount() > 0) {
      sandwichPanel_->getChild(0)->setVisible(false);
    }
    showUpgradeOverlay(object, false);
    dim(object);
    if (location && levelScene_) levelScene_->arrangeDancePads();
  } else if (!offer->object) {
    for (yvo::BaseNode* decor : backgroundChildrenWithState(next.type)) dim(decor);
    setBackgroundState(current.type);
    setBackgroundState(typeState(next.type, "Hide"));
  }
  previewIndex_ = -1;
}

// The hint starts the state named after the object, and its depth is then forced to kHintDepth;
// OnAppear starts only if it is not already the current state, so it does not restart.
void GGameShopScene::showHint(yvo::BaseNode* object, const yvo::WString& title,
                              const yvo::WString& text) {
  if (!hintNode_ || !object) return;
  if (auto* titleText = directChildOfKind<yvo::TextNode>(hintNode_, "Title")) {
    titleText->setText(title);
  }
  if (auto* body = directChildOfKind<yvo::TextNode>(hintNode_, "Text")) body->setText(text);
  hintNode_->startState(object->getName(), nullptr, -1);
  yvo::Vector3d position = hintNode_->getPosition();
  position.z = kHintDepth;
  hintNode_->setPosition(position);
  hintNode_->markTransformDirty();
  static const int32_t appear = nameId("OnAppear");
  yvo::NodeState* currentState = hintNode_->getCurrentState();
  if (!currentState || currentState->getNameId() != appear) {
    hintNode_->startState(appear, nullptr, -1);
  }
}

// Does nothing when the hint is already hidden or already in OnDisappear.
void GGameShopScene::hideHint() {
  static const int32_t disappear = nameId("OnDisappear");
  if (!hintNode_ || !hintNode_->isVisible()) return;
  yvo::NodeState* currentState = hintNode_->getCurrentState();
  if (currentState && currentState->getNameId() == disappear) return;
  hintNode_->startState(disappear, nullptr, -1);
}

// Leaving an Up<n> node whose line still has a next step puts the background into "Up<n>Back" and
// returns true. Leaving any node that sits inside the items list ends the preview.
bool GGameShopScene::OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event) {
  GBaseSceneNode::OnHoverOutNotify(event);
  hideHint();
  yvo::BaseNode* node = event->oldNode;
  if (!node) return false;
  for (int32_t n = 1; n <= kEnvironmentLines; ++n) {
    const yvo::String line = yvo::String("Up").append(n);
    if (node->getName() != nameId(line.c_str())) continue;
    UpgradeStep* current = nullptr;
    UpgradeStep* next = nullptr;
    if (upgrades_ && upgrades_->getSteps(node->getName(), current, next) && next) {
      setBackgroundState(nameId((line + "Back").c_str()));
    }
    return true;
  }
  // The walk goes up through the parents, so hovering out of a deep child of a list item still
  // counts as leaving the list.
  for (yvo::BaseNode* inside = node; inside; inside = inside->getParent()) {
    if (inside == itemsList_) {
      unpreviewOffer();
      previewIndex_ = -1;
      return false;
    }
  }
  return false;
}

}  // namespace plimova
