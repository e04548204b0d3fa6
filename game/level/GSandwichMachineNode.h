#pragma once

#include <cstdint>

#include "game/level/GDeviceNode.h"

namespace yvo {
class CEventNodeClickFinishedNotify;
class SpriteNode;
}  // namespace yvo

namespace plimova {

// A machine whose product the player composes on its panel: one of three choices on the left
// ("Sandwich1L" to "Sandwich3L") and one on the right ("Sandwich1R" to "Sandwich3R"), then
// "SandwichMake" orders the resource named after the base resource and the two digits. The
// machine makes it through the location's recharge cycle. Two machines of a level pair up:
// the one whose template has "Bg" is the main one, and its choices show on the other.
class GSandwichMachineNode : public GDeviceNode {
  YVO_TYPE(GDeviceNode, 1155)

 public:
  // Where the markers stand for each choice, relative to the machine.
  static const yvo::Vector3d kGlassPoints[3];
  static const yvo::Vector3d kFruitPoints[3];

  GSandwichMachineNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                       yvo::ISceneManager* sceneManager = nullptr);
  // Leaves no partner pointing at it.
  ~GSandwichMachineNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GDeviceNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // Links the template's parts; "Bg" and "Body" show by upgrade template and shop mode.
  void loadTemplate() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void setUpgradeMode(bool on, void* context, UpgradeStep* current, UpgradeStep* next) override;
  // A machine that already has a template swaps it once "ShopDisappear" has played.
  void show(int32_t templateName) override;
  void hide(int32_t templateName) override;
  // Pairs with the other sandwich machine; every day starts empty with no choices.
  void setLevelScene(GGameLevelScene* scene) override;
  // Refused until both choices are made; the choices are used up either way.
  bool startStaffRecharge(GStaffNode* worker) override;
  void setLocationState(int32_t state) override;
  // Mouse moves steer the cursor; what the children leave goes to the visible panel.
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);

  // "Select" on the side's button of the name, "UnSelect" on the other two.
  void highlightChoices(int32_t name, bool left);
  // Clears what is not chosen and shows "SandwichMake" when it can be used.
  void refreshPanel();
  // Points the marker's "Move" animation of the state at the choice's place and starts it.
  void moveMarker(yvo::BaseNode* marker, int32_t stateName, int32_t choice);
  // Shows the cursor while the point is over "CursorArea", hides it otherwise.
  void trackCursor(int32_t x, int32_t y);

  int32_t getLeftChoice() const { return left_; }
  int32_t getRightChoice() const { return right_; }
  void setChoices(int32_t left, int32_t right);
  GSandwichMachineNode* getMainPartner() const { return mainPartner_; }
  GSandwichMachineNode* getSecondaryPartner() const { return secondaryPartner_; }
  yvo::BaseNode* getButtonsPanel() const { return panel_; }
  yvo::ControlNode* getMakeButton() const { return makeButton_; }
  yvo::SpriteNode* getIcon() const { return icon_; }
  yvo::BaseNode* getSelector() const { return selector_; }
  yvo::BaseNode* getCursor() const { return cursor_; }

 private:
  void clearLinks();
  // Both choices cleared and the panel refreshed.
  void clearChoices();
  void order();
  void choose(yvo::BaseNode* button, int32_t choice, bool left);
  void showProductIcon();
  // Points this machine's main or secondary link at the partner, keeping the back links.
  void setPartner(bool main, GSandwichMachineNode* partner);
  void forgetLinkFrom(GSandwichMachineNode* machine);

  int32_t left_ = -1;
  int32_t right_ = -1;
  yvo::BaseNode* bg_ = nullptr;
  yvo::BaseNode* body_ = nullptr;
  yvo::BaseNode* panel_ = nullptr;
  yvo::ControlNode* makeButton_ = nullptr;
  yvo::SpriteNode* icon_ = nullptr;
  yvo::BaseNode* selector_ = nullptr;
  GSandwichMachineNode* mainPartner_ = nullptr;
  GSandwichMachineNode* secondaryPartner_ = nullptr;
  yvo::BaseNode* cursorArea_ = nullptr;
  yvo::BaseNode* cursor_ = nullptr;
  yvo::BaseNode* fruit_ = nullptr;
  yvo::BaseNode* glass_ = nullptr;
  // The machines whose partner this machine is, so that none keeps a link to it once it is gone.
  yvo::Array<GSandwichMachineNode*> linkedBy_;
};

}  // namespace plimova
