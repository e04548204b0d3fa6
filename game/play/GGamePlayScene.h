#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "game/app/GBaseSceneNode.h"

namespace yvo {
class CEventInputKeyUp;
class CEventListItemClicked;
class CEventListItemNotify;
class CEventNodeClickFinishedNotify;
class CEventNodeHoverInNotify;
class CEventNodeSceneTransitionBegin;
class CEventNodeSceneTransitionEnd;
class CEventSystemWindowActivate;
class CProfile;
class TextNode;
}  // namespace yvo

namespace plimova {

class GAchievements;
class GEllipseSectorNode;
class GEventAwardUnlocked;
class GEventDayOver;
class GEventDelayedMoneyCredited;
class GEventLevelResult;
class GEventMoneyChanged;
class GEventMoneyText;
class GEventStarsChanged;
class GGameLevelScene;
class GTutorialController;
class GTwoSpritesProgressBarNode;
class UpgradesConfiguration;

// The screen on which a level is played: holds the level's world beneath its HUD, runs the
// start sequence (briefing, new-client card, tutorials, first wave), turns the level's money
// texts into floating effects, ends the level with its bookkeeping and results, and stops the
// level's day clock and scheduler whenever another scene covers it.
//
// The class is spread over several sources: GGamePlayScene.cpp (life cycle, start sequence,
// in-game menu), GGamePlaySceneHud.cpp (goals, money, medals, clock), GGamePlaySceneMoney.cpp
// (floating money), GGamePlaySceneResult.cpp (result, progress, awards),
// GGamePlaySceneTutorials.cpp (tutorials and the day restart) and GGamePlaySceneDevKeys.cpp
// (developer keys and the level save).
class GGamePlayScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1114)

 public:
  // Where pop-ups land on the 1024 x 768 design area.
  static constexpr float kPopupX = 512.0f;
  static constexpr float kPopupY = 384.0f;
  static constexpr float kPopupZ = 2000.0f;
  // A money text that would cover another one comes back this much later.
  static constexpr int32_t kOverlapDelayMs = 500;
  // Coins fly this long before the money they carry is credited.
  static constexpr int32_t kCoinFlightMs = 2000;
  // The last level of the game.
  static constexpr int32_t kLastLevel = 43;
  static constexpr int32_t kLevelsPerAct = 11;

  GGamePlayScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GGamePlayScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  // Esc opens the in-game menu; the developer keys follow.
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnWindowActivate(yvo::CEventSystemWindowActivate* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) override;
  bool OnListItemClicked(yvo::CEventListItemClicked* event) override;
  bool OnListItemNotify(yvo::CEventListItemNotify* event) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;

  // The 30 ms callback: the day restart, the clock, the running tutorial, the results.
  bool OnUpdate(uint32_t elapsed) override;

  // ---- Life cycle and start sequence (GGamePlayScene.cpp) ----
  // Takes the level and the upgrade table of its act (may be null); false for a null level or
  // a scene without "Scene".
  bool setLevel(GGameLevelScene* levelScene, UpgradesConfiguration* upgrades);
  // Opens the next card of the start sequence; true when one was opened.
  bool startLevel();
  // Shows "scenes/InGameMenuScene.zscn" over the scene; true when it opened.
  bool openInGameMenu();
  // Updates an award of the achievements record and, on a new unlock, hands a
  // GEventAwardUnlocked to the scene's own event handling. True on a new unlock.
  bool updateAward(int32_t index, int32_t value);
  // The music cue name id of the level's setting, -1 before the scene was shown.
  int32_t getMusicCueId() const { return musicCueId_; }
  // The current player, or null.
  static yvo::CProfile* activeProfile();
  // Name ids of the interned names the scene keeps.
  static int32_t nameRestartAfter();
  static int32_t nameRestartBefore();
  static int32_t nameHolder();
  static int32_t nameLeft();
  static int32_t nameRight();
  static int32_t nameSelfDestruct();

  // ---- HUD (GGamePlaySceneHud.cpp) ----
  void showGoals();
  bool OnStarsChanged(GEventStarsChanged* event);
  // Also called with null by the scene itself.
  bool OnMoneyChanged(GEventMoneyChanged* event);
  bool OnDelayedMoneyCredited(GEventDelayedMoneyCredited* event);
  bool OnDayOver(GEventDayOver* event);
  // Turns the clock arrow and shrinks the clock sector with the day.
  void updateDayClock();
  // An amount rounded to whole money in the "MoneyDollar" text with thousands delimiters.
  static yvo::WString formatMoney(float amount);

  // ---- Floating money (GGamePlaySceneMoney.cpp) ----
  bool OnMoneyText(GEventMoneyText* event);
  // drift false keeps the text going straight; true sends it left or right.
  static void steerMoneyEffect(yvo::BaseNode* effect, bool drift, bool toLeft);

  // ---- Result, progress and awards (GGamePlaySceneResult.cpp) ----
  bool OnLevelResult(GEventLevelResult* event);
  bool finishLevel(bool won);
  bool OnAwardUnlocked(GEventAwardUnlocked* event);
  bool showNextAward();
  bool showLevelCompleted();

  // ---- Tutorials and the day restart (GGamePlaySceneTutorials.cpp) ----
  // The level's own tutorial, read while the level is set.
  void loadLevelTutorial();
  bool startUpgradeTutorials();
  void activateTutorial();
  void finishTutorial(bool done);
  void restartLevel();
  void clearTutorials();
  // A fresh day of the level: waves rebuilt, the club reset (with or without the day's
  // intro), unpaused, the owned upgrades applied and the dance pads arranged.
  void resetDay(bool withIntro);

  // ---- Developer keys and the level save (GGamePlaySceneDevKeys.cpp) ----
  // The developer keys of debug mode; false when the key is not one of them.
  bool OnDeveloperKey(yvo::CEventInputKeyUp* event);
  // After a developer reload: restores "save.dat" when "Cheat_LoadAfterRestart" asks for it.
  void restoreSavedLevel();

  // Read access for the HUD's owners and tests.
  yvo::BaseNode* getDarkFg() const { return darkFg_; }
  yvo::BaseNode* getPopupsLayer() const { return popupsLayer_; }
  yvo::BaseNode* getGameMenu() const { return gameMenu_; }
  yvo::TextNode* getMoneyText() const { return moneyText_; }
  yvo::TextNode* getGoalLabel() const { return goalLabel_; }
  yvo::TextNode* getGoalText() const { return goalText_; }
  yvo::TextNode* getLevelText() const { return levelText_; }
  GTwoSpritesProgressBarNode* getRankStarNode() const { return rankStarNode_; }
  yvo::BaseNode* getTimeClosedNode() const { return timeClosedNode_; }
  yvo::BaseNode* getClockArrow() const { return clockArrow_; }
  GEllipseSectorNode* getClockEllipse() const { return clockEllipse_; }
  yvo::BaseNode* getSkipTutorialButton() const { return skipTutorialButton_; }
  GGameLevelScene* getLevelScene() const { return levelScene_.get(); }
  UpgradesConfiguration* getUpgrades() const { return upgrades_.get(); }
  const yvo::Array<yvo::RefPointer<GTutorialController>>& getTutorials() const {
    return tutorials_;
  }
  const yvo::Array<int32_t>& getAwardQueue() const { return awardQueue_; }
  bool hasLevelTutorial() const { return hasLevelTutorial_; }
  bool isRestartPending() const { return restartPending_; }
  bool isTutorialStarted() const { return tutorialStarted_; }
  bool isBriefingShown() const { return briefingShown_; }
  bool isNewClientShown() const { return newClientShown_; }
  bool isLevelFinished() const { return levelFinished_; }

 private:
  // True while no other scene covers this one.
  bool isTopScene() const;
  void removeMedalPopups();

  yvo::BaseNode* darkFg_ = nullptr;
  bool restartPending_ = false;
  yvo::BaseNode* popupsLayer_ = nullptr;
  yvo::BaseNode* gameMenu_ = nullptr;
  yvo::TextNode* moneyText_ = nullptr;
  yvo::TextNode* goalLabel_ = nullptr;
  yvo::TextNode* goalText_ = nullptr;
  yvo::TextNode* levelText_ = nullptr;
  GTwoSpritesProgressBarNode* rankStarNode_ = nullptr;
  yvo::BaseNode* timeClosedNode_ = nullptr;
  yvo::BaseNode* clockArrow_ = nullptr;
  GEllipseSectorNode* clockEllipse_ = nullptr;
  yvo::RefPointer<GGameLevelScene> levelScene_;
  yvo::RefPointer<UpgradesConfiguration> upgrades_;
  int32_t musicCueId_ = -1;
  yvo::Array<yvo::RefPointer<GTutorialController>> tutorials_;
  bool hasLevelTutorial_ = true;
  yvo::BaseNode* skipTutorialButton_ = nullptr;
  bool tutorialStarted_ = false;
  bool briefingShown_ = false;
  bool newClientShown_ = false;
  bool levelFinished_ = false;
  yvo::Array<int32_t> awardQueue_;
};

}  // namespace plimova
