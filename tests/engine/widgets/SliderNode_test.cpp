/*
 * Tests the slider control: parts found by name in its template (area, knob, step buttons), value
 * clamping to its range, knob layout by knob type, and the value set by presses, drags, arrow keys
 * and step-button notifications. Sliders are made under a root control in a fake scene manager.
 * Changes made by input are checked to post a CEventValueChanged to the slider's parent with
 * self-then-parent dispatch, while setters post nothing. Templates built from GreedyPart check the
 * order in which the slider offers events to its template parts.
 */
#include "engine/widgets/SliderNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/CEventValueChanged.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"
#include "tests/support/WidgetTemplates.h"

namespace yvo {
namespace {

using testing::addPart;
using testing::addTemplate;
using testing::FakeScene;
using testing::FakeSceneManager;
using testing::sendKeyDown;
using testing::sendMouseDown;
using testing::sendMouseMove;
using testing::sendMouseUp;

// Key codes the slider reads for End, Home and the four arrow directions.
constexpr int32_t kSliderEnd = 35;
constexpr int32_t kSliderHome = 36;
constexpr int32_t kSliderLeft = 37;
constexpr int32_t kSliderUp = 38;
constexpr int32_t kSliderRight = 39;
constexpr int32_t kSliderDown = 40;

// A part that takes every event offered to it and notes it.
class GreedyPart : public BaseNode {
 public:
  GreedyPart(const NodeCreationContext& context, BaseNode* parent, ISceneManager* manager)
      : BaseNode(context, parent, manager) {
    // The mask lets node, keyboard and mouse events reach the part, so every kind of offer gets
    // recorded.
    setCategoryMask(kEventCategoryNode | kEventCategoryKeyboard | kEventCategoryMouse);
  }
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    return cloneAs<GreedyPart>(parent, manager);
  }
  bool onEvent(CEvent* event) override {
    seen.push_back(event->getTypeId());
    // Returning true consumes the event, which stops the slider offering it further.
    return true;
  }
  std::vector<int32_t> seen;
};

class SliderNodeTest : public ::testing::Test {
 protected:
  SliderNodeTest() {
    // A frame larger than the area, so presses beside the area still land on the slider.
    BaseNode* wide = addTemplate(manager_, "Wide");
    // With the slider at (100, 100), the frame covers window x 100..400 and y 100..140, and the
    // area covers x 150..350 and y 110..130.
    addPart(wide, "Frame", Vector3d(0, 0, 0), Vector3d(300, 40, 0));
    addPart(wide, "SlidingArea", Vector3d(50, 10, 0), Vector3d(200, 20, 0));
    addPart(wide, "Knob", Vector3d(0, 10, 2), Vector3d(20, 20, 1));
    addPart(wide, "PrevButton", Vector3d(0, 10, 0), Vector3d(20, 20, 0));
    addPart(wide, "NextButton", Vector3d(280, 10, 0), Vector3d(20, 20, 0));
    BaseNode* tall = addTemplate(manager_, "Tall");
    addPart(tall, "SlidingArea", Vector3d(0, 0, 0), Vector3d(20, 100, 0));
    addPart(tall, "Knob", Vector3d(0, 0, 0), Vector3d(20, 10, 0));
    // Empty has no parts at all, for sliders without an area or knob.
    addTemplate(manager_, "Empty");
    root_ =
        RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
  }

  // A slider at (100, 100) under the root, held by the root.
  SliderNode* makeSlider(const char* templateName, int32_t knobType = 0) {
    auto* slider = new SliderNode(NodeCreationContext(), root_.get(), &manager_);
    // Dropping the creator's reference leaves the root as the holder, so the slider lives as long
    // as the fixture's root.
    slider->release();
    slider->setPosition(Vector3d(100, 100, 0));
    // The type is set before the template name, so the knob is laid out by that type when the
    // template loads.
    slider->setKnobType(knobType);
    slider->setTemplateName(testing::nameId(templateName));
    // Absolute transforms are needed for pointer hit tests in window coordinates.
    root_->updateAbsoluteTransform();
    // Setup may post events; clearing them makes takeValueChanges see only what the test itself
    // causes.
    manager_.posted.clear();
    return slider;
  }

  // The controls that CEventValueChanged was posted for since the last call, each checked
  // to be queued for the control's parent to bubble up.
  std::vector<BaseNode*> takeValueChanges() {
    std::vector<BaseNode*> controls;
    for (const auto& posted : manager_.posted) {
      auto* changed = kind_cast<CEventValueChanged>(posted.event.get());
      // Posted events of other kinds are skipped.
      if (!changed) continue;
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
};

TEST_F(SliderNodeTest, ClassIdentityTableAndDefaults) {
  SliderNode* slider = makeSlider("Wide");
  EXPECT_EQ(slider->getTypeId(), 16);
  for (int32_t kind : {16, 5, 0}) EXPECT_TRUE(slider->isKindOf(kind)) << kind;
  EXPECT_EQ(slider->getClassName(), WString(u"SliderNode"));
  EXPECT_EQ(slider->getValue(), 50.0f);
  EXPECT_EQ(slider->getDeltaValue(), 5.0f);
  EXPECT_EQ(slider->getPageSize(), 0.0f);
  const PropertyTable& table = slider->getPropertyTable();
  const uint32_t base = ControlNode::propertyTable().size();
  // Five rows follow those of ControlNode, in the order listed below.
  ASSERT_EQ(table.size(), base + 5);
  const char* names[] = {"MinValue", "MaxValue", "Value", "DeltaValue", "KnobType"};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(table.getEntry(base + i)->name, String(names[i]));
  // The table's value setter clamps and places the knob, DeltaValue only stores.
  table.set(*slider, table.find("Value"), CPropertyDataFloat::create(-3.0f).get());
  EXPECT_EQ(slider->getValue(), 0.0f);
  // Value 0 puts the knob at the area's left edge, x 50.
  EXPECT_EQ(slider->getKnob()->getPosition().x, 50.0f);
  table.set(*slider, table.find("DeltaValue"), CPropertyDataFloat::create(-3.0f).get());
  EXPECT_EQ(slider->getDeltaValue(), -3.0f);

  ASSERT_NE(slider->getPrevButton(), nullptr);
  ASSERT_NE(slider->getNextButton(), nullptr);
  EXPECT_EQ(slider->getPrevButton()->getName(), testing::nameId("PrevButton"));
}

TEST_F(SliderNodeTest, RangeSettersClampAndPostNothing) {
  SliderNode* slider = makeSlider("Wide");
  slider->setMinValue(150.0f);
  // A minimum above the maximum of 100 is refused.
  EXPECT_EQ(slider->getMinValue(), 0.0f);
  slider->setMaxValue(40.0f);
  // Lowering the maximum pulls the value of 50 down to it.
  EXPECT_EQ(slider->getValue(), 40.0f);
  slider->setMaxValue(-1.0f);
  // A maximum below the minimum of 0 is refused.
  EXPECT_EQ(slider->getMaxValue(), 40.0f);
  slider->setMinValue(45.0f - 10.0f);
  // The new range 35..40 still holds 40.
  EXPECT_EQ(slider->getValue(), 40.0f);
  slider->setValue(1.0f);
  EXPECT_EQ(slider->getValue(), 35.0f);
  // Setters change values but post no notification.
  EXPECT_TRUE(takeValueChanges().empty());
}

TEST_F(SliderNodeTest, KnobIsPlacedOrSizedByKnobType) {
  struct Case {
    const char* what;
    const char* templateName;
    int32_t knobType;
    float max, page, value;
    Vector3d position, bounds;
  };
  // In Wide the positioned knob's free travel is 200 − 20 = 180. 33.3 gives 0.333 × 180 ≈ 60, so x
  // = 110. With page 50 the value is taken over 100 − 50, so 25 gives 90 and x = 140. A page
  // larger than the maximum keeps the knob at 50.
  const Case cases[] = {
      // Positioned: travels over the 180 free pixels, rounded to whole pixels.
      {"positioned at a third", "Wide", 0, 100, 0, 33.3f, {110, 10, 2}, {20, 20, 1}},
      {"positioned at the end", "Wide", 0, 100, 0, 100, {230, 10, 2}, {20, 20, 1}},
      {"positioned with a page", "Wide", 0, 100, 50, 25, {140, 10, 2}, {20, 20, 1}},
      {"positioned with a whole page", "Wide", 0, 10, 20, 5, {50, 10, 2}, {20, 20, 1}},
      {"filling", "Wide", 1, 100, 0, 25, {50, 10, 2}, {50, 20, 1}},
      {"proportional", "Wide", 2, 20, 5, 10, {150, 10, 2}, {50, 20, 1}},
      {"proportional at least 25", "Wide", 2, 20, 1, 0, {50, 10, 2}, {25, 20, 1}},
      {"unknown type", "Wide", 3, 100, 0, 90, {0, 10, 2}, {20, 20, 1}},
      {"vertical positioned", "Tall", 0, 100, 0, 50, {0, 45, 0}, {20, 10, 0}},
      {"vertical filling", "Tall", 1, 100, 0, 25, {0, 0, 0}, {20, 25, 0}},
  };
  // Filling sets the width to 200 × 25 / 100 = 50. Proportional sizes the knob to 200 × page /
  // max: 200 × 5 / 20 = 50, with a floor of 25. It then places the knob over the remaining 150 by
  // value / (max − page): 10 / 15 gives 100, so x = 150. Type 3 keeps the knob part's own place
  // and size. Tall works along y, with 100 − 10 = 90 of free travel, so 50 gives y 45.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SliderNode* slider = makeSlider(c.templateName, c.knobType);
    slider->setMaxValue(c.max);
    slider->setPageSize(c.page);
    slider->setValue(c.value);
    EXPECT_EQ(slider->getKnob()->getPosition(), c.position);
    EXPECT_EQ(slider->getKnob()->getBounds(), c.bounds);
    // Type 3 lays nothing out, so only types 0 to 2 are checked for a dirty transform.
    if (c.knobType <= 2) {
      EXPECT_TRUE(slider->getKnob()->isTransformDirty());
    }
  }
}

TEST_F(SliderNodeTest, PressSetsTheValueByKnobTypeAndReportsChanges) {
  // Area from x 150 to 350 in the window, knob 20 wide.
  struct Case {
    const char* what;
    int32_t knobType;
    float page;
    int32_t x;
    float value;
  };
  // Positioned presses are measured from half a knob in: 250 gives (250 − 160) / 180 = 0.5, so 50,
  // and 341 lands past the end and clamps to 100. Filling maps over the full 200: 210 gives 60 /
  // 200 = 30 %. With page 10, 340 is 95 % of the area and the value stops at 90, the maximum less
  // the page. The proportional knob is 25 wide at page 0, so 160 lies before its first half-knob
  // and gives 0.
  const Case cases[] = {
      {"left edge", 0, 0, 150, 0},
      {"within half a knob of the right end", 0, 0, 341, 100},
      {"middle of the free travel", 0, 0, 250, 50},
      {"filling at 30 %", 1, 0, 210, 30},
      {"filling at 95 % with a page", 1, 10, 340, 90},
      {"proportional uses the free travel", 2, 0, 160, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SliderNode* slider = makeSlider("Wide", c.knobType);
    slider->setPageSize(c.page);
    // The start value differs from the expected one, so each press changes the value and posts
    // exactly one notification.
    slider->setValue(c.value == 50.0f ? 0.0f : 50.0f);
    EXPECT_TRUE(sendMouseDown(slider, c.x, 120));
    EXPECT_FLOAT_EQ(slider->getValue(), c.value);
    EXPECT_EQ(takeValueChanges(), std::vector<BaseNode*>{slider});
  }
}

TEST_F(SliderNodeTest, PressesThatChangeNothingOrMissPostNothing) {
  SliderNode* slider = makeSlider("Wide");
  // On the frame beside the area: the slider takes the press, the value stays.
  EXPECT_TRUE(sendMouseDown(slider, 110, 105));
  EXPECT_EQ(slider->getValue(), 50.0f);
  sendMouseUp(slider, 110, 105);
  // The same value again.
  EXPECT_TRUE(sendMouseDown(slider, 250, 120));
  // An unchanged value posts nothing.
  EXPECT_EQ(slider->getValue(), 50.0f);
  // Off the slider, and on a disabled slider.
  EXPECT_FALSE(sendMouseDown(slider, 10, 10));
  slider->setEnabled(false);
  // When disabled, the slider refuses a press even over its area.
  EXPECT_FALSE(sendMouseDown(slider, 160, 120));
  EXPECT_EQ(slider->getValue(), 50.0f);
  EXPECT_TRUE(takeValueChanges().empty());
}

TEST_F(SliderNodeTest, DragFollowsThePointerOnlyWhilePressedOverTheArea) {
  SliderNode* slider = makeSlider("Wide");
  // Hovering without a press changes nothing.
  EXPECT_TRUE(sendMouseMove(slider, 160, 120));
  EXPECT_EQ(slider->getValue(), 50.0f);
  EXPECT_TRUE(sendMouseDown(slider, 160, 120));
  // Pressing at 160, half a knob into the area, gives 0.
  EXPECT_EQ(slider->getValue(), 0.0f);
  EXPECT_TRUE(sendMouseMove(slider, 250, 120));
  // Moving to 250 while pressed gives 50, and each change posts a notification.
  EXPECT_EQ(slider->getValue(), 50.0f);
  EXPECT_EQ(takeValueChanges(), (std::vector<BaseNode*>{slider, slider}));
  // Over the slider but beyond the area, then off the slider.
  EXPECT_TRUE(sendMouseMove(slider, 390, 120));
  EXPECT_FALSE(sendMouseMove(slider, 500, 120));
  EXPECT_EQ(slider->getValue(), 50.0f);
  EXPECT_TRUE(takeValueChanges().empty());

  // Without hover tracking a press still sets the value, a drag does not.
  SliderNode* still = makeSlider("Wide");
  still->setHoverTrack(false);
  EXPECT_TRUE(sendMouseDown(still, 160, 120));
  EXPECT_EQ(still->getValue(), 0.0f);
  // Without hover tracking the move is not consumed.
  EXPECT_FALSE(sendMouseMove(still, 250, 120));
  EXPECT_EQ(still->getValue(), 0.0f);
}

TEST_F(SliderNodeTest, KeysStepTheValueAlongTheSlidersAxis) {
  struct Case {
    const char* what;
    const char* templateName;
    float start;
    int32_t key;
    bool consumed;
    float value;
    bool posted;
  };
  // Left and Right step by the delta of 5 on a wide slider, and Up and Down on a tall one. Arrows
  // along the other axis, arrows with no area, and arrows at an end are not consumed. Home and End
  // are consumed even when the value is already there. A key other than these is not consumed.
  const Case cases[] = {
      {"End", "Wide", 50, kSliderEnd, true, 100, true},
      {"Home", "Wide", 50, kSliderHome, true, 0, true},
      {"Home at the minimum", "Wide", 0, kSliderHome, true, 0, false},
      {"Left", "Wide", 50, kSliderLeft, true, 45, true},
      {"Left clamps", "Wide", 3, kSliderLeft, true, 0, true},
      {"Left at the minimum", "Wide", 0, kSliderLeft, false, 0, false},
      {"Right", "Wide", 50, kSliderRight, true, 55, true},
      {"Right at the maximum", "Wide", 100, kSliderRight, false, 100, false},
      {"Up on a wide slider", "Wide", 50, kSliderUp, false, 50, false},
      {"Up", "Tall", 50, kSliderUp, true, 55, true},
      {"Down", "Tall", 50, kSliderDown, true, 45, true},
      {"Left on a tall slider", "Tall", 50, kSliderLeft, false, 50, false},
      {"other key", "Wide", 50, 65, false, 50, false},
      {"End without an area", "Empty", 50, kSliderEnd, true, 100, true},
      {"Right without an area", "Empty", 50, kSliderRight, false, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SliderNode* slider = makeSlider(c.templateName);
    slider->setValue(c.start);
    EXPECT_EQ(sendKeyDown(slider, c.key), c.consumed);
    EXPECT_EQ(slider->getValue(), c.value);
    // Only an actual change posts a notification.
    EXPECT_EQ(takeValueChanges().size(), c.posted ? 1u : 0u);
  }
}

TEST_F(SliderNodeTest, ArrowKeysTheSliderDoesNotUseMoveTheFocus) {
  SliderNode* slider = makeSlider("Tall");
  auto* a = new ControlNode(NodeCreationContext(), slider, &manager_);
  a->release();
  a->setName(testing::nameId("A"));
  // A's left neighbour for focus navigation is the node named B.
  a->setNavLeft(testing::nameId("B"));
  auto* b = new ControlNode(NodeCreationContext(), slider, &manager_);
  b->release();
  b->setName(testing::nameId("B"));
  a->setFocused(true);
  ASSERT_EQ(slider->getFocusedChild(), a);
  // A tall slider does not use Left, so the key goes to focus navigation and B takes the focus;
  // the key still counts as consumed.
  EXPECT_TRUE(sendKeyDown(slider, kSliderLeft));
  EXPECT_TRUE(b->isFocused());
  EXPECT_EQ(slider->getValue(), 50.0f);
}

TEST_F(SliderNodeTest, StepButtonsMoveByTheDeltaAndTheNotificationBubblesOn) {
  SliderNode* slider = makeSlider("Wide");
  slider->setDeltaValue(20.0f);
  auto notify = [&](BaseNode* node) {
    auto event =
        RefPointer<CEventNodeClickFinishedNotify>::adopt(new CEventNodeClickFinishedNotify(node));
    // The slider acts on the notification but returns false, so the notification bubbles on to its
    // parent.
    return slider->onEvent(event.get());
  };
  EXPECT_FALSE(notify(slider->getNextButton()));
  // Next adds the delta of 20: 50 → 70, then 90, then 100 held at the maximum.
  EXPECT_EQ(slider->getValue(), 70.0f);
  EXPECT_FALSE(notify(slider->getNextButton()));
  EXPECT_FALSE(notify(slider->getNextButton()));
  EXPECT_EQ(slider->getValue(), 100.0f);
  EXPECT_EQ(takeValueChanges().size(), 3u);
  // At the maximum the next step changes nothing and posts nothing.
  EXPECT_FALSE(notify(slider->getNextButton()));
  EXPECT_TRUE(takeValueChanges().empty());
  EXPECT_FALSE(notify(slider->getPrevButton()));
  EXPECT_EQ(slider->getValue(), 80.0f);
  // Notifications from the knob or with no node change nothing.
  EXPECT_FALSE(notify(slider->getKnob()));
  EXPECT_FALSE(notify(nullptr));
  EXPECT_EQ(slider->getValue(), 80.0f);
  EXPECT_EQ(takeValueChanges().size(), 1u);

  // A click inside the slider is not consumed by it.
  auto clicked = RefPointer<CEventNodeClicked>::adopt(new CEventNodeClicked(slider->getKnob()));
  EXPECT_FALSE(slider->onEvent(clicked.get()));
}

TEST_F(SliderNodeTest, TemplatePartsAreOfferedEventsAfterTheChildren) {
  auto greedyTemplate = [&](const char* name, std::vector<const char*> parts) {
    BaseNode* custom = addTemplate(manager_, name);
    for (const char* partName : parts) {
      auto* part = new GreedyPart(NodeCreationContext(), custom, nullptr);
      part->release();
      part->setName(testing::nameId(partName));
    }
  };
  greedyTemplate("GreedyBoth", {"SlidingArea", "Knob"});
  greedyTemplate("GreedyArea", {"SlidingArea"});
  auto keyEvent =
      RefPointer<CEventInputKeyDown>::adopt(new CEventInputKeyDown(0, 65, false, false));
  auto moveEvent = RefPointer<CEventInputMouseMove>::adopt(new CEventInputMouseMove(1, 1));
  auto downEvent = RefPointer<CEventInputMouseLeftDown>::adopt(new CEventInputMouseLeftDown(1, 1));
  auto clicked = RefPointer<CEventNodeClicked>::adopt(new CEventNodeClicked(nullptr));

  // The knob is asked before the area and stops the offer.
  SliderNode* both = makeSlider("GreedyBoth");
  auto* knob = static_cast<GreedyPart*>(both->getKnob());
  auto* bothArea = static_cast<GreedyPart*>(both->getSlidingArea());
  // The parts' records are cleared of any events seen while the slider was set up.
  knob->seen.clear();
  bothArea->seen.clear();
  // The key event stops at the knob, which is asked before the area.
  EXPECT_TRUE(both->sendToChildren(kDispatchSelf, keyEvent.get()));
  EXPECT_EQ(knob->seen, std::vector<int32_t>{CEventInputKeyDown::kTypeId});
  EXPECT_TRUE(bothArea->seen.empty());

  // Pointer moves and presses taken by the area still reach the slider's own handlers.
  SliderNode* slider = makeSlider("GreedyArea");
  auto* area = static_cast<GreedyPart*>(slider->getSlidingArea());
  area->seen.clear();
  EXPECT_TRUE(slider->sendToChildren(kDispatchSelf, keyEvent.get()));
  // The area consumes moves and presses too, yet sendToChildren reports them unconsumed, so the
  // slider's own pointer handling still runs.
  EXPECT_FALSE(slider->sendToChildren(kDispatchSelf, moveEvent.get()));
  EXPECT_FALSE(slider->sendToChildren(kDispatchSelf, downEvent.get()));
  EXPECT_EQ(area->seen,
            (std::vector<int32_t>{CEventInputKeyDown::kTypeId, CEventInputMouseMove::kTypeId,
                                  CEventInputMouseLeftDown::kTypeId}));
  // A disabled slider passes no input on, but node events still go to its parts.
  slider->setEnabled(false);
  area->seen.clear();
  // Input is kept from the parts of a disabled slider.
  EXPECT_FALSE(slider->sendToChildren(kDispatchSelf, keyEvent.get()));
  EXPECT_TRUE(slider->sendToChildren(kDispatchSelf, clicked.get()));
  EXPECT_EQ(area->seen, std::vector<int32_t>{CEventNodeClicked::kTypeId});
}

TEST_F(SliderNodeTest, BagAndCopyStoreValuesUnclampedUntilTheTemplateLoads) {
  SliderNode* slider = makeSlider("Wide", 1);
  CPropertyBag bag;
  bag.addFloat("Value", 500.0f);
  bag.addFloat("MaxValue", 200.0f);
  bag.addFloat("DeltaValue", 2.0f);
  bag.addInt("KnobType", 0);
  bag.addString("MinValue", "9");
  slider->setProperties(bag);
  // setProperties stores the value above the maximum without clamping.
  EXPECT_EQ(slider->getValue(), 500.0f);
  // A MinValue given as a string is not read.
  EXPECT_EQ(slider->getMinValue(), 0.0f);
  EXPECT_EQ(slider->getKnobType(), 0);
  // Still laid out as the filling knob at 50 of 100.
  EXPECT_EQ(slider->getKnob()->getBounds().x, 100.0f);

  CPropertyBag written;
  slider->getProperties(written);
  EXPECT_EQ(kind_cast<CPropertyDataFloat>(written.get("Value").get())->getValue(), 500.0f);
  EXPECT_EQ(kind_cast<CPropertyDataFloat>(written.get("MaxValue").get())->getValue(), 200.0f);
  EXPECT_EQ(kind_cast<CPropertyDataFloat>(written.get("DeltaValue").get())->getValue(), 2.0f);
  // MinValue at 0 and KnobType at 0 are not written.
  EXPECT_LT(written.indexOf("MinValue"), 0);
  EXPECT_LT(written.indexOf("KnobType"), 0);

  slider->setPageSize(7.0f);
  RefPointer<BaseNode> copy = RefPointer<BaseNode>::adopt(slider->clone(nullptr, nullptr));
  auto* clone = kind_cast<SliderNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getValue(), 500.0f);
  EXPECT_EQ(clone->getMaxValue(), 200.0f);
  EXPECT_EQ(clone->getDeltaValue(), 2.0f);
  // The page size is not carried by the clone.
  EXPECT_EQ(clone->getPageSize(), 0.0f);
  // The next setter clamps and lays out by the knob type read.
  slider->setPageSize(0.0f);
  slider->setValue(slider->getValue());
  EXPECT_EQ(slider->getValue(), 200.0f);
  // The knob is still 100 wide from the filling layout. Positioned, it therefore has 200 − 100 =
  // 100 of free travel, and value 200 of 200 puts it at 50 + 100 = 150.
  EXPECT_EQ(slider->getKnob()->getPosition().x, 150.0f);
}

TEST_F(SliderNodeTest, WithoutItsPartsTheSliderOnlyKeepsValues) {
  SliderNode* slider = makeSlider("Empty");
  EXPECT_EQ(slider->getKnob(), nullptr);
  slider->setValue(20.0f);
  // Without an area, a point sets no value.
  slider->setValueFromPoint(Vector2d(150, 120));
  EXPECT_EQ(slider->getValue(), 20.0f);
  auto loose = RefPointer<SliderNode>::adopt(new SliderNode(NodeCreationContext()));
  loose->setTemplateName(testing::nameId("Wide"));
  // With no scene manager, the template name loads nothing.
  EXPECT_EQ(loose->getTemplateRoot(), nullptr);
  EXPECT_EQ(loose->getKnob(), nullptr);
}

}  // namespace
}  // namespace yvo
