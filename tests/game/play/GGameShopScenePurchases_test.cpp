// Buying in the shop: from the list, from the club, and what a refused purchase leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CPropertyDataVector.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "game/level/StaffConfig.h"
#include "game/play/GGameShopScene.h"
#include "game/widgets/GSelfDestructNode.h"
#include "tests/game/play/ShopSceneTestRig.h"

namespace plimova {
namespace {

using testing::shop::ShopSceneTest;
using Types = std::vector<std::string>;

class GGameShopScenePurchasesTest : public ShopSceneTest {
 protected:
  static int32_t nameOf(const char* text) { return testing::play::nameOf(text); }

  bool buy(const char* type) {
    // Clicks the card by the offer's index in the list and returns whether the shop consumed it.
    GEventShopItemClicked clicked(indexOfOffer(type));
    return shop_->onEvent(&clicked);
  }

  bool clickInClub(yvo::BaseNode* node) {
    // Sends a finished click on a node of the club, as the player would click an object.
    yvo::CEventNodeClickFinishedNotify clicked(node);
    return shop_->onEvent(&clicked);
  }

  // The cards leaving the list (the copies of bought ones).
  uint32_t flyingCopies() const {
    uint32_t count = 0;
    // Counts the self-destructing children of the list: copies of clicked cards that fade out.
    for (uint32_t i = 0; i < list()->getChildCount(); ++i) {
      if (yvo::kind_cast<GSelfDestructNode>(list()->getChild(i))) ++count;
    }
    return count;
  }

  // The floating prices shown in the club.
  std::vector<yvo::BaseNode*> spendEffects() const {
    std::vector<yvo::BaseNode*> effects;
    yvo::BaseNode* holder = level_->getEffectsHolder();
    // Every child of the level's effects holder counts as a spend effect.
    for (uint32_t i = 0; i < holder->getChildCount(); ++i) effects.push_back(holder->getChild(i));
    return effects;
  }

  static bool started(const testing::play::PlayProbeNode* probe, const char* state) {
    // True when the probe recorded the state at least once.
    for (const std::string& name : probe->started) {
      if (name == state) return true;
    }
    return false;
  }
};

TEST_F(GGameShopScenePurchasesTest, BuyingALinesLastStepSlidesTheCardsAfterIt) {
  openShop();
  ASSERT_EQ(indexOfOffer("Bar2"), 1);
  const int32_t before = list()->getItemCount();
  forgetCues();
  EXPECT_TRUE(buy("Bar2"));
  EXPECT_EQ(owned("Bar"), "Bar2");
  // 4000 less Bar2's $300, shown with the thousands delimiter.
  EXPECT_EQ(shop_->getMoney(), 3700);
  EXPECT_EQ(text(shop_->getMoneyText()), "$3,700");
  // Bar is at its last step, so its card goes and the list has one item fewer.
  EXPECT_EQ(list()->getItemCount(), before - 1);
  EXPECT_EQ(flyingCopies(), 1u);
  EXPECT_EQ(cueStarts("ShopBought"), 1);
  // From the bought card's slot on, the cards slide in from the right; the first stays.
  EXPECT_FALSE(started(elementProbe(0), "SlideL"));
  for (int32_t slot = 1; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(started(elementProbe(slot), "SlideL"));
    // The slide's values were written relative to the card: each copy starts from its right.
    yvo::KeyFrame* slide =
        yvo::castToKeyFrameAction(elementProbe(slot)->getState(nameOf("SlideL"))->getActions()[0]);
    ASSERT_NE(slide, nullptr);
    const auto* from =
        yvo::kind_cast<yvo::CPropertyDataVector3d>(slide->getFrame(0).values[0].get());
    ASSERT_NE(from, nullptr);
    // Cards stand side by side from x = 0.
    EXPECT_FLOAT_EQ(from->getValue().x, slot * kElementWidth + 100.0f);
  }
  // The slide index is reset once the slides are started.
  EXPECT_EQ(shop_->getSlideIndex(), -1);
  frames(30);
  // Thirty frames are enough for the faded copy to destroy itself.
  EXPECT_EQ(flyingCopies(), 0u) << "the copy leaves once it has faded";
  // The offer that took its place is previewed at once.
  EXPECT_EQ(shop_->getPreviewIndex(), 1);
  EXPECT_EQ(offerTypes()[1], "Plants");
  // Its look changed on the spot, with a flourish, and its tutorial comes in the level.
  GLocationNode* bar = location("Bar");
  EXPECT_EQ(bar->getTemplateName(), nameOf("Bar2"));
  EXPECT_EQ(currentStateName(bar), "HideBought");
  // The gift queued at opening comes out before the upgrade just bought.
  EXPECT_EQ(level_->takeUpgradeToIntroduce(), nameOf("Bin1")) << "the level's gift first";
  EXPECT_EQ(level_->takeUpgradeToIntroduce(), nameOf("Bar2"));
}

TEST_F(GGameShopScenePurchasesTest, AFurtherStepKeepsTheCountAndGrows) {
  openShop();
  // The window is moved so the lamp's card is among the visible ones.
  list()->setTopItem(4);
  const int32_t lamp = indexOfOffer("Lamp");
  const int32_t before = list()->getItemCount();
  // Cleared so only the states this purchase starts are recorded.
  for (int32_t slot = 0; slot < 3; ++slot) elementProbe(slot)->started.clear();
  EXPECT_TRUE(buy("Lamp"));
  EXPECT_EQ(owned("Up3"), "Lamp");
  // The lamp's line has a next step, so Disco takes the same index and the count does not change.
  EXPECT_EQ(list()->getItemCount(), before);
  EXPECT_EQ(indexOfOffer("Disco"), lamp);
  yvo::BaseNode* card = list()->getElement(list()->slotOfItem(lamp));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(started(probe(card), "Grow"));
  // No card slides when no card leaves.
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_FALSE(started(elementProbe(slot), "SlideL"));
}

TEST_F(GGameShopScenePurchasesTest, ARequiredStepRefreshesEveryObjectsLook) {
  openShop();
  const yvo::Color white(0xFFFFFFFFu);
  const yvo::Color dim(0xFF888888u);
  location("Bar")->setTintColor(white);
  ASSERT_FALSE(location("DancePad2")->isVisible()) << "not owned yet";
  // DancePad1 bought on the DancePad2 location is a required step, so every object's look is
  // refreshed.
  EXPECT_TRUE(buy("DancePad1"));
  EXPECT_EQ(owned("DancePad2"), "DancePad1");
  EXPECT_TRUE(location("DancePad2")->isVisible()) << "bought without a preview, it shows";
  // The bar lit by the test is dimmed again by that refresh.
  EXPECT_EQ(location("Bar")->getTintColor(), dim);
  // Two pads now: they stand on the middle of the row.
  EXPECT_EQ(location("DancePad1")->getPosition().x, 420.0f);
  EXPECT_EQ(location("DancePad2")->getPosition().x, 600.0f);

  // A plain step changes only the bought object's look.
  location("DancePad1")->setTintColor(white);
  EXPECT_TRUE(buy("Bar2"));
  // Bar2 is a plain step: the pad's tint set by the test stays.
  EXPECT_EQ(location("DancePad1")->getTintColor(), white);
}

TEST_F(GGameShopScenePurchasesTest, ClickingALocationOrTheHeroineInTheClubBuysItsStep) {
  openShop();
  clickInClub(location("Bar"));
  EXPECT_EQ(owned("Bar"), "Bar2");
  EXPECT_EQ(location("Bar")->getTemplateName(), nameOf("Bar2"));
  // Bought in the club, the bar changes its look and runs "HideBought" as when bought from the
  // list.
  EXPECT_EQ(currentStateName(location("Bar")), "HideBought");
  EXPECT_EQ(shop_->getMoney(), 3700);

  GHeroNode* hero = level_->getHero();
  ASSERT_NE(hero, nullptr);
  const int32_t look = hero->getTemplateName();
  clickInClub(hero);
  EXPECT_EQ(owned("Hero"), "Hero2");
  ASSERT_NE(hero->getStaffConfig(), nullptr);
  EXPECT_EQ(hero->getStaffConfig()->name, nameOf("Hero2"));
  // The heroine's step changes her staff configuration but not her look.
  EXPECT_EQ(hero->getTemplateName(), look);
  // 3700 less Hero2's $400.
  EXPECT_EQ(shop_->getMoney(), 3300);
}

TEST_F(GGameShopScenePurchasesTest, AnEnvironmentStepDressesTheClubWithoutAnnouncingIt) {
  openShop();
  // The gift is taken first so the queue is empty before the purchase.
  EXPECT_EQ(level_->takeUpgradeToIntroduce(), nameOf("Bin1"));
  backgroundProbe()->states.clear();
  EXPECT_TRUE(buy("Plants"));
  EXPECT_EQ(owned("Up1"), "Plants");
  EXPECT_EQ(shop_->getMoney(), 3900);
  // An environment step sets the background to the bought type and runs its HideBought state.
  EXPECT_EQ(backgroundProbe()->states, (Types{"Plants", "PlantsHideBought"}));
  // Environment steps are never queued for a tutorial in the level.
  EXPECT_EQ(level_->takeUpgradeToIntroduce(), -1);
  EXPECT_EQ(spendEffects().size(), 0u) << "no object to fly from";
}

TEST_F(GGameShopScenePurchasesTest, ThePriceRisesStraightFromTheObject) {
  openShop();
  GLocationNode* bar = location("Bar");
  // Buys the bar directly through the shop, not through an event.
  ASSERT_TRUE(shop_->buyLocation(bar));
  const std::vector<yvo::BaseNode*> effects = spendEffects();
  ASSERT_EQ(effects.size(), 1u);
  yvo::BaseNode* effect = effects[0];
  EXPECT_TRUE(effect->isVisible());
  EXPECT_EQ(effect->getPosition().x, bar->getPosition().x);
  // The floating price starts at the bar's x and 50 above its y.
  EXPECT_EQ(effect->getPosition().y, bar->getPosition().y - 50.0f);
  yvo::BaseNode* holder = effect->findChildByName(nameOf("Holder"), 1);
  ASSERT_NE(holder, nullptr);
  // The effect's Text child is left empty and only its Money child shows the negative price.
  EXPECT_EQ(text(yvo::kind_cast<yvo::TextNode>(holder->findChildByName(nameOf("Text"), 1))), "");
  EXPECT_EQ(text(yvo::kind_cast<yvo::TextNode>(holder->findChildByName(nameOf("Money"), 1))),
            "$-300");
  for (yvo::Base* action : holder->getState(nameOf("SelfDestruct"))->getActions()) {
    // No action of the SelfDestruct state has a scheduler, so neither drift runs.
    EXPECT_EQ(action->getScheduler(), nullptr) << "both drifts stopped";
  }
  // No thousands delimiter in the price that flies.
  shop_->showSpendEffect(bar, 1500);
  yvo::BaseNode* second = spendEffects().back();
  EXPECT_EQ(text(yvo::kind_cast<yvo::TextNode>(
                second->findChildByName(nameOf("Holder"), 1)->findChildByName(nameOf("Money"), 1))),
            "$-1500");
}

TEST_F(GGameShopScenePurchasesTest, ARefusedPurchaseOnlyLetsTheCardCopyGo) {
  openShop();
  // With 100, both Bar2 at $300 and the lamp at $150 are too dear.
  shop_->setMoney(100);
  forgetCues();
  struct Case {
    const char* type;
    const char* why;
  };
  const Case cases[] = {{"Bar2", "too dear"},
                        {"Lamp", "an environment step too dear"},
                        {"Table1", "no configuration for the look"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Table1 is given enough money, so only its missing configuration refuses it.
    if (std::string(c.type) == "Table1") shop_->setMoney(5000);
    const int32_t money = shop_->getMoney();
    const uint32_t copies = flyingCopies();
    const int32_t index = indexOfOffer(c.type);
    ASSERT_NE(index, -1);
    // A refused click is still consumed.
    EXPECT_TRUE(buy(c.type)) << "handled all the same";
    EXPECT_EQ(shop_->getMoney(), money);
    // A copy leaves only when the refused card is in a visible slot; slotOfItem gives -1
    // otherwise.
    EXPECT_EQ(flyingCopies(), copies + (list()->slotOfItem(index) != -1 ? 1u : 0u));
  }
  // All three lines keep what they owned before.
  EXPECT_EQ(owned("Bar"), "Bar1");
  EXPECT_EQ(owned("Up3"), "-");
  EXPECT_EQ(owned("MassageTable1"), "-");
  EXPECT_EQ(cueStarts("ShopBought"), 0);
  EXPECT_EQ(spendEffects().size(), 0u);
}

TEST_F(GGameShopScenePurchasesTest, AClickTheCardsDidNotTakeReachesTheListAndIsRefused) {
  openShop();
  forgetCues();
  yvo::CEventNodeClickFinishedNotify clicked(list());
  // A click on the list itself, not on a card, is consumed but refused with the ShopCantBought
  // cue.
  EXPECT_TRUE(shop_->onEvent(&clicked));
  EXPECT_EQ(cueStarts("ShopCantBought"), 1);
  EXPECT_EQ(owned("Bar"), "Bar1");
}

TEST_F(GGameShopScenePurchasesTest, TheEnginesListEventsBuyAndPreviewToo) {
  openShop();
  yvo::CEventListItemNotify hovered(nullptr, indexOfOffer("Hero2"));
  // The engine's item notify previews the offer but passes on unhandled.
  EXPECT_FALSE(shop_->onEvent(&hovered));
  EXPECT_EQ(shop_->getPreviewIndex(), indexOfOffer("Hero2"));
  yvo::CEventListItemClicked clicked(nullptr, indexOfOffer("Hero2"));
  // The engine's item click buys the offer like the shop's own click event.
  EXPECT_TRUE(shop_->onEvent(&clicked));
  EXPECT_EQ(owned("Hero"), "Hero2");
}

}  // namespace
}  // namespace plimova
