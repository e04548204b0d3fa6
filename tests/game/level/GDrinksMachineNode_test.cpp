/*
 * Exercises the drinks machine, a location whose stock holds a generic drink followed by its
 * numbered variants and whose template gives a Buttons panel and a Selector. A click is first
 * offered to the level scene and, if the level does not take it, handed on as a click on the
 * machine, which picks an item for the heroine's visit. The fixture must load configurations,
 * build the template, add the machine and bind the rig before setLevelScene, which fills the stock
 * and makes the machine Ready. The tests then drive panel clicks, body clicks, selectItem and
 * resetSelection pairs, visits and recharge updates.
 */
#include "game/level/GDrinksMachineNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "game/level/GStaffNode.h"
#include "tests/game/level/MachineTesting.h"
#include "tests/support/FakeSceneHost.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::MachineRig;
using testing::nameText;
using testing::StateLog;

// "Drink" allows two variants; "Tea" asks for variants that were never made; "Cola" has none.
const char* const kDrinkObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="Drink"/><ItemType Value="1"/><ModificationsCount Value="2"/></Resource>
  <Resource><Name Value="Cola"/><ItemType Value="1"/></Resource>
  <Location><Name Value="DrinksMachine"/>
    <ProvidedResources><Resource Name="Drink" MaxAmount="5"/>
    </ProvidedResources></Location>
  <Location><Name Value="ColaMachine"/>
    <ProvidedResources><Resource Name="Cola" MaxAmount="5"/>
    </ProvidedResources></Location>
  <Location><Name Value="EmptyMachine"/></Location>
</ObjectConfigurations>)";

// Whether a click was handed to the level as a click on the node.
bool toldOfClickOn(const testing::ClickLevel* level, const yvo::BaseNode* node) {
  // The search is by pointer, so a recorded click on the button itself does not count as a click
  // on the machine.
  return std::find(level->clicked.begin(), level->clicked.end(), node) != level->clicked.end();
}

// Every test starts from a Ready machine with full stock and a panel of four buttons, three named
// after variants and one not.
class DrinksMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.loadObjects(kDrinkObjects);
    yvo::BaseNode* look = rig_.addTemplate("DrinksMachine1");
    yvo::BaseNode* buttons = rig_.add<yvo::ControlNode>(look, "Buttons");
    for (const char* button : {"Drink1", "Drink2", "Drink3", "Other"}) {
      rig_.add<StateLog>(buttons, button);
    }
    rig_.add<yvo::BaseNode>(look, "Selector");
    // The arguments are the node name, the location configuration from kDrinkObjects and the
    // template built above.
    machine_ = rig_.addMachine<GDrinksMachineNode>("Drinks", "DrinksMachine", "DrinksMachine1");
    rig_.bind();
    // Binding stocks the generic drink and its variants, full, and makes the machine Ready.
    machine_->setLevelScene(rig_.level);
    ASSERT_EQ(machine_->getState(), kLocationReady);
    // Three entries: the generic Drink plus the two variants its ModificationsCount of 2 allows.
    ASSERT_EQ(machine_->getStock().size(), 3u);
  }

  // Buttons are looked up under the panel the machine linked, not under the template node built in
  // SetUp.
  yvo::BaseNode* button(const char* name) const {
    return machine_->getButtonsPanel()->findChildByName(levelName(name), 1);
  }

  MachineRig rig_;
  GDrinksMachineNode* machine_ = nullptr;
};

TEST_F(DrinksMachineTest, TheTemplateGivesThePanelAndAHiddenSelector) {
  ASSERT_NE(machine_->getButtonsPanel(), nullptr);
  EXPECT_EQ(machine_->getButtonsPanel()->getParent(), machine_->getTemplateRoot());
  ASSERT_NE(machine_->getSelector(), nullptr);
  EXPECT_EQ(machine_->getSelector()->getParent(), machine_->getTemplateRoot());

  // The selector is already hidden on a machine that was never given the level scene.
  auto* fresh = rig_.addMachine<GDrinksMachineNode>("Fresh", "DrinksMachine", "DrinksMachine1");
  EXPECT_FALSE(fresh->getSelector()->isVisible());

  // Outside a scene manager only a panel among the children is known.
  auto loose = yvo::RefPointer<GDrinksMachineNode>::adopt(new GDrinksMachineNode(rig_.context));
  yvo::BaseNode* own = rig_.add<yvo::BaseNode>(loose.get(), "Buttons");
  loose->OnLoaded();
  EXPECT_EQ(loose->getButtonsPanel(), own);
  // loadTemplate outside a scene manager clears even the panel that OnLoaded had found among the
  // children.
  loose->loadTemplate();
  EXPECT_EQ(loose->getButtonsPanel(), nullptr);
  EXPECT_EQ(loose->getSelector(), nullptr);
}

TEST_F(DrinksMachineTest, ThePanelShowsWhileReadyAndTheSelectorWhileItWaitsForARecharge) {
  struct Case {
    int32_t state;
    bool panel;
    bool selector;
  };
  // The states are applied in this order, so the rows marked as left depend on the row before:
  // InUse keeps the NeedsRecharge look and StaffRecharging keeps the Ready look.
  const Case cases[] = {
      {kLocationNeedsRecharge, false, true},
      {kLocationInUse, false, true},  // left as they were
      {kLocationReady, true, false},
      {kLocationStaffRecharging, true, false},  // left as they were
  };
  for (const Case& c : cases) {
    machine_->setLocationState(c.state);
    EXPECT_EQ(machine_->getButtonsPanel()->isVisible(), c.panel) << c.state;
    EXPECT_EQ(machine_->getSelector()->isVisible(), c.selector) << c.state;
  }
}

TEST_F(DrinksMachineTest, APanelButtonPicksItsVariantWithinTheAllowedCount) {
  struct Case {
    const char* button;
    const char* picked;
  };
  // Drink3 is beyond the two variants Drink allows and yields Drink2; the button named Other
  // yields Drink1.
  const Case cases[] = {
      {"Drink1", "Drink1"}, {"Drink2", "Drink2"}, {"Drink3", "Drink2"}, {"Other", "Drink1"}};
  for (const Case& c : cases) {
    // The log is cleared per case so the expected list holds only this click's two entries.
    rig_.level->clicked.clear();
    EXPECT_TRUE(rig_.click(button(c.button))) << c.button;
    EXPECT_EQ(nameText(machine_->getSelectedItem()), c.picked) << c.button;
    // Offered to the level as it was, then handed on as a click on the machine.
    EXPECT_EQ(rig_.level->clicked, (std::vector<yvo::BaseNode*>{button(c.button), machine_}))
        << c.button;
  }
}

TEST_F(DrinksMachineTest, AClickOnTheMachinePicksTheGenericDrinkAndTheHeroineTakesTheFirstVariant) {
  GHeroNode* hero = rig_.addHero();
  ASSERT_NE(hero, nullptr);
  // The heroine's last pick is used up; the next click on the body must still choose one.
  EXPECT_TRUE(rig_.click(button("Drink2")));
  ASSERT_TRUE(machine_->selectItem(hero, machine_->getSelectedItem()));
  machine_->resetSelection(hero, levelName("Drink2"), true);
  ASSERT_EQ(hero->getVisits().size(), 1u);

  // With a heroine present, a body click also queues her a visit to the machine for the picked
  // item.
  EXPECT_TRUE(rig_.click(machine_));
  EXPECT_EQ(nameText(machine_->getSelectedItem()), "Drink");
  ASSERT_EQ(hero->getVisits().size(), 2u);
  const StaffVisit visit = hero->getVisits()[1];
  EXPECT_EQ(visit.location, machine_);
  EXPECT_EQ(nameText(visit.target), "Drink");
  EXPECT_EQ(visit.action, 2);

  // At the machine the generic entry hides, so the first variant is the one taken.
  ASSERT_TRUE(machine_->selectItem(hero, visit.target));
  EXPECT_EQ(machine_->getStock()[0].resource, -1);
  EXPECT_EQ(nameText(machine_->getStock()[1].resource), "Drink1");
  EXPECT_EQ(machine_->getSelectedItem(), -1);
  // resetSelection puts the generic name back into the first stock entry.
  machine_->resetSelection(hero, visit.target, true);
  EXPECT_EQ(nameText(machine_->getStock()[0].resource), "Drink");
}

// When the level takes the click, the machine neither picks an item nor hears the click.
TEST_F(DrinksMachineTest, AClickTheLevelTakesFirstChoosesNothing) {
  rig_.level->takesClicks = true;
  EXPECT_TRUE(rig_.click(button("Drink2")));
  EXPECT_EQ(machine_->getSelectedItem(), -1);
  EXPECT_EQ(rig_.level->clicked, (std::vector<yvo::BaseNode*>{button("Drink2")}));
}

TEST_F(DrinksMachineTest, APanelClickWithoutAVariantToServeIsIgnored) {
  // Empty stock.
  machine_->getStock().clear();
  // The click-finished notification is sent to the machine directly, bypassing the level, and is
  // refused with no stock to serve from.
  EXPECT_FALSE(machine_->onEvent(yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
                                     new yvo::CEventNodeClickFinishedNotify(button("Drink1")))
                                     .get()));
  EXPECT_EQ(machine_->getSelectedItem(), -1);

  // A base resource without variants.
  auto* cola = rig_.addMachine<GDrinksMachineNode>("Cola", "ColaMachine", "DrinksMachine1");
  cola->setLevelScene(rig_.level);
  ASSERT_FALSE(cola->getStock().empty());
  rig_.level->clicked.clear();
  yvo::BaseNode* colaButton = cola->getButtonsPanel()->findChildByName(levelName("Drink1"), 1);
  // Cola has no variants, so the button click is refused and never reaches the level as a click on
  // the machine.
  EXPECT_FALSE(rig_.click(colaButton));
  EXPECT_EQ(cola->getSelectedItem(), -1);
  EXPECT_FALSE(toldOfClickOn(rig_.level, cola));

  // A configuration providing nothing.
  auto* empty = rig_.addMachine<GDrinksMachineNode>("Empty", "EmptyMachine", "DrinksMachine1");
  empty->setLevelScene(rig_.level);
  // With nothing provided, even a body click picks nothing.
  EXPECT_FALSE(rig_.click(empty));
  EXPECT_EQ(empty->getSelectedItem(), -1);
}

TEST(DrinksMachineVariantTest, AVariantMissingFromTheConfigurationsChangesNothing) {
  MachineRig rig;
  // Variant counts read but the variants never made.
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(R"(<ObjectConfigurations>
    <Resource><Name Value="Tea"/><ItemType Value="1"/><ModificationsCount Value="3"/></Resource>
    <Location><Name Value="TeaMachine"/>
      <ProvidedResources><Resource Name="Tea"/></ProvidedResources></Location>
    </ObjectConfigurations>)");
  rig.objects->load(*reader);
  reader->release();
  yvo::BaseNode* look = rig.addTemplate("TeaLook");
  rig.add<StateLog>(rig.add<yvo::ControlNode>(look, "Buttons"), "Drink2");
  auto* machine = rig.addMachine<GDrinksMachineNode>("Tea", "TeaMachine", "TeaLook");
  rig.bind();
  machine->setLevelScene(rig.level);
  // A Tea entry is put in stock so the empty-stock refusal shown earlier does not apply; Tea has
  // no made variants, so the click is still refused.
  LocationStockEntry entry;
  entry.resource = levelName("Tea");
  machine->getStock().append(entry);
  yvo::BaseNode* button = machine->getButtonsPanel()->findChildByName(levelName("Drink2"), 1);
  EXPECT_FALSE(rig.click(button));
  EXPECT_EQ(machine->getSelectedItem(), -1);
  EXPECT_FALSE(toldOfClickOn(rig.level, machine));
}

TEST_F(DrinksMachineTest, SelectingForAVisitNamesTheFirstStockEntry) {
  // Nothing selected yet, so selectItem fails and leaves the generic name in place.
  EXPECT_FALSE(machine_->selectItem(nullptr, -1));
  EXPECT_EQ(nameText(machine_->getStock()[0].resource), "Drink");

  EXPECT_TRUE(rig_.click(button("Drink2")));
  // selectItem renames the first entry after the chosen variant and clears the selection;
  // resetSelection restores the name.
  ASSERT_TRUE(machine_->selectItem(nullptr, levelName("Drink2")));
  EXPECT_EQ(nameText(machine_->getStock()[0].resource), "Drink2");
  EXPECT_EQ(machine_->getSelectedItem(), -1);
  machine_->resetSelection(nullptr, levelName("Drink2"), false);
  EXPECT_EQ(nameText(machine_->getStock()[0].resource), "Drink");

  // On empty stock selectItem still succeeds, and resetSelection adds no entry.
  machine_->getStock().clear();
  EXPECT_TRUE(machine_->selectItem(nullptr, levelName("Drink")));
  machine_->resetSelection(nullptr, levelName("Drink"), false);
  EXPECT_TRUE(machine_->getStock().empty());
}

TEST_F(DrinksMachineTest, InputTheChildrenLeaveGoesToThePanel) {
  yvo::testing::EventRecorder seen;
  machine_->getButtonsPanel()->addPreHandler(&seen);
  auto move =
      yvo::RefPointer<yvo::CEventInputMouseMove>::adopt(new yvo::CEventInputMouseMove(1, 2));
  machine_->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  machine_->getButtonsPanel()->removePreHandler(&seen);
  // Exactly one move is recorded, so the panel is reached once from the machine.
  EXPECT_EQ(seen.of(yvo::CEventInputMouseMove::kTypeId).size(), 1u);

  // A panel among the children is offered the event once.
  auto loose = yvo::RefPointer<GDrinksMachineNode>::adopt(new GDrinksMachineNode(rig_.context));
  yvo::BaseNode* own = rig_.add<yvo::ControlNode>(loose.get(), "Buttons");
  loose->OnLoaded();
  yvo::testing::EventRecorder ownSeen;
  own->addPreHandler(&ownSeen);
  // Here the panel is both a direct child and the linked panel, yet the recorder still sees the
  // move once.
  loose->sendToChildren(yvo::kDispatchSelfThenChildren, move.get());
  own->removePreHandler(&ownSeen);
  EXPECT_EQ(ownSeen.of(yvo::CEventInputMouseMove::kTypeId).size(), 1u);
}

// The heroine needs two hands so the second drink below has a free hand to go into.
TEST_F(DrinksMachineTest, AfterAPanelClickTheHeroineFetchesTheChosenDrink) {
  GHeroNode* hero = testing::addTwoHandedHero(rig_);
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->getHands().size(), 2u);
  // Two variants allowed: the third button picks the second.
  EXPECT_TRUE(rig_.click(button("Drink3")));
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(nameText(hero->getVisits()[0].target), "Drink2");
  // walkHeroineOut carries the visit through to its end, leaving no visits queued.
  testing::walkHeroineOut(hero);
  EXPECT_EQ(testing::handNames(hero), (std::vector<std::string>{"Drink2", "-"}));
  EXPECT_TRUE(hero->getVisits().empty());
  // The machine played its action, used one of that drink and is ready again, named as before.
  EXPECT_EQ(machine_->getState(), kLocationReady);
  // Stock order is generic, Drink1, Drink2: Drink2 at index 2 drops from 5 to 4 while Drink1 at
  // index 1 stays at 5.
  EXPECT_EQ(nameText(machine_->getStock()[0].resource), "Drink");
  EXPECT_EQ(nameText(machine_->getStock()[2].resource), "Drink2");
  EXPECT_EQ(machine_->getStock()[2].amount, 4.0f);
  EXPECT_EQ(machine_->getStock()[1].amount, 5.0f);
  EXPECT_EQ(machine_->getSelectedItem(), -1);

  // A click on the body picks the generic drink: she takes the first variant into her
  // other hand.
  EXPECT_TRUE(rig_.click(machine_));
  testing::walkHeroineOut(hero);
  EXPECT_EQ(testing::handNames(hero), (std::vector<std::string>{"Drink2", "Drink1"}));
  // The body click served Drink1, so index 1 drops from 5 to 4.
  EXPECT_EQ(machine_->getStock()[1].amount, 4.0f);
}

TEST_F(DrinksMachineTest, TheLastDrinkOfAVariantMakesItRechargeAndHideThePanel) {
  GHeroNode* hero = testing::addTwoHandedHero(rig_);
  ASSERT_NE(hero, nullptr);
  // Both recharge times are written straight into the machine's location configuration.
  machine_->getLocationConfig()->staffRechargeTime = 60;
  machine_->getLocationConfig()->selfRechargeTime = 90;
  // With one Drink1 left, the next body click serves the last one and leaves it at 0.
  machine_->getStock()[1].amount = 1.0f;
  EXPECT_TRUE(rig_.click(machine_));
  testing::walkHeroineOut(hero);
  EXPECT_EQ(testing::handNames(hero), (std::vector<std::string>{"Drink1", "-"}));
  EXPECT_EQ(machine_->getState(), kLocationNeedsRecharge);
  EXPECT_FALSE(machine_->getButtonsPanel()->isVisible());
  EXPECT_TRUE(machine_->getSelector()->isVisible());
  // Sent back, she recharges it; its panel returns once it is full.
  EXPECT_TRUE(rig_.click(machine_));
  testing::walkHeroineOut(hero);
  EXPECT_EQ(machine_->getState(), kLocationStaffRecharging);
  EXPECT_EQ(machine_->getRecharger(), hero);
  // The loop allows up to 10 × 30 = 300 units of update time, well over the staff recharge time of
  // 60, and stops as soon as the machine is Ready.
  for (int32_t i = 0; i < 10 && machine_->getState() != kLocationReady; ++i) machine_->OnUpdate(30);
  EXPECT_EQ(machine_->getState(), kLocationReady);
  // Refilled to the MaxAmount of 5 from kDrinkObjects.
  EXPECT_EQ(machine_->getStock()[1].amount, 5.0f);
  EXPECT_EQ(hero->getStaffState(), kStaffIdle);
  EXPECT_TRUE(machine_->getButtonsPanel()->isVisible());
  EXPECT_FALSE(machine_->getSelector()->isVisible());
}

}  // namespace
}  // namespace plimova
