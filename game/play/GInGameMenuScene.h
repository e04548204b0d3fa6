#pragma once

#include "game/app/GBaseSceneNode.h"

namespace plimova {

// The pause menu over a level: resume, restart, options, help, or leave for the map or the
// main menu. Every control is a move on the UI scene manager's modal stack; the scenes it
// returns to set themselves up.
class GInGameMenuScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1118)

 public:
  GInGameMenuScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                   yvo::ISceneManager* sceneManager = nullptr);
  ~GInGameMenuScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

 private:
  bool resume();
};

}  // namespace plimova
