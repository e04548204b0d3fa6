#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "engine/scene/ControlNode.h"

namespace yvo {

class TextNode;

// The text input: its template's text node "Text" shows and keeps the text being edited,
// and that node's child "Cursor" is the caret. Typing is limited by a length and a mask of
// character classes; every change the user makes is reported to the parent as a
// value-changed event.
class EditNode : public ControlNode {
  YVO_TYPE(ControlNode, 12)

 public:
  // Keys arriving this long after the text was set are the first ones typed into it.
  static constexpr uint32_t kKeyGuardMs = 100;

  EditNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
           ISceneManager* sceneManager = nullptr);
  ~EditNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;

  // The caret shows only while the field has the focus.
  void setFocused(bool focused) override;
  // Only inside a scene manager: rebuilds the template, finds "Text" and its "Cursor" and
  // sets the stored text again.
  void loadTemplate() override;
  bool OnMouseDown(CEventInputMouseLeftDown* event) override;
  bool OnKeyDown(CEventInputKeyDown* event) override;
  bool OnKeyUp(CEventInputKeyUp* event) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // With a text child, also shows the text, puts the caret before the first character and
  // starts the key guard.
  void setText(const WString& text);
  const WString& getText() const { return text_; }
  // -1: no limit.
  void setMaxTextLength(int32_t length) { maxTextLength_ = length; }
  int32_t getMaxTextLength() const { return maxTextLength_; }
  void setInputMask(const String& mask);
  const String& getInputMask() const { return inputMask_; }
  // Whether the mask lets the character be typed.
  bool acceptsChar(char16_t character) const;

  int32_t getCaretLine() const { return caretLine_; }
  // -1 before the first character of the line, c after character c.
  int32_t getCaretColumn() const { return caretColumn_; }
  // Moves the caret node to the caret position.
  void placeCaret();

  TextNode* getTextChild() const { return textChild_.get(); }
  BaseNode* getCaretNode() const { return caretNode_.get(); }

 private:
  enum MaskClass : uint32_t {
    kMaskDigits = 1,
    kMaskLetters = 2,
    kMaskBlanks = 4,
    kMaskLineBreaks = 8,
    kMaskTab = 16,
  };

  int32_t lineCount() const;
  // Characters of a layout line, its break excluded; 0 for a line that does not exist.
  int32_t lineLength(int32_t line) const;
  bool lengthLimitReached() const;
  // Keeps the caret on a line and column the text has.
  void clampCaret();

  WString text_;
  int32_t maxTextLength_ = -1;
  String inputMask_;
  uint32_t maskClasses_ = 0;
  int32_t caretLine_ = 0;
  int32_t caretColumn_ = -1;
  uint32_t lastSetTime_ = 0;
  RefPointer<TextNode> textChild_;
  RefPointer<BaseNode> caretNode_;
};

}  // namespace yvo
