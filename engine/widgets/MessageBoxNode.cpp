#include "engine/widgets/MessageBoxNode.h"

namespace yvo {

MessageBoxNode::MessageBoxNode(const NodeCreationContext& context, BaseNode* parent,
                               ISceneManager* sceneManager)
    : SceneNode(context, parent, sceneManager) {}

BaseNode* MessageBoxNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<MessageBoxNode>(parent, sceneManager);
}

const WString& MessageBoxNode::getClassName() const {
  static const WString* name = new WString(u"MessageBoxNode");
  return *name;
}

const WString& MessageBoxNode::getTypeName() const {
  return MessageBoxNode::getClassName();
}

void MessageBoxNode::setButtonTexts(const Array<WString>& texts) {
  buttonTexts_ = texts;
}

void MessageBoxNode::setTitleText(const WString& text) {
  title_ = text;
}

void MessageBoxNode::setBodyText(const WString& text) {
  body_ = text;
}

}  // namespace yvo
