/*
 * Implements a multi-line text field on top of a template's text node. The node's layout defines
 * the lines, and the caret is a line index plus a column, where -1 means before the first
 * character. Keys edit the text node directly, then copy its text back into text_, clamp the caret
 * to the new layout, move the caret node and post a value-changed event only when the text really
 * changed. setText pushes text_ to an existing text node, resets the caret and records the time,
 * and keys are dropped for kKeyGuardMs after it. The mask string is reduced to a bit set of
 * character classes that gates typed characters and line breaks.
 */
#include "engine/widgets/EditNode.h"

#include <cwctype>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/TextNode.h"
#include "platform/Keyboard.h"

namespace yvo {

namespace {

EditNode& editOf(IPropertyHolder& holder) {
  return static_cast<EditNode&>(holder);
}
const EditNode& editOf(const IPropertyHolder& holder) {
  return static_cast<const EditNode&>(holder);
}

// Device real time, or 0 when there is no device or no clock.
uint32_t realTimeNow() {
  CYVODevice* device = getDevice();
  CDeviceClock* clock = device ? device->getDeviceClock() : nullptr;
  return clock ? clock->getRealTime() : 0;
}

}  // namespace

EditNode::EditNode(const NodeCreationContext& context, BaseNode* parent,
                   ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {}

EditNode::~EditNode() = default;

const PropertyTable& EditNode::getPropertyTable() const {
  return propertyTable();
}

// Built once over ControlNode's table; Text goes through setText, so a property write also resets
// the caret and restarts the key guard, while MaxTextLength is stored as given.
const PropertyTable& EditNode::propertyTable() {
  static const PropertyTable* table =
      PropertyTable::derive(ControlNode::propertyTable(),
                            {
                                {"Text",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   editOf(h).setText(getPropertyWideText(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataStringW::create(editOf(h).getText());
                                 }},
                                {"MaxTextLength",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   editOf(h).setMaxTextLength(getPropertyInt(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataInt::create(editOf(h).getMaxTextLength());
                                 }},
                                {"InputMask",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   editOf(h).setInputMask(getPropertyText(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataString::create(editOf(h).getInputMask());
                                 }},
                            });
  return *table;
}

BaseNode* EditNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<EditNode>(parent, sceneManager);
}

const WString& EditNode::getClassName() const {
  static const WString* name = new WString(u"EditNode");
  return *name;
}

const WString& EditNode::getTypeName() const {
  return EditNode::getClassName();
}

void EditNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  ControlNode::copyFrom(source, sceneManager);
  const auto* edit = kind_cast<EditNode>(&source);
  // A source that is not an edit, or this node itself, leaves the edit fields as they are.
  if (!edit || edit == this) return;
  setText(edit->text_);
  maxTextLength_ = edit->maxTextLength_;
  // setInputMask recomputes maskClasses_, which a plain copy of inputMask_ would leave unchanged.
  setInputMask(edit->inputMask_);
}

void EditNode::getProperties(CPropertyBag& bag) const {
  ControlNode::getProperties(bag);
  // An empty text or mask is left out, and setProperties then keeps the node's current value for
  // it.
  if (text_.size() > 0) bag.addStringW("Text", text_);
  // 64 is the length a file may leave out; the default -1 is therefore written.
  if (maxTextLength_ != 64) bag.addInt("MaxTextLength", maxTextLength_);
  if (inputMask_.size() > 0) bag.addString("InputMask", inputMask_);
}

void EditNode::setProperties(const CPropertyBag& bag) {
  ControlNode::setProperties(bag);
  if (bag.indexOf("Text") >= 0) setText(getPropertyWideText(bag.get("Text").get()));
  // Unlike Text, the length is assigned directly; a limit below the current length only blocks
  // further typing and trims nothing.
  if (bag.indexOf("MaxTextLength") >= 0)
    maxTextLength_ = getPropertyInt(bag.get("MaxTextLength").get());
  if (bag.indexOf("InputMask") >= 0) setInputMask(getPropertyText(bag.get("InputMask").get()));
}

// Text and mask.

void EditNode::setText(const WString& text) {
  text_ = text;
  // Without a text child only text_ changes; loadTemplate calls this again once the child exists.
  if (!textChild_) return;
  textChild_->setText(text_);
  caretLine_ = 0;
  caretColumn_ = -1;
  placeCaret();
  // Starts the key guard that OnKeyDown checks against this time.
  lastSetTime_ = realTimeNow();
}

void EditNode::setInputMask(const String& mask) {
  inputMask_ = mask;
  // Each mask character switches on one class, and repeats and order do not matter while unknown
  // characters are ignored, so "0a" and "a00x" both allow digits and letters.
  maskClasses_ = 0;
  for (uint32_t i = 0; i < mask.size(); ++i) {
    switch (mask[i]) {
      case '0':
        maskClasses_ |= kMaskDigits;
        break;
      case 'A':
      case 'a':
        maskClasses_ |= kMaskLetters;
        break;
      case 'S':
      case 's':
        maskClasses_ |= kMaskBlanks;
        break;
      case 'R':
      case 'r':
        maskClasses_ |= kMaskLineBreaks;
        break;
      case 'T':
      case 't':
        maskClasses_ |= kMaskTab;
        break;
      default:
        break;
    }
  }
}

bool EditNode::acceptsChar(char16_t character) const {
  // An empty mask accepts every character, line breaks and tabs included.
  if (inputMask_.size() == 0) return true;
  // Line breaks pass only with R; a tab passes with T, or with S because it also counts as a
  // blank.
  if (character == u'\r' || character == u'\n') return (maskClasses_ & kMaskLineBreaks) != 0;
  if (character == u'\t' && (maskClasses_ & kMaskTab)) return true;
  const auto wide = static_cast<wint_t>(character);
  if ((maskClasses_ & kMaskDigits) && std::iswdigit(wide)) return true;
  if ((maskClasses_ & kMaskLetters) && std::iswalpha(wide)) return true;
  // Digit, letter and blank tests follow the current C locale.
  return (maskClasses_ & kMaskBlanks) && std::iswblank(wide);
}

// Caret.

int32_t EditNode::lineCount() const {
  return textChild_ ? static_cast<int32_t>(textChild_->getLayout().getLines().size()) : 0;
}

int32_t EditNode::lineLength(int32_t line) const {
  if (line < 0 || line >= lineCount()) return 0;
  return static_cast<int32_t>(
      textChild_->getLayout().getLines()[static_cast<uint32_t>(line)].text.size());
}

bool EditNode::lengthLimitReached() const {
  // Counts every character, line breaks included; widened so that a large size cannot compare as
  // negative.
  return maxTextLength_ != -1 && static_cast<int64_t>(text_.size()) >= maxTextLength_;
}

void EditNode::clampCaret() {
  const int32_t lines = lineCount();
  if (caretLine_ >= lines) caretLine_ = lines > 0 ? lines - 1 : 0;
  if (caretLine_ < 0) caretLine_ = 0;
  const int32_t length = lineLength(caretLine_);
  // Valid columns run from -1 to length - 1; on a 5-character line, column 7 becomes 4.
  if (caretColumn_ > length - 1) caretColumn_ = length - 1;
  if (caretColumn_ < -1) caretColumn_ = -1;
}

void EditNode::placeCaret() {
  if (!textChild_ || !caretNode_) return;
  const FloatRect rect = textChild_->getCharRect(caretLine_, caretColumn_);
  // At column -1 the caret takes the left edge of the rectangle getCharRect returns, at any other
  // column its right edge.
  const float x = caretColumn_ == -1 ? rect.left : rect.right;
  caretNode_->setPosition(Vector3d(x, textChild_->getLineTop(caretLine_), 0.0f));
  caretNode_->markTransformDirty();
}

void EditNode::setFocused(bool focused) {
  ControlNode::setFocused(focused);
  // Reads isFocused after the base call, so the caret follows what the base actually set.
  if (caretNode_) caretNode_->setVisible(isFocused());
}

void EditNode::loadTemplate() {
  if (!getSceneManager()) return;
  ControlNode::loadTemplate();
  // Old references are dropped first, so a template without "Text" or "Cursor" leaves them null
  // rather than pointing into the replaced template.
  textChild_.reset();
  caretNode_.reset();
  if (ControlNode* root = getTemplateRoot()) {
    // A "Text" child that is not a TextNode counts as absent.
    textChild_ = RefPointer<TextNode>::retain(
        kind_cast<TextNode>(root->findChildByName(NameRegistry::intern(String("Text")), 1)));
  }
  if (textChild_) {
    caretNode_ = RefPointer<BaseNode>::retain(
        textChild_->findChildByName(NameRegistry::intern(String("Cursor")), 1));
  }
  // Pushes the stored text into the new text node, which resets the caret and starts the key
  // guard.
  setText(text_);
}

// Input.

bool EditNode::OnMouseDown(CEventInputMouseLeftDown* event) {
  // When the base rejects the press, the caret does not move.
  if (!ControlNode::OnMouseDown(event)) return false;
  if (!textChild_) return true;
  EventTargetGuard self(this);
  Matrix4 inverse;
  // With a transform that cannot be inverted the caret stays put, yet the press still counts as
  // handled.
  if (!textChild_->getAbsoluteTransform().getInverse(inverse)) return true;
  Vector3d point(static_cast<float>(event->x), static_cast<float>(event->y), 0.0f);
  inverse.transformPoint(point);
  // Seeded with the current caret, so a call that finds no position leaves the caret unchanged.
  int32_t line = caretLine_;
  int32_t column = caretColumn_;
  // Points off the lines still give a position; only a text without a font gives none.
  textChild_->caretFromPoint(Vector2d(point.x, point.y), &line, &column);
  caretLine_ = line;
  caretColumn_ = column;
  clampCaret();
  placeCaret();
  return true;
}

bool EditNode::OnKeyUp(CEventInputKeyUp* event) {
  return ControlNode::OnKeyUp(event);
}

bool EditNode::OnKeyDown(CEventInputKeyDown* event) {
  // Without a text node every key is swallowed as handled.
  if (!textChild_) return true;
  // Unsigned difference in milliseconds: with the text set at 5000 and a key arriving at 5080, the
  // difference is 80, so the key is swallowed.
  if (realTimeNow() - lastSetTime_ <= kKeyGuardMs) return true;
  EventTargetGuard self(this);
  // Held: the text node's operations run layout, and a parent may rebuild the template.
  const RefPointer<TextNode> text = textChild_;
  // Snapshot used to tell a real edit from an editing key that changed nothing, such as Back at
  // the start or a refused character.
  const WString before = text->getText();
  // Length of the caret line before any edit; End and Right use it.
  const int32_t length = lineLength(caretLine_);
  bool edits = false;
  switch (event->virtualKey) {
    case platform::kVkBack:
      edits = true;
      // At the very start Back edits nothing, and the snapshot comparison then posts no event.
      if (caretLine_ == 0 && caretColumn_ == -1) break;
      if (caretColumn_ == -1) {
        // The break before the line goes; the caret stays where the joined text meets.
        const int32_t previousLength = lineLength(caretLine_ - 1);
        text->deleteChar(caretLine_, caretColumn_);
        --caretLine_;
        // With a previous line of 4 characters, the caret lands at column 3, after its last
        // character.
        caretColumn_ = previousLength - 1;
      } else {
        text->deleteChar(caretLine_, caretColumn_);
        --caretColumn_;
      }
      break;
    case platform::kVkReturn:
      edits = true;
      // A full field, or a mask without R, takes Enter without inserting anything.
      if (lengthLimitReached() || !acceptsChar(u'\n')) break;
      // The break is inserted after the caret, and the caret then moves to the start of the new
      // line.
      text->insertChar(u'\n', caretLine_, caretColumn_ + 1);
      ++caretLine_;
      caretColumn_ = -1;
      break;
    case platform::kVkEnd:
      // End goes after the last character; on an empty line that is -1.
      caretColumn_ = length - 1;
      break;
    case platform::kVkHome:
      caretColumn_ = -1;
      break;
    case platform::kVkLeft:
      // From before the first character of a later line the caret goes to the end of the
      // line above; after the first character it first stops before it.
      if (caretColumn_ >= 0) {
        --caretColumn_;
      } else if (caretLine_ > 0) {
        --caretLine_;
        caretColumn_ = lineLength(caretLine_) - 1;
      }
      break;
    case platform::kVkUp:
      // Up on the first line, like Down on the last, is left to ControlNode.
      if (caretLine_ == 0) return ControlNode::OnKeyDown(event);
      --caretLine_;
      // The column is kept when the line above is long enough, otherwise it moves to that line's
      // end.
      if (caretColumn_ >= lineLength(caretLine_)) caretColumn_ = lineLength(caretLine_) - 1;
      break;
    case platform::kVkRight:
      // At a line end Right moves to before the first character of the next line; on the last line
      // it stays at the end.
      if (caretColumn_ + 1 >= length) {
        caretColumn_ = length - 1;
        if (caretLine_ + 1 < lineCount()) {
          ++caretLine_;
          caretColumn_ = -1;
        }
      } else {
        ++caretColumn_;
      }
      break;
    case platform::kVkDown:
      if (caretLine_ + 1 >= lineCount()) return ControlNode::OnKeyDown(event);
      ++caretLine_;
      if (caretColumn_ >= 0 && caretColumn_ >= lineLength(caretLine_)) {
        caretColumn_ = lineLength(caretLine_) - 1;
      }
      break;
    case platform::kVkDelete:
      edits = true;
      // Deletes the character after the caret.
      text->deleteChar(caretLine_, caretColumn_ + 1);
      break;
    default:
      // Keys with no character, and characters the mask refuses, are passed to ControlNode.
      if (event->character == 0 || !acceptsChar(event->character)) {
        return ControlNode::OnKeyDown(event);
      }
      edits = true;
      // At the limit a typed character is consumed without being inserted; with a limit of 10 and
      // 10 characters, nothing is added.
      if (lengthLimitReached()) break;
      text->insertChar(event->character, caretLine_, caretColumn_ + 1);
      ++caretColumn_;
      break;
  }
  // Only editing keys can change text_, and only when the text node's text differs from the
  // snapshot.
  const bool changed = edits && text->getText() != before;
  if (changed) text_ = text->getText();
  // Clamping after every key keeps the caret inside the layout that the edit produced.
  clampCaret();
  placeCaret();
  // Posted last, after text_ and the caret are updated, so receivers reading getText see the edit.
  if (changed) postValueChanged(this);
  return true;
}

}  // namespace yvo
