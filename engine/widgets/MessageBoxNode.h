#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/SceneNode.h"

namespace yvo {

class ButtonNode;
class TextNode;

// The modal question scene that the scene manager builds from a template: a title, a body
// and a row of buttons. The index of the button that closed it is its result.
class MessageBoxNode : public SceneNode {
  YVO_TYPE(SceneNode, 7)

 public:
  MessageBoxNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  ~MessageBoxNode() override;

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  // Only inside a scene manager: rebuilds the template, finds "TitleText", "BodyText" and
  // the "Button" children among its direct children and gives them the stored texts.
  void loadTemplate() override;

  // Button i gets text i, or an empty text past the end of the array.
  void setButtonTexts(const Array<WString>& texts);
  void setTitleText(const WString& text);
  void setBodyText(const WString& text);
  const Array<WString>& getButtonTexts() const { return buttonTexts_; }
  const WString& getTitleText() const { return title_; }
  const WString& getBodyText() const { return body_; }

  // 0 unless a button closed the box.
  int32_t getResult() const { return result_; }
  void setResult(int32_t result) { result_ = result; }

  TextNode* getTitleChild() const { return titleChild_.get(); }
  TextNode* getBodyChild() const { return bodyChild_.get(); }
  uint32_t getButtonCount() const { return static_cast<uint32_t>(buttons_.size()); }
  // Null past the end.
  ButtonNode* getButton(uint32_t index) const;

  // A click of one of the buttons closes the box with that button's index.
  virtual bool OnClickFinishedNotify(CEventNodeClickFinishedNotify* event);

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  // The buttons get every event the children left, in order, until one takes it.
  bool sendToChildren(int32_t mode, CEvent* event) override;

 private:
  void showButtonTexts();

  int32_t result_ = 0;
  WString title_;
  WString body_;
  Array<WString> buttonTexts_;
  RefPointer<TextNode> titleChild_;
  RefPointer<TextNode> bodyChild_;
  std::vector<RefPointer<ButtonNode>> buttons_;
};

}  // namespace yvo
