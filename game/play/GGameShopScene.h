#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "game/app/GBaseSceneNode.h"

namespace yvo {
class CEventInputKeyUp;
class CEventListItemClicked;
class CEventListItemNotify;
class CEventNodeClickFinishedNotify;
class CEventNodeHoverOutNotify;
class CEventNodeSceneTransitionBegin;
class CEventNodeSceneTransitionEnd;
class ControlNode;
class TextNode;
}  // namespace yvo

namespace plimova {

class GEventShopItemClicked;
class GEventShopItemHovered;
class GGameLevelScene;
class GLocationNode;
class GObjectNode;
class GShopListNode;
class GStaffNode;
class GTutorialController;
class UpgradeStep;
class UpgradesConfiguration;

// One thing the shop offers: the next step of an upgrade line, with the step the club has
// and the level object the line upgrades (none for an environment line).
class GShopOffer : public yvo::RefCounted {
 public:
  yvo::RefPointer<UpgradeStep> current;
  yvo::RefPointer<UpgradeStep> next;
  yvo::RefPointer<yvo::BaseNode> object;
};

// The upgrade shop between the days of an act: it shows the club itself, dimmed, with the
// next steps of its upgrade lines as offers in a scrolling list, a budget made of the act's
// earnings less what the club already owns, and buys a step when an offer or the object is
// clicked. Continue saves what is owned and hands the level to a new game-play scene.
//
// The class is spread over GGameShopScene.cpp (life cycle, budget, buttons, saving, the
// shop's tutorial), GGameShopSceneOffers.cpp (offers, list, previews and the hint) and
// GGameShopScenePurchases.cpp (purchases, the spend effect and the sliding elements).
class GGameShopScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1112)

 public:
  static constexpr int32_t kLevelsPerAct = 11;
  // Objects that are not being looked at are shown in this grey.
  static constexpr uint32_t kDimTint = 0xFF888888u;
  static constexpr uint32_t kWhiteTint = 0xFFFFFFFFu;
  static constexpr int32_t kEnvironmentLines = 6;
  // The hint stands above the club and the list.
  static constexpr float kHintDepth = 3000.0f;
  // The price flies off this far above the object bought.
  static constexpr float kSpendEffectRise = 50.0f;
  // An offer copy leaves in front of the elements it came from.
  static constexpr float kFlyingCopyDepth = 100.0f;
  // What the developer key adds to the budget.
  static constexpr int32_t kDebugMoney = 10000;

  GGameShopScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GGameShopScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  // Esc does nothing in the shop; the developer's numpad + adds money.
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event) override;
  bool OnListItemClicked(yvo::CEventListItemClicked* event) override;
  bool OnListItemNotify(yvo::CEventListItemNotify* event) override;
  bool OnShopItemClicked(GEventShopItemClicked* event);
  bool OnShopItemHovered(GEventShopItemHovered* event);

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;

  // The 30 ms callback: drops the shop's tutorial once it has ended.
  bool OnUpdate(uint32_t elapsed) override;

  // ---- Life cycle (GGameShopScene.cpp) ----
  // Takes the level and the upgrade table of its act; false for a null level or a shop
  // without "Scene".
  bool setLevel(GGameLevelScene* levelScene, UpgradesConfiguration* upgrades);
  // The act's earnings before this level less the price of what the club owns, at least 0.
  int32_t computeBudget() const;
  // The budget in the money text; "BoughtText" shows when nothing new can be had.
  void showMoney();
  // The owned steps as the profile keys "Level<n>Locations", "Level<n>Staff", "Level<n>Env".
  void saveUpgrades();
  void clearTutorial();
  // The level index of the level shown, 0 without one.
  int32_t getLevelIndex() const;

  // ---- Offers, list and previews (GGameShopSceneOffers.cpp) ----
  // The offer of the line's next step, or null when none can be had at this level.
  yvo::RefPointer<GShopOffer> makeOffer(int32_t lineName, yvo::BaseNode* object) const;
  void refreshShop(bool full);
  void refreshOfferList();
  void showUpgradeOverlay(GObjectNode* object, bool requiredOnly);
  void previewOffer();
  void unpreviewOffer();
  void showHint(yvo::BaseNode* object, const yvo::WString& title, const yvo::WString& text);
  // The hint goes; the offer at the index, when there is one, is previewed.
  void previewOfferAt(int32_t index);
  void hideHint();
  // The offer the list holds at the index, or null.
  GShopOffer* offerAt(int32_t index) const;
  static bool isRecommended(const GShopOffer& offer, int32_t levelIndex);

  // ---- Purchases (GGameShopScenePurchases.cpp) ----
  void buyOffer(int32_t index);
  bool buyLocation(GLocationNode* location);
  bool buyStaff(GStaffNode* member);
  bool buyEnvironmentUpgrade(GShopOffer* offer);
  void showSpendEffect(yvo::BaseNode* object, int32_t price);
  void slideOffers(bool toLeft);

  // ---- State, for the tests ----
  yvo::ControlNode* getContinueButton() const { return continueButton_; }
  yvo::TextNode* getMoneyText() const { return moneyText_; }
  yvo::TextNode* getLevelText() const { return levelText_; }
  yvo::BaseNode* getBoughtText() const { return boughtText_; }
  GShopListNode* getItemsList() const { return itemsList_; }
  yvo::BaseNode* getSkipTutorialButton() const { return skipTutorialButton_; }
  yvo::BaseNode* getHintNode() const { return hintNode_; }
  yvo::BaseNode* getSandwichPanel() const { return sandwichPanel_; }
  GGameLevelScene* getLevelScene() const { return levelScene_.get(); }
  UpgradesConfiguration* getUpgrades() const { return upgrades_.get(); }
  GTutorialController* getTutorial() const { return tutorial_.get(); }
  const yvo::Array<yvo::RefPointer<GShopOffer>>& getPreviousOffers() const {
    return previousOffers_;
  }
  int32_t getMoney() const { return money_; }
  void setMoney(int32_t money) { money_ = money; }
  int32_t getPreviewIndex() const { return previewIndex_; }
  int32_t getSlideIndex() const { return slideIndex_; }
  float getSavedGroupVolume() const { return savedGroupVolume_; }

 private:
  bool isTopScene() const;
  // Overlays and tints of every location, staff member and the heroine.
  void refreshLooks();
  // "BoughtText" shows exactly when nothing new can be had at this level.
  void showBoughtText();
  // The name id of the state named after a step's Type with the suffix.
  static int32_t typeState(int32_t type, const char* suffix);
  // The name id of environment line "Up<n>".
  static int32_t environmentLine(int32_t n);
  void loadTutorial();
  void shareShopStates();
  void dim(yvo::BaseNode* node) const;
  // The children of the level's "Bg" that have a state of the name.
  yvo::Array<yvo::BaseNode*> backgroundChildrenWithState(int32_t stateName) const;
  void setBackgroundState(int32_t stateName) const;
  // Continue: the play scene over the shop, with everything bought.
  bool continueToPlay();

  yvo::ControlNode* continueButton_ = nullptr;
  yvo::TextNode* moneyText_ = nullptr;
  float moneyTextScale_ = 1.0f;  // as the scene file gives it
  yvo::TextNode* levelText_ = nullptr;
  yvo::BaseNode* boughtText_ = nullptr;
  GShopListNode* itemsList_ = nullptr;
  yvo::BaseNode* skipTutorialButton_ = nullptr;
  yvo::BaseNode* hintNode_ = nullptr;
  yvo::BaseNode* sandwichPanel_ = nullptr;
  yvo::Array<yvo::RefPointer<GShopOffer>> previousOffers_;
  int32_t previewIndex_ = -1;
  int32_t slideIndex_ = -1;
  yvo::RefPointer<GGameLevelScene> levelScene_;
  yvo::RefPointer<UpgradesConfiguration> upgrades_;
  int32_t money_ = 0;
  yvo::RefPointer<GTutorialController> tutorial_;
  float savedGroupVolume_ = 0.0f;
};

}  // namespace plimova
