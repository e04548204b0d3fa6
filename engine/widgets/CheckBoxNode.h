#pragma once

#include <cstdint>

#include "engine/widgets/ButtonNode.h"

namespace yvo {

// A button with a checked flag that each click inverts, reporting the change to its parent
// with CEventValueChanged. Unchecked it shows the plain control states, checked eight
// "...Check..." states of its own; it never shows "Pressed".
class CheckBoxNode : public ButtonNode {
  YVO_TYPE(ButtonNode, 11)

 public:
  CheckBoxNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
               ISceneManager* sceneManager = nullptr);
  ~CheckBoxNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  // Copies the flag without showing it; the next template load does.
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  // False, changing nothing, while the previous click's "Press" state runs.
  bool click() override;
  void loadTemplate() override;
  void playPressState() override;
  void applyVisualState() override {}
  void OnPressedChanged() override {}
  // Ignores the press and the click lock, unlike a plain control.
  void OnHoveredChanged() override;
  void OnFocusChanged() override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Shows the new flag; posts nothing.
  void setChecked(bool checked);
  bool isChecked() const { return checked_; }
  // Plays the state of the flag and the control's condition.
  virtual void refreshCheckState();

  static int32_t stateNormalCheck();
  static int32_t stateFocusCheck();
  static int32_t stateNormalCheckHover();
  static int32_t stateFocusCheckHover();
  static int32_t stateNormalCheckKillHover();
  static int32_t stateFocusCheckKillHover();
  static int32_t stateNormalCheckDisable();
  static int32_t stateFocusCheckDisable();
  // The check box's own replacements first, then the control's.
  static int32_t getFallbackState(int32_t stateId);

 private:
  void playCheckState(int32_t stateId);

  bool checked_ = false;
};

}  // namespace yvo
