#pragma once

#include <cstdint>

#include "game/level/GDeviceNode.h"

namespace yvo {
class CEventNodeClickFinishedNotify;
}

namespace plimova {

// A machine serving one of up to three drinks, the variants of its base resource ("Drink1"
// to "Drink3" after a base named "Drink"). The player picks one on the panel "Buttons"; the
// pick becomes a click on the machine, and the worker who comes takes that variant.
class GDrinksMachineNode : public GDeviceNode {
  YVO_TYPE(GDeviceNode, 1153)

 public:
  GDrinksMachineNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GDrinksMachineNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GDeviceNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  void OnLoaded() override;
  // Links "Buttons" and "Selector" (hidden) of the template.
  void loadTemplate() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  // The children first; what none took goes to the panel, which lives in the template.
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;

  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);

  // The panel shows while Ready, the selector while it waits for a recharge.
  void setLocationState(int32_t state) override;
  int32_t getSelectedItem() const override;
  // The drink of the visit names the first stock entry for the take ("Drink" hides it, so the
  // first variant is taken); the pick is used up.
  bool selectItem(GStaffNode* worker, int32_t target) override;
  void resetSelection(GStaffNode* worker, int32_t target, bool taken) override;

  yvo::BaseNode* getButtonsPanel() const { return panel_; }
  yvo::BaseNode* getSelector() const { return selector_; }

 private:
  // The variant the panel button stands for, or -1 when the configurations lack it.
  int32_t variantOf(const yvo::BaseNode* button) const;
  bool canServe() const;

  yvo::BaseNode* panel_ = nullptr;
  yvo::BaseNode* selector_ = nullptr;
  int32_t selected_ = -1;
};

}  // namespace plimova
