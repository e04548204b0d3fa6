#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"
#include "game/app/GBaseSceneNode.h"

namespace yvo {
class ButtonNode;
class CEventStateFinished;
}  // namespace yvo

namespace plimova {

class GMapLocationButton;
class GMapPathCollection;
class GMapScene;
class GTutorialController;

// Watches the map's "LevelButtons" node ahead of its own handlers: when the act change
// animation "ChangeActBefore" ends there, the buttons are refreshed for the new act.
class GMapActChangeListener : public yvo::IEventTarget {
 public:
  // Node events.
  static constexpr uint32_t kCategoryMask = 32;

  explicit GMapActChangeListener(GMapScene* owner);

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  // Always false: the node handles the event as usual.
  virtual bool OnStateFinished(yvo::CEventStateFinished* event);

  GMapScene* getOwner() const { return owner_; }

 private:
  GMapScene* owner_;
};

// The map of levels: a row of level buttons for one of four acts, the act buttons, a hint
// with the goals of the hovered level, the walkers that animate the map, the star that flies
// from the results to the completed level and the map tutorials. The player's place on the
// map lives in the active player's profile.
//
// The decorations are in GMapSceneDecorations.cpp, the star flight, the tutorial and the
// developer keys in GMapSceneStar.cpp.
class GMapScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1108)

 public:
  static constexpr uint32_t kSlotsPerAct = 11;
  static constexpr int32_t kHintDelayMs = 500;
  static constexpr int32_t kLevelCompletedSceneType = 1117;
  static constexpr int32_t kPedestrianScatterCount = 40;

  GMapScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
            yvo::ISceneManager* sceneManager = nullptr);
  ~GMapScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;

  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) override;
  bool OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event) override;

  // The 30 ms callback: the tutorial, the walkers, then the hint delay; true stays scheduled.
  bool OnUpdate(uint32_t elapsed) override;

  // ---- Act and level buttons (GMapScene.cpp) ----
  // Labels, locks, the current level and the medals of the act shown.
  void refreshLevelButtons();

  // ---- Hint panel (GMapSceneHint.cpp) ----
  // Fills and shows the hint for the level button at slot of the act shown.
  void showHint(uint32_t levelIndex, uint32_t slot);
  // Starts "OnDisappear" on a visible hint.
  void hideHint();

  // ---- Decorations (GMapSceneDecorations.cpp) ----
  void loadMapPaths();
  // Counts the four layers' timers down and sends out a walker where one runs out.
  void spawnDecorations(uint32_t elapsed);
  // Spreads 40 more pedestrians along the human paths.
  void scatterPedestrians();

  // ---- Star, tutorial and developer keys (GMapSceneStar.cpp) ----
  // A copy of the results' star flies to the completed level's button.
  void flyStar(yvo::BaseNode* starNode);
  void startMapTutorial();
  void stopTutorial();

  GTutorialController* getTutorial() const { return tutorial_; }
  yvo::BaseNode* getLevelButtonsNode() const { return levelButtonsNode_; }
  const yvo::Array<GMapLocationButton*>& getLevelButtons() const { return levelButtons_; }
  GMapActChangeListener* getActChangeListener() const { return actChangeListener_; }
  yvo::BaseNode* getActButtonsNode() const { return actButtonsNode_; }
  const yvo::Array<yvo::ButtonNode*>& getActButtons() const { return actButtons_; }
  uint32_t getCurrentAct() const { return currentAct_; }
  GMapLocationButton* getSelectedButton() const { return selectedButton_; }
  yvo::BaseNode* getHintNode() const { return hintNode_; }
  int32_t getHintDelayMs() const { return hintDelayMs_; }
  int32_t getHoveredSlot() const { return hoveredSlot_; }
  yvo::BaseNode* getSeaLayer() const { return seaLayer_; }
  yvo::BaseNode* getBirdsLayer() const { return birdsLayer_; }
  yvo::BaseNode* getHumanLayer() const { return humanLayer_; }
  yvo::BaseNode* getCarsLayer() const { return carsLayer_; }
  GMapPathCollection* getScooterPaths() const { return scooterPaths_; }
  GMapPathCollection* getPlanePaths() const { return planePaths_; }
  GMapPathCollection* getHumanPaths() const { return humanPaths_; }
  GMapPathCollection* getCarPaths() const { return carPaths_; }
  int32_t getScooterTimerMs() const { return scooterTimerMs_; }
  int32_t getPlaneTimerMs() const { return planeTimerMs_; }
  int32_t getHumanTimerMs() const { return humanTimerMs_; }
  int32_t getCarTimerMs() const { return carTimerMs_; }
  void setScooterTimerMs(int32_t ms) { scooterTimerMs_ = ms; }
  void setPlaneTimerMs(int32_t ms) { planeTimerMs_ = ms; }
  void setHumanTimerMs(int32_t ms) { humanTimerMs_ = ms; }
  void setCarTimerMs(int32_t ms) { carTimerMs_ = ms; }
  yvo::BaseNode* getEffectsNode() const { return effectsNode_; }

 private:
  // Moves the act shown to act, with the "ChangeActBefore" animation; the buttons are
  // refreshed by the caller or when the animation ends. No fade when the map arrives after an
  // act's end: the next act's comic laid over it at once would cut the fade short and leave
  // the buttons faded.
  void switchAct(uint32_t act, bool fade = true);
  // The hint delay of one frame.
  void stepHintDelay(uint32_t elapsed);

  GTutorialController* tutorial_ = nullptr;
  yvo::BaseNode* levelButtonsNode_ = nullptr;
  yvo::Array<GMapLocationButton*> levelButtons_;
  GMapActChangeListener* actChangeListener_ = nullptr;
  yvo::BaseNode* actButtonsNode_ = nullptr;
  yvo::Array<yvo::ButtonNode*> actButtons_;
  uint32_t currentAct_ = static_cast<uint32_t>(-1);
  GMapLocationButton* selectedButton_ = nullptr;
  yvo::BaseNode* hintNode_ = nullptr;
  int32_t hintDelayMs_ = 0;
  int32_t hoveredSlot_ = -1;
  yvo::BaseNode* seaLayer_ = nullptr;
  GMapPathCollection* scooterPaths_ = nullptr;
  int32_t scooterTimerMs_ = 0;
  yvo::BaseNode* birdsLayer_ = nullptr;
  GMapPathCollection* planePaths_ = nullptr;
  int32_t planeTimerMs_ = 0;
  yvo::BaseNode* humanLayer_ = nullptr;
  GMapPathCollection* humanPaths_ = nullptr;
  int32_t humanTimerMs_ = 0;
  yvo::BaseNode* carsLayer_ = nullptr;
  GMapPathCollection* carPaths_ = nullptr;
  int32_t carTimerMs_ = 0;
  yvo::BaseNode* effectsNode_ = nullptr;
};

}  // namespace plimova
