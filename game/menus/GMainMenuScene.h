#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

// The hub of the game: greets the active player, shows the player's difficulty, opens the
// player selection, options, credits and awards over itself and starts a new game on the map.
// The heroine beside the menu plays random idle animations; arriving from the results after
// the last level runs the final credits in place of the menu until the next activated control.
class GMainMenuScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1103)

 public:
  static constexpr int32_t kIdleMinMs = 5000;
  static constexpr int32_t kIdleMaxMs = 8000;
  static constexpr int32_t kLevelCompletedSceneType = 1117;

  GMainMenuScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GMainMenuScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void OnLoaded() override;

  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) override;

  // Counts down to the heroine's next idle animation; true stays scheduled.
  bool OnUpdate(uint32_t elapsed) override;

  // The idle state names, in the order a random draw indexes them.
  static const int32_t* getIdleStates();

  yvo::TextNode* getWelcomeText() const { return welcomeText_; }
  yvo::BaseNode* getDifficultyIcon() const { return difficultyIcon_; }
  yvo::BaseNode* getMenu() const { return menu_; }
  yvo::TextNode* getCreditsTipText() const { return creditsTipText_; }
  yvo::BaseNode* getBackground() const { return background_; }
  yvo::BaseNode* getHeroine() const { return heroine_; }
  yvo::BaseNode* getCreditsClip() const { return creditsClip_; }
  int32_t getIdleCountdownMs() const { return idleCountdownMs_; }
  void setIdleCountdownMs(int32_t ms) { idleCountdownMs_ = ms; }
  bool isShowingFinalCredits() const { return showingFinalCredits_; }

 private:
  void startFinalCredits();
  void endFinalCredits();
  void startNewGame();
  // Shows a scene file over the top scene with "NavFrom" below and "NavTo" on it.
  void show(const char* path, bool keepBelowVisible);
  int32_t drawIdleWait() const;

  yvo::TextNode* welcomeText_ = nullptr;
  yvo::BaseNode* difficultyIcon_ = nullptr;
  yvo::BaseNode* menu_ = nullptr;
  yvo::TextNode* creditsTipText_ = nullptr;
  yvo::BaseNode* background_ = nullptr;
  yvo::BaseNode* heroine_ = nullptr;
  yvo::BaseNode* creditsClip_ = nullptr;
  int32_t idleMinMs_ = kIdleMinMs;
  int32_t idleMaxMs_ = kIdleMaxMs;
  int32_t idleCountdownMs_ = 0;
  bool showingFinalCredits_ = false;
  // The clip lists the menu among its pre-handlers at most once, and only while this is set.
  bool watchingCreditsClip_ = false;
};

}  // namespace plimova
