/*
 * Tests TabSceneNode under a real scene manager: TabRig builds a scene whose tabs hold a "Page"
 * with timed transition states, and it adds one button per tab. It loads the scene and attaches
 * event recorders to the scene and its tabs. Tests click buttons by handing click notifications
 * straight to the scene and advance time with rig.run. They then check which tabs and buttons are
 * visible, the running transition and its pending count, draw order, input routing, and which tab
 * events each tab recorded.
 */
#include "engine/widgets/TabSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/scene/RenderEntry.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::giveTimedState;
using testing::nameId;
using testing::SceneRig;

// States given to every page: "Default" plus one "<old>To<new>" state per ordered pair of tabs,
// using one-based tab numbers (a switch from index 0 to index 2 plays "1To3"). Only tabs 1 to 3
// are covered, which is all the rigs below use.
const char* const kTransitions[] = {"Default", "1To2", "2To1", "1To3", "3To1", "2To3", "3To2"};

// A tab scene under a real manager: tab i holds one "Page" that plays every transition for
// lengths[i] ms (0: the page lacks the states, so they end at once; -1: no page at all).
// Tabs and buttons take every event category, so input reaching them is recorded.
class TabRig {
 public:
  // active goes into the bag as ActiveTabIndex, where -1 gives no active tab. hide goes in as
  // HideTabButtonOnSelect. withTabs false leaves out the second tab only.
  explicit TabRig(std::vector<int> lengths, int32_t active = -1, bool hide = false,
                  bool withTabs = true) {
    scene = rig.scene<TabSceneNode>("Tabs", 0, {});
    for (size_t i = 0; i < lengths.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      BaseNode* tab = nullptr;
      // With withTabs false only index 1 is skipped, so tabs[1] stays null while its button is
      // still made.
      if (withTabs || i != 1) {
        tab = new BaseNode(NodeCreationContext(), scene, nullptr);
        tab->setName(nameId(("Tab" + number).c_str()));
        tab->setCategoryMask(0xFFFFFFFFu);
        tab->release();
        if (lengths[i] >= 0) {
          auto* page = new BaseNode(NodeCreationContext(), tab, nullptr);
          page->setName(nameId("Page"));
          page->release();
          if (lengths[i] > 0) {
            for (const char* state : kTransitions) {
              giveTimedState(page, nameId(state), static_cast<uint32_t>(lengths[i]));
            }
          }
        }
      }
      // A null is pushed for a missing tab so that tabs, buttons and recorders stay indexed by tab
      // number.
      tabs.push_back(tab);
    }
    // Buttons are added after every tab, so the scene's children list all tabs before any button;
    // the draw-order test expects tabs before buttons.
    for (size_t i = 0; i < lengths.size(); ++i) {
      auto* button = new BaseNode(NodeCreationContext(), scene, nullptr);
      button->setName(nameId(("Tab" + std::to_string(i + 1) + "Button").c_str()));
      button->setCategoryMask(0xFFFFFFFFu);
      button->release();
      buttons.push_back(button);
    }
    // The count and both properties are set before OnLoaded, so the loaded scene works from them.
    // The bag carries no TabsCount, so this call alone sets it.
    scene->setTabsCount(static_cast<int32_t>(lengths.size()));
    CPropertyBag bag;
    bag.addInt("ActiveTabIndex", active);
    bag.addBool("HideTabButtonOnSelect", hide);
    scene->setProperties(bag);
    scene->OnLoaded();
    // Recorders are attached after OnLoaded, so they only see events from activation onward. A
    // missing tab gets a null recorder, so count() must not be asked about it.
    for (BaseNode* tab : tabs) {
      if (tab)
        recorders.push_back(&rig.watch(tab));
      else
        recorders.push_back(nullptr);
    }
    sceneEvents = &rig.watch(scene);
  }

  void show() {
    // setScene activates the scene, and the 10 ms run lets events queued by activation be
    // delivered.
    ASSERT_TRUE(rig.manager->setScene(scene));
    rig.run(10);
  }

  // Builds the notification a finished click on the button would raise and gives it straight to
  // the scene's onEvent, with no input dispatch. adopt takes the creation reference, so the event
  // goes when click leaves scope.
  void clickButton(int index) {
    auto click = RefPointer<CEventNodeClickFinishedNotify>::adopt(
        new CEventNodeClickFinishedNotify(buttons[static_cast<size_t>(index)]));
    scene->onEvent(click.get());
  }

  std::vector<bool> visibleTabs() const {
    std::vector<bool> shown;
    // A missing tab reads as hidden.
    for (BaseNode* tab : tabs) shown.push_back(tab && tab->isVisible());
    return shown;
  }

  std::vector<bool> visibleButtons() const {
    std::vector<bool> shown;
    for (BaseNode* button : buttons) shown.push_back(button->isVisible());
    return shown;
  }

  size_t count(int tab, int32_t typeId) const {
    // Counts the events of one type id recorded on the tab at this index since it was watched.
    return recorders[static_cast<size_t>(tab)]->of(typeId).size();
  }

  SceneRig rig;
  TabSceneNode* scene = nullptr;
  std::vector<BaseNode*> tabs;
  std::vector<BaseNode*> buttons;
  std::vector<EventRecorder*> recorders;
  EventRecorder* sceneEvents = nullptr;
};

// The type id and kind chain are checked by their raw numbers. The property table must be
// SceneNode's table followed by exactly three entries in this order.
TEST(TabSceneNodeTest, IsASceneOfItsOwnKindWithThreePropertiesAfterTheScenes) {
  TabRig t({0, 0});
  EXPECT_EQ(t.scene->getTypeId(), 8);
  for (int32_t kind : {8, 6, 5, 0}) EXPECT_TRUE(t.scene->isKindOf(kind)) << kind;
  EXPECT_FALSE(t.scene->isKindOf(7));
  EXPECT_EQ(t.scene->getClassName(), WString(u"TabSceneNode"));
  EXPECT_EQ(t.scene->getTypeName(), WString(u"TabSceneNode"));

  const PropertyTable& table = t.scene->getPropertyTable();
  const PropertyTable& base = SceneNode::propertyTable();
  ASSERT_EQ(table.size(), base.size() + 3);
  EXPECT_EQ(table.getEntry(static_cast<int32_t>(base.size()))->name, String("TabsCount"));
  EXPECT_EQ(table.getEntry(static_cast<int32_t>(base.size()) + 1)->name, String("ActiveTabIndex"));
  EXPECT_EQ(table.getEntry(static_cast<int32_t>(base.size()) + 2)->name,
            String("HideTabButtonOnSelect"));
}

TEST(TabSceneNodeTest, BagWritesOnlyChangedValuesAndReadingStoresWithoutSwitching) {
  TabRig t({40, 40});
  CPropertyBag plain;
  t.scene->getProperties(plain);
  // The rig set -1 and false, and neither is written back; TabsCount is written even though it is
  // unchanged.
  EXPECT_EQ(plain.indexOf("ActiveTabIndex"), -1);
  EXPECT_EQ(plain.indexOf("HideTabButtonOnSelect"), -1);
  EXPECT_EQ(plain.getInt("TabsCount"), 2);

  CPropertyBag bag;
  bag.addInt("TabsCount", 5);
  bag.addInt("ActiveTabIndex", 1);
  bag.addBool("HideTabButtonOnSelect", true);
  t.scene->setProperties(bag);
  EXPECT_EQ(t.scene->getTabsCount(), 5);
  EXPECT_EQ(t.scene->getActiveTabIndex(), 1);
  EXPECT_TRUE(t.scene->getHideTabButtonOnSelect());
  // -1 is read here and below as "no transition running": storing the index through the bag starts
  // nothing, and tab 1 gets no tab event.
  EXPECT_EQ(t.scene->getTransitionState(), -1);
  EXPECT_EQ(t.count(1, CEventTab::kTypeId), 0u);

  CPropertyBag written;
  t.scene->getProperties(written);
  EXPECT_EQ(written.getInt("TabsCount"), 5);
  EXPECT_EQ(written.getInt("ActiveTabIndex"), 1);
  EXPECT_TRUE(written.getBool("HideTabButtonOnSelect"));

  // A value of another kind reads as 0 or false.
  CPropertyBag odd;
  odd.addBool("ActiveTabIndex", true);
  odd.addInt("HideTabButtonOnSelect", 1);
  t.scene->setProperties(odd);
  EXPECT_EQ(t.scene->getActiveTabIndex(), 0);
  EXPECT_FALSE(t.scene->getHideTabButtonOnSelect());
}

// The rig has three tabs, active index 2 and hidden buttons. The clone must carry all three
// properties, and its tabs and buttons must be children of the copy rather than of the original.
// Index 3, equal to the count, gives null.
TEST(TabSceneNodeTest, CloneCopiesThePropertiesAndFindsItsOwnTabs) {
  TabRig t({0, 0, 0}, 2, true);
  auto copy = RefPointer<BaseNode>::adopt(t.scene->clone(nullptr, nullptr));
  auto* tabs = kind_cast<TabSceneNode>(copy.get());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->getTabsCount(), 3);
  EXPECT_EQ(tabs->getActiveTabIndex(), 2);
  EXPECT_TRUE(tabs->getHideTabButtonOnSelect());
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(tabs->getTab(i), nullptr);
    EXPECT_EQ(tabs->getTab(i)->getParent(), copy.get());
    EXPECT_EQ(tabs->getTabButton(i)->getParent(), copy.get());
  }
  EXPECT_EQ(tabs->getTab(3), nullptr);
}

// Tab 1 is hidden before showing. Since no tab is active, activation keeps the file's visibility
// as it is.
TEST(TabSceneNodeTest, SceneWithoutActiveTabShowsTheFileUntilAButtonPlaysDefault) {
  TabRig t({30, 30, 30});
  t.tabs[1]->setVisible(false);
  t.show();
  // Activation with no tab from the file changes nothing.
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(t.count(0, CEventTab::kTypeId), 0u);

  t.clickButton(1);
  EXPECT_EQ(t.scene->getActiveTabIndex(), 1);
  // The first switch has no old tab: the previous index stays -1, and "Default" is played instead
  // of a numbered transition.
  EXPECT_EQ(t.scene->getPreviousTabIndex(), -1);
  EXPECT_EQ(t.scene->getTransitionState(), nameId("Default"));
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{false, true, false}));
  // The 46 reached only the new tab, with no old tab.
  EXPECT_EQ(t.count(0, CEventTab::kTypeId), 0u);
  EXPECT_EQ(t.count(1, CEventTab::kTypeId), 1u);
  // 60 ms is past the 30 ms transition, so it has ended and only the new tab is notified.
  t.rig.run(60);
  EXPECT_EQ(t.scene->getTransitionState(), -1);
  EXPECT_EQ(t.count(1, CEventTabChangedNotify::kTypeId), 1u);
  EXPECT_EQ(t.count(0, CEventTabChangedNotify::kTypeId), 0u);
}

// Activation with index 2 from the file hides the other tabs and plays "Default" on tab 2. The 40
// ms run outlasts its 20 ms, so tab 2 is notified once.
TEST(TabSceneNodeTest, FileTabIsShownInDefaultOnActivationAndOthersHidden) {
  TabRig t({20, 20, 20}, 2);
  t.show();
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(t.scene->getTransitionState(), nameId("Default"));
  t.rig.run(40);
  EXPECT_EQ(t.count(2, CEventTabChangedNotify::kTypeId), 1u);
}

// before includes the tab event sent at activation. A click on the active tab's button adds none,
// while a forced setActiveTab replays it as a switch from no tab, so the previous index stays -1.
TEST(TabSceneNodeTest, ActiveButtonDoesNothingAndForceReplaysDefault) {
  TabRig t({0, 0}, 0);
  t.show();
  const size_t before = t.count(0, CEventTab::kTypeId);
  t.clickButton(0);
  EXPECT_EQ(t.count(0, CEventTab::kTypeId), before);

  EXPECT_TRUE(t.scene->setActiveTab(0, true));
  EXPECT_EQ(t.count(0, CEventTab::kTypeId), before + 1);
  EXPECT_EQ(t.scene->getPreviousTabIndex(), -1);
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{true, false}));
}

TEST(TabSceneNodeTest, OutOfRangeAndMissingTabsAreRefused) {
  // The second tab is left out. Negative indexes, the missing tab, the count itself and far-off
  // indexes are refused, the active index stays 0, and the missing tab's button is ignored too.
  TabRig t({0, 0, 0}, 0, false, false);
  t.show();
  ASSERT_EQ(t.scene->getTab(1), nullptr);
  for (int32_t index : {-1, 1, 3, 100}) {
    EXPECT_FALSE(t.scene->setActiveTab(index, true)) << index;
    EXPECT_EQ(t.scene->getActiveTabIndex(), 0) << index;
  }
  t.clickButton(1);
  EXPECT_EQ(t.scene->getActiveTabIndex(), 0);
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{true, false, false}));
}

TEST(TabSceneNodeTest, SwitchPlaysNumberedTransitionOnOldAndNewTabOnly) {
  // Tab lengths are 30, 200 and 80 ms. The 50 ms run lets tab 0's activation "Default" finish
  // before the switch.
  TabRig t({30, 200, 80}, 0);
  t.show();
  t.rig.run(50);
  ASSERT_EQ(t.scene->getTransitionState(), -1);

  const size_t notifiedBefore = t.count(0, CEventTabChangedNotify::kTypeId);
  t.clickButton(2);
  EXPECT_EQ(t.scene->getActiveTabIndex(), 2);
  EXPECT_EQ(t.scene->getPreviousTabIndex(), 0);
  EXPECT_EQ(t.scene->getTransitionState(), nameId("1To3"));
  // Two tabs are playing: the old one and the new one. Tab 1 keeps whatever state it already had.
  EXPECT_EQ(t.scene->getPendingTransitions(), 2);
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(t.tabs[0]->getChild(0)->getCurrentState()->getNameId(), nameId("1To3"));
  EXPECT_EQ(t.tabs[2]->getChild(0)->getCurrentState()->getNameId(), nameId("1To3"));
  EXPECT_NE(t.tabs[1]->getChild(0)->getCurrentState(), nullptr);
  EXPECT_NE(t.tabs[1]->getChild(0)->getCurrentState()->getNameId(), nameId("1To3"));

  // The first tab ends first and hides; no notification until the third has ended too.
  t.rig.run(50);
  EXPECT_EQ(t.scene->getPendingTransitions(), 1);
  EXPECT_FALSE(t.tabs[0]->isVisible());
  EXPECT_EQ(t.count(0, CEventTabChangedNotify::kTypeId), notifiedBefore);
  EXPECT_EQ(t.count(2, CEventTabChangedNotify::kTypeId), 0u);
  // 110 ms in all is past 80, so the switch completes and notifies both the old and the new tab
  // once; tab 1 gets nothing.
  t.rig.run(60);
  EXPECT_EQ(t.scene->getTransitionState(), -1);
  EXPECT_EQ(t.count(0, CEventTabChangedNotify::kTypeId), notifiedBefore + 1);
  EXPECT_EQ(t.count(2, CEventTabChangedNotify::kTypeId), 1u);
  EXPECT_EQ(t.count(1, CEventTabChangedNotify::kTypeId), 0u);
  EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{false, false, true}));
}

TEST(TabSceneNodeTest, TabsWithoutTheTransitionSwitchAtOnce) {
  struct Case {
    const char* name;
    int length;
  };
  const Case cases[] = {{"page lacking the states", 0}, {"tab without children", -1}};
  for (const Case& c : cases) {
    // Each case is a fresh rig. With no state to play, the switch finishes during the click:
    // nothing is pending and visibility is swapped at once. The notifications still need a run
    // before they arrive.
    TabRig t({c.length, c.length}, 0);
    t.show();
    const size_t notifiedBefore = t.count(0, CEventTabChangedNotify::kTypeId);
    t.clickButton(1);
    EXPECT_EQ(t.scene->getTransitionState(), -1) << c.name;
    EXPECT_EQ(t.scene->getPendingTransitions(), 0) << c.name;
    EXPECT_EQ(t.visibleTabs(), (std::vector<bool>{false, true})) << c.name;
    t.rig.run(10);
    EXPECT_EQ(t.count(0, CEventTabChangedNotify::kTypeId), notifiedBefore + 1) << c.name;
    EXPECT_EQ(t.count(1, CEventTabChangedNotify::kTypeId), 1u) << c.name;
  }
}

TEST(TabSceneNodeTest, TabEventsReachTheTabsAndTheSceneSeesEachChangeTwice) {
  TabRig t({0, 0}, 0);
  t.show();
  t.rig.run(10);
  // Tab 0 already holds one tab event from activation, so it reaches two after the click.
  const size_t changedBefore = t.sceneEvents->of(CEventTabChanged::kTypeId).size();
  t.clickButton(1);
  // 46 at once to both tabs; 48 only after the queue is flushed.
  EXPECT_EQ(t.count(0, CEventTab::kTypeId), 2u);
  EXPECT_EQ(t.count(1, CEventTab::kTypeId), 1u);
  EXPECT_EQ(t.count(1, CEventTabChanged::kTypeId), 0u);
  t.rig.run(10);
  EXPECT_EQ(t.count(0, CEventTabChanged::kTypeId), 2u);
  EXPECT_EQ(t.count(1, CEventTabChanged::kTypeId), 1u);
  // One switch raises the scene's count of this event by two.
  EXPECT_EQ(t.sceneEvents->of(CEventTabChanged::kTypeId).size(), changedBefore + 2);
}

TEST(TabSceneNodeTest, EventsCarryTheOldAndTheNewTab) {
  TabRig t({0, 0}, 0);
  t.show();
  t.rig.run(10);
  // Records every tab-kind event reaching tab 1 before its own handling; returning false lets each
  // one go on to the tab.
  struct Catcher : IEventTarget {
    bool onEvent(CEvent* event) override {
      if (auto* tab = kind_cast<CEventTab>(event))
        seen.push_back({tab->getTypeId(), tab->oldTab, tab->newTab});
      return false;
    }
    struct Seen {
      int32_t id;
      BaseNode* oldTab;
      BaseNode* newTab;
    };
    std::vector<Seen> seen;
  } catcher;
  t.tabs[1]->addPreHandler(&catcher);
  t.clickButton(1);
  t.rig.run(10);
  // The catcher is removed here, before it is destroyed at the end of the test (it is declared
  // after t).
  t.tabs[1]->removePreHandler(&catcher);
  ASSERT_EQ(catcher.seen.size(), 3u);
  // The three tab-kind events must arrive in this id order, and each must name tab 0 as old and
  // tab 1 as new.
  const int32_t ids[] = {46, 48, 47};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(catcher.seen[i].id, ids[i]);
    EXPECT_EQ(catcher.seen[i].oldTab, t.tabs[0]);
    EXPECT_EQ(catcher.seen[i].newTab, t.tabs[1]);
  }
}

TEST(TabSceneNodeTest, HiddenButtonIsAlwaysTheActiveTabs) {
  // With hide set, only the active tab's button is hidden. The 30 ms runs outlast the 20 ms
  // transitions, so each switch starts from a settled scene.
  TabRig t({20, 20, 20}, 0, true);
  t.show();
  EXPECT_EQ(t.visibleButtons(), (std::vector<bool>{false, true, true}));
  t.rig.run(30);
  t.clickButton(2);
  EXPECT_EQ(t.visibleButtons(), (std::vector<bool>{true, true, false}));
  t.rig.run(30);
  t.scene->setActiveTab(1, false);
  EXPECT_EQ(t.visibleButtons(), (std::vector<bool>{true, false, true}));
}

TEST(TabSceneNodeTest, InputGoesToActiveTabThenButtonsAndWaitsForTheSwitch) {
  TabRig t({50, 50, 50}, 0);
  t.show();
  // The 60 ms run lets the 50 ms activation transition end, so input is not blocked.
  t.rig.run(60);
  auto move = RefPointer<CEventInputMouseMove>::adopt(new CEventInputMouseMove(5, 5));
  std::vector<EventRecorder*> buttons;
  for (BaseNode* button : t.buttons) buttons.push_back(&t.rig.watch(button));

  // The same move event is sent three times. Only the active tab 0 gets it, not the hidden tabs,
  // and every button gets it.
  t.scene->sendToChildren(kDispatchSelfThenChildren, move.get());
  EXPECT_EQ(t.count(0, CEventInputMouseMove::kTypeId), 1u);
  EXPECT_EQ(t.count(1, CEventInputMouseMove::kTypeId), 0u);
  EXPECT_EQ(t.count(2, CEventInputMouseMove::kTypeId), 0u);
  for (EventRecorder* button : buttons)
    EXPECT_EQ(button->of(CEventInputMouseMove::kTypeId).size(), 1u);

  // While the switch runs nothing gets input.
  t.clickButton(1);
  // The click started a 50 ms switch, so dispatch returns false and no tab or button receives the
  // event.
  EXPECT_FALSE(t.scene->sendToChildren(kDispatchSelfThenChildren, move.get()));
  EXPECT_EQ(t.count(1, CEventInputMouseMove::kTypeId), 0u);
  EXPECT_EQ(buttons[0]->of(CEventInputMouseMove::kTypeId).size(), 1u);
  t.rig.run(60);
  t.scene->sendToChildren(kDispatchSelfThenChildren, move.get());
  // Once the switch has ended, the new tab 1 takes input and tab 0 no longer does, so its count
  // stays 1.
  EXPECT_EQ(t.count(1, CEventInputMouseMove::kTypeId), 1u);
  EXPECT_EQ(t.count(0, CEventInputMouseMove::kTypeId), 1u);
}

TEST(TabSceneNodeTest, ActiveTabAndButtonAreDrawnOverTheirSiblings) {
  TabRig t({0, 0, 0}, 0);
  // Tabs and buttons are made clipped, and each button gets one child, so that they appear in the
  // render list checked here.
  for (BaseNode* node : t.tabs) node->setChildrenClipped(true);
  for (BaseNode* node : t.buttons) {
    new BaseNode(NodeCreationContext(), node, nullptr);
    node->getChild(0)->release();
    node->setChildrenClipped(true);
  }
  t.show();
  // Every tab is made visible first so the list shows draw order alone. The active tab is drawn
  // after the other tabs and the active button after the other buttons; the rest keep child order.
  auto order = [&t]() {
    for (BaseNode* tab : t.tabs) tab->setVisible(true);
    RenderList list;
    t.scene->collectRenderables(list);
    std::vector<BaseNode*> nodes;
    for (uint32_t i = 0; i < list.size(); ++i) nodes.push_back(list[i].node);
    return nodes;
  };
  EXPECT_EQ(order(), (std::vector<BaseNode*>{t.tabs[1], t.tabs[2], t.tabs[0], t.buttons[1],
                                             t.buttons[2], t.buttons[0]}));
  t.scene->setActiveTab(2, false);
  EXPECT_EQ(order(), (std::vector<BaseNode*>{t.tabs[0], t.tabs[1], t.tabs[2], t.buttons[0],
                                             t.buttons[1], t.buttons[2]}));
  // An invisible scene contributes nothing.
  t.scene->setVisible(false);
  EXPECT_TRUE(order().empty());
}

TEST(TabSceneNodeTest, WithoutALastTabTheActiveTabIsDrawnInItsPlace) {
  TabRig t({0, 0}, 0);
  // A third tab the scene lacks: no place is recorded for the tabs.
  t.scene->setTabsCount(3);
  t.scene->collectTabs();
  for (BaseNode* tab : t.tabs) tab->setChildrenClipped(true);
  RenderList list;
  t.scene->collectRenderables(list);
  std::vector<BaseNode*> nodes;
  for (uint32_t i = 0; i < list.size(); ++i) nodes.push_back(list[i].node);
  // The two tabs come out in child order, with the active tab 0 staying first.
  EXPECT_EQ(nodes, (std::vector<BaseNode*>{t.tabs[0], t.tabs[1]}));
}

TEST(TabSceneNodeTest, NewSwitchDuringARunningOneStartsOver) {
  // 100 ms transitions. The 110 ms run ends activation, and the second click lands 30 ms into the
  // "1To2" switch.
  TabRig t({100, 100, 100}, 0);
  t.show();
  t.rig.run(110);
  t.clickButton(1);
  t.rig.run(30);
  t.clickButton(2);
  // The new switch starts from the current active tab 1, so "2To3" runs with both of its tabs
  // pending again.
  EXPECT_EQ(t.scene->getTransitionState(), nameId("2To3"));
  EXPECT_EQ(t.scene->getPendingTransitions(), 2);
  // 110 ms is past the 100 ms transition, so it ends with tab 2 shown and tab 1 hidden.
  t.rig.run(110);
  EXPECT_EQ(t.scene->getTransitionState(), -1);
  EXPECT_EQ(t.visibleTabs()[2], true);
  EXPECT_EQ(t.visibleTabs()[1], false);
}

TEST(TabSceneNodeTest, OtherCompletionsStillReachTheManager) {
  TabRig t({0, 0}, 0);
  t.show();
  auto other = RefPointer<CEventNodeStateComplete>::adopt(
      new CEventNodeStateComplete(t.tabs[0], nameId("Elsewhere")));
  EventRecorder& manager = t.rig.watch(t.rig.manager.get());
  // A completion naming a state that is not the running transition reaches the manager unchanged
  // and starts no transition.
  t.scene->OnStateComplete(other.get());
  EXPECT_EQ(testing::statesOf(manager, CEventNodeStateComplete::kTypeId),
            std::vector<int32_t>{nameId("Elsewhere")});
  EXPECT_EQ(t.scene->getTransitionState(), -1);
}

}  // namespace
}  // namespace yvo
