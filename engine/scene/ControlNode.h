#pragma once

#include <cstdint>

#include "engine/scene/BaseNode.h"

namespace yvo {

class CEventInputKeyDown;
class CEventInputKeyUp;
class CEventInputMouseLeftDown;
class CEventInputMouseLeftUp;
class CEventInputMouseMove;

// The interactive node: follows the pointer, takes the focus, is pressed and clicked with the
// left button, can be disabled and moves the focus between named neighbours with the arrow
// keys. It shows its condition by playing visual states on its children and on the content
// of its template, which it builds from its scene manager's template collection under a
// ghost child. Changes go up the parent chain at once (so ancestors follow) and as queued
// "Notify" events that bubble to the scene.
class ControlNode : public BaseNode {
  YVO_TYPE(BaseNode, 5)

 public:
  static constexpr uint32_t kCategoryMask = 0x28;

  ControlNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  ~ControlNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  // The template content draws first, then the children; a clipping control adds itself.
  void collectRenderables(RenderList& list) override;
  // A clipping control draws its template content and children in collection order, each
  // told the control's rectangle on the screen.
  void draw(IVideoDriver* driver, const Rect* clip = nullptr) override;
  // The control's own area is its template content.
  bool hitTest(const Vector2d& point) override;
  // Plays the state on the children and the template content, never on the control itself.
  void setState(int32_t stateId, StateFallback fallback = nullptr) override;
  void stopChildStates(bool toEnd) override;
  void updateAbsoluteTransform() override;
  void updateAbsoluteColor() override;
  // Conditions (focus, hover, press, click lock) and the remembered child are not copied.
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  bool OnSceneActivated(CEventNodeSceneActivated* event) override;
  bool OnTemplatesChanged(CEventNodeTemplatesChanged* event) override;
  bool OnReservedEvent41(CEvent* event) override;
  bool OnStateStarted(CEventStateStarted* event) override;
  bool OnStateComplete(CEventNodeStateComplete* event) override;

  // Each does nothing when the condition already is the one asked for; the focus is refused
  // to a control that does not want it.
  virtual void setFocused(bool focused);
  // Re-applies the visual state even when the value did not change.
  virtual void setEnabled(bool enabled);
  virtual void setHoverTrack(bool hoverTrack);
  virtual void setHovered(bool hovered);
  virtual void setPressed(bool pressed);
  // Starts a click; false while the previous click's "Press" state still runs.
  virtual bool click();
  // Builds or rebuilds the template content from the manager's collection.
  virtual void loadTemplate();
  virtual void playPressState();
  virtual void applyVisualState();
  virtual void OnPressedChanged();
  virtual void OnHoveredChanged();
  virtual void OnFocusChanged();
  virtual void OnEnabledChanged();
  // Offers the focus to the default child, else to the children from the last.
  virtual void focusDefaultObject();

  virtual bool OnHoverIn(CEventNodeHoverIn* event);
  virtual bool OnHoverOut(CEventNodeHoverOut* event);
  virtual bool OnFocusIn(CEventNodeFocusIn* event);
  virtual bool OnFocusOut(CEventNodeFocusOut* event);
  virtual bool OnPressIn(CEventNodePressIn* event);
  virtual bool OnPressOut(CEventNodePressOut* event);
  virtual bool OnClickFinished(CEventNodeClickFinished* event);
  virtual bool OnMouseMove(CEventInputMouseMove* event);
  virtual bool OnMouseDown(CEventInputMouseLeftDown* event);
  virtual bool OnMouseUp(CEventInputMouseLeftUp* event);
  virtual bool OnKeyDown(CEventInputKeyDown* event);
  virtual bool OnKeyUp(CEventInputKeyUp* event);

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  // A disabled or invisible control passes no input events to its children.
  bool sendToChildren(int32_t mode, CEvent* event) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Values 0 to 3; larger ones are ignored.
  void setPressMode(uint32_t pressMode);
  int32_t getPressMode() const { return pressMode_; }
  bool getEnabled() const { return enabled_; }
  void setTemplateName(int32_t nameId);
  int32_t getTemplateName() const { return templateName_; }
  bool getHoverTrack() const { return hoverTrack_; }
  bool getWantFocus() const { return wantFocus_; }
  void setWantFocus(bool wantFocus) { wantFocus_ = wantFocus; }
  bool getFocusOnHover() const { return isFocusOnHover_; }
  void setFocusOnHover(bool focusOnHover) { isFocusOnHover_ = focusOnHover; }
  int32_t getDefaultFocusObject() const { return defaultFocusObject_; }
  void setDefaultFocusObject(int32_t nameId) { defaultFocusObject_ = nameId; }
  int32_t getNavLeft() const { return navLeft_; }
  int32_t getNavRight() const { return navRight_; }
  int32_t getNavDown() const { return navDown_; }
  int32_t getNavUp() const { return navUp_; }
  void setNavLeft(int32_t nameId) { navLeft_ = nameId; }
  void setNavRight(int32_t nameId) { navRight_ = nameId; }
  void setNavDown(int32_t nameId) { navDown_ = nameId; }
  void setNavUp(int32_t nameId) { navUp_ = nameId; }
  bool isFocused() const { return focused_; }
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  bool isClickLocked() const { return clickLocked_; }
  // The descendant through which the focus last came in, while it is still in the subtree.
  BaseNode* getFocusedChild() const;
  // The ghost child holding the template content; null until a template was loaded.
  ControlNode* getTemplateRoot() const { return templateRoot_; }

  // Visual state names, interned on first use.
  static int32_t stateNormal();
  static int32_t stateFocus();
  static int32_t stateKillFocus();
  static int32_t stateNormalDisable();
  static int32_t stateFocusDisable();
  static int32_t statePressed();
  static int32_t stateKillPressed();
  static int32_t statePress();
  static int32_t stateNormalHover();
  static int32_t stateNormalKillHover();
  static int32_t stateFocusHover();
  static int32_t stateFocusKillHover();
  // The state a child plays when it lacks the one asked for, or -1.
  static int32_t getFallbackState(int32_t stateId);

 private:
  // Plays one visual state with the control fallbacks.
  void playVisualState(int32_t stateId);
  // A new empty ghost template root under this control.
  void createTemplateRoot();
  void releaseTemplateRoot();
  // The template root follows this control into its scene and manager.
  void syncTemplateRoot();
  bool templateHasContent() const;
  // Whether the left button at the event's point lands on this enabled control.
  bool isHitForPress(int32_t x, int32_t y);
  bool holdsDescendant(const BaseNode* node) const;

  int32_t defaultFocusObject_ = -1;
  int32_t navLeft_ = -1;
  int32_t navRight_ = -1;
  int32_t navDown_ = -1;
  int32_t navUp_ = -1;
  int32_t templateName_ = -1;
  ControlNode* templateRoot_ = nullptr;
  BaseNode* focusedChild_ = nullptr;
  bool wantFocus_ = true;
  bool focused_ = false;
  bool enabled_ = true;
  bool hoverTrack_ = true;
  bool hovered_ = false;
  bool isFocusOnHover_ = false;
  bool pressed_ = false;
  bool clickLocked_ = false;
  int32_t pressMode_ = 0;
};

// The node when it is a control, else null (also for null).
ControlNode* castToControlNode(BaseNode* node);

}  // namespace yvo
