/*
 * Tests CheckBoxNode by hanging each box under a ControlNode root that is attached to a
 * FakeSceneManager and FakeScene. The tests read two channels: the CEventNodeStateBegin events an
 * EventRecorder pre-handler sees on the newest box (the states it was asked to show), and the
 * events the manager has queued (CEventValueChanged for its parent). Templates built with
 * addTemplate and parts given timed states control how long "Press" runs, so scene_.run decides
 * when a click lock ends. The cases cover type identity, the property table and bag, state choice
 * from checked, enabled, focused and hovered, click toggling, fallbacks, template loading and
 * cloning.
 */
#include "engine/widgets/CheckBoxNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/Base.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/CEventValueChanged.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"
#include "tests/support/WidgetTemplates.h"

namespace yvo {
namespace {

using testing::addTemplate;
using testing::EventRecorder;
using testing::FakeScene;
using testing::FakeSceneManager;


// Fails the running test, without stopping it, when giveTimedState returns false for the named
// state.
void giveState(BaseNode* node, const char* name, uint32_t length) {
  EXPECT_TRUE(testing::giveTimedState(node, testing::nameId(name), length));
}

// A template part of the given name with states of the given names, each lasting length ms.
BaseNode* addStatePart(BaseNode* parent, const char* name, std::vector<const char*> states,
                       uint32_t length = 0) {
  // The part is created under parent and its creating reference is dropped at once, the same
  // pattern makeBox uses for boxes the root holds.
  auto* part = new BaseNode(NodeCreationContext(), parent, nullptr);
  part->setName(testing::nameId(name));
  part->release();
  // With the default length of 0 the states are given no duration.
  for (const char* state : states) giveState(part, state, length);
  return part;
}

class CheckBoxNodeTest : public ::testing::Test {
 protected:
  CheckBoxNodeTest() {
    // The root is adopted so the fixture owns it, and it is wired to the fake manager and scene
    // before any box is added under it.
    root_ =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
  }

  // A check box under the root, held by the root; the recorder watches it alone.
  CheckBoxNode* makeBox(const char* templateName = nullptr) {
    // The recorder is detached from earlier boxes so that takeShown sees only the newest box, even
    // when a test makes several.
    for (BaseNode* earlier : watched_) earlier->removePreHandler(&recorder_);
    watched_.clear();
    auto* box = new CheckBoxNode(NodeCreationContext(), root_.get(), &manager_);
    box->release();
    // The template loads before the recorder is attached, and both logs are cleared afterwards, so
    // each box starts with nothing recorded and nothing posted.
    if (templateName) box->setTemplateName(testing::nameId(templateName));
    box->addPreHandler(&recorder_);
    watched_.push_back(box);
    recorder_.events.clear();
    manager_.posted.clear();
    return box;
  }

  ~CheckBoxNodeTest() override {
    // Members are destroyed in reverse order, so recorder_ goes before root_ and its boxes;
    // detaching here keeps no box pointing at a destroyed handler.
    for (BaseNode* box : watched_) box->removePreHandler(&recorder_);
  }

  // The states the check box was asked to show since the last call, in order.
  std::vector<int32_t> takeShown() {
    std::vector<int32_t> shown;
    // Only state-begin events count; their stateId is the name id that testing::nameId gives for
    // the state's name.
    for (const auto& seen : recorder_.of(CEventNodeStateBegin::kTypeId))
      shown.push_back(seen.stateId);
    // Every recorded event is cleared, not only state begins, so the next call sees only what
    // happened after this one.
    recorder_.events.clear();
    return shown;
  }
  int32_t lastShown() {
    const std::vector<int32_t> shown = takeShown();
    // -1 stands for "nothing shown", since no name id is compared against it.
    return shown.empty() ? -1 : shown.back();
  }

  // The controls CEventValueChanged was posted for since the last call, each checked to be
  // queued for the control's parent.
  std::vector<BaseNode*> takeValueChanges() {
    std::vector<BaseNode*> controls;
    for (const auto& posted : manager_.posted) {
      // Queued events of any other kind are skipped.
      auto* changed = kind_cast<CEventValueChanged>(posted.event.get());
      if (!changed) continue;
      // Each value change must be addressed to the box's parent with kDispatchSelfThenParent; a
      // mismatch fails the test but the control is still returned.
      EXPECT_EQ(posted.receiver, static_cast<IEventTarget*>(changed->node->getParent()));
      EXPECT_EQ(posted.mode, kDispatchSelfThenParent);
      controls.push_back(changed->node);
    }
    manager_.posted.clear();
    return controls;
  }

  FakeSceneManager manager_;
  FakeScene scene_;
  RefPointer<ControlNode> root_;
  EventRecorder recorder_;
  std::vector<BaseNode*> watched_;
};

TEST_F(CheckBoxNodeTest, ClassIdentityDefaultsAndTable) {
  CheckBoxNode* box = makeBox();
  // isKindOf must hold for the box's own id and for each listed id, but not for 10.
  EXPECT_EQ(box->getTypeId(), 11);
  for (int32_t kind : {11, 9, 5, 0}) EXPECT_TRUE(box->isKindOf(kind)) << kind;
  EXPECT_FALSE(box->isKindOf(10));
  EXPECT_EQ(box->getClassName(), WString(u"CheckBoxNode"));
  EXPECT_EQ(box->getTypeName(), WString(u"CheckBoxNode"));
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(box->getFocusOnHover());

  const PropertyTable& table = box->getPropertyTable();
  const uint32_t base = ButtonNode::propertyTable().size();
  // CheckBoxNode adds exactly one property after ButtonNode's table, so its entry sits at index
  // base.
  ASSERT_EQ(table.size(), base + 1);
  EXPECT_EQ(table.getEntry(base)->name, String("IsChecked"));
  // Setting the flag through the table also shows a state: checked, enabled, unfocused and
  // unhovered gives "NormalCheck".
  table.set(*box, table.find("IsChecked"), CPropertyDataBool::create(true).get());
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(lastShown(), testing::nameId("NormalCheck"));
  // An int value, even 1, leaves the box unchecked, the same as the bag case further down.
  table.set(*box, table.find("IsChecked"), CPropertyDataInt::create(1).get());
  EXPECT_FALSE(box->isChecked());

  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  // The factory builds the box from its class name alone, with no parent.
  auto made =
      RefPointer<BaseNode>::adopt(factory->createNode(u"CheckBoxNode", NodeCreationContext()));
  ASSERT_NE(made.get(), nullptr);
  EXPECT_EQ(made->getTypeId(), 11);
}

TEST_F(CheckBoxNodeTest, CheckStateFollowsFlagEnabledFocusAndHover) {
  struct Case {
    bool checked, enabled, focused, hovered;
    const char* state;
  };
  // All 16 combinations. Disabled wins over hover: {checked, disabled, focused, hovered} gives
  // "FocusCheckDisable", the same as the unhovered row.
  const Case cases[] = {
      {true, true, true, true, "FocusCheckHover"},
      {true, true, true, false, "FocusCheck"},
      {true, true, false, true, "NormalCheckHover"},
      {true, true, false, false, "NormalCheck"},
      {true, false, true, true, "FocusCheckDisable"},
      {true, false, true, false, "FocusCheckDisable"},
      {true, false, false, true, "NormalCheckDisable"},
      {true, false, false, false, "NormalCheckDisable"},
      {false, true, true, true, "FocusHover"},
      {false, true, true, false, "Focus"},
      {false, true, false, true, "NormalHover"},
      {false, true, false, false, "Normal"},
      {false, false, true, true, "FocusDisable"},
      {false, false, true, false, "FocusDisable"},
      {false, false, false, true, "NormalDisable"},
      {false, false, false, false, "NormalDisable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    CheckBoxNode* box = makeBox();
    // Focus-on-hover is on by default (see the first test); it is turned off so that focus comes
    // only from setFocused.
    box->setFocusOnHover(false);
    box->setHovered(c.hovered);
    box->setFocused(c.focused);
    box->setEnabled(c.enabled);
    // States shown while the case was being set up are discarded, so only what setChecked shows is
    // compared.
    takeShown();
    box->setChecked(c.checked);
    EXPECT_EQ(takeShown(), std::vector<int32_t>{testing::nameId(c.state)});
    // refreshCheckState with an unchanged flag shows the same single state again.
    box->refreshCheckState();
    EXPECT_EQ(takeShown(), std::vector<int32_t>{testing::nameId(c.state)});
  }
}

TEST_F(CheckBoxNodeTest, FocusAndEnabledChangesRefreshTheCheckState) {
  CheckBoxNode* box = makeBox();
  box->setChecked(true);
  takeShown();
  box->setFocused(true);
  // Each focus or enabled change shows exactly the one state the new combination calls for.
  EXPECT_EQ(lastShown(), testing::nameId("FocusCheck"));
  box->setEnabled(false);
  EXPECT_EQ(lastShown(), testing::nameId("FocusCheckDisable"));
  box->setEnabled(true);
  EXPECT_EQ(lastShown(), testing::nameId("FocusCheck"));
  box->setFocused(false);
  EXPECT_EQ(lastShown(), testing::nameId("NormalCheck"));
}

TEST_F(CheckBoxNodeTest, HoverChangesShowTheirOwnStatesIgnoringPressAndClickLock) {
  struct Case {
    bool hovered, checked, focused;
    const char* state;
  };
  // Entering hover shows the "…Hover" states and leaving shows the "…KillHover" ones, whatever the
  // press or click lock.
  const Case cases[] = {
      {true, true, true, "FocusCheckHover"},      {true, true, false, "NormalCheckHover"},
      {true, false, true, "FocusHover"},          {true, false, false, "NormalHover"},
      {false, true, true, "FocusCheckKillHover"}, {false, true, false, "NormalCheckKillHover"},
      {false, false, true, "FocusKillHover"},     {false, false, false, "NormalKillHover"},
  };
  // A long "Press" keeps every click locked.
  BaseNode* look = addTemplate(manager_, "Look");
  // 1000 ms is never reached because the scene is not run, so the click below stays locked for the
  // whole case.
  addStatePart(look, "Face", {"Press"}, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    CheckBoxNode* box = makeBox("Look");
    box->setFocusOnHover(false);
    box->setChecked(c.checked);
    box->setFocused(c.focused);
    box->setPressed(true);
    // For the leaving cases the box is hovered first, so that setHovered(false) is a real change.
    if (!c.hovered) box->setHovered(true);
    // The click toggles the flag and locks further clicks; setChecked and setPressed then restore
    // the case's flag and keep the box pressed.
    EXPECT_TRUE(box->click());
    ASSERT_TRUE(box->isClickLocked());
    box->setChecked(c.checked);
    box->setPressed(true);
    takeShown();
    box->setHovered(c.hovered);
    EXPECT_EQ(takeShown(), std::vector<int32_t>{testing::nameId(c.state)});
  }
}

TEST_F(CheckBoxNodeTest, DisabledCheckedFocusedBoxShowsFocusCheckDisableAndIgnoresHover) {
  CheckBoxNode* box = makeBox();
  box->setFocusOnHover(false);
  box->setChecked(true);
  box->setFocused(true);
  box->setEnabled(false);
  EXPECT_EQ(lastShown(), testing::nameId("FocusCheckDisable"));
  // While disabled, neither entering nor leaving hover shows a state, not even the KillHover ones.
  box->setHovered(true);
  box->setHovered(false);
  EXPECT_TRUE(takeShown().empty());
}

TEST_F(CheckBoxNodeTest, ClickTogglesShowsPressThenTheNewStateAndReportsToTheParent) {
  BaseNode* look = addTemplate(manager_, "Look");
  // Each state lasts 100 ms, so a run of 200 ms below takes the scene past the end of "Press".
  addStatePart(look, "Face", {"Press", "NormalCheck", "Normal"}, 100);
  CheckBoxNode* box = makeBox("Look");
  takeShown();
  EXPECT_TRUE(box->click());
  EXPECT_TRUE(box->isChecked());
  // A click shows two states in order: "Press", then the state for the new flag.
  EXPECT_EQ(takeShown(), (std::vector<int32_t>{testing::nameId("Press"), testing::nameId("NormalCheck")}));
  EXPECT_EQ(takeValueChanges(), std::vector<BaseNode*>{box});
  // Only the queue reaches the parent: the box never hears of its own change.
  EXPECT_TRUE(recorder_.of(CEventValueChanged::kTypeId).empty());

  // Without this step the box would still be click locked and the second click would be refused.
  scene_.run(200);
  ASSERT_FALSE(box->isClickLocked());
  takeShown();
  EXPECT_TRUE(box->click());
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(takeShown(), (std::vector<int32_t>{testing::nameId("Press"), testing::nameId("Normal")}));
  EXPECT_EQ(takeValueChanges(), std::vector<BaseNode*>{box});
}

TEST_F(CheckBoxNodeTest, ClickWhileThePressStateRunsNeitherTogglesNorPosts) {
  BaseNode* look = addTemplate(manager_, "Look");
  addStatePart(look, "Face", {"Press"}, 100);
  CheckBoxNode* box = makeBox("Look");
  // The press state of the content waits for the scene's time.
  ASSERT_TRUE(box->click());
  ASSERT_TRUE(box->isClickLocked());
  // The first click posts exactly one value change.
  EXPECT_EQ(takeValueChanges().size(), 1u);
  takeShown();
  // A locked click returns false and leaves the flag, the posts and the shown states untouched.
  EXPECT_FALSE(box->click());
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(takeValueChanges().empty());
  EXPECT_TRUE(takeShown().empty());

  // The end of "Press" unlocks without showing a control state of its own.
  scene_.run(200);
  EXPECT_FALSE(box->isClickLocked());
  for (int32_t shown : takeShown()) {
    EXPECT_NE(shown, testing::nameId("Pressed"));
    EXPECT_NE(shown, testing::nameId("NormalKillHover"));
  }
  // Once unlocked, a click toggles again: checked becomes unchecked.
  EXPECT_TRUE(box->click());
  EXPECT_FALSE(box->isChecked());
}

TEST_F(CheckBoxNodeTest, PressingNeverShowsThePressedState) {
  CheckBoxNode* box = makeBox();
  // Neither setPressed nor a forced applyVisualState begins any state on a check box.
  box->setPressed(true);
  box->applyVisualState();
  EXPECT_TRUE(takeShown().empty());
}

TEST_F(CheckBoxNodeTest, CodeAndBagChangesShowTheStateButPostNothing) {
  CheckBoxNode* box = makeBox();
  box->setChecked(true);
  EXPECT_EQ(lastShown(), testing::nameId("NormalCheck"));
  CPropertyBag off;
  off.addBool("IsChecked", false);
  // A bag value changes the flag and the shown state just as setChecked does.
  box->setProperties(off);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(lastShown(), testing::nameId("Normal"));
  CPropertyBag on;
  on.addBool("IsChecked", true);
  box->setProperties(on);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(lastShown(), testing::nameId("NormalCheck"));
  // A value of another kind reads as unchecked; a bag without the key keeps the flag.
  CPropertyBag wrong;
  wrong.addInt("IsChecked", 1);
  box->setProperties(wrong);
  EXPECT_FALSE(box->isChecked());
  box->setChecked(true);
  box->setProperties(CPropertyBag());
  EXPECT_TRUE(box->isChecked());
  // Only a click queues a value change; code and bag changes queue none.
  EXPECT_TRUE(takeValueChanges().empty());
}

TEST_F(CheckBoxNodeTest, BagGetsTheFlagOnlyWhenChecked) {
  CheckBoxNode* box = makeBox();
  CPropertyBag plain;
  // An unchecked box adds no IsChecked key, and no Text key either.
  box->getProperties(plain);
  EXPECT_LT(plain.indexOf("IsChecked"), 0);
  EXPECT_LT(plain.indexOf("Text"), 0);
  box->setChecked(true);
  CPropertyBag checked;
  box->getProperties(checked);
  ASSERT_GE(checked.indexOf("IsChecked"), 0);
  // A checked box stores the flag as a bool value holding true.
  const auto* value = kind_cast<CPropertyDataBool>(checked.get("IsChecked").get());
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->getValue());
}

TEST_F(CheckBoxNodeTest, FallbacksLeadCheckStatesTowardNormalCheckThenToTheControls) {
  const struct {
    const char* missing;
    // Each check state falls one step toward "NormalCheck", e.g. FocusCheckHover to
    // NormalCheckHover, then to NormalCheck, then -1; the unchecked states fall toward "Normal".
    const char* replacement;  // null: none
  } cases[] = {
      {"FocusCheck", "NormalCheck"},
      {"NormalCheckDisable", "NormalCheck"},
      {"FocusCheckDisable", "FocusCheck"},
      {"NormalCheckHover", "NormalCheck"},
      {"NormalCheckKillHover", "NormalCheck"},
      {"FocusCheckHover", "NormalCheckHover"},
      {"FocusCheckKillHover", "FocusCheck"},
      {"NormalCheck", nullptr},
      {"Focus", "Normal"},
      {"FocusHover", "NormalHover"},
      {"Normal", nullptr},
  };
  for (const auto& c : cases) {
    // -1 marks a state with no fallback.
    EXPECT_EQ(CheckBoxNode::getFallbackState(testing::nameId(c.missing)), c.replacement ? testing::nameId(c.replacement) : -1)
        << c.missing;
  }
}

TEST_F(CheckBoxNodeTest, TemplateWithoutAHoverStateShowsTheNextOneThere) {
  const struct {
    const char* templateName;
    std::vector<const char*> states;
    const char* shown;
  } cases[] = {
      {"WithHover", {"NormalCheck", "NormalCheckHover"}, "NormalCheckHover"},
      {"Plain", {"NormalCheck"}, "NormalCheck"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateName);
    addStatePart(addTemplate(manager_, c.templateName), "Face", c.states);
    CheckBoxNode* box = makeBox(c.templateName);
    box->setChecked(true);
    box->setFocused(true);
    box->setHovered(true);
    // The face is the template root's only child, made by addStatePart.
    BaseNode* face = box->getTemplateRoot()->getChild(0);
    EXPECT_EQ(face->getCurrentState(), face->getState(testing::nameId(c.shown)));
  }
}

TEST_F(CheckBoxNodeTest, LoadingTheTemplateShowsTheFlagOnlyInsideAManager) {
  addStatePart(addTemplate(manager_, "Look"), "Face", {"Normal", "NormalCheck"});
  auto lone =
      RefPointer<CheckBoxNode>::adopt(new CheckBoxNode(NodeCreationContext(), nullptr, nullptr));
  lone->setChecked(true);
  lone->setTemplateName(testing::nameId("Look"));
  // A box with no scene manager loads no template, so its template root stays null.
  EXPECT_EQ(lone->getTemplateRoot(), nullptr);

  CheckBoxNode* box = makeBox();
  CPropertyBag bag;
  bag.addBool("IsChecked", true);
  // The flag comes from a bag before the template loads; on loading, the face shows "NormalCheck"
  // at once.
  box->setProperties(bag);
  box->setTemplateName(testing::nameId("Look"));
  BaseNode* face = box->getTemplateRoot()->getChild(0);
  EXPECT_EQ(face->getCurrentState(), face->getState(testing::nameId("NormalCheck")));
}

TEST_F(CheckBoxNodeTest, CloneCopiesTheFlagAndTheButtonContent) {
  CheckBoxNode* box = makeBox();
  box->setChecked(true);
  box->setText(u"Sound");
  takeShown();
  // Cloned with no parent and no manager, the copy must still be a CheckBoxNode.
  auto copy = RefPointer<BaseNode>::adopt(box->clone(nullptr, nullptr));
  auto* other = kind_cast<CheckBoxNode>(copy.get());
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->isChecked());
  EXPECT_EQ(other->getText(), WString(u"Sound"));
  // Copying a plain control keeps the flag.
  auto plain =
      RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
  // Copying from a plain ControlNode, which has no flag, leaves IsChecked as it was.
  other->copyFrom(*plain, nullptr);
  EXPECT_TRUE(other->isChecked());
}

}  // namespace
}  // namespace yvo
