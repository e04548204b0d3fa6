#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "game/minigames/GMiniGameScene.h"

namespace plimova {

// The choice game: cups worth 1 to n shown one at a time in a random order, stepped through
// with "Button1" and "Button2"; the current worth shows as that many money items and as a
// face, and "Button3" confirms it as the result. It opens on the cup worth 1.
class GMiniGameDrinkScene : public GMiniGameScene {
  YVO_TYPE(GMiniGameScene, 1145)

 public:
  GMiniGameDrinkScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                      yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;

  void start(const GMiniGameStartParams& params) override;
  bool OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

  int32_t getOptionCount() const { return optionCount_; }
  const yvo::Array<int32_t>& getOptionValues() const { return optionValues_; }
  int32_t getCurrent() const { return current_; }

 protected:
  virtual void shuffleOptions();
  virtual void updateView();

 private:
  yvo::BaseNode* faces_[3] = {};
  yvo::Array<yvo::BaseNode*> cups_;
  yvo::Array<yvo::BaseNode*> moneyItems_;
  int32_t optionCount_ = 0;
  yvo::Array<int32_t> optionValues_;
  int32_t current_ = 0;
};

}  // namespace plimova
