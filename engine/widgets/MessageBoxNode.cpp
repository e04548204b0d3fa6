/*
 * Implements the message box scene. Its stored title, body and button texts survive template
 * reloads because loadTemplate looks up the text and button children again and pushes the stored
 * strings into them. Events reach the node through a message map derived from ControlNode's. Its
 * one added entry turns a click-finished notification from one of the found buttons into the
 * result index and a backward navigation. sendToChildren offers events to the found buttons after
 * the control's own children decline them.
 */
#include "engine/widgets/MessageBoxNode.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/MessageMap.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TextNode.h"

namespace yvo {

MessageBoxNode::MessageBoxNode(const NodeCreationContext& context, BaseNode* parent,
                               ISceneManager* sceneManager)
    : SceneNode(context, parent, sceneManager) {}

MessageBoxNode::~MessageBoxNode() = default;

BaseNode* MessageBoxNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<MessageBoxNode>(parent, sceneManager);
}

const WString& MessageBoxNode::getClassName() const {
  // Allocated once and never deleted, so the returned reference stays valid for the life of the
  // program.
  static const WString* name = new WString(u"MessageBoxNode");
  return *name;
}

const WString& MessageBoxNode::getTypeName() const {
  return MessageBoxNode::getClassName();
}

ButtonNode* MessageBoxNode::getButton(uint32_t index) const {
  return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

void MessageBoxNode::setButtonTexts(const Array<WString>& texts) {
  buttonTexts_ = texts;
  showButtonTexts();
}

void MessageBoxNode::showButtonTexts() {
  static const WString empty;
  // The loop walks the found buttons, not the texts, so extra texts are ignored and unmatched
  // buttons are blanked; e.g. three buttons with the texts Yes and No show Yes, No and an empty
  // label.
  for (uint32_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setText(i < buttonTexts_.size() ? buttonTexts_[i] : empty);
  }
}

void MessageBoxNode::setTitleText(const WString& text) {
  title_ = text;
  // Before a template is loaded the child is null, and loadTemplate applies the stored text later.
  if (titleChild_) titleChild_->setText(title_);
}

void MessageBoxNode::setBodyText(const WString& text) {
  body_ = text;
  if (bodyChild_) bodyChild_->setText(body_);
}

void MessageBoxNode::loadTemplate() {
  // Without a scene manager the old children and buttons stay as they were.
  if (!getSceneManager()) return;
  ControlNode::loadTemplate();
  // References to the previous template's children are dropped before the lookup, so a child
  // missing from the new template ends up null rather than stale.
  titleChild_.reset();
  bodyChild_.reset();
  buttons_.clear();
  ControlNode* root = getTemplateRoot();
  if (root) {
    titleChild_ = RefPointer<TextNode>::retain(
        kind_cast<TextNode>(root->findChildByName(NameRegistry::intern("TitleText"), 1)));
    bodyChild_ = RefPointer<TextNode>::retain(
        kind_cast<TextNode>(root->findChildByName(NameRegistry::intern("BodyText"), 1)));
    const int32_t buttonName = NameRegistry::intern("Button");
    // Only direct children of the template root are scanned, in child order, and that order fixes
    // each button's index and so the result it produces.
    for (uint32_t i = 0; i < root->getChildCount(); ++i) {
      BaseNode* child = root->getChild(i);
      auto* button = kind_cast<ButtonNode>(child);
      if (button && button->getName() == buttonName) {
        buttons_.push_back(RefPointer<ButtonNode>::retain(button));
      }
    }
  }
  // Reapplies the texts stored before or between loads to the newly found children.
  if (titleChild_) titleChild_->setText(title_);
  if (bodyChild_) bodyChild_->setText(body_);
  showButtonTexts();
}

bool MessageBoxNode::OnClickFinishedNotify(CEventNodeClickFinishedNotify* event) {
  // A notification without a node cannot match any button and is left unhandled.
  if (!event->node) return false;
  for (uint32_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].get() != event->node) continue;
    // The result is the button's position in buttons_; e.g. the second "Button" child found closes
    // the box with 1.
    result_ = static_cast<int32_t>(i);
    EventTargetGuard self(this);
    goBack(0, stateNavBackFrom(), stateNavBackTo());
    return true;
  }
  return false;
}

const MessageMap& MessageBoxNode::getMessageMap() {
  // Built on the first call and reused afterwards.
  static const MessageMap* map = MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(MessageBoxNode, CEventNodeClickFinishedNotify, OnClickFinishedNotify),
      });
  return *map;
}

bool MessageBoxNode::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool MessageBoxNode::sendToChildren(int32_t mode, CEvent* event) {
  if (ControlNode::sendToChildren(mode, event)) return true;
  // A disabled or hidden box keeps input events from its buttons, while other events still pass.
  if ((!getEnabled() || !isVisible()) && event->isKindOf(CEventInput::kTypeId)) return false;
  EventTargetGuard self(this);
  // Copied, since a handler may rebuild the template and drop the buttons.
  const std::vector<RefPointer<ButtonNode>> buttons = buttons_;
  for (const RefPointer<ButtonNode>& button : buttons) {
    if (!button->accepts(event)) continue;
    // The first button that handles the event ends the walk.
    if (button->handle(mode, event)) return true;
  }
  return false;
}

}  // namespace yvo
