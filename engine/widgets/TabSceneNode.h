#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneNode.h"

namespace yvo {

class BaseNode;

// A switch between two tabs: the old tab (null when there was none) and the new one.
class CEventTab : public CEventNode {
  YVO_TYPE(CEventNode, 46)

 public:
  CEventTab(BaseNode* oldTab, BaseNode* newTab) : oldTab(oldTab), newTab(newTab) {}

  BaseNode* oldTab;
  BaseNode* newTab;
};

// Every tab of a switch has finished the transition state.
class CEventTabChangedNotify : public CEventTab {
  YVO_TYPE(CEventTab, 47)

 public:
  using CEventTab::CEventTab;
};

// A switch has begun.
class CEventTabChanged : public CEventTab {
  YVO_TYPE(CEventTab, 48)

 public:
  using CEventTab::CEventTab;
};

// A scene of numbered pages ("Tab1", "Tab2", ...) with one button each ("Tab1Button", ...).
// Clicking a button switches to its tab: the old and the new tab play the state named after
// both numbers ("1To3"), the old tab hides when its part has ended, and only the active tab
// and the buttons take input while no switch runs.
class TabSceneNode : public SceneNode {
  YVO_TYPE(SceneNode, 8)

 public:
  TabSceneNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  ~TabSceneNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  // The active tab is drawn at the place of the last tab, its button at the place of the
  // last button, so both come out over their siblings.
  void collectRenderables(RenderList& list) override;
  void OnLoaded() override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  bool OnSceneActivated(CEventNodeSceneActivated* event) override;
  bool OnStateComplete(CEventNodeStateComplete* event) override;

  virtual bool OnNodeClicked(CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(CEventNodeClickFinishedNotify* event);

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  bool sendToChildren(int32_t mode, CEvent* event) override;

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Switches to the tab of index (from 0); force replays "Default" on the active tab.
  // Indexes out of range, and tabs the scene lacks, are refused (false).
  bool setActiveTab(int32_t index, bool force);
  void setActiveTabIndex(int32_t index) { setActiveTab(index, false); }
  int32_t getActiveTabIndex() const { return activeTab_; }
  int32_t getPreviousTabIndex() const { return previousTab_; }

  // Looks up the tabs and their buttons among the direct children.
  void collectTabs();

  int32_t getTabsCount() const { return tabsCount_; }
  void setTabsCount(int32_t count) { tabsCount_ = count; }
  bool getHideTabButtonOnSelect() const { return hideTabButtonOnSelect_; }
  void setHideTabButtonOnSelect(bool hide) { hideTabButtonOnSelect_ = hide; }
  // Null out of range or for a missing child.
  BaseNode* getTab(int32_t index) const;
  BaseNode* getTabButton(int32_t index) const;
  // The state the running switch plays, -1 when none runs.
  int32_t getTransitionState() const { return transitionState_; }
  int32_t getPendingTransitions() const { return pendingTransitions_; }

 private:
  class CompletionListener;

  // Counts one tab's end of the transition state; false when the event is not one of those.
  bool countCompletion(CEventNodeStateComplete* event);
  // Starts the transition state on a tab; an end reached at once is counted too.
  void playTransition(BaseNode* tab);
  // Queues the event for the tab; it reaches the tab's handlers and bubbles up from there.
  void postToTab(BaseNode* tab, CEvent* event);
  void setButtonVisible(int32_t index, bool visible);

  Array<RefPointer<BaseNode>> tabs_;
  Array<RefPointer<BaseNode>> tabButtons_;
  RefPointer<CompletionListener> listener_;
  int32_t tabsCount_ = 0;
  int32_t activeTab_ = -1;
  int32_t previousTab_ = -1;
  int32_t transitionState_ = -1;
  int32_t pendingTransitions_ = 0;
  int32_t lastTabSlot_ = -1;
  int32_t lastButtonSlot_ = -1;
  bool hideTabButtonOnSelect_ = false;
};

}  // namespace yvo
