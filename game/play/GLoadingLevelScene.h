#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "game/app/GBaseSceneNode.h"
#include "game/app/GLoadingStep.h"

namespace yvo {
class IContent;
class TemplateCollectionNode;
}  // namespace yvo

namespace plimova {

class GGameLevelScene;
class LevelConfig;

// The loading screen before a level: reloads the configurations of the active player's level,
// loads the level's setting and level scene, prepares the shop or the game-play scene and
// pushes it over itself. It stays below, holding the level scene; going back to it restarts
// the same level through a short returning table.
class GLoadingLevelScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1111)

 public:
  using Step = GLoadingStep<GLoadingLevelScene, bool>;
  static constexpr uint32_t kFreshStepCount = 7;
  static constexpr uint32_t kReturningStepCount = 3;
  static constexpr uint32_t kStepGapMs = 100;
  static constexpr float kTotalWeight = 100.0f;

  GLoadingLevelScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GLoadingLevelScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;

  // The scene's timed callback.
  bool OnUpdate(uint32_t elapsed) override { return runLoadingStep(elapsed); }
  bool runLoadingStep(uint32_t elapsed);
  // Moves the bar to the completed weight, in whole steps of 8 pixels.
  void updateProgress();

  // The steps; false aborts the loading and sends the player back.
  bool loadConfigurations();
  bool loadSettingAtlas();
  bool loadSettingTemplates();
  bool loadLevelScene();
  bool prepareShop();
  bool loadGamePlayScene();
  bool finish();

  static const Step* getFreshSteps();
  static const Step* getReturningSteps();

  bool isReturning() const { return returning_; }
  const Step* getSteps() const { return steps_; }
  uint32_t getStepCount() const { return stepCount_; }
  uint32_t getStepIndex() const { return stepIndex_; }
  float getShownProgress() const { return shownProgress_; }
  float getCompletedWeight() const { return completedWeight_; }
  float getTotalWeight() const { return kTotalWeight; }
  yvo::BaseNode* getProgressNode() const { return progress_; }
  yvo::BaseNode* getFillNode() const { return fill_; }
  LevelConfig* getLevelConfig() const { return levelConfig_; }
  GGameLevelScene* getLevelScene() const { return levelScene_.get(); }
  yvo::TemplateCollectionNode* getTemplates() const { return templates_.get(); }
  yvo::SceneNode* getPreparedScene() const { return preparedScene_.get(); }
  uint32_t getKeptAtlasCount() const { return keptAtlases_.size(); }
  // The setting index of the level being loaded (its configuration's "SettingIndex").
  int32_t getSettingIndex() const;

 private:
  // Level configuration calls shared by the shop and the game-play scene.
  void prepareLevelScene();
  // Notes why the running step fails, for the one line logged when the player is sent back.
  bool failStep(const yvo::String& reason);

  yvo::BaseNode* progress_ = nullptr;
  yvo::BaseNode* fill_ = nullptr;
  float shownProgress_ = 0.0f;
  float completedWeight_ = 0.0f;
  const Step* steps_ = nullptr;
  uint32_t stepCount_ = 0;
  bool returning_ = false;
  uint32_t stepIndex_ = 0;
  uint32_t accumulatedMs_ = 0;
  LevelConfig* levelConfig_ = nullptr;
  int32_t levelIndex_ = 0;
  yvo::String failure_;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates_;
  yvo::RefPointer<GGameLevelScene> levelScene_;
  yvo::RefPointer<yvo::SceneNode> preparedScene_;
  yvo::Array<yvo::RefPointer<yvo::IContent>> keptAtlases_;
};

}  // namespace plimova
