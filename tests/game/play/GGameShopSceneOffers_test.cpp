// The shop's offers, the list that shows them and the previews of the hovered offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/core/CYVODevice.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "game/play/GGameShopScene.h"
#include "tests/game/play/ShopSceneTestRig.h"

namespace plimova {
namespace {

using testing::shop::ShopSceneTest;
using Types = std::vector<std::string>;

// Lifts the rig's members to public so the free helper below, which takes the fixture by
// reference, can reach them.
class GGameShopSceneOffersTest : public ShopSceneTest {
 public:
  using ShopSceneTest::indexOfOffer;
  using ShopSceneTest::list;
  using ShopSceneTest::location;
  using ShopSceneTest::owned;
  using ShopSceneTest::shop_;

 protected:
  static int32_t nameOf(const char* text) { return testing::play::nameOf(text); }

  // The hover notification must reach other handlers too, so the shop returning true fails the
  // test.
  void hover(int32_t index) {
    GEventShopItemHovered hovered(index);
    EXPECT_FALSE(shop_->onEvent(&hovered)) << "the notification goes on";
  }

  // Sends a hover-out from the given node with no node entered, and returns whether the shop
  // consumed it.
  bool hoverOut(yvo::BaseNode* node) {
    yvo::CEventNodeHoverOutNotify out(node, nullptr);
    return shop_->onEvent(&out);
  }

  static std::string templateName(const GShopListItem* item) {
    // Turns the item's registered template id back into text for comparison with the expected
    // look.
    return yvo::NameRegistry::getName(item->templateName).c_str();
  }

  static bool started(const testing::play::PlayProbeNode* probe, const std::string& state) {
    for (const std::string& name : probe->started) {
      if (name == state) return true;
    }
    return false;
  }

  static int count(const std::vector<std::string>& names, const std::string& name) {
    // Used to check that a state ran exactly once, not merely that it ran.
    int n = 0;
    for (const std::string& each : names) n += each == name ? 1 : 0;
    return n;
  }
};

TEST_F(GGameShopSceneOffersTest, OffersComeInThePairwiseOrderWithTheirLooks) {
  openShop();
  // The seven offers of the default club, in the order the shop's comparison gives.
  ASSERT_EQ(offerTypes(),
            (Types{"Hero2", "Bar2", "Plants", "Table1", "DancePad1", "SandwichMachine2", "Lamp"}));
  // Recommended offers get the "R" looks; objects the "2" ones, the environment the "1" ones.
  const char* looks[] = {"Shop_Item2RButton", "Shop_Item2RButton", "Shop_Item1RButton",
                         "Shop_Item2Button",  "Shop_Item2Button",  "Shop_Item2Button",
                         "Shop_Item1Button"};
  const char* prices[] = {"$400", "$300", "$100", "$1,500", "$200", "$120", "$150"};
  for (int32_t i = 0; i < list()->getItemCount(); ++i) {
    SCOPED_TRACE(i);
    const GShopListItem* item = list()->getItem(i);
    EXPECT_EQ(templateName(item), looks[i]);
    ASSERT_FALSE(item->strings.empty());
    std::string price;
    // Narrows each UTF-16 unit to char; enough for the dollar sign, digits and comma of a price.
    for (const char16_t* c = item->strings[0].c_str(); *c; ++c)
      price.push_back(static_cast<char>(*c));
    EXPECT_EQ(price, prices[i]);
    // The default budget of 4000 covers every price in the list, up to $1,500.
    EXPECT_TRUE(item->enabled) << "4000 pays each";
  }
  // Enabled exactly when the budget pays it.
  shop_->setMoney(300);
  // Setting the money alone does not touch the cards; the refresh recomputes each item's enabled
  // flag.
  shop_->refreshOfferList();
  // With 300, Hero2 at $400 is disabled while Bar2 at exactly $300 is enabled, so a price equal to
  // the budget is affordable.
  EXPECT_FALSE(list()->getItem(0)->enabled);
  EXPECT_TRUE(list()->getItem(1)->enabled);
}

TEST_F(GGameShopSceneOffersTest, TheSortIsThePairwiseRuleNotAStableOne) {
  // A and B: objects, not recommended, 100 each; E: the environment, recommended, 50.
  startClub(3, R"(<Upgrades><Level Index="1">
      <Locations><U Name="Bar" Type="Bar1" Price="0"/><U Name="Bin" Price="0"/></Locations>
      <Env><U Name="Up1" Price="0"/></Env></Level>
      <Level Index="3">
      <Locations><U Name="Bar" Type="Bar2" Price="100"/><U Name="Bin" Type="Bin1" Price="100"/>
      </Locations><Env><U Name="Up1" Type="Plants" Price="50" RecommendedLevel="3"/></Env>
      </Level></Upgrades>)");
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  pushShop();
  // The pairwise rule puts Plants first and Bin1 before Bar2, an order a stable sort of the same
  // input would not give.
  EXPECT_EQ(offerTypes(), (Types{"Plants", "Bin1", "Bar2"}))
      << "a stable sort gives Plants, Bar2, Bin1";
}

TEST_F(GGameShopSceneOffersTest, WhatIsNotOfferedYet) {
  openShop();
  // A step unlocked at a later level.
  upgrades_->setCurrentStep(nameOf("Bar"), nameOf("Bar2"));
  // Once the bar already holds Bar2, its next step is not offered at this level, so no offer is
  // made.
  EXPECT_EQ(shop_->makeOffer(nameOf("Bar"), location("Bar")), nullptr);
  // The first masseur needs a massage table, the fitness trainer her place.
  EXPECT_EQ(shop_->makeOffer(nameOf("Masseur"), nullptr), nullptr);
  EXPECT_EQ(shop_->makeOffer(nameOf("Fitness"), nullptr), nullptr);
  upgrades_->setCurrentStep(nameOf("MassageTable1"), nameOf("Table1"));
  upgrades_->setCurrentStep(nameOf("FitnessPlace1"), nameOf("Place1"));
  yvo::RefPointer<GShopOffer> masseur = shop_->makeOffer(nameOf("Masseur"), nullptr);
  ASSERT_NE(masseur, nullptr);
  // With the table and the place owned, the masseur's offer proposes Masseur1 and a refresh lists
  // it.
  EXPECT_EQ(masseur->next->type, nameOf("Masseur1"));
  EXPECT_NE(shop_->makeOffer(nameOf("Fitness"), nullptr), nullptr);
  shop_->refreshOfferList();
  EXPECT_NE(indexOfOffer("Masseur1"), -1);
  // A line that does not exist, or is at its end.
  EXPECT_EQ(shop_->makeOffer(nameOf("Jacuzzi"), nullptr), nullptr);
  // An unknown line and a line at its end both give no offer.
  EXPECT_EQ(shop_->makeOffer(nameOf("DancePad1"), location("DancePad1")), nullptr);
}

TEST_F(GGameShopSceneOffersTest, IconsComeFromTheShopIconsFolder) {
  // Any pixel value serves; only the file path matters here.
  writePng("scenes/images/GameMenu/ShopIcons/DancePad1_s1.png", 0xFF00FF00u);
  writePng("scenes/images/GameMenu/ShopIcons/Bar2.png", 0xFF00FF00u);
  writePng("scenes/images/GameMenu/ShopIcons/S1Plants.png", 0xFF00FF00u);
  openShop();
  struct Case {
    const char* type;
    const char16_t* path;
  };
  // Three naming forms the shop looks for: type with a suffix, the bare type, and a prefix before
  // the type.
  const Case cases[] = {{"DancePad1", u"scenes/images/GameMenu/ShopIcons/DancePad1_s1.png"},
                        {"Bar2", u"scenes/images/GameMenu/ShopIcons/Bar2.png"},
                        {"Plants", u"scenes/images/GameMenu/ShopIcons/S1Plants.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const GShopListItem* item = list()->getItem(indexOfOffer(c.type));
    ASSERT_FALSE(item->images.empty());
    ASSERT_NE(item->images[0], nullptr);
    // The loaded image keeps its file path as its name, which is how the test tells which file was
    // found.
    EXPECT_EQ(item->images[0]->getName(), yvo::WString(c.path));
  }
  // No picture, no icon: the card still shows its price.
  const GShopListItem* lamp = list()->getItem(indexOfOffer("Lamp"));
  // The lamp has no file in the folder, so its card has no image or a null one.
  EXPECT_TRUE(lamp->images.empty() || lamp->images[0] == nullptr);
}

TEST_F(GGameShopSceneOffersTest, AFullRefreshDimsTheClubAndAnnouncesFreeSteps) {
  openShop();
  // Opening the shop dims every part of the club to this tint so a preview can light one object.
  const yvo::Color dim(0xFF888888u);
  for (uint32_t i = 0; i < background()->getChildCount(); ++i) {
    EXPECT_EQ(background()->getChild(i)->getTintColor(), dim) << i;
  }
  for (GLocationNode* place : level_->getLocations()) EXPECT_EQ(place->getTintColor(), dim);
  ASSERT_NE(level_->getHero(), nullptr);
  EXPECT_EQ(level_->getHero()->getTintColor(), dim);
  for (GStaffNode* member : level_->getStaff()) EXPECT_EQ(member->getTintColor(), dim);
  // The sandwich machine is owned: its panel shows.
  ASSERT_NE(shop_->getSandwichPanel(), nullptr);
  // The sandwich machine is owned in the default club, so its panel is shown.
  EXPECT_TRUE(shop_->getSandwichPanel()->isVisible());
  // The bin is this level's gift: its tutorial runs in the level.
  EXPECT_EQ(level_->takeUpgradeToIntroduce(), nameOf("Bin1"));
  // Taking removes the queued upgrade; a second take gives -1 because only the gift was queued.
  EXPECT_EQ(level_->takeUpgradeToIntroduce(), -1);
  EXPECT_TRUE(shop_->getContinueButton()->getEnabled());
}

TEST_F(GGameShopSceneOffersTest, TheSandwichPanelHidesWithoutAMachine) {
  startClub(3,
            R"(<Upgrades><Level Index="1"><Locations><U Name="SandwichMachine" Price="0"/>
            </Locations></Level></Upgrades>)");
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  pushShop();
  ASSERT_NE(shop_->getSandwichPanel(), nullptr);
  EXPECT_FALSE(shop_->getSandwichPanel()->isVisible());
}

TEST_F(GGameShopSceneOffersTest, TheFirstBuildGrowsEveryVisibleCard) {
  openShop();
  // The list shows three cards at a time.
  ASSERT_EQ(list()->getElementCount(), 3);
  for (int32_t slot = 0; slot < 3; ++slot) {
    // The first build runs "Grow" exactly once on each visible card.
    EXPECT_EQ(count(elementProbe(slot)->started, "Grow"), 1) << slot;
  }
  // A rebuild with the same offers grows nothing.
  shop_->refreshOfferList();
  for (int32_t slot = 0; slot < 3; ++slot) {
    // The same offers rebuilt leave each card with its single "Grow".
    EXPECT_EQ(count(elementProbe(slot)->started, "Grow"), 1) << slot;
  }
}

// Buys the bar's step from the list (or in the club without an offer index) with the window
// at the top item; the window's top item afterwards.
int32_t topAfterBuyingTheBar(GGameShopSceneOffersTest& test, int32_t top, bool fromTheList) {
  // The window's top is set first so the test can see how the purchase moves it.
  test.list()->setTopItem(top);
  if (fromTheList) {
    GEventShopItemClicked clicked(test.indexOfOffer("Bar2"));
    // From the list, the click must be consumed.
    EXPECT_TRUE(test.shop_->onEvent(&clicked));
  } else {
    yvo::CEventNodeClickFinishedNotify clicked(test.location("Bar"));
    // In the club the click's result is not checked; only its effect on the bar and the list is.
    test.shop_->onEvent(&clicked);
  }
  EXPECT_EQ(test.owned("Bar"), "Bar2");
  // Seven offers less the one bought.
  EXPECT_EQ(test.list()->getItemCount(), 6);
  return test.list()->getTopItem();
}

TEST_F(GGameShopSceneOffersTest, ARemovalInsideTheWindowKeepsIt) {
  openShop();
  // Bar2 sits at index 1 inside the window starting at 0, so the top stays 0.
  EXPECT_EQ(topAfterBuyingTheBar(*this, 0, true), 0);
}

TEST_F(GGameShopSceneOffersTest, NearTheEndARemovalBeforeTheWindowMovesItBack) {
  openShop();
  // Bar2 at index 1 lies before the window at 4, so the top drops by one to 3, the last top that
  // fills three slots of six items.
  EXPECT_EQ(topAfterBuyingTheBar(*this, 4, true), 3);
}

// The card bought is the window's top one: nothing before the window went, so it stays.
TEST_F(GGameShopSceneOffersTest, BuyingTheTopCardOfTheWindowKeepsIt) {
  openShop();
  // Bar2's index, 1, is used as the window's top.
  const int32_t top = indexOfOffer("Bar2");
  ASSERT_GT(top, 0);
  EXPECT_EQ(topAfterBuyingTheBar(*this, top, true), top);
}

TEST_F(GGameShopSceneOffersTest, ADirectPurchaseMovesTheWindowBack) {
  openShop();
  // Bought in the club, the card at index 1 before the window still moves the top back by one,
  // from 3 to 2.
  EXPECT_EQ(topAfterBuyingTheBar(*this, 3, false), 2);
}

TEST_F(GGameShopSceneOffersTest, ARefreshQueuesAMouseMoveForTheHoverStates) {
  openShop();
  yvo::CYVODevice* device = yvo::getDevice();
  // The queued move needs a mouse cursor; without one there is nothing to replay.
  ASSERT_NE(device->getMouseCursor(), nullptr);
  yvo::SceneManager* ui = app_->getUiSceneManager();
  const uint32_t before = ui->getQueuedEventCount();
  shop_->refreshOfferList();
  // Each refresh queues exactly one event on the UI scene manager.
  EXPECT_EQ(ui->getQueuedEventCount(), before + 1);
}

TEST_F(GGameShopSceneOffersTest, HoveringAnObjectOfferPreviewsItWithTheHint) {
  openShop();
  testing::play::PlayProbeNode* hint = hintProbe();
  // Cleared so only the states this hover starts are recorded.
  hint->started.clear();
  GLocationNode* bar = location("Bar");
  hover(indexOfOffer("Bar2"));
  EXPECT_EQ(shop_->getPreviewIndex(), indexOfOffer("Bar2"));
  // The hint's first two text children show the offer's title and description.
  EXPECT_EQ(text(yvo::kind_cast<yvo::TextNode>(hint->getChild(0))), "Juice bar");
  EXPECT_EQ(text(yvo::kind_cast<yvo::TextNode>(hint->getChild(1))), "Pours faster.");
  // The hint shown at the start goes, then comes back beside the bar.
  EXPECT_EQ(hint->started, (Types{"OnDisappear", "Bar", "OnAppear"}));
  // The hint is placed beside the bar and in front at depth 3000.
  EXPECT_EQ(hint->getPosition().z, 3000.0f);
  EXPECT_EQ(hint->getPosition().x, 40.0f);
  EXPECT_EQ(bar->getTintColor(), yvo::Color(0xFFFFFFFFu));
  // The previewed bar is lit and shows its next look, Bar2, before it is bought.
  EXPECT_EQ(bar->getTemplateName(), nameOf("Bar2")) << "the next look shows";

  // Leaving the list undoes it.
  EXPECT_FALSE(hoverOut(list()->getElement(list()->slotOfItem(indexOfOffer("Bar2")))));
  EXPECT_EQ(shop_->getPreviewIndex(), -1);
  EXPECT_EQ(bar->getTemplateName(), nameOf("Bar1"));
  // Leaving the list restores the owned look Bar1 and the dim tint, and hides the hint.
  EXPECT_EQ(bar->getTintColor(), yvo::Color(0xFF888888u));
  EXPECT_EQ(hint->started.back(), "OnDisappear");

  // The heroine's offer shows her as she is, lit.
  hover(indexOfOffer("Hero2"));
  // Hero2 changes no look, so the heroine is only lit.
  EXPECT_EQ(level_->getHero()->getTintColor(), yvo::Color(0xFFFFFFFFu));
  EXPECT_EQ(text(yvo::kind_cast<yvo::TextNode>(hint->getChild(0))), "Trainers");
}

TEST_F(GGameShopSceneOffersTest, HoveringAnEnvironmentOfferLightsItsDecor) {
  openShop();
  testing::play::PlayProbeNode* bg = backgroundProbe();
  yvo::BaseNode* decor = background()->findChildByName(nameOf("PlantsDecor"), 1);
  yvo::BaseNode* wall = background()->findChildByName(nameOf("Wall"), 1);
  // Cleared so only the states this hover starts are recorded.
  bg->states.clear();
  hover(indexOfOffer("Plants"));
  // An environment preview sets the background to the offer's type, then runs its Show state.
  EXPECT_EQ(bg->states, (Types{"Plants", "PlantsShow"}));
  EXPECT_EQ(decor->getTintColor(), yvo::Color(0xFFFFFFFFu));
  // Only the offer's decor is lit; the rest of the background stays dim.
  EXPECT_EQ(wall->getTintColor(), yvo::Color(0xFF888888u));
  bg->states.clear();
  hoverOut(list()->getElement(list()->slotOfItem(indexOfOffer("Plants"))));
  // Back to what is owned (nothing on this line), then hidden.
  EXPECT_EQ(bg->states, (Types{"PlantsHide"}));
  EXPECT_EQ(decor->getTintColor(), yvo::Color(0xFF888888u));

  // An environment button left: its line's way back, when it has a next step.
  bg->states.clear();
  // Created with new and released by hand at the end, since the shop takes it by raw pointer.
  auto* button = new yvo::ControlNode(yvo::NodeCreationContext(), nullptr, nullptr);
  button->setName(nameOf("Up3"));
  // A hover-out from a node named like an environment line is consumed and runs that line's Back
  // state.
  EXPECT_TRUE(hoverOut(button));
  EXPECT_EQ(bg->states, (Types{"Up3Back"}));
  bg->states.clear();
  upgrades_->setCurrentStep(nameOf("Up3"), nameOf("Disco"));
  EXPECT_TRUE(hoverOut(button));
  // Once Up3 holds Disco there is no next step, so no state runs, yet the event is still consumed.
  EXPECT_TRUE(bg->states.empty()) << "the line is at its end";
  button->release();
}

TEST_F(GGameShopSceneOffersTest, TheSecondSandwichMachineShowsThePanelWithoutItsSecondPart) {
  openShop();
  yvo::BaseNode* panel = shop_->getSandwichPanel();
  ASSERT_NE(panel, nullptr);
  yvo::BaseNode* part = panel->getChild(0);
  part->setVisible(true);
  // The panel is hidden and its part shown first so the test can see the preview set both.
  panel->setVisible(false);
  hover(indexOfOffer("SandwichMachine2"));
  EXPECT_TRUE(panel->isVisible());
  // The second machine's preview shows the panel with child 0 hidden.
  EXPECT_FALSE(part->isVisible());
  part->setVisible(true);
  // Any card of the list left undoes the preview.
  hoverOut(list()->getElement(0));
  EXPECT_FALSE(part->isVisible()) << "the first machine hides it again";
}

TEST_F(GGameShopSceneOffersTest, AHoverWithoutAnOfferOnlyHidesTheHint) {
  openShop();
  hover(indexOfOffer("Bar2"));
  hintProbe()->started.clear();
  // Index 99 has no offer: the hint hides and the previous preview stays recorded.
  hover(99);
  EXPECT_EQ(hintProbe()->started, (Types{"OnDisappear"}));
  EXPECT_EQ(shop_->getPreviewIndex(), indexOfOffer("Bar2")) << "the old preview stays";
}

}  // namespace
}  // namespace plimova
