/*
 * Tests the sandwich machine, a location whose template carries a panel of left and right choice
 * buttons, a make button, a product icon, a selector and a cursor with Glass and Fruit markers. In
 * SetUp main and side share the SandwichMachine config. After bind, side names main as its main
 * partner and main names side as its secondary. Choice clicks set left and right choices of 1 to
 * 3. SandwichMake orders a product named from the resource and both choices within its grid, then
 * clears the pair's choices and starts the recharge. Further tests cover markers, the cursor,
 * upgrade mode, template swaps and a new day.
 */
#include "game/level/GSandwichMachineNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "tests/game/level/MachineTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::MachineRig;
using testing::nameText;
using testing::StateLog;

// "S" makes a grid of 2 x 3 products; "Bad" has a single count, which no panel can compose.
const char* const kSandwichObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="S"/><ItemType Value="1"/><IconName Value="s"/>
    <ModificationsCount Value="2;3"/></Resource>
  <Resource><Name Value="Bad"/><ItemType Value="1"/><ModificationsCount Value="3"/></Resource>
  <Location><Name Value="SandwichMachine"/>
    <ProvidedResources><Resource Name="S" MaxAmount="1"/></ProvidedResources></Location>
  <Location><Name Value="BadMachine"/>
    <ProvidedResources><Resource Name="Bad" MaxAmount="1"/></ProvidedResources></Location>
</ObjectConfigurations>)";

// The first three are left choices 1 to 3, the next three right choices 1 to 3, and the last is
// the make button; sideStates relies on this order.
const char* const kButtons[] = {"Sandwich1L", "Sandwich2L", "Sandwich3L",  "Sandwich1R",
                                "Sandwich2R", "Sandwich3R", "SandwichMake"};

// Records the states the machine starts on itself.
class LoggedSandwich : public GSandwichMachineNode {
 public:
  using GSandwichMachineNode::GSandwichMachineNode;
  // Records each state name as text, in call order, before the base starts it.
  void startState(int32_t id, yvo::StateFallback fallback, int32_t notifyId) override {
    started.push_back(nameText(id));
    GSandwichMachineNode::startState(id, fallback, notifyId);
  }
  std::vector<std::string> started;
};

// A marker state whose "Move" animation starts at a placeholder point.
void giveMoveState(yvo::BaseNode* marker, const char* stateName) {
  // Each state's Move action gets two key frames, at 0 and 300, both at -1,-1,-1. A moved marker
  // must show a real target in frame 0, which firstMovePoint reads.
  auto* state = new yvo::NodeState(levelName(stateName));
  auto* move = new yvo::KeyFrame();
  move->setName(levelName("Move"));
  auto bag = yvo::RefPointer<yvo::CPropertyBag>::adopt(new yvo::CPropertyBag());
  bag->addVector3d("Position", yvo::Vector3d());
  move->setBag(bag.get());
  for (uint32_t t : {0u, 300u}) {
    yvo::KeyFrame::Frame frame;
    frame.t = t;
    frame.i = 0;
    frame.values.append(yvo::CPropertyDataVector3d::create(yvo::Vector3d(-1.0f, -1.0f, -1.0f)));
    move->appendFrame(frame);
  }
  state->addAction(move);
  move->release();
  marker->addState(state);
  state->release();
}

yvo::Vector3d firstMovePoint(yvo::BaseNode* marker, const char* stateName) {
  yvo::NodeState* state = marker->getState(levelName(stateName));
  auto* move = yvo::castToKeyFrameAction(state->findAction(levelName("Move")));
  // Reads the Position value of frame 0 of the named state's Move action.
  return static_cast<yvo::CPropertyDataVector3d*>(move->getFrame(0).values[0].get())->getValue();
}

class SandwichMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texture for icon s23 is registered before the objects load, so a ready machine can find
    // its icon by path.
    rig_.content.add<yvo::CAtlasTexture>(u"levels/common/Locations/SandwichMachine/Icons/s23.png");
    rig_.loadObjects(kSandwichObjects);
    // SandwichMachineSide has no Bg part. SandwichMachine2 and 3 exist for the template-swap
    // tests.
    buildTemplate("SandwichMachine1", true);
    buildTemplate("SandwichMachineSide", false);
    for (const char* look : {"SandwichMachine2", "SandwichMachine3"}) buildTemplate(look, true);
    main_ = rig_.addMachine<LoggedSandwich>("Main", "SandwichMachine", "SandwichMachine1");
    // side is placed at x 500, apart from main, so mouse moves can be aimed at its cursor area.
    side_ =
        rig_.addMachine<LoggedSandwich>("Side", "SandwichMachine", "SandwichMachineSide", 500.0f);
    // bind pairs the machines, and setLevelScene then starts each machine's day.
    rig_.bind();
    main_->setLevelScene(rig_.level);
    side_->setLevelScene(rig_.level);
  }

  // A template with every part: background and body (when asked), the product icon, the
  // panel of buttons, the selector and the cursor with its two markers.
  void buildTemplate(const char* name, bool withBg) {
    yvo::BaseNode* look = rig_.addTemplate(name);
    if (withBg) rig_.add<yvo::BaseNode>(look, "Bg");
    rig_.add<yvo::BaseNode>(look, "Body");
    rig_.add<yvo::SpriteNode>(look, "Icon");
    yvo::BaseNode* buttons = rig_.add<yvo::ControlNode>(look, "Buttons");
    for (const char* button : kButtons) rig_.add<StateLog>(buttons, button);
    rig_.add<yvo::BaseNode>(look, "Selector");
    yvo::BaseNode* area = rig_.add<yvo::BaseNode>(look, "CursorArea");
    // The cursor area spans 100 by 100 from its origin. The cursor starts hidden at 5,7, with
    // timed states 0, OnAppear and OnDisappear of 200.
    area->setPosition(yvo::Vector3d(0.0f, 0.0f, 0.0f));
    area->setBounds(yvo::Vector3d(100.0f, 100.0f, 0.0f));
    auto* cursor = rig_.add<StateLog>(look, "Cursor");
    cursor->setPosition(yvo::Vector3d(5.0f, 7.0f, 0.0f));
    cursor->setVisible(false);
    for (const char* state : {"0", "OnAppear", "OnDisappear"}) {
      yvo::testing::giveTimedState(cursor, levelName(state), 200);
    }
    for (const char* marker : {"Glass", "Fruit"}) {
      auto* node = rig_.add<StateLog>(cursor, marker);
      // Each marker gets a Move state for every button name, so any choice can move either marker.
      for (const char* button : kButtons) giveMoveState(node, button);
    }
  }

  static StateLog* part(GSandwichMachineNode* machine, const char* name) {
    // Searches only the panel's direct children. The cast holds because buildTemplate makes every
    // button a StateLog.
    yvo::BaseNode* found = machine->getButtonsPanel()->findChildByName(levelName(name), 1);
    return static_cast<StateLog*>(found);
  }
  static StateLog* marker(GSandwichMachineNode* machine, const char* name) {
    return static_cast<StateLog*>(machine->getCursor()->findChildByName(levelName(name), 1));
  }
  static yvo::BaseNode* templatePart(GSandwichMachineNode* machine, const char* name) {
    return machine->getTemplateRoot()->findChildByName(levelName(name), 1);
  }
  void click(GSandwichMachineNode* machine, const char* button) {
    rig_.click(part(machine, button));
  }
  static std::vector<std::string> sideStates(GSandwichMachineNode* machine, bool left) {
    std::vector<std::string> states;
    for (int32_t i = 0; i < 3; ++i) {
      // Left reads buttons 0 to 2 and right reads 3 to 5. lastSet is the state each button was
      // last set to, such as Select or UnSelect.
      states.push_back(part(machine, kButtons[left ? i : i + 3])->lastSet());
    }
    return states;
  }

  MachineRig rig_;
  LoggedSandwich* main_ = nullptr;
  LoggedSandwich* side_ = nullptr;
};

TEST_F(SandwichMachineTest, TheTemplateLinksItsPartsWithIconAndSelectorHidden) {
  ASSERT_NE(main_->getButtonsPanel(), nullptr);
  EXPECT_EQ(main_->getButtonsPanel()->getParent(), main_->getTemplateRoot());
  ASSERT_NE(main_->getMakeButton(), nullptr);
  EXPECT_EQ(main_->getMakeButton()->getParent(), main_->getButtonsPanel());
  ASSERT_NE(main_->getIcon(), nullptr);
  EXPECT_FALSE(main_->getIcon()->isVisible());
  ASSERT_NE(main_->getCursor(), nullptr);

  auto* fresh =
      rig_.addMachine<GSandwichMachineNode>("Fresh", "SandwichMachine", "SandwichMachine1");
  EXPECT_FALSE(fresh->getSelector()->isVisible());
  EXPECT_FALSE(fresh->getIcon()->isVisible());

  // Outside a scene manager nothing is linked.
  auto loose = yvo::RefPointer<GSandwichMachineNode>::adopt(new GSandwichMachineNode(rig_.context));
  loose->loadTemplate();
  EXPECT_EQ(loose->getButtonsPanel(), nullptr);
  EXPECT_EQ(loose->getCursor(), nullptr);
}

TEST_F(SandwichMachineTest, BackgroundAndBodyFollowTheUpgradeTemplate) {
  struct Case {
    const char* look;
    bool upgradeMode;
    bool shown;
    bool bg;
    bool body;
  };
  // Read from the table: template 1 shows Bg and Body unless in upgrade mode, where Bg hides.
  // Template 2 shows Body only while shown, and template 3 hides both.
  const Case cases[] = {
      {"SandwichMachine1", false, false, true, true},
      {"SandwichMachine1", true, false, false, true},
      {"SandwichMachine2", false, false, false, false},
      {"SandwichMachine2", false, true, false, true},
      {"SandwichMachine3", false, true, false, false},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // No template is given at creation, so setTemplateName in the loop is what loads each look.
    auto* machine = rig_.addMachine<LoggedSandwich>(("Look" + std::to_string(n++)).c_str(),
                                                    "SandwichMachine", nullptr);
    if (c.shown) {
      machine->show(levelName("SandwichMachine1"));
    }
    // Upgrade mode is entered before the template is set, so loading the template must honour it.
    if (c.upgradeMode) machine->setUpgradeMode(true, nullptr, nullptr, nullptr);
    machine->setTemplateName(levelName(c.look));
    EXPECT_EQ(templatePart(machine, "Bg")->isVisible(), c.bg);
    EXPECT_EQ(templatePart(machine, "Body")->isVisible(), c.body);
  }
}

TEST_F(SandwichMachineTest, EveryDayStartsWaitingWithNoChoicesAndThePairKnowsEachOther) {
  // Each machine holds one role: side has main as its main partner, main has side as its
  // secondary, and neither has the other role.
  EXPECT_EQ(side_->getMainPartner(), main_);
  EXPECT_EQ(main_->getSecondaryPartner(), side_);
  EXPECT_EQ(main_->getMainPartner(), nullptr);
  EXPECT_EQ(side_->getSecondaryPartner(), nullptr);

  // A choice and a stock entry made before the new day must both be cleared by setLevelScene.
  click(main_, "Sandwich1L");
  main_->getStock().append(LocationStockEntry());
  main_->setLevelScene(rig_.level);
  // The day starts waiting for a recharge, with no stock and no choices, the panel shown, the make
  // button hidden and the cursor in state 0.
  EXPECT_EQ(main_->getState(), kLocationNeedsRecharge);
  EXPECT_TRUE(main_->getStock().empty());
  EXPECT_EQ(main_->getLeftChoice(), -1);
  EXPECT_EQ(main_->getRightChoice(), -1);
  EXPECT_TRUE(main_->getButtonsPanel()->isVisible());
  EXPECT_FALSE(main_->getMakeButton()->isVisible());
  EXPECT_EQ(static_cast<StateLog*>(main_->getCursor())->lastStarted(), "0");
}

TEST_F(SandwichMachineTest, ChoosingThreeAndThreeOrdersTheProductWithinTheGrid) {
  // Left 3 and right 3 show the make button and select only the third left button.
  click(side_, "Sandwich3L");
  click(side_, "Sandwich3R");
  EXPECT_EQ(side_->getLeftChoice(), 3);
  EXPECT_EQ(side_->getRightChoice(), 3);
  EXPECT_TRUE(side_->getMakeButton()->isVisible());
  EXPECT_EQ(sideStates(side_, true), (std::vector<std::string>{"UnSelect", "UnSelect", "Select"}));

  // The product name uses the 2 by 3 grid: a left choice of 3 is above the first count 2 and is
  // taken as 2, so 3,3 gives S23.
  click(side_, "SandwichMake");
  ASSERT_EQ(side_->getStock().size(), 1u);
  const LocationStockEntry& product = side_->getStock()[0];
  EXPECT_EQ(nameText(product.resource), "S23");
  // The ordered product starts at amount 0 with the maximum of 1 from the config.
  EXPECT_EQ(product.maximumAmount, 1);
  EXPECT_EQ(product.amount, 0.0f);
  // The order used the choices up.
  EXPECT_EQ(side_->getLeftChoice(), -1);
  EXPECT_EQ(side_->getRightChoice(), -1);
  EXPECT_FALSE(side_->getButtonsPanel()->isVisible());
  EXPECT_FALSE(side_->getIcon()->isVisible());
  EXPECT_TRUE(side_->getSelector()->isVisible());
}

TEST_F(SandwichMachineTest, AReadyMachineShowsItsProductIcon) {
  click(side_, "Sandwich2L");
  click(side_, "Sandwich3R");
  click(side_, "SandwichMake");
  // The icon path is built from the icon name s and the choices 2 and 3, which is why SetUp
  // registers s23.png.
  side_->setLocationState(kLocationReady);
  EXPECT_TRUE(side_->getIcon()->isVisible());
  ASSERT_NE(side_->getIcon()->getAtlasTexture(), nullptr);
  EXPECT_EQ(
      std::string(yvo::String(side_->getIcon()->getAtlasTexture()->getName().c_str()).c_str()),
      "levels/common/Locations/SandwichMachine/Icons/s23.png");
  EXPECT_TRUE(side_->getSelector()->isVisible());
  EXPECT_FALSE(side_->getButtonsPanel()->isVisible());

  // The main machine keeps its panel while ready, for its partner's choices.
  main_->setLocationState(kLocationReady);
  EXPECT_TRUE(main_->getButtonsPanel()->isVisible());
  EXPECT_TRUE(main_->getIcon()->isVisible());

  // Back to waiting, side hides its icon and selector and shows its panel again.
  side_->setLocationState(kLocationNeedsRecharge);
  EXPECT_FALSE(side_->getIcon()->isVisible());
  EXPECT_TRUE(side_->getButtonsPanel()->isVisible());
  EXPECT_FALSE(side_->getSelector()->isVisible());
}

TEST_F(SandwichMachineTest, ASecondClickOnAChoiceClearsItAndHidesTheMakeButton) {
  click(side_, "Sandwich2L");
  click(side_, "Sandwich1R");
  ASSERT_TRUE(side_->getMakeButton()->isVisible());
  // Clicking the selected left button again clears only the left choice. The glass marker returns
  // to state 0 and every left button goes to UnSelect, while the first right button keeps Select.
  click(side_, "Sandwich2L");
  EXPECT_EQ(side_->getLeftChoice(), -1);
  EXPECT_EQ(side_->getRightChoice(), 1);
  EXPECT_FALSE(side_->getMakeButton()->isVisible());
  EXPECT_EQ(marker(side_, "Glass")->lastStarted(), "0");
  EXPECT_EQ(sideStates(side_, true),
            (std::vector<std::string>{"UnSelect", "UnSelect", "UnSelect"}));
  EXPECT_EQ(sideStates(side_, false), (std::vector<std::string>{"Select", "UnSelect", "UnSelect"}));
}

TEST_F(SandwichMachineTest, OrderingWithOneSideEmptyIsRefused) {
  click(side_, "Sandwich2L");
  EXPECT_FALSE(side_->getMakeButton()->isVisible());
  // With one side empty the make click orders nothing and keeps the left choice.
  click(side_, "SandwichMake");
  EXPECT_TRUE(side_->getStock().empty());
  EXPECT_EQ(side_->getLeftChoice(), 2);

  // A recharge is refused for the same reason, and the machine stays waiting.
  EXPECT_FALSE(side_->startStaffRecharge(nullptr));
  EXPECT_EQ(side_->getLeftChoice(), 2);
  EXPECT_EQ(side_->getState(), kLocationNeedsRecharge);
}

TEST_F(SandwichMachineTest, ChoicesOnTheMainMachineShowOnTheSecondaryOnlyOneWay) {
  click(main_, "Sandwich1L");
  click(main_, "Sandwich3R");
  // Choices made on main are copied to side, which can then order.
  EXPECT_EQ(side_->getLeftChoice(), 1);
  EXPECT_EQ(side_->getRightChoice(), 3);
  EXPECT_TRUE(side_->getMakeButton()->isVisible());

  // A choice on side changes only side; main keeps its left choice of 1.
  click(side_, "Sandwich2L");
  EXPECT_EQ(side_->getLeftChoice(), 2);
  EXPECT_EQ(main_->getLeftChoice(), 1);

  // An order on either clears the choices of both.
  click(side_, "SandwichMake");
  EXPECT_EQ(main_->getLeftChoice(), -1);
  EXPECT_EQ(main_->getRightChoice(), -1);
  // The order combines side's left 2 with the right 3 copied from main, giving S23.
  EXPECT_EQ(nameText(side_->getStock()[0].resource), "S23");
}

TEST_F(SandwichMachineTest, TheMainMachinesMakeButtonShowsOnlyWhileItWaits) {
  click(main_, "Sandwich1L");
  click(main_, "Sandwich1R");
  EXPECT_TRUE(main_->getMakeButton()->isVisible());
  main_->setLocationState(kLocationReady);
  // Once main is ready, refreshPanel hides its make button even with both choices set.
  main_->refreshPanel();
  EXPECT_FALSE(main_->getMakeButton()->isVisible());
  // Without a partner both choices are enough.
  side_->setLocationState(kLocationReady);
  // setChoices alone, with no refreshPanel call, must bring up side's make button.
  side_->setChoices(1, 1);
  EXPECT_TRUE(side_->getMakeButton()->isVisible());
}

TEST_F(SandwichMachineTest, AMarkerMovesToTheChoiceRelativeToTheCursor) {
  click(side_, "Sandwich2L");
  StateLog* glass = marker(side_, "Glass");
  // Glass is the left marker; it is moved by starting the state named after the chosen button.
  EXPECT_EQ(glass->lastStarted(), "Sandwich2L");
  const yvo::Vector3d glassAt = firstMovePoint(glass, "Sandwich2L");
  // The target is the button position less the cursor's 5,7, which puts it in the cursor's frame;
  // z is set to 1.
  EXPECT_EQ(glassAt.x, 49.0f - 5.0f);
  EXPECT_EQ(glassAt.y, -109.0f - 7.0f);
  EXPECT_EQ(glassAt.z, 1.0f);

  click(side_, "Sandwich3R");
  // Fruit is the right marker and follows the same offset from the cursor.
  const yvo::Vector3d fruitAt = firstMovePoint(marker(side_, "Fruit"), "Sandwich3R");
  EXPECT_EQ(fruitAt.x, 110.0f - 5.0f);
  EXPECT_EQ(fruitAt.y, -46.0f - 7.0f);

  // Without a state of that name, or a choice out of range, nothing moves.
  const size_t before = glass->started.size();
  // These calls name a state the marker lacks, choice 4 and choice 0. None may start a state on
  // the glass, so its count stays the same.
  side_->moveMarker(glass, levelName("NoSuchState"), 1);
  side_->moveMarker(glass, levelName("Sandwich1L"), 4);
  side_->moveMarker(glass, levelName("Sandwich1L"), 0);
  EXPECT_EQ(glass->started.size(), before);
}

TEST_F(SandwichMachineTest, ClicksOutsideThePanelAreTakenOnlyWhileTheMachineWaits) {
  // Knob is a control outside the panel. Its click is taken only while the machine waits for an
  // order.
  auto* body = rig_.add<yvo::ControlNode>(side_, "Knob");
  auto event = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
      new yvo::CEventNodeClickFinishedNotify(body));
  EXPECT_TRUE(side_->OnClickFinishedNotify(event.get()));
  side_->setLocationState(kLocationReady);
  EXPECT_FALSE(side_->OnClickFinishedNotify(event.get()));

  // In the shop the click becomes a click on the machine.
  side_->setUpgradeMode(true, nullptr, nullptr, nullptr);
  auto choice = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
      new yvo::CEventNodeClickFinishedNotify(part(side_, "Sandwich1L")));
  // In upgrade mode a click on a choice button is rewritten to come from the machine. It is not
  // taken here and makes no choice.
  EXPECT_FALSE(side_->OnClickFinishedNotify(choice.get()));
  EXPECT_EQ(choice->node, side_);
  EXPECT_EQ(side_->getLeftChoice(), -1);
}

TEST_F(SandwichMachineTest, APanelTheLevelTakesFirstOrWithoutAGridIgnoresItsButtons) {
  // While the level takes clicks first, the panel's buttons are ignored.
  rig_.level->takesClicks = true;
  click(side_, "Sandwich1L");
  EXPECT_EQ(side_->getLeftChoice(), -1);
  rig_.level->takesClicks = false;

  // BadMachine's product has a single count, so its whole panel is ignored: no choice and no
  // order.
  auto* bad = rig_.addMachine<GSandwichMachineNode>("Bad", "BadMachine", "SandwichMachineSide");
  bad->setLevelScene(rig_.level);
  for (const char* button : {"Sandwich1L", "Sandwich1R", "SandwichMake"}) click(bad, button);
  EXPECT_EQ(bad->getLeftChoice(), -1);
  EXPECT_EQ(bad->getRightChoice(), -1);
  EXPECT_TRUE(bad->getStock().empty());
}

TEST_F(SandwichMachineTest, TheCursorShowsOverItsAreaAndHidesOutside) {
  StateLog* cursor = static_cast<StateLog*>(side_->getCursor());
  // As a drawn frame leaves them.
  rig_.level->updateAbsoluteTransform();
  // Sends a mouse move to the side machine and then to its children, as input reaches it in play.
  auto move = [&](int32_t x, int32_t y) {
    auto event =
        yvo::RefPointer<yvo::CEventInputMouseMove>::adopt(new yvo::CEventInputMouseMove(x, y));
    side_->sendToChildren(yvo::kDispatchSelfThenChildren, event.get());
  };
  // A move over the cursor area starts OnAppear. Once the cursor is visible, a second move inside
  // starts nothing more.
  move(550, 250);
  EXPECT_EQ(cursor->lastStarted(), "OnAppear");
  cursor->setVisible(true);
  const size_t shown = cursor->started.size();
  move(560, 260);
  EXPECT_EQ(cursor->started.size(), shown);

  // Leaving the area starts OnDisappear once; a further move outside adds nothing.
  move(900, 700);
  EXPECT_EQ(cursor->lastStarted(), "OnDisappear");
  const size_t hiding = cursor->started.size();
  move(910, 700);
  EXPECT_EQ(cursor->started.size(), hiding);

  // Not in the shop.
  cursor->setVisible(false);
  // In upgrade mode a move over the area leaves the hidden cursor untouched.
  side_->setUpgradeMode(true, nullptr, nullptr, nullptr);
  const size_t inShop = cursor->started.size();
  move(550, 250);
  EXPECT_EQ(cursor->started.size(), inShop);
}

TEST_F(SandwichMachineTest, InputTheChildrenLeaveGoesToTheVisiblePanel) {
  yvo::testing::EventRecorder seen;
  // The pre-handler records what reaches the panel. The first move arrives while the panel is
  // visible; the second, sent while it is hidden, does not, so one move is seen.
  side_->getButtonsPanel()->addPreHandler(&seen);
  auto move =
      yvo::RefPointer<yvo::CEventInputMouseMove>::adopt(new yvo::CEventInputMouseMove(1, 2));
  side_->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  side_->getButtonsPanel()->setVisible(false);
  side_->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  side_->getButtonsPanel()->removePreHandler(&seen);
  EXPECT_EQ(seen.of(yvo::CEventInputMouseMove::kTypeId).size(), 1u);
}

TEST_F(SandwichMachineTest, TheShopHidesThePanelAndLeavingItShowsTheLook) {
  // Upgrade mode hides the panel and selector. Leaving it shows the panel and restores the Body
  // hidden by hand.
  side_->setUpgradeMode(true, nullptr, nullptr, nullptr);
  EXPECT_FALSE(side_->getButtonsPanel()->isVisible());
  EXPECT_FALSE(side_->getSelector()->isVisible());
  templatePart(side_, "Body")->setVisible(false);
  side_->setUpgradeMode(false, nullptr, nullptr, nullptr);
  EXPECT_TRUE(side_->getButtonsPanel()->isVisible());
  EXPECT_TRUE(templatePart(side_, "Body")->isVisible());
}

TEST_F(SandwichMachineTest, ShowingSwapsTheTemplateAfterShopDisappear) {
  auto* machine = rig_.addMachine<LoggedSandwich>("Shop", "SandwichMachine", nullptr);
  // With no template yet, show loads SandwichMachine1 at once and plays only ShopAppear.
  machine->show(levelName("SandwichMachine1"));
  EXPECT_EQ(machine->getTemplateName(), levelName("SandwichMachine1"));
  EXPECT_TRUE(machine->isShown());
  EXPECT_EQ(machine->started, (std::vector<std::string>{"ShopAppear"}));

  // With a template the swap waits for the state's end.
  yvo::testing::giveTimedState(machine, GObjectNode::stateShopDisappear(), 200);
  // The timed ShopDisappear of 200 can end, so show now waits. It starts ShopDisappear, hides Bg
  // and Body and keeps the new name as pending.
  machine->show(levelName("SandwichMachine2"));
  EXPECT_EQ(machine->getTemplateName(), levelName("SandwichMachine1"));
  EXPECT_EQ(machine->getPendingTemplate(), levelName("SandwichMachine2"));
  EXPECT_EQ(machine->started.back(), "ShopDisappear");
  EXPECT_FALSE(templatePart(machine, "Bg")->isVisible());
  EXPECT_FALSE(templatePart(machine, "Body")->isVisible());

  // hide applies its template at once, drops the pending one and plays ShopAppear.
  machine->hide(levelName("SandwichMachine3"));
  EXPECT_FALSE(machine->isShown());
  EXPECT_EQ(machine->getTemplateName(), levelName("SandwichMachine3"));
  EXPECT_EQ(machine->getPendingTemplate(), -1);
  EXPECT_EQ(machine->started.back(), "ShopAppear");
}

TEST_F(SandwichMachineTest, WithoutAShopDisappearThatCanEndTheTemplateChangesAtOnce) {
  // main has no ShopDisappear state, so the new template applies immediately and nothing is left
  // pending.
  main_->show(levelName("SandwichMachine2"));
  EXPECT_EQ(main_->getTemplateName(), levelName("SandwichMachine2"));
  EXPECT_EQ(main_->getPendingTemplate(), -1);
}

TEST_F(SandwichMachineTest, AMachineGoneFromThePairLeavesNoPartnerBehind) {
  // Removing main and binding again clears side's partner. side then orders alone from its own
  // choices, 1 and 1 giving S11.
  rig_.locations->removeChild(main_);
  rig_.bind();
  EXPECT_EQ(side_->getMainPartner(), nullptr);
  click(side_, "Sandwich1L");
  click(side_, "Sandwich1R");
  click(side_, "SandwichMake");
  EXPECT_EQ(nameText(side_->getStock()[0].resource), "S11");

  // A new machine with the same config becomes side's main partner after bind. Removing side then
  // leaves it with no secondary, and it keeps its own choices.
  auto* other =
      rig_.addMachine<GSandwichMachineNode>("Other", "SandwichMachine", "SandwichMachine1");
  rig_.bind();
  other->setLevelScene(rig_.level);
  EXPECT_EQ(side_->getMainPartner(), other);
  rig_.locations->removeChild(side_);
  rig_.bind();
  EXPECT_EQ(other->getSecondaryPartner(), nullptr);
  click(other, "Sandwich2L");
  EXPECT_EQ(other->getLeftChoice(), 2);
}

TEST_F(SandwichMachineTest, ANewDayShowsTheEmptyMachinesCapacity) {
  // Look is added after SetUp, so setLevelScene is called again to record the new day's states on
  // it.
  auto* look = rig_.add<StateLog>(main_, "Look");
  main_->setLevelScene(rig_.level);
  // The configured stock starts full; the machine empties it and shows that.
  ASSERT_TRUE(main_->getStock().empty());
  const auto full = std::find(look->started.begin(), look->started.end(), "Capacity1");
  ASSERT_NE(full, look->started.end());
  // Capacity0 must be the very next state after Capacity1, and WantRecharge the last state
  // started.
  EXPECT_EQ(std::find(full, look->started.end(), "Capacity0") - full, 1);
  EXPECT_EQ(look->lastStarted(), "WantRecharge");
}

TEST_F(SandwichMachineTest, TheHeroineTakesTheOrderedSandwichOnceItIsMade) {
  GHeroNode* hero = testing::addTwoHandedHero(rig_);
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->getHands().size(), 2u);
  // The recharge times are set on main's config; side was built from the same SandwichMachine
  // entry.
  main_->getLocationConfig()->staffRechargeTime = 0;
  main_->getLocationConfig()->selfRechargeTime = 60;
  click(side_, "Sandwich2L");
  click(side_, "Sandwich3R");
  click(side_, "SandwichMake");
  // The order starts the machine's own recharge: no worker is needed.
  EXPECT_EQ(side_->getState(), kLocationStaffRecharging);
  EXPECT_EQ(side_->getRecharger(), nullptr);
  // At most ten updates of 30 are allowed for the recharge to end, and the loop stops as soon as
  // the machine is ready.
  for (int32_t i = 0; i < 10 && side_->getState() != kLocationReady; ++i) side_->OnUpdate(30);
  ASSERT_EQ(side_->getState(), kLocationReady);
  EXPECT_EQ(side_->getStock()[0].amount, 1.0f);

  // A click on the machine's body goes on to the level, which sends her to take it.
  rig_.click(side_);
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getVisits()[0].action, kStaffActionItem);
  testing::walkHeroineOut(hero);
  // She takes the S23 into her first hand, and the visit ends.
  EXPECT_EQ(testing::handNames(hero), (std::vector<std::string>{"S23", "-"}));
  EXPECT_TRUE(hero->getVisits().empty());
  // Taken: the machine waits for the next order with its panel up.
  EXPECT_EQ(side_->getState(), kLocationNeedsRecharge);
  EXPECT_TRUE(side_->getButtonsPanel()->isVisible());
  EXPECT_FALSE(side_->getIcon()->isVisible());
}

}  // namespace
}  // namespace plimova
