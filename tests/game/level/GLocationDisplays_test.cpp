/*
 * Tests for the display parts of GLocationNode: colour, colour-match count, indicator row, queue
 * numbers, recharge bar, capacity icons and highlights. A fixture fills a template collection with
 * a fully dressed look and a plain one, and binds places to them. SetStates pre-handlers record
 * the visual states begun on the colour node, the colour-match icon and the capacity icons. Tests
 * then call the place's setters and check visibility, current state names, positions, texts and
 * cue counts. Each test gets a fresh fixture, and dressedPad gives each pad its own type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/BaseProgressBarNode.h"
#include "engine/widgets/ProgressBarNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GameNames.h"
#include "tests/game/level/LocationTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// The visual states set on a node (its own begin events), by name.
class SetStates : public yvo::IEventTarget {
 public:
  // Records the name of each node-state begin event. Any other event kind passes without being
  // recorded, and false is returned for every event.
  bool onEvent(yvo::CEvent* event) override {
    if (auto* begin = yvo::kind_cast<yvo::CEventNodeStateBegin>(event)) {
      names.push_back(testing::idText(begin->stateId));
    }
    return false;
  }
  std::vector<std::string> names;
};

// "-" stands for no node or no current state, so tests compare against "-" to assert that nothing
// is playing.
std::string current(const yvo::BaseNode* node) {
  const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
  return state ? testing::idText(state->getNameId()) : std::string("-");
}

// A place dressed with every display part: the colour with its "Blink" key frames, the
// indicator row, the queue display with its model icon, the recharge bar and the capacity
// icons' anchor; the collection also holds the capacity icons' template.
class LocationDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templates_ = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(rig_.rig.context, nullptr, &manager_));
    // Builds the "LcPadLook" tree under the collection: Color, the Indicators row, QueueIndex with
    // its Img, RechargeProgress and the CapacityIcons anchor.
    yvo::BaseNode* look = add(templates_.get(), "LcPadLook");
    yvo::BaseNode* color = add(look, "Color");
    giveBlink(color);
    yvo::BaseNode* row = add(look, "Indicators");
    // The row is 40 × 20. Layout puts slot centres at y 10, with the first slot at x 20 and each
    // further slot 40 to the left.
    row->setBounds(yvo::Vector3d(40.0f, 20.0f, 0.0f));
    yvo::BaseNode* match = add(row, "ColorMatch");
    rig_.rig.add<yvo::TextNode>(match, "Text");
    add(match, "Color");
    // The three dance indicators start hidden. Only the ColorMatch child of the row is visible at
    // first.
    for (const char* name : {"Waver", "HipHop", "Tecktonik"}) add(row, name)->setVisible(false);
    // Every row child, ColorMatch included, gets long Appear and Disappear states, so current()
    // can still report them after they start.
    for (uint32_t i = 0; i < row->getChildCount(); ++i) {
      for (const char* state : {"Appear", "Disappear"}) {
        yvo::testing::giveTimedState(row->getChild(i), levelName(state), 10000);
      }
    }
    yvo::BaseNode* queue = add(look, "QueueIndex");
    yvo::BaseNode* img = add(queue, "Img");
    // The model image is at (5, 6, 7) and measures 20 × 10. Queue copies are offset from it by
    // fractions of these numbers (see the five-visit test).
    img->setPosition(yvo::Vector3d(5.0f, 6.0f, 7.0f));
    img->setBounds(yvo::Vector3d(20.0f, 10.0f, 0.0f));
    rig_.rig.add<yvo::ProgressBarNode>(look, "RechargeProgress");
    // The capacity icons placed on the place take this anchor's position (11, 12).
    add(look, "CapacityIcons")->setPosition(yvo::Vector3d(11.0f, 12.0f, 0.0f));
    yvo::BaseNode* plain = add(templates_.get(), "LcPlainLook");
    add(plain, "Color");
    // A separate template named CapacityIcons, with a Digit child, from which the place makes its
    // capacity icons.
    yvo::BaseNode* icons = add(templates_.get(), "CapacityIcons");
    add(icons, "Digit");
    // The collection is finished with OnLoaded before the manager is given it, so places loading a
    // look see the complete templates.
    templates_->OnLoaded();
    manager_.templates = templates_;
  }

  yvo::BaseNode* add(yvo::BaseNode* parent, const char* name) {
    return rig_.rig.add<yvo::BaseNode>(parent, name);
  }

  // Four frames of a tint, all grey, which the colour display fills in.
  static void giveBlink(yvo::BaseNode* color) {
    auto* blink = new yvo::NodeState(levelName("Blink"));
    auto* frames = new yvo::KeyFrame();
    auto bag = yvo::RefPointer<yvo::CPropertyBag>::adopt(new yvo::CPropertyBag());
    bag->addColor("TintColor", yvo::Color(0xFF808080u));
    frames->setBag(bag.get());
    for (uint32_t t : {0u, 100u, 100u, 100u}) {
      yvo::KeyFrame::Frame frame;
      frame.t = t;
      frame.values.append(yvo::CPropertyDataColor::create(yvo::Color(0xFF808080u)));
      frames->appendFrame(frame);
    }
    blink->addAction(frames);
    frames->release();
    color->addState(blink);
    blink->release();
  }

  // A place of the look, bound with the configuration, its template loaded.
  GLocationNode* dressed(LocationConfig* config, const char* look = "LcPadLook") {
    GLocationNode* place = rig_.addLocation("LcPad", config);
    place->setSceneManager(&manager_, rig_.rig.level);
    place->setTemplateName(levelName(look));
    if (place->getColorNode()) place->getColorNode()->addPreHandler(&colorStates_);
    if (place->getColorMatchIcon()) place->getColorMatchIcon()->addPreHandler(&matchStates_);
    if (place->getCapacityIcons()) place->getCapacityIcons()->addPreHandler(&iconStates_);
    return place;
  }
  // A pad pays for a run of one colour; a place of another kind, bonus 0, pays for none.
  GLocationNode* dressedPad(float colorMatchBonus = 5.0f) {
    const std::string kind = "LcPadKind" + std::to_string(++kinds_);
    LocationConfig* config = rig_.addType(kind.c_str(), 1000, 1000, {});
    config->colorMatchBonus = colorMatchBonus;
    return dressed(config);
  }

  yvo::BaseNode* indicator(GLocationNode* place, const char* name) {
    // Searches one level down, among the row's direct children.
    return place->getIndicatorsNode()->findChildByName(levelName(name), 1);
  }
  std::vector<std::string> rowOrder(GLocationNode* place) {
    std::vector<std::string> names;
    yvo::BaseNode* row = place->getIndicatorsNode();
    for (uint32_t i = 0; i < row->getChildCount(); ++i) {
      names.push_back(testing::idText(row->getChild(i)->getName()));
    }
    return names;
  }
  // Counts only children named Img and returns how many are visible. The total number of Img
  // children goes through the optional out-parameter.
  static uint32_t visibleImages(GLocationNode* place, uint32_t* total = nullptr) {
    uint32_t shown = 0;
    uint32_t all = 0;
    yvo::BaseNode* queue = place->getQueueDisplay();
    for (uint32_t i = 0; i < queue->getChildCount(); ++i) {
      if (queue->getChild(i)->getName() != levelName("Img")) continue;
      ++all;
      shown += queue->getChild(i)->isVisible() ? 1 : 0;
    }
    if (total) *total = all;
    return shown;
  }

  // Declared first: they outlive the nodes that report to them.
  SetStates colorStates_;
  SetStates matchStates_;
  SetStates iconStates_;
  testing::LocationRig rig_;
  testing::TemplateManager manager_;
  yvo::RefPointer<yvo::TemplateCollectionNode> templates_;
  int32_t kinds_ = 0;
};

// One test covers linking, re-loading, cloning and switching to a look that lacks the parts.
TEST_F(LocationDisplayTest, LoadingTheTemplateLinksThePartsAndPlacesTheCapacityIconsOnce) {
  GLocationNode* place = dressedPad();
  ASSERT_NE(place->getColorNode(), nullptr);
  ASSERT_NE(place->getIndicatorsNode(), nullptr);
  ASSERT_NE(place->getColorMatchIcon(), nullptr);
  EXPECT_FALSE(place->getColorMatchIcon()->isVisible());
  ASSERT_NE(place->getQueueDisplay(), nullptr);
  EXPECT_FALSE(place->getQueueDisplay()->isVisible());
  ASSERT_NE(place->getRechargeBar(), nullptr);
  EXPECT_FALSE(place->getRechargeBar()->isVisible());
  // Binding the place started its "Normal" state.
  EXPECT_TRUE(rig_.log.sawState("Normal"));
  yvo::BaseNode* icons = place->getCapacityIcons();
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->getParent(), place);
  // The capacity icons are a ghost child that cannot be hit, placed at the anchor's (11, 12).
  EXPECT_TRUE(icons->isGhost());
  EXPECT_FALSE(icons->canBeHit());
  EXPECT_EQ(icons->getPosition().x, 11.0f);
  EXPECT_EQ(icons->getPosition().y, 12.0f);

  // Loading the same template again keeps the same icons node and does not add a second copy.
  place->loadTemplate();
  EXPECT_EQ(place->getCapacityIcons(), icons);
  uint32_t copies = 0;
  for (uint32_t i = 0; i < place->getChildCount(); ++i) {
    copies += place->getChild(i)->getName() == levelName("CapacityIcons") ? 1 : 0;
  }
  EXPECT_EQ(copies, 1u);
  // A clone of the place does not carry the icons along.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(place->clone(nullptr, nullptr));
  EXPECT_EQ(copy->findChildByName(levelName("CapacityIcons"), 1), nullptr);

  // A look without an anchor for them drops the icons.
  place->setTemplateName(levelName("LcPlainLook"));
  EXPECT_EQ(place->getCapacityIcons(), nullptr);
  EXPECT_EQ(place->findChildByName(levelName("CapacityIcons"), 1), nullptr);
  EXPECT_EQ(place->getIndicatorsNode(), nullptr);
  EXPECT_NE(place->getColorNode(), nullptr);
}

TEST_F(LocationDisplayTest, AColourChainShowsItsCountAndPlaysLouderCuesAsItGrows) {
  GLocationNode* place = dressedPad();
  yvo::BaseNode* match = place->getColorMatchIcon();
  auto* text = yvo::kind_cast<yvo::TextNode>(match->findChildByName(levelName("Text"), 1));
  yvo::BaseNode* tint = match->findChildByName(levelName("Color"), 1);
  ASSERT_NE(text, nullptr);
  // A run of one shows no count. The second setColor(1) makes the run two and shows "x2".
  place->setColor(1);
  EXPECT_FALSE(match->isVisible());
  place->setColor(1);
  EXPECT_EQ(current(match), "Appear");
  EXPECT_TRUE(match->isVisible());
  EXPECT_EQ(text->getText(), yvo::WString(u"x2"));
  EXPECT_EQ(tint->getTintColor().color, clientColorValue(1));
  // No blink for a colour that goes on: the colour node keeps the tint.
  EXPECT_EQ(place->getColorNode()->getTintColor().color, clientColorValue(1));
  // The first shown count starts BonusColor1, and the match icon begins "Anim2".
  EXPECT_EQ(rig_.cues.starts("BonusColor1"), 1);
  EXPECT_EQ(matchStates_.names, (std::vector<std::string>{"Anim2"}));

  struct Step {
    const char* text;
    const char* cue;
    int32_t starts;
    const char* state;
  };
  // Runs of 3 and 4 start BonusColor2 and BonusColor3 with Anim3 and Anim4. From 5 on, BonusColor3
  // starts again on each step and the state is plain "Anim".
  const Step steps[] = {{"x3", "BonusColor2", 1, "Anim3"},
                        {"x4", "BonusColor3", 1, "Anim4"},
                        {"x5", "BonusColor3", 2, "Anim"},
                        {"x6", "BonusColor3", 3, "Anim"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    place->setColor(1);
    // Widens the two ASCII characters of the step text to compare with the node's UTF-16 text.
    EXPECT_EQ(text->getText(), yvo::WString(std::u16string(step.text, step.text + 2).c_str()));
    // Still sounding: only the chains of five and more start it again.
    EXPECT_EQ(rig_.cues.starts(step.cue), step.starts);
    EXPECT_EQ(matchStates_.names.back(), step.state);
  }
  EXPECT_EQ(rig_.cues.starts("BonusColor1"), 1);
  EXPECT_EQ(rig_.cues.starts("BonusColor2"), 1);
}

TEST_F(LocationDisplayTest, ANewColourBlinksFromTheOldColourToTheNewOne) {
  GLocationNode* place = dressedPad();
  yvo::BaseNode* color = place->getColorNode();
  // Two calls give the place colour 2. The change to colour 1 that follows is what blinks.
  place->setColor(2);
  place->setColor(2);
  colorStates_.names.clear();
  place->setColor(1);
  EXPECT_EQ(colorStates_.names, (std::vector<std::string>{"Colored"}));
  EXPECT_EQ(current(color), "Blink");
  auto* frames = yvo::castToKeyFrameAction(color->getState(levelName("Blink"))->getAction(0));
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->getFrameCount(), 4u);
  for (uint32_t k = 0; k < 4; ++k) {
    auto* value = yvo::kind_cast<yvo::CPropertyDataColor>(frames->getFrame(k).values[0].get());
    ASSERT_NE(value, nullptr);
    // Even frames hold the old colour 2 and odd frames the new colour 1, so the four frames
    // alternate 2, 1, 2, 1.
    EXPECT_EQ(value->getValue().color, clientColorValue(k % 2 == 0 ? 2 : 1)) << k;
  }
}

// A template loaded after the colour was given (another look bought, the templates
// reloaded) still wears that colour, shown at once rather than blinked.
TEST_F(LocationDisplayTest, ALookLoadedAgainShowsTheColourThePlaceHas) {
  GLocationNode* place = dressedPad();
  place->setColor(2);
  place->setTemplateName(levelName("LcPlainLook"));
  yvo::BaseNode* color = place->getColorNode();
  ASSERT_NE(color, nullptr);
  // The new look's colour node is tinted colour 2 directly, and no Blink state is current.
  EXPECT_EQ(color->getTintColor().color, clientColorValue(2));
  EXPECT_EQ(current(color), "-");
  // The neutral colour given with no colour node around is still applied when the pad look
  // returns.
  place->setColor(0);
  place->setTemplateName(levelName("LcPadLook"));
  EXPECT_EQ(place->getColorNode()->getTintColor().color, clientColorValue(0));
}

TEST_F(LocationDisplayTest, ANeutralClientSetsNeutralAndHidesTheColourMatch) {
  GLocationNode* place = dressedPad();
  place->setColor(3);
  place->setColor(3);
  ASSERT_TRUE(place->getColorMatchIcon()->isVisible());
  colorStates_.names.clear();
  place->setColor(0);
  // Colour 0 starts "Neutral" on the colour node, and the visible count starts to disappear.
  EXPECT_EQ(colorStates_.names, (std::vector<std::string>{"Neutral"}));
  EXPECT_EQ(current(place->getColorMatchIcon()), "Disappear");
  // Hiding the match arms the indicator timer with the relayout value.
  EXPECT_EQ(place->getIndicatorTimer(), GLocationNode::kIndicatorRelayout);
}

// The shelf and the bar count their runs too, but pay nothing for them: a count there would
// stand on the floor for nothing. One shown before the place lost its bonus goes at once.
TEST_F(LocationDisplayTest, APlaceThatPaysNoColourBonusNeverShowsItsCount) {
  GLocationNode* place = dressedPad(0.0f);
  yvo::BaseNode* match = place->getColorMatchIcon();
  ASSERT_NE(match, nullptr);
  // Forced visible first, to check that the first setColor with no bonus hides it.
  match->setVisible(true);
  for (int32_t i = 0; i < 4; ++i) {
    place->setColor(2);
    EXPECT_FALSE(match->isVisible()) << i;
  }
  // The run still counts to 4, but no cue or match state ever starts.
  EXPECT_EQ(place->getColorMatchCount(), 4);
  EXPECT_EQ(rig_.cues.starts("BonusColor1"), 0);
  EXPECT_EQ(rig_.cues.starts("BonusColor2"), 0);
  EXPECT_EQ(matchStates_.names, std::vector<std::string>{});
  // A place left out of the day (no configuration) shows none either.
  GLocationNode* unused = dressed(nullptr);
  ASSERT_NE(unused->getColorMatchIcon(), nullptr);
  unused->setColor(3);
  unused->setColor(3);
  EXPECT_FALSE(unused->getColorMatchIcon()->isVisible());
}

TEST_F(LocationDisplayTest, FiveQueuedVisitsShowFourIconsAndZeroClearsTheDisplay) {
  GLocationNode* place = dressedPad();
  yvo::BaseNode* queue = place->getQueueDisplay();
  // Five entries are shown, but the display keeps at most four images.
  for (int32_t entry = 1; entry <= 5; ++entry) place->showQueueIndex(entry);
  EXPECT_TRUE(queue->isVisible());
  EXPECT_EQ(place->getQueueEntryCount(), 5);
  uint32_t total = 0;
  EXPECT_EQ(visibleImages(place, &total), 4u);
  EXPECT_EQ(total, 4u);
  ASSERT_EQ(queue->getChildCount(), 4u);
  for (uint32_t k = 1; k < 4; ++k) {
    SCOPED_TRACE(k);
    const float fk = static_cast<float>(k);
    const yvo::BaseNode* copy = queue->getChild(k);
    // Copy k moves left by 0.3 of the width and up by 0.2 of the height per step, and 0.01 back in
    // z. Its scale drops by 0.1. For k = 1 that gives (-1, 4, 6.99) at scale 0.9.
    EXPECT_EQ(copy->getPosition().x, 5.0f - 0.3f * 20.0f * fk);
    EXPECT_EQ(copy->getPosition().y, 6.0f - 0.2f * 10.0f * fk);
    EXPECT_EQ(copy->getPosition().z, 7.0f - 0.01f * fk);
    EXPECT_EQ(copy->getScale().x, 1.0f - 0.1f * fk);
    EXPECT_EQ(copy->getScale().y, 1.0f - 0.1f * fk);
  }

  // Entry 0 hides the display and resets the entry count.
  place->showQueueIndex(0);
  EXPECT_FALSE(queue->isVisible());
  EXPECT_EQ(place->getQueueEntryCount(), 0);
  // One entry shows a single image, and the four images made earlier stay as children.
  place->showQueueIndex(2);
  EXPECT_TRUE(queue->isVisible());
  EXPECT_EQ(visibleImages(place, &total), 1u);
  EXPECT_EQ(total, 4u);
}

TEST_F(LocationDisplayTest, TheCapacityFollowsTheStockButAPlaceOfOneNeverShowsIts) {
  // A capacity of one: the icons stay hidden through use, recharge and readiness, and no icon
  // state ever starts.
  GLocationNode* single = dressed(rig_.addType("LcSingleKind", 1000, 1000, {{"LcWater", 1, 1}}));
  EXPECT_FALSE(single->getCapacityIcons()->isVisible());
  single->playAction(0);
  single->startResourceAction(levelName("LcWater"));
  single->startStaffRecharge(nullptr);
  testing::LocationRig::tick(single, 70);
  ASSERT_EQ(single->getState(), kLocationReady);
  EXPECT_FALSE(single->getCapacityIcons()->isVisible());
  EXPECT_TRUE(iconStates_.names.empty());

  GLocationNode* bar = dressed(rig_.addType("LcBarKind", 1000, 1000, {{"LcWater", 3, 3}}));
  yvo::BaseNode* icons = bar->getCapacityIcons();
  EXPECT_TRUE(icons->isVisible());
  // A capacity of three shows the icons from binding on, at Capacity3.
  EXPECT_TRUE(rig_.log.sawState("Capacity3"));
  rig_.log.states.clear();
  bar->playAction(0);
  // One resource taken lowers the icons to Capacity2.
  bar->startResourceAction(levelName("LcWater"));
  EXPECT_EQ(iconStates_.names.back(), "Capacity2");
  EXPECT_TRUE(rig_.log.sawState("Capacity2"));
  // Bound again, the icons show the maximum first.
  iconStates_.names.clear();
  // Binding to the level again first sets the maximum state, then the current count.
  bar->setLevelScene(rig_.rig.level);
  EXPECT_EQ(iconStates_.names, (std::vector<std::string>{"MaxCapacity3", "Capacity3"}));
}

TEST_F(LocationDisplayTest, IndicatorsLineUpVisibleOnesFirstFromTheRight) {
  GLocationNode* place = dressedPad();
  // showIndicator only starts Appear. Waver is still not visible when the row is laid out below.
  place->showIndicator(levelName("Waver"));
  EXPECT_EQ(current(indicator(place, "Waver")), "Appear");
  // Their appearances have run: two of the three show.
  indicator(place, "HipHop")->setVisible(true);
  indicator(place, "Tecktonik")->setVisible(true);
  place->layoutIndicators();
  // ColorMatch keeps its place first. The visible indicators follow in row order, and the still
  // hidden Waver moves to the end.
  EXPECT_EQ(rowOrder(place),
            (std::vector<std::string>{"ColorMatch", "HipHop", "Tecktonik", "Waver"}));
  struct Expected {
    const char* name;
    float x;
    float z;
  };
  // Visible slots, taken from the right: HipHop at x 20, Tecktonik at -20 and Waver at -60. z
  // rises by 2 per slot.
  for (const Expected& e : {Expected{"HipHop", 20.0f, 0.0f}, Expected{"Tecktonik", -20.0f, 2.0f},
                            Expected{"Waver", -60.0f, 4.0f}}) {
    EXPECT_EQ(indicator(place, e.name)->getPosition().x, e.x) << e.name;
    EXPECT_EQ(indicator(place, e.name)->getPosition().y, 10.0f) << e.name;
    EXPECT_EQ(indicator(place, e.name)->getPosition().z, e.z) << e.name;
  }
  // A showing colour match takes the first slot.
  place->getColorMatchIcon()->setVisible(true);
  place->layoutIndicators();
  EXPECT_EQ(indicator(place, "HipHop")->getPosition().x, -20.0f);
  EXPECT_EQ(indicator(place, "HipHop")->getPosition().z, 2.0f);
}

TEST_F(LocationDisplayTest, AnIndicatorHiddenByNameLeavesTheRowOnlyAfterHalfASecond) {
  struct Case {
    uint32_t tick;
    int32_t ticksBefore;  // ticks that leave the row as it was
  };
  // Timer 500. At 30 per tick, 16 ticks reach 480 and the 17th reaches 510. At 20 per tick, 24
  // ticks reach 480 and the 25th reaches 500.
  for (const Case& c : {Case{30, 16}, Case{20, 24}}) {
    SCOPED_TRACE(c.tick);
    GLocationNode* place = dressedPad();
    for (const char* name : {"Waver", "HipHop", "Tecktonik"}) {
      indicator(place, name)->setVisible(true);
    }
    place->hideIndicator(levelName("Waver"));
    EXPECT_EQ(current(indicator(place, "Waver")), "Disappear");
    // Hiding by name starts Disappear and arms a 500 timer. The row is relaid only when the timer
    // runs out.
    EXPECT_EQ(place->getIndicatorTimer(), 500);
    indicator(place, "Waver")->setVisible(false);  // its disappearance has run
    testing::LocationRig::tick(place, c.ticksBefore, c.tick);
    EXPECT_EQ(rowOrder(place)[1], "Waver");
    testing::LocationRig::tick(place, 1, c.tick);
    EXPECT_EQ(rowOrder(place),
              (std::vector<std::string>{"ColorMatch", "HipHop", "Tecktonik", "Waver"}));
    // Once the timer has fired it is disarmed (-1) and the row is reordered.
    EXPECT_EQ(place->getIndicatorTimer(), -1);
  }
}

TEST_F(LocationDisplayTest, HidingEveryIndicatorSparesTheColourMatchAndSetsNoTimer) {
  GLocationNode* place = dressedPad();
  place->getColorMatchIcon()->setVisible(true);
  indicator(place, "HipHop")->setVisible(true);
  // -1 names every indicator. Only visible ones start Disappear, and the colour match is left
  // alone.
  place->hideIndicator(-1);
  EXPECT_EQ(current(indicator(place, "HipHop")), "Disappear");
  EXPECT_EQ(current(indicator(place, "Waver")), "-");  // hidden already
  EXPECT_EQ(current(place->getColorMatchIcon()), "-");
  EXPECT_EQ(place->getIndicatorTimer(), -1);
}

TEST_F(LocationDisplayTest, TheRechargeBarRunsThroughBothPartsAndHidesOtherwise) {
  // A type with no stock, so the place starts needing a recharge.
  GLocationNode* place = dressed(rig_.addType("LcBarKind", 300, 600, {{"LcWater", 0, 2}}));
  yvo::BaseProgressBarNode* bar = place->getRechargeBar();
  ASSERT_EQ(place->getState(), kLocationNeedsRecharge);
  // Before any recharge runs, the bar stays hidden at 0.
  place->updateRechargeProgress();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->getValue(), 0.0f);
  place->startStaffRecharge(nullptr);
  testing::LocationRig::tick(place, 12);
  ASSERT_EQ(place->getState(), kLocationSelfRecharging);
  EXPECT_TRUE(bar->isVisible());
  // The bar's maximum, 900, equals the two times given to addType, 300 + 600. So the bar spans
  // both the staff part and the self part.
  EXPECT_EQ(bar->getMaxValue(), 900.0f);
  EXPECT_EQ(bar->getValue(), 360.0f);
  // The shop's overlay hides it.
  place->setUpgradeMode(true, nullptr, nullptr, nullptr);
  EXPECT_FALSE(bar->isVisible());
  place->setUpgradeMode(false, nullptr, nullptr, nullptr);
  testing::LocationRig::tick(place, 18);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(LocationDisplayTest, TheShopOverlayShowsTheCapacityOfTheLookOnSale) {
  GLocationNode* place = dressed(rig_.addType("LcBarKind", 1000, 1000, {{"LcWater", 3, 3}}));
  // A type registered under the look's own name, with capacity 5.
  rig_.addType("LcPadLook", 1000, 1000, {{"LcWater", 5, 5}});
  iconStates_.names.clear();
  place->setUpgradeMode(true, nullptr, nullptr, nullptr);
  // With the overlay on, the icons show that type's maximum and count, 5, instead of the place's
  // 3.
  EXPECT_EQ(iconStates_.names, (std::vector<std::string>{"MaxCapacity5", "Capacity5"}));
}

TEST_F(LocationDisplayTest, TheDragHighlightChangesOnlyOnAChangeAndThePlacedOneAlways) {
  GLocationNode* place = dressedPad();
  rig_.log.states.clear();
  place->setDragHighlight(true);
  place->setDragHighlight(true);
  place->setDragHighlight(false);
  place->setPlacedHighlight(true);
  place->setPlacedHighlight(true);
  place->setPlacedHighlight(false);
  // The repeated drag-on is dropped, while each placed-on request starts its state again. Both
  // offs end in "HLOff".
  EXPECT_EQ(rig_.log.states, (std::vector<std::string>{"HLDraggingOn", "HLOff", "HLPlacedOn",
                                                       "HLPlacedOn", "HLOff"}));
  EXPECT_FALSE(place->isDragHighlighted());
}

}  // namespace
}  // namespace plimova
