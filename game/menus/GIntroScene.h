#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/app/GBaseSceneNode.h"
#include "game/app/GLoadingStep.h"

namespace yvo {
class IContent;
}

namespace plimova {

// The start-up loading screen: runs the loading steps one at a time, at most one per update
// and only after more than 100 ms have gathered, so the screen keeps redrawing; shows the
// progress as a bar growing in steps of 8 pixels; opens the main menu once the bar is full.
class GIntroScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1102)

 public:
  static constexpr uint32_t kStepCount = 11;
  static constexpr uint32_t kStepGapMs = 100;

  GIntroScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
              yvo::ISceneManager* sceneManager = nullptr);
  ~GIntroScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

  // The scene's timed callback.
  bool OnUpdate(uint32_t elapsed) override { return runLoadingStep(elapsed); }
  bool runLoadingStep(uint32_t elapsed);
  // Moves the shown progress towards the completed weight and resizes the Fill node.
  void updateProgress();

  // The steps, in table order.
  void registerGameClasses();
  void loadCharacterAtlases();
  void loadLocationAtlases();
  void loadMapAtlas();
  void loadMainMenuAtlas();
  void loadSoundPack();
  void loadDictionary();
  void loadLevelCollections();
  void loadSceneCollections();
  void loadObjectConfigurations();
  void loadLevelConfigurations();

  static const GLoadingStep<GIntroScene>* getSteps();

  float getShownProgress() const { return shownProgress_; }
  float getCompletedWeight() const { return completedWeight_; }
  float getTotalWeight() const { return totalWeight_; }
  uint32_t getStepIndex() const { return stepIndex_; }
  uint32_t getKeptAtlasCount() const { return keptAtlases_.size(); }
  yvo::BaseNode* getProgressNode() const { return progress_; }
  yvo::BaseNode* getFillNode() const { return fill_; }

 private:
  void loadAtlasCollection(const char16_t* path);
  // A particle collection to keep and a template collection for one scene manager.
  void loadCollections(const char16_t* particles, const char16_t* templates, bool world);

  yvo::BaseNode* progress_ = nullptr;
  yvo::BaseNode* fill_ = nullptr;
  float shownProgress_ = 0.0f;
  float completedWeight_ = 0.0f;
  float totalWeight_ = 0.0f;
  uint32_t stepIndex_ = 0;
  uint32_t accumulatedMs_ = 0;
  // The menu is tried again until it loads; its failure is logged once.
  bool menuFailureLogged_ = false;
  yvo::Array<yvo::RefPointer<yvo::IContent>> keptAtlases_;
};

}  // namespace plimova
