#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class ControlNode;
class ListNode;
}  // namespace yvo

namespace plimova {

// Lists the player profiles and lets the user pick one, create one or delete one. Choosing a
// player makes that profile active and reloads what depends on the player: sound and display
// settings, the level configurations of the player's difficulty and the achievements.
class GSelectPlayerScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1104)

 public:
  static constexpr int32_t kMaxPlayers = 8;

  GSelectPlayerScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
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
  bool OnFlowDestroy(yvo::CEventSystemFlowDestroy* event) override;
  bool OnMessageBoxResult(yvo::CEventNodeMessageBoxResult* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  // One item per profile, its cell in the "Easy" or "Hard" state; "NewPlayerButton" moves
  // right under the last cell.
  void refreshPlayersList(bool selectActive);
  // Makes the selected player active, reloads what depends on the player and goes back.
  void choosePlayer();

  int32_t getRememberedPlayerCount() const { return rememberedPlayerCount_; }
  yvo::ListNode* getPlayersList() const { return playersList_; }
  yvo::ControlNode* getOkButton() const { return okButton_; }
  yvo::ControlNode* getNewPlayerButton() const { return newPlayerButton_; }
  yvo::ControlNode* getDeletePlayerButton() const { return deletePlayerButton_; }

 private:
  // OK and Delete need a player; New needs room for one more.
  void updateControls(int32_t count);
  void deleteSelectedPlayer();

  int32_t rememberedPlayerCount_ = 0;
  yvo::ListNode* playersList_ = nullptr;
  yvo::ControlNode* okButton_ = nullptr;
  yvo::ControlNode* newPlayerButton_ = nullptr;
  yvo::ControlNode* deletePlayerButton_ = nullptr;
};

}  // namespace plimova
