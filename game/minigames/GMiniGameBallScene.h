#pragma once

#include "engine/foundation/Array.h"
#include "engine/foundation/String.h"
#include "game/level/MiniGameConfiguration.h"
#include "game/minigames/GMiniGameScene.h"

namespace plimova {

// The find-the-ball game: a row of ball buttons, one showing an image in the client's
// colour. Every wrong ball clicked disappears; the right one ends the game.
class GMiniGameBallScene : public GMiniGameScene {
  YVO_TYPE(GMiniGameScene, 1143)

 public:
  GMiniGameBallScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Rebuilds the table from "levels/minigames/balls/MiniGameConfiguration.xml".
  static void loadConfiguration();
  static const yvo::Array<GMiniGameBallLevelConfig>& configuration();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;

  void start(const GMiniGameStartParams& params) override;
  bool OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

  const yvo::Array<yvo::BaseNode*>& getBalls() const { return balls_; }
  yvo::BaseNode* getCorrectBall() const { return correctBall_; }

 protected:
  // Shows the picture at path on the ball's "Image" sprite; a path that does not load
  // clears it.
  virtual void setBallImage(yvo::BaseNode* ball, const yvo::String& path);

 private:
  yvo::Array<yvo::BaseNode*> balls_;
  yvo::BaseNode* correctBall_ = nullptr;
};

}  // namespace plimova
