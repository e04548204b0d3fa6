/*
 * Manages numbered tab pages and their buttons inside a scene. After loading, collectTabs looks up
 * the children "TabN" and "TabNButton" for N from 1 to TabsCount and records where the last of
 * each sits. setActiveTab sends tab events, then plays a named state: "NToM" on both the old and
 * new page, or "Default" on the first page shown. countCompletion counts each completion, reached
 * through the listener or OnStateComplete, and posts a notify at zero. While a transition runs,
 * input is not routed; otherwise it goes to the active tab, its button, then the other buttons.
 * Drawing moves the active tab and button to the slots of the last ones in child order.
 */
#include "engine/widgets/TabSceneNode.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"

namespace yvo {

namespace {

// Unchecked downcast for the property table's lambdas.
TabSceneNode& tabSceneOf(IPropertyHolder& holder) {
  return static_cast<TabSceneNode&>(holder);
}
const TabSceneNode& tabSceneOf(const IPropertyHolder& holder) {
  return static_cast<const TabSceneNode&>(holder);
}

int32_t stateDefault() {
  // Interned once, on first use.
  static const int32_t id = NameRegistry::intern(String("Default"));
  return id;
}

template <typename Event>
RefPointer<Event> makeTabEvent(BaseNode* oldTab, BaseNode* newTab) {
  // adopt takes the new event's first reference without adding one.
  return RefPointer<Event>::adopt(new Event(oldTab, newTab));
}

}  // namespace

// Sits on a tab's own handling while the tab is told to play the transition, so that an
// end reached at once (a tab without children reports it only to itself) is counted.
class TabSceneNode::CompletionListener : public IEventTarget {
 public:
  explicit CompletionListener(TabSceneNode* owner) : owner_(owner) {}
  bool onEvent(CEvent* event) override {
    auto* complete = kind_cast<CEventNodeStateComplete>(event);
    // Returns whether the completion was counted. owner_ is a raw back pointer to the node that
    // holds this listener in listener_.
    return complete && owner_ && owner_->countCompletion(complete);
  }

 private:
  TabSceneNode* owner_;
};

TabSceneNode::TabSceneNode(const NodeCreationContext& context, BaseNode* parent,
                           ISceneManager* sceneManager)
    : SceneNode(context, parent, sceneManager),
      listener_(RefPointer<CompletionListener>::adopt(new CompletionListener(this))) {}

TabSceneNode::~TabSceneNode() = default;

const PropertyTable& TabSceneNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& TabSceneNode::propertyTable() {
  static const PropertyTable* table = PropertyTable::derive(
      SceneNode::propertyTable(),
      {
          {"TabsCount",
           [](IPropertyHolder& h, const CPropertyData* v) {
             tabSceneOf(h).setTabsCount(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(tabSceneOf(h).getTabsCount());
           }},
          {"ActiveTabIndex",
           [](IPropertyHolder& h, const CPropertyData* v) {
             tabSceneOf(h).setActiveTabIndex(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(tabSceneOf(h).getActiveTabIndex());
           }},
          {"HideTabButtonOnSelect",
           [](IPropertyHolder& h, const CPropertyData* v) {
             tabSceneOf(h).setHideTabButtonOnSelect(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(tabSceneOf(h).getHideTabButtonOnSelect());
           }},
      });
  return *table;
}

BaseNode* TabSceneNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<TabSceneNode>(parent, sceneManager);
}

const WString& TabSceneNode::getClassName() const {
  static const WString* name = new WString(u"TabSceneNode");
  return *name;
}

const WString& TabSceneNode::getTypeName() const {
  return TabSceneNode::getClassName();
}

void TabSceneNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  SceneNode::copyFrom(source, sceneManager);
  const auto* scene = kind_cast<TabSceneNode>(&source);
  if (!scene) return;
  // Only the settings are copied; tabs_ and tabButtons_ are left as they were until collectTabs
  // runs.
  tabsCount_ = scene->tabsCount_;
  activeTab_ = scene->activeTab_;
  hideTabButtonOnSelect_ = scene->hideTabButtonOnSelect_;
}

void TabSceneNode::getProperties(CPropertyBag& bag) const {
  SceneNode::getProperties(bag);
  // Defaults are 0, −1 and false, and they are not written.
  if (tabsCount_ != 0) bag.addInt("TabsCount", tabsCount_);
  if (activeTab_ != -1) bag.addInt("ActiveTabIndex", activeTab_);
  if (hideTabButtonOnSelect_) bag.addBool("HideTabButtonOnSelect", true);
}

void TabSceneNode::setProperties(const CPropertyBag& bag) {
  SceneNode::setProperties(bag);
  // Stored as read: the file's active tab is shown when the scene is activated.
  if (bag.indexOf("TabsCount") >= 0) tabsCount_ = bag.getInt("TabsCount");
  if (bag.indexOf("ActiveTabIndex") >= 0) activeTab_ = bag.getInt("ActiveTabIndex");
  if (bag.indexOf("HideTabButtonOnSelect") >= 0) {
    hideTabButtonOnSelect_ = bag.getBool("HideTabButtonOnSelect");
  }
}

// Tabs.

void TabSceneNode::OnLoaded() {
  SceneNode::OnLoaded();
  // Runs after the base has loaded, so the named children can be found.
  collectTabs();
}

void TabSceneNode::collectTabs() {
  tabs_.clear();
  tabButtons_.clear();
  lastTabSlot_ = -1;
  lastButtonSlot_ = -1;
  // Numbers start at 1, so index i holds "Tab{i+1}". A missing child is stored as null, which
  // keeps indices aligned with the numbers.
  for (int32_t number = 1; number <= tabsCount_; ++number) {
    const String tabName = String("Tab") + String(number);
    BaseNode* tab = findChildByName(NameRegistry::intern(tabName), 1);
    BaseNode* button = findChildByName(NameRegistry::intern(tabName + "Button"), 1);
    tabs_.append(RefPointer<BaseNode>::retain(tab));
    tabButtons_.append(RefPointer<BaseNode>::retain(button));
  }
  // TabsCount of 0 or less leaves both lists empty and both slots at −1.
  if (tabs_.empty() || tabButtons_.empty()) return;
  // The last tab is the final entry even when it is null, but the last button is the last one that
  // exists. A missing last tab therefore disables moving the active tab.
  const BaseNode* lastTab = tabs_[tabs_.size() - 1].get();
  const BaseNode* lastButton = nullptr;
  for (uint32_t i = 0; i < tabButtons_.size(); ++i) {
    if (tabButtons_[i]) lastButton = tabButtons_[i].get();
  }
  // These child indices are where collectRenderables draws the active tab and button.
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    const BaseNode* child = getChild(i);
    if (lastTab && child == lastTab) lastTabSlot_ = static_cast<int32_t>(i);
    if (lastButton && child == lastButton) lastButtonSlot_ = static_cast<int32_t>(i);
  }
}

BaseNode* TabSceneNode::getTab(int32_t index) const {
  // The bounds check also maps the "no tab" value −1 to null.
  if (index < 0 || index >= static_cast<int32_t>(tabs_.size())) return nullptr;
  return tabs_[static_cast<uint32_t>(index)].get();
}

BaseNode* TabSceneNode::getTabButton(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(tabButtons_.size())) return nullptr;
  return tabButtons_[static_cast<uint32_t>(index)].get();
}

void TabSceneNode::setButtonVisible(int32_t index, bool visible) {
  if (BaseNode* button = getTabButton(index)) button->setVisible(visible);
}

void TabSceneNode::postToTab(BaseNode* tab, CEvent* event) {
  if (tab) postEvent(tab, kDispatchSelfThenParent, event);
}

void TabSceneNode::playTransition(BaseNode* tab) {
  if (!tab) return;
  // Held so the tab stays alive if a handler detaches it during setState.
  RefPointer<BaseNode> keep = RefPointer<BaseNode>::retain(tab);
  // The listener is attached only around setState, so a completion reported during that call is
  // still counted.
  tab->addPreHandler(listener_.get());
  tab->setState(transitionState_);
  tab->removePreHandler(listener_.get());
}

bool TabSceneNode::setActiveTab(int32_t index, bool force) {
  if (index < 0 || index >= static_cast<int32_t>(tabs_.size())) return false;
  // Reselecting the active index does nothing unless forced, as on scene activation.
  if (!force && index == activeTab_) return false;
  // A page the scene lacks has nothing to show: the switch is refused.
  if (!tabs_[static_cast<uint32_t>(index)]) return false;
  EventTargetGuard self(this);

  // Any states still running on the previous and active pages are stopped before the switch.
  if (BaseNode* previous = getTab(previousTab_)) previous->stopAllStates(false);
  if (BaseNode* active = getTab(activeTab_)) active->stopAllStates(false);

  RefPointer<BaseNode> oldTab = RefPointer<BaseNode>::retain(getTab(activeTab_));
  RefPointer<BaseNode> newTab = tabs_[static_cast<uint32_t>(index)];
  previousTab_ = activeTab_;
  activeTab_ = index;
  // A forced replay of the same tab has no old tab, so it is handled as a first show.
  if (previousTab_ == activeTab_) {
    previousTab_ = -1;
    oldTab = nullptr;
  }

  // CEventTab goes straight to each page's onEvent, while CEventTabChanged is posted to the page
  // and then its parent; the old page gets both before the new one.
  auto tabEvent = makeTabEvent<CEventTab>(oldTab.get(), newTab.get());
  auto changed = makeTabEvent<CEventTabChanged>(oldTab.get(), newTab.get());
  if (oldTab) {
    oldTab->onEvent(tabEvent.get());
    postToTab(oldTab.get(), changed.get());
  }
  newTab->onEvent(tabEvent.get());
  postToTab(newTab.get(), changed.get());

  newTab->setVisible(true);
  if (hideTabButtonOnSelect_) setButtonVisible(activeTab_, false);

  if (oldTab) {
    // Two completions are expected. The name uses 1-based numbers: switching from index 0 to index
    // 2 plays "1To3".
    pendingTransitions_ = 2;
    const String name = String(previousTab_ + 1) + "To" + String(activeTab_ + 1);
    transitionState_ = NameRegistry::intern(name);
    // Copied before the transitions, whose handlers may switch tabs again and change previousTab_.
    const int32_t previousIndex = previousTab_;
    playTransition(oldTab.get());
    playTransition(newTab.get());
    if (hideTabButtonOnSelect_) setButtonVisible(previousIndex, true);
    return true;
  }

  // First show: only the new page's "Default" completion is counted, while every other page is put
  // into Default directly and hidden.
  pendingTransitions_ = 1;
  transitionState_ = stateDefault();
  const int32_t defaultState = transitionState_;
  for (uint32_t i = 0; i < tabs_.size(); ++i) {
    BaseNode* tab = tabs_[i].get();
    if (!tab) continue;
    if (tab == newTab.get()) {
      playTransition(tab);
    } else {
      tab->setState(defaultState);
      tab->setVisible(false);
    }
  }
  // Every button except the active one is shown.
  if (hideTabButtonOnSelect_) {
    for (int32_t i = 0; i < static_cast<int32_t>(tabButtons_.size()); ++i) {
      setButtonVisible(i, i != activeTab_);
    }
  }
  return true;
}

bool TabSceneNode::countCompletion(CEventNodeStateComplete* event) {
  // Ignored when no transition is running (−1), the state differs, or the node is not a direct
  // child that is the previous or active tab.
  if (transitionState_ == -1 || !event->node || event->stateId != transitionState_) return false;
  if (event->node->getParent() != this) return false;
  BaseNode* previous = getTab(previousTab_);
  BaseNode* active = getTab(activeTab_);
  if (event->node != previous && event->node != active) return false;
  EventTargetGuard self(this);
  // Once per tab: a tab that is both reports twice only through a forced replay, where there
  // is no previous tab.
  --pendingTransitions_;
  // The old page hides as soon as its outgoing transition ends.
  if (event->node == previous) previous->setVisible(false);
  if (pendingTransitions_ > 0) return true;
  pendingTransitions_ = 0;
  transitionState_ = -1;
  // Setting transitionState_ to −1 lets input through again. The notify goes to both pages once
  // all transitions have ended.
  auto notify = makeTabEvent<CEventTabChangedNotify>(previous, active);
  postToTab(previous, notify.get());
  postToTab(active, notify.get());
  return true;
}

bool TabSceneNode::OnStateComplete(CEventNodeStateComplete* event) {
  // Counted completions stop here; all others go on to the base handler.
  if (countCompletion(event)) return true;
  return SceneNode::OnStateComplete(event);
}

bool TabSceneNode::OnSceneActivated(CEventNodeSceneActivated* event) {
  SceneNode::OnSceneActivated(event);
  // Forced so that the stored index, including one read from a file, plays its transition even
  // when unchanged.
  setActiveTab(activeTab_, true);
  return false;
}

// Input.

bool TabSceneNode::OnNodeClicked(CEventNodeClicked*) {
  // Clicks are not handled here; a tab is selected only on the click-finished notify.
  return false;
}

bool TabSceneNode::OnClickFinishedNotify(CEventNodeClickFinishedNotify* event) {
  if (!event->node) return false;
  for (uint32_t i = 0; i < tabButtons_.size(); ++i) {
    if (tabButtons_[i].get() == event->node) {
      // The index of the clicked button selects the tab at the same index.
      setActiveTabIndex(static_cast<int32_t>(i));
      break;
    }
  }
  return false;
}

const MessageMap& TabSceneNode::getMessageMap() {
  // The message map is built once, on top of SceneNode's.
  static const MessageMap* map = MessageMap::derive(
      SceneNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(TabSceneNode, CEventNodeStateComplete, OnStateComplete),
          YVO_MESSAGE_ENTRY(TabSceneNode, CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(TabSceneNode, CEventNodeClickFinishedNotify, OnClickFinishedNotify),
      });
  return *map;
}

bool TabSceneNode::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool TabSceneNode::sendToChildren(int32_t mode, CEvent* event) {
  EventTargetGuard self(this);
  if (event->isKindOf(CEventInput::kTypeId)) {
    // Input is dropped while the scene is disabled, hidden, or in a transition.
    if (!getEnabled() || !isVisible() || transitionState_ != -1) return false;
    // Held, since a handler may switch tabs or detach them.
    Array<RefPointer<BaseNode>> order;
    order.append(RefPointer<BaseNode>::retain(getTab(activeTab_)));
    order.append(RefPointer<BaseNode>::retain(getTabButton(activeTab_)));
    for (uint32_t i = 0; i < tabButtons_.size(); ++i) {
      if (static_cast<int32_t>(i) != activeTab_) order.append(tabButtons_[i]);
    }
    for (uint32_t i = 0; i < order.size(); ++i) {
      BaseNode* target = order[i].get();
      if (!target || !target->accepts(event)) continue;
      // Input targets always use children-then-self dispatch, whatever mode was passed in.
      if (target->handle(kDispatchChildrenThenSelf, event)) return true;
    }
    return false;
  }
  // Other events iterate over a held snapshot of the children; a child detached during dispatch is
  // skipped by the parent check.
  Array<RefPointer<BaseNode>> children;
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    children.append(RefPointer<BaseNode>::retain(getChild(i)));
  }
  for (uint32_t i = 0; i < children.size(); ++i) {
    BaseNode* child = children[i].get();
    if (child->getParent() != this || !child->accepts(event)) continue;
    if (child->handle(mode, event)) return true;
  }
  return false;
}

// Drawing.

void TabSceneNode::collectRenderables(RenderList& list) {
  if (!isVisible()) return;
  // The dirty transform and colour are refreshed before anything is collected.
  if (isTransformDirty()) updateAbsoluteTransform();
  if (isColorDirty()) updateAbsoluteColor();
  // With clipped children, the base ControlNode path is taken and nothing is reordered.
  if (isChildrenClipped()) {
    ControlNode::collectRenderables(list);
    return;
  }
  if (ControlNode* root = getTemplateRoot()) root->collectRenderables(list);
  BaseNode* active = getTab(activeTab_);
  BaseNode* activeButton = getTabButton(activeTab_);
  // Without a recorded place (the last tab missing) the active tab stays at its own.
  const bool moveTab = active && lastTabSlot_ >= 0;
  const bool moveButton = activeButton && lastButtonSlot_ >= 0;
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    BaseNode* child = getChild(i);
    const bool skip = (moveTab && child == active) || (moveButton && child == activeButton);
    if (!skip) child->collectRenderables(list);
    // Example: children Tab1, Tab2, Tab3 with Tab1 active collect in the order Tab2, Tab3, Tab1.
    // An active tab already in the last slot is skipped and then collected at the same place.
    if (moveTab && static_cast<int32_t>(i) == lastTabSlot_) active->collectRenderables(list);
    if (moveButton && static_cast<int32_t>(i) == lastButtonSlot_) {
      activeButton->collectRenderables(list);
    }
  }
}

}  // namespace yvo
