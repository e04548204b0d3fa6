#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class ButtonNode;
class TabSceneNode;
}  // namespace yvo

namespace plimova {

// The help pages as tabs, with previous and next controls that show only where they lead
// somewhere.
class GHelpScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1120)

 public:
  GHelpScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
             yvo::ISceneManager* sceneManager = nullptr);
  ~GHelpScene() override;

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
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

  yvo::TabSceneNode* getTabScene() const { return tabScene_; }
  yvo::ButtonNode* getButtonPrev() const { return buttonPrev_; }
  yvo::ButtonNode* getButtonNext() const { return buttonNext_; }

 private:
  // Back to the scene below, as the back control does.
  void leave();
  // Prev and Next enabled and visible exactly where they lead to a page.
  void updateButtons();

  yvo::TabSceneNode* tabScene_ = nullptr;
  yvo::ButtonNode* buttonPrev_ = nullptr;
  yvo::ButtonNode* buttonNext_ = nullptr;
};

}  // namespace plimova
