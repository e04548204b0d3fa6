#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/WString.h"
#include "engine/scene/SceneNode.h"

namespace yvo {

// The modal question scene that the scene manager builds from a template: a title, a body
// and a row of buttons. The index of the button that closed it is its result.
class MessageBoxNode : public SceneNode {
  YVO_TYPE(SceneNode, 7)

 public:
  MessageBoxNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  void setButtonTexts(const Array<WString>& texts);
  void setTitleText(const WString& text);
  void setBodyText(const WString& text);
  const Array<WString>& getButtonTexts() const { return buttonTexts_; }
  const WString& getTitleText() const { return title_; }
  const WString& getBodyText() const { return body_; }

  // 0 unless a button closed the box.
  int32_t getResult() const { return result_; }
  void setResult(int32_t result) { result_ = result; }

 private:
  int32_t result_ = 0;
  WString title_;
  WString body_;
  Array<WString> buttonTexts_;
};

}  // namespace yvo
