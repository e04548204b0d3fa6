/*
 * Adds a checked flag to the button and maps the flag, together with the enabled, focused and
 * hovered conditions, to named visual states. Each state id is an interned name cached on first
 * use. getFallbackState maps check states to simpler ones and hands the rest to ControlNode, and
 * playCheckState passes it to setState with each request. click, setChecked, loadTemplate and
 * focus changes go through refreshCheckState, while hover changes pick a Hover or KillHover state
 * directly.
 */
#include "engine/widgets/CheckBoxNode.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CEventValueChanged.h"

namespace yvo {

namespace {

// Unchecked downcast: the property lambdas assume the holder is a CheckBoxNode.
CheckBoxNode& checkBoxOf(IPropertyHolder& holder) {
  return static_cast<CheckBoxNode&>(holder);
}
const CheckBoxNode& checkBoxOf(const IPropertyHolder& holder) {
  return static_cast<const CheckBoxNode&>(holder);
}

}  // namespace

CheckBoxNode::CheckBoxNode(const NodeCreationContext& context, BaseNode* parent,
                           ISceneManager* sceneManager)
    : ButtonNode(context, parent, sceneManager) {
  setFocusOnHover(true);
}

CheckBoxNode::~CheckBoxNode() = default;

const PropertyTable& CheckBoxNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& CheckBoxNode::propertyTable() {
  // ButtonNode's table plus IsChecked, built once and never freed; writing IsChecked goes through
  // setChecked, so the shown state follows the new value.
  static const PropertyTable* table =
      PropertyTable::derive(ButtonNode::propertyTable(),
                            {
                                {"IsChecked",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   checkBoxOf(h).setChecked(getPropertyBool(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataBool::create(checkBoxOf(h).isChecked());
                                 }},
                            });
  return *table;
}

BaseNode* CheckBoxNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<CheckBoxNode>(parent, sceneManager);
}

const WString& CheckBoxNode::getClassName() const {
  // Allocated once and never freed, so the returned reference stays valid for the whole run.
  static const WString* name = new WString(u"CheckBoxNode");
  return *name;
}

const WString& CheckBoxNode::getTypeName() const {
  return CheckBoxNode::getClassName();
}

void CheckBoxNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  ButtonNode::copyFrom(source, sceneManager);
  // kind_cast yields null for a source that is not a check box, and checked_ then stays as it was.
  if (const auto* box = kind_cast<CheckBoxNode>(&source)) checked_ = box->checked_;
}

// Interned on the first call and kept in a function-local static, so every call returns the same
// id.
int32_t CheckBoxNode::stateNormalCheck() {
  static const int32_t id = NameRegistry::intern("NormalCheck");
  return id;
}
int32_t CheckBoxNode::stateFocusCheck() {
  static const int32_t id = NameRegistry::intern("FocusCheck");
  return id;
}
int32_t CheckBoxNode::stateNormalCheckHover() {
  static const int32_t id = NameRegistry::intern("NormalCheckHover");
  return id;
}
int32_t CheckBoxNode::stateFocusCheckHover() {
  static const int32_t id = NameRegistry::intern("FocusCheckHover");
  return id;
}
int32_t CheckBoxNode::stateNormalCheckKillHover() {
  static const int32_t id = NameRegistry::intern("NormalCheckKillHover");
  return id;
}
int32_t CheckBoxNode::stateFocusCheckKillHover() {
  static const int32_t id = NameRegistry::intern("FocusCheckKillHover");
  return id;
}
int32_t CheckBoxNode::stateNormalCheckDisable() {
  static const int32_t id = NameRegistry::intern("NormalCheckDisable");
  return id;
}
int32_t CheckBoxNode::stateFocusCheckDisable() {
  static const int32_t id = NameRegistry::intern("FocusCheckDisable");
  return id;
}

int32_t CheckBoxNode::getFallbackState(int32_t stateId) {
  // Built once; each pair maps a check state to its replacement. Chains take one step per call,
  // for example FocusCheckHover to NormalCheckHover, then NormalCheckHover to NormalCheck.
  static const Map<int32_t, int32_t>* table = [] {
    auto* map = new Map<int32_t, int32_t>();
    const int32_t pairs[][2] = {
        {stateFocusCheck(), stateNormalCheck()},
        {stateNormalCheckDisable(), stateNormalCheck()},
        {stateFocusCheckDisable(), stateFocusCheck()},
        {stateNormalCheckHover(), stateNormalCheck()},
        {stateNormalCheckKillHover(), stateNormalCheck()},
        {stateFocusCheckHover(), stateNormalCheckHover()},
        {stateFocusCheckKillHover(), stateFocusCheck()},
    };
    for (const auto& pair : pairs) map->findOrInsert(pair[0], pair[1]);
    return map;
  }();
  auto found = table->find(stateId);
  // States without an entry here defer to ControlNode's fallbacks.
  return found.atEnd() ? ControlNode::getFallbackState(stateId) : found->value;
}

void CheckBoxNode::playCheckState(int32_t stateId) {
  // Every state this class plays goes through here, so setState consults the check box table
  // before the control's.
  setState(stateId, &CheckBoxNode::getFallbackState);
}

// Disabled wins over hover: a disabled box picks only by the flag and focus. For example, enabled,
// checked, focused and not hovered gives FocusCheck.
void CheckBoxNode::refreshCheckState() {
  const bool focused = isFocused();
  const bool hovered = isHovered();
  int32_t state;
  if (!getEnabled()) {
    if (checked_) {
      state = focused ? stateFocusCheckDisable() : stateNormalCheckDisable();
    } else {
      // Unchecked states come from the plain control's set.
      state = focused ? stateFocusDisable() : stateNormalDisable();
    }
  } else if (checked_) {
    state = focused ? (hovered ? stateFocusCheckHover() : stateFocusCheck())
                    : (hovered ? stateNormalCheckHover() : stateNormalCheck());
  } else {
    state = focused ? (hovered ? stateFocusHover() : stateFocus())
                    : (hovered ? stateNormalHover() : stateNormal());
  }
  playCheckState(state);
}

void CheckBoxNode::setChecked(bool checked) {
  checked_ = checked;
  refreshCheckState();
}

bool CheckBoxNode::click() {
  EventTargetGuard self(this);
  // When the base refuses the click, the flag, the state and the event all stay as they were.
  if (!ButtonNode::click()) return false;
  // The flag flips before the state is played and before the event is posted, so receivers reading
  // isChecked see the new value.
  checked_ = !checked_;
  refreshCheckState();
  postValueChanged(this);
  return true;
}

void CheckBoxNode::loadTemplate() {
  // Without a scene manager neither the template nor the state is touched.
  if (!getSceneManager()) return;
  ButtonNode::loadTemplate();
  // The new template shows the current flag, including one set earlier by copyFrom.
  refreshCheckState();
}

void CheckBoxNode::playPressState() {
  // Routed through playCheckState so Press is resolved with the check box fallbacks first.
  playCheckState(statePress());
}

void CheckBoxNode::OnHoveredChanged() {
  // A disabled box keeps its disabled state while the pointer moves over it.
  if (!getEnabled()) return;
  const bool focused = isFocused();
  int32_t state;
  if (isHovered()) {
    state = checked_ ? (focused ? stateFocusCheckHover() : stateNormalCheckHover())
                     : (focused ? stateFocusHover() : stateNormalHover());
  } else {
    // Leaving plays a KillHover state rather than the resting one; checked and unfocused gives
    // NormalCheckKillHover, whose fallback is NormalCheck.
    state = checked_ ? (focused ? stateFocusCheckKillHover() : stateNormalCheckKillHover())
                     : (focused ? stateFocusKillHover() : stateNormalKillHover());
  }
  playCheckState(state);
}

void CheckBoxNode::OnFocusChanged() {
  refreshCheckState();
}

void CheckBoxNode::getProperties(CPropertyBag& bag) const {
  ButtonNode::getProperties(bag);
  // Only true is written; an unchecked box leaves the key out, and setProperties then keeps
  // whatever flag the node already has.
  if (checked_) bag.addBool("IsChecked", true);
}

void CheckBoxNode::setProperties(const CPropertyBag& bag) {
  ButtonNode::setProperties(bag);
  // A present key goes through setChecked, so the state is replayed but no value-changed event is
  // posted.
  if (bag.indexOf("IsChecked") >= 0) setChecked(getPropertyBool(bag.get("IsChecked").get()));
}

}  // namespace yvo
