#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class CheckBoxNode;
class ControlNode;
class EditNode;
}  // namespace yvo

namespace plimova {

// Asks for a new player's name and difficulty and creates the profile. The name must be new
// (compared case-sensitively) and not empty; the two difficulty boxes act as radio buttons.
class GSelectPlayerInputNameScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1105)

 public:
  GSelectPlayerInputNameScene(const yvo::NodeCreationContext& context,
                              yvo::BaseNode* parent = nullptr,
                              yvo::ISceneManager* sceneManager = nullptr);

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void OnLoaded() override;

  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnValueChanged(yvo::CEventValueChanged* event) override;

  // Adds the profile with the typed name and the checked difficulty, saves and goes back.
  void createPlayer();

  yvo::EditNode* getNameEdit() const { return nameEdit_; }
  yvo::ControlNode* getOkButton() const { return okButton_; }
  yvo::CheckBoxNode* getHardButton() const { return hardButton_; }
  yvo::CheckBoxNode* getEasyButton() const { return easyButton_; }

 private:
  void checkDifficulty(bool hard);

  yvo::EditNode* nameEdit_ = nullptr;
  yvo::ControlNode* okButton_ = nullptr;
  yvo::CheckBoxNode* hardButton_ = nullptr;
  yvo::CheckBoxNode* easyButton_ = nullptr;
};

}  // namespace plimova
