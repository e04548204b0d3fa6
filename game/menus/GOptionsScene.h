#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class ButtonNode;
class SliderNode;
}  // namespace yvo

namespace plimova {

// The active player's settings: volumes, mute, full screen, the system cursor and dragging by
// click. Every change is written to the profile and applied at once; the scene keeps no copy.
class GOptionsScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1106)

 public:
  GOptionsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                yvo::ISceneManager* sceneManager = nullptr);
  ~GOptionsScene() override;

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
  bool OnValueChanged(yvo::CEventValueChanged* event) override;

  // A toggle is on exactly when its template is "Options_OnButton".
  static void setToggle(yvo::ButtonNode* button, bool on);
  static bool isToggleOn(const yvo::ButtonNode* button);
  // The system arrow, or the game's cursor picture with its tip at (3, 2).
  static void applyCursor(bool useSystemCursor);

  yvo::SliderNode* getSoundSlider() const { return soundSlider_; }
  yvo::SliderNode* getMusicSlider() const { return musicSlider_; }
  yvo::ButtonNode* getMuteButton() const { return muteButton_; }
  yvo::ButtonNode* getFullscreenButton() const { return fullscreenButton_; }
  yvo::ButtonNode* getCursorButton() const { return cursorButton_; }
  yvo::ButtonNode* getDragViaClickButton() const { return dragViaClickButton_; }

 private:
  bool belowIsMainMenu() const;
  void switchFullscreen();

  yvo::SliderNode* soundSlider_ = nullptr;
  yvo::SliderNode* musicSlider_ = nullptr;
  yvo::ButtonNode* muteButton_ = nullptr;
  yvo::ButtonNode* fullscreenButton_ = nullptr;
  yvo::ButtonNode* cursorButton_ = nullptr;
  yvo::ButtonNode* dragViaClickButton_ = nullptr;
};

}  // namespace plimova
