/*
 * Implements the interactive control node. It tracks hover, focus, press and enabled flags, turns
 * mouse and arrow-key input into those flags, and plays a named visual state for each change, with
 * a fixed fallback table for states a node lacks. Each change travels as node events: a
 * synchronous In event climbs to the parents, a queued Notify event reports it, and an Out event
 * sent down makes other children drop the flag. A ghost template root, not listed among the
 * children, holds content instantiated from a named template, so transforms, colors, states, hits
 * and drawing are forwarded to it by hand. A click locks further clicks until the Press state
 * completes.
 */
#include "engine/scene/ControlNode.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Rect.h"
#include "engine/scene/CEvent.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/PathRegistry.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "platform/Keyboard.h"

namespace yvo {

namespace {

// Property accessors run only on ControlNode holders, so the downcast is unchecked.
ControlNode& controlOf(IPropertyHolder& holder) {
  return static_cast<ControlNode&>(holder);
}
const ControlNode& controlOf(const IPropertyHolder& holder) {
  return static_cast<const ControlNode&>(holder);
}

// Name ids travel as string property values in the getters below.
PropertyPointer nameValue(int32_t nameId) {
  return CPropertyDataString::create(nameId);
}

// Holds a reference to each listed child so that handlers run for one child cannot destroy
// the next under the walk.

bool isListedChild(const BaseNode& parent, const BaseNode* node) {
  // Looks only at direct children, comparing pointers.
  for (uint32_t i = 0; i < parent.getChildCount(); ++i) {
    if (parent.getChild(i) == node) return true;
  }
  return false;
}

}  // namespace

ControlNode::ControlNode(const NodeCreationContext& context, BaseNode* parent,
                         ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {
  // Adds this class's categories to those the base node already receives.
  setCategoryMask(getCategoryMask() | kCategoryMask);
}

ControlNode::~ControlNode() {
  // The template root is not a listed child, so it is detached and released here rather than with
  // the children.
  releaseTemplateRoot();
}

// Class.

const WString& ControlNode::getClassName() const {
  static const WString* name = new WString(u"ControlNode");
  return *name;
}

const WString& ControlNode::getTypeName() const {
  // A qualified call: a subclass that overrides getClassName still reports ControlNode here unless
  // it overrides this too.
  return ControlNode::getClassName();
}

BaseNode* ControlNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<ControlNode>(parent, sceneManager);
}

ControlNode* castToControlNode(BaseNode* node) {
  return kind_cast<ControlNode>(node);
}

// Properties.

const PropertyTable& ControlNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& ControlNode::propertyTable() {
  // Built once from the base table plus these entries. The setters go through the public methods,
  // so setting TemplateName reloads the template and setting Enabled refreshes the look.
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"DefaultFocusObject",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setDefaultFocusObject(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) {
             return nameValue(controlOf(h).getDefaultFocusObject());
           }},
          {"NavLeftObjectName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setNavLeft(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) { return nameValue(controlOf(h).getNavLeft()); }},
          {"NavRightObjectName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setNavRight(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) { return nameValue(controlOf(h).getNavRight()); }},
          {"NavDownObjectName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setNavDown(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) { return nameValue(controlOf(h).getNavDown()); }},
          {"NavUpObjectName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setNavUp(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) { return nameValue(controlOf(h).getNavUp()); }},
          {"TemplateName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setTemplateName(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) { return nameValue(controlOf(h).getTemplateName()); }},
          {"Enabled",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setEnabled(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(controlOf(h).getEnabled());
           }},
          {"PressMode",
           [](IPropertyHolder& h, const CPropertyData* v) {
             // A value that is not an int sets mode 0; an int above 3 leaves the mode unchanged.
             const auto* data = kind_cast<CPropertyDataInt>(v);
             controlOf(h).setPressMode(data ? static_cast<uint32_t>(data->getValue()) : 0u);
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(controlOf(h).getPressMode());
           }},
          {"WantFocus",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setWantFocus(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(controlOf(h).getWantFocus());
           }},
          {"IsFocusOnHover",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setFocusOnHover(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(controlOf(h).getFocusOnHover());
           }},
          {"HoverTrack",
           [](IPropertyHolder& h, const CPropertyData* v) {
             controlOf(h).setHoverTrack(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(controlOf(h).getHoverTrack());
           }},
      });
  return *table;
}

void ControlNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // Only values that differ from -1, true or 0 are written; IsFocusOnHover is written every time.
  if (defaultFocusObject_ != -1) {
    bag.addString("DefaultFocusObjectName", NameRegistry::getName(defaultFocusObject_));
  }
  if (navLeft_ != -1) bag.addString("NavLeftObjectName", NameRegistry::getName(navLeft_));
  if (navRight_ != -1) bag.addString("NavRightObjectName", NameRegistry::getName(navRight_));
  if (navDown_ != -1) bag.addString("NavDownObjectName", NameRegistry::getName(navDown_));
  if (navUp_ != -1) bag.addString("NavUpObjectName", NameRegistry::getName(navUp_));
  if (templateName_ != -1) bag.addString("TemplateName", NameRegistry::getName(templateName_));
  if (!enabled_) bag.addBool("Enabled", false);
  if (pressMode_ != 0) bag.addInt("PressMode", pressMode_);
  if (!wantFocus_) bag.addBool("WantFocus", false);
  bag.addBool("IsFocusOnHover", isFocusOnHover_);
  if (!hoverTrack_) bag.addBool("HoverTrack", false);
}

void ControlNode::setProperties(const CPropertyBag& bag) {
  // Base properties come first. Name fields and flags are assigned directly without refreshing the
  // look, while Enabled goes through setEnabled and the template loads once its name is set.
  BaseNode::setProperties(bag);
  struct NameKey {
    const char* key;
    int32_t ControlNode::*field;
  };
  static const NameKey kNames[] = {
      {"DefaultFocusObjectName", &ControlNode::defaultFocusObject_},
      {"NavLeftObjectName", &ControlNode::navLeft_},
      {"NavRightObjectName", &ControlNode::navRight_},
      {"NavDownObjectName", &ControlNode::navDown_},
      {"NavUpObjectName", &ControlNode::navUp_},
  };
  for (const NameKey& name : kNames) {
    // Each key is read only when present, so a missing key keeps the current value.
    if (bag.indexOf(name.key) >= 0) this->*name.field = getPropertyNameId(bag.get(name.key).get());
  }
  if (bag.indexOf("WantFocus") >= 0) wantFocus_ = getPropertyBool(bag.get("WantFocus").get());
  if (bag.indexOf("IsFocusOnHover") >= 0) {
    isFocusOnHover_ = getPropertyBool(bag.get("IsFocusOnHover").get());
  }
  if (bag.indexOf("HoverTrack") >= 0) hoverTrack_ = getPropertyBool(bag.get("HoverTrack").get());
  if (bag.indexOf("Enabled") >= 0) setEnabled(getPropertyBool(bag.get("Enabled").get()));
  if (bag.indexOf("PressMode") >= 0) {
    const PropertyPointer value = bag.get("PressMode");
    if (const auto* data = kind_cast<CPropertyDataInt>(value.get())) {
      // An int out of range keeps the mode; setPressMode ignores it.
      setPressMode(static_cast<uint32_t>(data->getValue()));
    } else {
      // A PressMode of another data type resets to mode 0, as the property table setter does.
      pressMode_ = 0;
    }
  }
  if (bag.indexOf("TemplateName") >= 0) {
    templateName_ = getPropertyNameId(bag.get("TemplateName").get());
    loadTemplate();
  }
}

void ControlNode::setPressMode(uint32_t pressMode) {
  // Only modes 0 to 3 exist. A negative int cast to uint32_t is huge and is ignored too: for
  // example, -1 becomes 4294967295.
  if (pressMode <= 3) pressMode_ = static_cast<int32_t>(pressMode);
}

void ControlNode::setTemplateName(int32_t nameId) {
  templateName_ = nameId;
  // The template reloads at once; without a scene manager and template collection, loadTemplate
  // does nothing.
  loadTemplate();
}

void ControlNode::setHoverTrack(bool hoverTrack) {
  hoverTrack_ = hoverTrack;
}

void ControlNode::setEnabled(bool enabled) {
  // OnEnabledChanged runs even when the flag does not change.
  enabled_ = enabled;
  OnEnabledChanged();
}

// Visual states.

int32_t ControlNode::stateNormal() {
  // Each state id is interned on first use and cached; state lookups compare these ids.
  static const int32_t id = NameRegistry::intern("Normal");
  return id;
}
int32_t ControlNode::stateFocus() {
  static const int32_t id = NameRegistry::intern("Focus");
  return id;
}
int32_t ControlNode::stateKillFocus() {
  static const int32_t id = NameRegistry::intern("KillFocus");
  return id;
}
int32_t ControlNode::stateNormalDisable() {
  static const int32_t id = NameRegistry::intern("NormalDisable");
  return id;
}
int32_t ControlNode::stateFocusDisable() {
  static const int32_t id = NameRegistry::intern("FocusDisable");
  return id;
}
int32_t ControlNode::statePressed() {
  static const int32_t id = NameRegistry::intern("Pressed");
  return id;
}
int32_t ControlNode::stateKillPressed() {
  static const int32_t id = NameRegistry::intern("KillPressed");
  return id;
}
int32_t ControlNode::statePress() {
  static const int32_t id = NameRegistry::intern("Press");
  return id;
}
int32_t ControlNode::stateNormalHover() {
  static const int32_t id = NameRegistry::intern("NormalHover");
  return id;
}
int32_t ControlNode::stateNormalKillHover() {
  static const int32_t id = NameRegistry::intern("NormalKillHover");
  return id;
}
int32_t ControlNode::stateFocusHover() {
  static const int32_t id = NameRegistry::intern("FocusHover");
  return id;
}
int32_t ControlNode::stateFocusKillHover() {
  static const int32_t id = NameRegistry::intern("FocusKillHover");
  return id;
}

int32_t ControlNode::getFallbackState(int32_t stateId) {
  // Built once. For example, FocusDisable gives NormalDisable, whose own entry is Normal. Pressed
  // gives Focus, then Normal. Normal and NormalHover have no entry.
  static const Map<int32_t, int32_t>* table = [] {
    auto* map = new Map<int32_t, int32_t>();
    const int32_t pairs[][2] = {
        {stateFocus(), stateNormal()},
        {stateKillFocus(), stateNormal()},
        {stateNormalDisable(), stateNormal()},
        {stateFocusDisable(), stateNormalDisable()},
        {statePressed(), stateFocus()},
        {stateKillPressed(), stateFocus()},
        {statePress(), stateFocus()},
        {stateNormalKillHover(), stateNormal()},
        {stateFocusHover(), stateNormalHover()},
        {stateFocusKillHover(), stateFocus()},
    };
    for (const auto& pair : pairs) map->findOrInsert(pair[0], pair[1]);
    return map;
  }();
  auto found = table->find(stateId);
  // -1 means no fallback exists.
  return found.atEnd() ? -1 : found->value;
}

void ControlNode::playVisualState(int32_t stateId) {
  // The fallback function goes with the id to the template root and to every child.
  setState(stateId, &ControlNode::getFallbackState);
}

void ControlNode::applyVisualState() {
  // Picks one state from the current flags: pressed first, then hover with focus, then hover, then
  // focus. With neither hover nor focus it plays a KillHover variant; for example, focused and not
  // hovered gives FocusKillHover.
  if (pressed_) {
    playVisualState(statePressed());
  } else if (hovered_ && focused_) {
    playVisualState(stateFocusHover());
  } else if (hovered_) {
    playVisualState(stateNormalHover());
  } else if (focused_) {
    playVisualState(stateFocusKillHover());
  } else {
    playVisualState(stateNormalKillHover());
  }
}

void ControlNode::OnPressedChanged() {
  // Only a press is shown here; a release shows through the hover, focus or click paths. While a
  // click is locked, Press keeps playing.
  if (pressed_ && !clickLocked_) playVisualState(statePressed());
}

void ControlNode::OnHoveredChanged() {
  // A disabled control keeps its disabled look, and a locked click keeps Press playing.
  if (!enabled_ || clickLocked_) return;
  if (hovered_) {
    playVisualState(pressed_ ? statePressed() : focused_ ? stateFocusHover() : stateNormalHover());
  } else {
    playVisualState(pressed_   ? stateKillPressed()
                    : focused_ ? stateFocusKillHover()
                               : stateNormalKillHover());
  }
}

void ControlNode::OnFocusChanged() {
  if (!enabled_) {
    // A disabled control shows focus through the disable states, even during a click lock.
    playVisualState(focused_ ? stateFocusDisable() : stateNormalDisable());
    return;
  }
  // The pressed and locked looks take priority over focus changes.
  if (clickLocked_ || pressed_) return;
  if (focused_) {
    playVisualState(hovered_ ? stateFocusHover() : stateFocus());
  } else {
    playVisualState(hovered_ ? stateNormalHover() : stateKillFocus());
  }
}

void ControlNode::OnEnabledChanged() {
  // Virtual, so a control that shows more than focus refreshes its whole look.
  OnFocusChanged();
}

void ControlNode::playPressState() {
  playVisualState(statePress());
}

bool ControlNode::templateHasContent() const {
  return templateRoot_ && templateRoot_->getChildCount() > 0;
}

void ControlNode::setState(int32_t stateId, StateFallback fallback) {
  const bool templateContent = templateHasContent();
  // A control with no children and an empty template has nothing to play the state on, so it
  // reports straight away.
  if (getChildCount() == 0 && !templateContent) {
    notifyStateResult(stateId, true);
    return;
  }
  // The guard keeps this node alive while handlers run. StateBegin reaches this node's own
  // handlers before any child starts.
  EventTargetGuard self(this);
  auto begin = makeEvent<CEventNodeStateBegin>(this, stateId);
  onEvent(begin.get());
  const Array<RefPointer<BaseNode>> children = childSnapshot(*this);
  // Expects one completion per snapshotted child plus one for the template root; for example, 2
  // children and template content give 3.
  expectChildStates(stateId, static_cast<int32_t>(children.size()) + (templateContent ? 1 : 0));
  if (templateContent) {
    // The root is retained so it outlives handlers that replace the template. It is synced first
    // so it plays in this control's scene.
    RefPointer<ControlNode> root = RefPointer<ControlNode>::retain(templateRoot_);
    syncTemplateRoot();
    root->setState(stateId, fallback);
  }
  for (uint32_t i = 0; i < children.size(); ++i) {
    // Children that handlers moved away during the walk are skipped, and -1 is passed as the
    // notify id.
    if (children[i]->getParent() == this) children[i]->startState(stateId, fallback, -1);
  }
}

void ControlNode::stopChildStates(bool toEnd) {
  // The ghost root is not a listed child, so its current state is stopped here before the base
  // stops the listed ones.
  if (templateHasContent()) {
    RefPointer<ControlNode> root = RefPointer<ControlNode>::retain(templateRoot_);
    if (NodeState* state = root->getCurrentState()) {
      state->stop(toEnd);
      root->forgetCurrentState();
    }
  }
  BaseNode::stopChildStates(toEnd);
}

// Hover.

bool ControlNode::OnMouseMove(CEventInputMouseMove* event) {
  // Without hover tracking, the move is left to others and the hover flag is untouched.
  if (!hoverTrack_) return false;
  const Vector2d point(static_cast<float>(event->x), static_cast<float>(event->y));
  // Event coordinates are ints and hit tests take floats; any node found under the point counts as
  // a hit.
  if (findNodeAt(point)) {
    setHovered(true);
    return true;
  }
  setHovered(false);
  return false;
}

void ControlNode::setHovered(bool hovered) {
  // Repeated calls with the same value send nothing.
  if (hovered == hovered_) return;
  EventTargetGuard self(this);
  hovered_ = hovered;
  if (hovered) {
    // HoverIn climbs the parents synchronously, so ancestors mark themselves hovered and tell
    // their other children to drop hover before the queued Notify is delivered.
    auto in = makeEvent<CEventNodeHoverIn>(nullptr, this);
    sendToParent(kDispatchSelfThenParent, in.get());
    auto notify = makeEvent<CEventNodeHoverInNotify>(nullptr, this);
    postEvent(this, kDispatchSelfThenParent, notify.get());
    // Focus follows hover only when IsFocusOnHover is set, and setFocused still refuses a control
    // that does not want focus.
    if (isFocusOnHover_) setFocused(true);
  } else {
    // Leaving sends only the queued Notify; no HoverOut goes to the parents.
    auto notify = makeEvent<CEventNodeHoverOutNotify>(this, nullptr);
    postEvent(this, kDispatchSelfThenParent, notify.get());
  }
  OnHoveredChanged();
}

bool ControlNode::OnHoverIn(CEventNodeHoverIn* event) {
  BaseNode* hovered = event->newNode;
  // A HoverIn from a descendant hovers this node, then sends a HoverOut naming the hovered node as
  // newNode to the direct children; each child drops hover unless it is that node.
  if (hovered == this) {
    setHovered(true);
  } else if (isAncestorOf(hovered)) {
    EventTargetGuard self(this);
    setHovered(true);
    auto out = makeEvent<CEventNodeHoverOut>(nullptr, hovered);
    sendToChildren(kDispatchSelf, out.get());
  }
  return true;
}

bool ControlNode::OnHoverOut(CEventNodeHoverOut* event) {
  // Drops hover unless this node is the new node, and only when it was the old node or no old node
  // is named. Returning false lets the event go on.
  if (event->newNode != this && (event->oldNode == this || !event->oldNode)) setHovered(false);
  return false;
}

// Focus.

bool ControlNode::holdsDescendant(const BaseNode* node) const {
  // Compares pointers only: a remembered node that was destroyed is never touched.
  if (!node) return false;
  // The ghost template root is checked first, since the child loop never reaches it.
  if (templateRoot_ && (templateRoot_ == node || templateRoot_->holdsDescendant(node))) {
    return true;
  }
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    const BaseNode* child = getChild(i);
    if (child == node) return true;
    if (const auto* control = kind_cast<ControlNode>(child)) {
      if (control->holdsDescendant(node)) return true;
    } else if (child->getChildCount() > 0) {
      // Plain nodes have no template root: walk their listed children.
      Array<const BaseNode*> pending;
      // Walks the subtree with an explicit stack; controls found below answer for their own
      // subtrees, including their template roots.
      pending.append(child);
      while (!pending.empty()) {
        const BaseNode* current = pending[pending.size() - 1];
        pending.erase(pending.size() - 1);
        for (uint32_t j = 0; j < current->getChildCount(); ++j) {
          const BaseNode* below = current->getChild(j);
          if (below == node) return true;
          if (const auto* inner = kind_cast<ControlNode>(below)) {
            if (inner->holdsDescendant(node)) return true;
          } else {
            pending.append(below);
          }
        }
      }
    }
  }
  return false;
}

BaseNode* ControlNode::getFocusedChild() const {
  // focusedChild_ is a raw pointer that may outlive its node, so it is returned only while it is
  // still found under this control.
  return holdsDescendant(focusedChild_) ? focusedChild_ : nullptr;
}

void ControlNode::setFocused(bool focused) {
  if (focused == focused_) return;
  // Losing focus is always allowed; gaining it needs WantFocus.
  if (focused && !wantFocus_) return;
  EventTargetGuard self(this);
  focused_ = focused;
  if (focused) {
    // Key events are wanted only while focused: the keyboard bit is set here and cleared when
    // focus is lost.
    setCategoryMask(getCategoryMask() | kEventCategoryKeyboard);
    auto in = makeEvent<CEventNodeFocusIn>(nullptr, this);
    sendToParent(kDispatchSelfThenParent, in.get());
    auto notify = makeEvent<CEventNodeFocusInNotify>(nullptr, this);
    postEvent(this, kDispatchSelfThenParent, notify.get());
    // When no direct child is remembered, focus moves into the children through
    // focusDefaultObject.
    if (!focusedChild_ || !isListedChild(*this, focusedChild_)) focusDefaultObject();
  } else {
    setCategoryMask(getCategoryMask() & ~static_cast<uint32_t>(kEventCategoryKeyboard));
    auto notify = makeEvent<CEventNodeFocusOutNotify>(this, nullptr);
    postEvent(this, kDispatchSelfThenParent, notify.get());
  }
  OnFocusChanged();
}

bool ControlNode::OnFocusIn(CEventNodeFocusIn* event) {
  BaseNode* focused = event->newNode;
  // A null newNode, as focusDefaultObject sends, focuses this control.
  if (!focused || focused == this) {
    setFocused(true);
  } else if (isAncestorOf(focused)) {
    EventTargetGuard self(this);
    // The child is remembered before setFocused so that, for a direct child, setFocused does not
    // redirect focus to the default object. The other children then drop focus through FocusOut.
    focusedChild_ = focused;
    setFocused(true);
    auto out = makeEvent<CEventNodeFocusOut>(nullptr, focused);
    sendToChildren(kDispatchSelf, out.get());
  }
  return true;
}

bool ControlNode::OnFocusOut(CEventNodeFocusOut* event) {
  // Follows the same rule as OnHoverOut.
  if (event->newNode != this && (event->oldNode == this || !event->oldNode)) setFocused(false);
  return false;
}

void ControlNode::focusDefaultObject() {
  EventTargetGuard self(this);
  // A ControlNode that receives a FocusIn naming no node focuses itself if it wants focus.
  auto in = makeEvent<CEventNodeFocusIn>(nullptr, nullptr);
  if (defaultFocusObject_ != -1) {
    // The named default child is tried first and kept alive across its handler; if it returns
    // false, the event goes to every child.
    if (BaseNode* child = findChildByName(defaultFocusObject_, 1)) {
      RefPointer<BaseNode> keep = RefPointer<BaseNode>::retain(child);
      if (child->onEvent(in.get())) return;
    }
  }
  sendToChildren(kDispatchSelf, in.get());
}

bool ControlNode::OnKeyDown(CEventInputKeyDown* event) {
  // Navigation starts from the remembered focused child, which must be a control; its Nav names
  // are looked up among this node's children, not the child's own.
  const auto* from = kind_cast<ControlNode>(getFocusedChild());
  if (!from) return false;
  int32_t name = -1;
  switch (event->virtualKey) {
    case platform::kVkLeft:
      name = from->navLeft_;
      break;
    case platform::kVkUp:
      name = from->navUp_;
      break;
    case platform::kVkRight:
      name = from->navRight_;
      break;
    case platform::kVkDown:
      name = from->navDown_;
      break;
    default:
      // Keys other than the four arrows are left unhandled.
      return false;
  }
  if (name == -1) return false;
  ControlNode* target = castToControlNode(findChildByName(name, 1));
  // A missing target, or one that does not want focus, leaves focus where it is and the key
  // unhandled.
  if (!target || !target->wantFocus_) return false;
  target->setFocused(true);
  return true;
}

bool ControlNode::OnKeyUp(CEventInputKeyUp*) {
  return false;
}

// Press and click.

bool ControlNode::isHitForPress(int32_t x, int32_t y) {
  // A disabled control is never hit.
  return enabled_ && findNodeAt(Vector2d(static_cast<float>(x), static_cast<float>(y))) != nullptr;
}

bool ControlNode::OnMouseDown(CEventInputMouseLeftDown* event) {
  if (!isHitForPress(event->x, event->y)) return false;
  EventTargetGuard self(this);
  // Press modes: 0 presses on down and clicks on up, 1 and 3 click on down, and 2 takes the down
  // without pressing and clicks on up.
  if (pressMode_ == 2) return true;
  if (!clickLocked_) setPressed(true);
  setFocused(true);
  // In modes 1 and 3, click clears pressed_ at once and locks further clicks.
  if (pressMode_ == 1 || pressMode_ == 3) click();
  return true;
}

bool ControlNode::OnMouseUp(CEventInputMouseLeftUp* event) {
  // Mode 1 already clicked on the down.
  if (pressMode_ == 1) return false;
  EventTargetGuard self(this);
  if (!isHitForPress(event->x, event->y)) {
    // Releasing outside the control cancels the press without a click.
    setPressed(false);
    return false;
  }
  if (pressMode_ == 0) {
    // Mode 0 clicks only if the press survived; a press that a PressOut cleared gives no click.
    // The up is left to others either way.
    if (pressed_) click();
    return false;
  }
  // Modes 2 and 3 end here. In mode 3 the click on down still holds its lock, so this click
  // returns false while Press plays.
  setPressed(true);
  setFocused(true);
  click();
  return true;
}

bool ControlNode::OnPressIn(CEventNodePressIn* event) {
  // Only the named new node presses, and the event is taken.
  if (event->newNode == this) setPressed(true);
  return true;
}

bool ControlNode::OnPressOut(CEventNodePressOut* event) {
  // Follows the same rule as OnHoverOut.
  if (event->newNode != this && (event->oldNode == this || !event->oldNode)) setPressed(false);
  return false;
}

void ControlNode::setPressed(bool pressed) {
  if (pressed == pressed_) return;
  EventTargetGuard self(this);
  // The Notify events are queued, and OnPressedChanged updates the look.
  pressed_ = pressed;
  if (pressed) {
    auto notify = makeEvent<CEventNodePressed>(nullptr, this);
    postEvent(this, kDispatchSelfThenParent, notify.get());
  } else {
    auto notify = makeEvent<CEventNodeReleased>(this, nullptr);
    postEvent(this, kDispatchSelfThenParent, notify.get());
  }
  OnPressedChanged();
}

bool ControlNode::click() {
  // Locked until the Press state completes, so repeated input cannot click twice.
  if (clickLocked_) return false;
  EventTargetGuard self(this);
  clickLocked_ = true;
  // pressed_ is cleared directly, so a click sends no Released notify.
  pressed_ = false;
  auto clicked = makeEvent<CEventNodeClicked>(this);
  postEvent(this, kDispatchSelfThenParent, clicked.get());
  // Playing Press leads to the StateComplete that unlocks in OnStateComplete.
  playPressState();
  return true;
}

bool ControlNode::OnStateComplete(CEventNodeStateComplete* event) {
  // Completion by the template root becomes a ChildStateFinished for this node, matching the extra
  // completion that setState expected for it.
  if (event->node && event->node == templateRoot_) {
    auto finished = makeEvent<CEventNodeChildStateFinished>(templateRoot_, event->stateId);
    onEvent(finished.get());
    return true;
  }
  if (event->stateId == statePress() && clickLocked_) {
    EventTargetGuard self(this);
    clickLocked_ = false;
    // After the click, the look is rebuilt from the current flags.
    applyVisualState();
    auto finished = makeEvent<CEventNodeClickFinished>(this);
    // ClickFinished goes to the parents only if this node's own handling returns false;
    // ControlNode's own handler returns true.
    if (!onEvent(finished.get())) sendToParent(kDispatchSelfThenParent, finished.get());
    return true;
  }
  return false;
}

bool ControlNode::OnClickFinished(CEventNodeClickFinished*) {
  auto notify = makeEvent<CEventNodeClickFinishedNotify>(this);
  // The queued Notify lets ancestors react after the synchronous handling.
  postEvent(this, kDispatchSelfThenParent, notify.get());
  return true;
}

bool ControlNode::OnStateStarted(CEventStateStarted*) {
  // Taken without action.
  return true;
}

// Events.

const MessageMap& ControlNode::getMessageMap() {
  // Built once from the base map. Id 41 is matched by number and has no event class of its own
  // here.
  static const MessageMap* map = MessageMap::derive(
      BaseNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeSceneActivated, OnSceneActivated),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeTemplatesChanged, OnTemplatesChanged),
          YVO_MESSAGE_ENTRY_ID(ControlNode, 41, OnReservedEvent41),
          YVO_MESSAGE_ENTRY(ControlNode, CEventStateStarted, OnStateStarted),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeStateComplete, OnStateComplete),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeHoverIn, OnHoverIn),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeHoverOut, OnHoverOut),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeFocusIn, OnFocusIn),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeFocusOut, OnFocusOut),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodePressIn, OnPressIn),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodePressOut, OnPressOut),
          YVO_MESSAGE_ENTRY(ControlNode, CEventNodeClickFinished, OnClickFinished),
          YVO_MESSAGE_ENTRY(ControlNode, CEventInputMouseMove, OnMouseMove),
          YVO_MESSAGE_ENTRY(ControlNode, CEventInputMouseLeftDown, OnMouseDown),
          YVO_MESSAGE_ENTRY(ControlNode, CEventInputMouseLeftUp, OnMouseUp),
          YVO_MESSAGE_ENTRY(ControlNode, CEventInputKeyDown, OnKeyDown),
          YVO_MESSAGE_ENTRY(ControlNode, CEventInputKeyUp, OnKeyUp),
      });
  return *map;
}

bool ControlNode::onEvent(CEvent* event) {
  // Looks up the handler for the event's id in this class's map.
  return handleOwnEvent(getMessageMap(), event);
}

bool ControlNode::sendToChildren(int32_t mode, CEvent* event) {
  // A disabled or hidden control keeps input events from its children; other events pass as usual.
  if ((!enabled_ || !isVisible()) && event->isKindOf(CEventInput::kTypeId)) return false;
  return BaseNode::sendToChildren(mode, event);
}

// Templates.

void ControlNode::createTemplateRoot() {
  const NodeCreationContext context(getContext().contentManager,
                                    PathRegistry::getInstance().getId(WString(u"TemplateRoot")));
  auto* root = new ControlNode(context, nullptr, getSceneManager());
  root->setGhost(true);
  root->setParent(this);
  // The parent link took a reference of its own: it stands in for the creator's.
  root->release();
  templateRoot_ = root;
}

void ControlNode::releaseTemplateRoot() {
  ControlNode* root = templateRoot_;
  if (!root) return;
  // The field is cleared before detaching, so code run during the detach sees no template.
  templateRoot_ = nullptr;
  root->setParent(nullptr);
  // Cleared so the released root no longer points at a scene.
  root->setSceneManager(nullptr, nullptr);
  root->release();
}

void ControlNode::syncTemplateRoot() {
  // A ghost is not listed, so tree moves do not carry it along with the control.
  if (templateRoot_ && (templateRoot_->getSceneManager() != getSceneManager() ||
                        templateRoot_->getScene() != getScene())) {
    templateRoot_->setSceneManager(getSceneManager(), getScene());
  }
}

void ControlNode::loadTemplate() {
  ISceneManager* manager = getSceneManager();
  // Without a scene manager or template collection nothing loads, not even an empty root;
  // OnSceneActivated loads again later.
  if (!manager) return;
  TemplateCollectionNode* collection = manager->getTemplateCollection();
  if (!collection) return;
  EventTargetGuard self(this);
  if (!templateRoot_) createTemplateRoot();
  syncTemplateRoot();
  // Retained so the root survives handlers that run while the template is built.
  RefPointer<ControlNode> root = RefPointer<ControlNode>::retain(templateRoot_);
  manager->instantiateTemplate(templateName_, root.get());
  // New content needs its absolute values now, because the root is not updated along with the
  // listed children.
  root->updateAbsoluteTransform();
  root->updateAbsoluteColor();
  auto changed = makeEvent<CEventNodeTemplatesChanged>(collection);
  // Nested controls inside the new content receive this event and load their own templates.
  root->sendToChildren(kDispatchSelfThenChildren, changed.get());
}

bool ControlNode::OnSceneActivated(CEventNodeSceneActivated*) {
  loadTemplate();
  // Returning false lets the event reach other handlers as well.
  return false;
}

bool ControlNode::OnTemplatesChanged(CEventNodeTemplatesChanged*) {
  loadTemplate();
  return false;
}

bool ControlNode::OnReservedEvent41(CEvent* event) {
  if (templateRoot_) {
    RefPointer<ControlNode> root = RefPointer<ControlNode>::retain(templateRoot_);
    // Forwarded to the template content, which the normal child walk does not reach.
    if (!root->onEvent(event)) root->sendToChildren(kDispatchSelfThenChildren, event);
  }
  return false;
}

// Copying.

void ControlNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* control = kind_cast<ControlNode>(&source);
  if (!control) return;
  // Flags and names are copied directly, without refreshing the look or loading the template by
  // name.
  enabled_ = control->enabled_;
  pressMode_ = control->pressMode_;
  wantFocus_ = control->wantFocus_;
  hoverTrack_ = control->hoverTrack_;
  isFocusOnHover_ = control->isFocusOnHover_;
  defaultFocusObject_ = control->defaultFocusObject_;
  navLeft_ = control->navLeft_;
  navRight_ = control->navRight_;
  navDown_ = control->navDown_;
  navUp_ = control->navUp_;
  templateName_ = control->templateName_;
  // Held across the release, so copying a control onto itself keeps its content to copy.
  RefPointer<ControlNode> sourceRoot = RefPointer<ControlNode>::retain(control->templateRoot_);
  releaseTemplateRoot();
  // A source without a template root leaves this copy with none.
  if (!sourceRoot) return;
  createTemplateRoot();
  // Content and states are copied, not instantiated again from templateName_.
  sourceRoot->copyChildrenAndStatesTo(*templateRoot_);
}

// Transforms, drawing and hits.

void ControlNode::updateAbsoluteTransform() {
  BaseNode::updateAbsoluteTransform();
  // The ghost root is updated by hand, since the base walk skips it.
  if (templateRoot_) templateRoot_->updateAbsoluteTransform();
}

void ControlNode::updateAbsoluteColor() {
  BaseNode::updateAbsoluteColor();
  if (templateRoot_) templateRoot_->updateAbsoluteColor();
}

bool ControlNode::hitTest(const Vector2d& point) {
  // Only template content counts as a hit; listed children are not tested here, and a control with
  // no template root never hits.
  return isVisible() && canBeHit() && templateRoot_ && templateRoot_->findNodeAt(point);
}

void ControlNode::collectRenderables(RenderList& list) {
  if (!prepareToCollect()) return;
  // A control that clips its children enters the list as one entry, keyed by element 14 of its
  // absolute transform, and draws its contents itself in draw.
  if (isChildrenClipped()) {
    if (templateRoot_ || getChildCount() > 0) {
      list.append(RenderEntry{this, getAbsoluteTransform()[14], 0});
    }
    return;
  }
  // Otherwise the template content, then the children, enter the shared list directly.
  if (templateRoot_) templateRoot_->collectRenderables(list);
  collectChildRenderables(list);
}

void ControlNode::draw(IVideoDriver* driver, const Rect*) {
  // Only clipping controls draw here; others are drawn through their collected entries.
  if (!isChildrenClipped() || !driver) return;
  RenderList list;
  if (templateRoot_) templateRoot_->collectRenderables(list);
  collectChildRenderables(list);
  if (list.empty()) return;
  Vector3d topLeft(0.0f, 0.0f, 0.0f);
  // The clip area spans the transformed origin and the transformed bounds corner, saturated to
  // ints.
  Vector3d bottomRight = getBounds();
  getAbsoluteTransform().transformPoint(topLeft);
  getAbsoluteTransform().transformPoint(bottomRight);
  const Rect area(saturateToInt(topLeft.x), saturateToInt(topLeft.y), saturateToInt(bottomRight.x),
                  saturateToInt(bottomRight.y));
  // Flushing before and after keeps quads batched outside this control apart from the clipped
  // ones.
  if (CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver, &area);
  if (CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
}

}  // namespace yvo
