/*
 * Checks what the play scene does with a money-text event: it builds an effect from the world
 * templates in the level's effects holder, may start a coin burst in the pop-ups layer, and books
 * the amount either at once or as delayed money. The fixture starts play with the opening card
 * closed, builds events with a fixed caption, and reads the shown effect through its "Holder"
 * captions and the drift actions of its SelfDestruct state. A second earning at an occupied place
 * is covered: it is held back or drifts away. Cases without a template or without a holder must
 * still count the money.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Base.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "game/level/GEvent.h"
#include "game/play/GGamePlayScene.h"
#include "tests/game/play/PlaySceneTestRig.h"

namespace plimova {
namespace {

using testing::play::LevelSetup;
using testing::play::nameOf;
using testing::play::PlaySceneTest;

class GGamePlaySceneMoneyTest : public PlaySceneTest {
 protected:
  // The top scene that startPlay opens is closed so the play scene receives the events. An ASSERT
  // here only returns from this helper, so a failure does not stop the calling test.
  void startPlaying(const LevelSetup& setup = LevelSetup()) {
    startPlay(setup);
    closeTop();
    ASSERT_EQ(top(), play_.get());
  }

  // The RefPointer returned here owns the event. Tests pass only the raw pointer to send, so the
  // event must stay alive while it may still wait in the level's delayed messages.
  yvo::RefPointer<GEventMoneyText> moneyText(float amount, int32_t slot,
                                             const yvo::Vector3d& position) {
    return yvo::RefPointer<GEventMoneyText>::adopt(
        new GEventMoneyText(u"Chain x3", amount, slot, position));
  }

  bool send(GEventMoneyText* event) { return play_->onEvent(event); }

  // This is null when the level is built without an effects holder, so tests of that case must not
  // call holder() or effect().
  yvo::BaseNode* holder() const { return level_->getEffectsHolder(); }
  yvo::BaseNode* effect(uint32_t index) const { return holder()->getChild(index); }

  static std::u16string caption(yvo::BaseNode* effect, const char* name) {
    yvo::BaseNode* captions = effect->findChildByName(nameOf("Holder"), 1);
    auto* text = yvo::kind_cast<yvo::TextNode>(captions->findChildByName(nameOf(name), 1));
    return text ? std::u16string(text->getText().c_str()) : u"<none>";
  }

  // The drift of the effect's caption, running or not.
  static bool drifting(yvo::BaseNode* effect, const char* side) {
    yvo::BaseNode* captions = effect->findChildByName(nameOf("Holder"), 1);
    yvo::NodeState* state = captions->getState(nameOf("SelfDestruct"));
    // A drift counts as running only while its action has a scheduler. A side with no action in
    // the state reads as not drifting.
    for (yvo::Base* action : state->getActions()) {
      if (action->getName() == nameOf(side)) return action->getScheduler() != nullptr;
    }
    return false;
  }

  // Counts every child of the pop-ups layer, so it equals the number of coin bursts only while
  // nothing else is placed there.
  uint32_t coins() const { return play_->getPopupsLayer()->getChildCount(); }
};

// 25 in the checkout slot at z 7 is shown at z 0 with "+ $25". The money is not counted yet: real
// money stays 0 and one delayed entry holds 25 for 2000 ms, while the Checkout cue starts once.
TEST_F(GGamePlaySceneMoneyTest, AnEarningFloatsWithItsCaptionAndCoinsCarryTheMoney) {
  startPlaying();
  auto event = moneyText(25.0f, kMoneyCheckout, yvo::Vector3d(100.0f, 200.0f, 7.0f));
  EXPECT_TRUE(send(event.get()));
  ASSERT_EQ(holder()->getChildCount(), 1u);
  yvo::BaseNode* shown = effect(0);
  EXPECT_EQ(shown->getName(), nameOf("MoneyEffect"));
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->getPosition(), yvo::Vector3d(100.0f, 200.0f, 0.0f));
  EXPECT_EQ(caption(shown, "Text"), u"Chain x3");
  EXPECT_EQ(caption(shown, "Money"), u"+ $25");
  EXPECT_EQ(probe(shown)->states, std::vector<std::string>{"SelfDestruct"});
  EXPECT_FALSE(drifting(shown, "Left"));
  EXPECT_FALSE(drifting(shown, "Right"));
  // The coins fly with the level and bring the money two seconds later.
  ASSERT_EQ(coins(), 1u);
  yvo::BaseNode* burst = play_->getPopupsLayer()->getChild(0);
  EXPECT_EQ(burst->getName(), nameOf("MoneySpawnerEffect"));
  EXPECT_EQ(burst->getSceneManager(), app_->getWorldSceneManager());
  // The burst belongs to the world scene manager, so its position is only checked to within 5
  // units of the event's x and y.
  EXPECT_NEAR(burst->getPosition().x, 100.0f, 5.0f);
  EXPECT_NEAR(burst->getPosition().y, 200.0f, 5.0f);
  EXPECT_EQ(level_->getRealMoney(kMoneyCheckout), 0.0f);
  ASSERT_EQ(level_->getDelayedMoney().size(), 1u);
  EXPECT_EQ(level_->getDelayedMoney()[0].amount, 25);
  EXPECT_EQ(level_->getDelayedMoney()[0].remaining, 2000);
  EXPECT_EQ(cueStarts("Checkout"), 1);
}

// For -5 the caption is "$-5" with no plus sign. No coins fly, and the amount lands in real money
// at once instead of in the delayed list.
TEST_F(GGamePlaySceneMoneyTest, ANegativeAmountHasNoPlusNoCoinsAndCountsAtOnce) {
  startPlaying();
  auto event = moneyText(-5.0f, kMoneyRecycle, yvo::Vector3d(10.0f, 10.0f, 0.0f));
  send(event.get());
  ASSERT_EQ(holder()->getChildCount(), 1u);
  EXPECT_EQ(caption(effect(0), "Money"), u"$-5");
  EXPECT_EQ(coins(), 0u);
  EXPECT_EQ(level_->getRealMoney(kMoneyRecycle), -5.0f);
  EXPECT_TRUE(level_->getDelayedMoney().empty());
}

// 0.4 shows "$0" without a plus sign but still starts one burst. Every delayed entry carries 0, so
// real money stays 0; the loop passes trivially if the list is empty.
TEST_F(GGamePlaySceneMoneyTest, LessThanHalfACoinShowsNoPlusButSpawnsCoins) {
  startPlaying();
  auto event = moneyText(0.4f, kMoneyBoost, yvo::Vector3d(10.0f, 10.0f, 0.0f));
  send(event.get());
  EXPECT_EQ(caption(effect(0), "Money"), u"$0");
  EXPECT_EQ(coins(), 1u);
  EXPECT_EQ(level_->getRealMoney(kMoneyBoost), 0.0f);
  for (const DelayedMoney& waiting : level_->getDelayedMoney()) EXPECT_EQ(waiting.amount, 0);
}

// The two events use different slots yet share a place. The second waits 500 ms in the delayed
// messages while the shown text drifts left.
TEST_F(GGamePlaySceneMoneyTest, TheSecondEarningAtOnePlaceWaitsWhileTheFirstDriftsLeft) {
  startPlaying();
  const yvo::Vector3d place(300.0f, 120.0f, 0.0f);
  auto first = moneyText(10.0f, kMoneyCheckout, place);
  auto second = moneyText(20.0f, kMoneyChain, place);
  send(first.get());
  send(second.get());
  ASSERT_EQ(holder()->getChildCount(), 1u);
  EXPECT_TRUE(drifting(effect(0), "Left"));
  EXPECT_FALSE(drifting(effect(0), "Right"));
  ASSERT_EQ(level_->getDelayedMessages().size(), 1u);
  EXPECT_EQ(level_->getDelayedMessages()[0].event.get(), second.get());
  EXPECT_EQ(level_->getDelayedMessages()[0].remaining, 500);
  // Back after 500 ms: the first text is still there, so it waits again.
  frames(30);
  EXPECT_EQ(holder()->getChildCount(), 1u);
  EXPECT_EQ(level_->getDelayedMessages().size(), 1u);
  // Once the first text has gone the second shows at its next return.
  effect(0)->setParent(nullptr);
  for (int32_t i = 0; i < 500 && holder()->getChildCount() == 0; ++i) frames(1);
  ASSERT_EQ(holder()->getChildCount(), 1u);
  // It shows with the chain slot's template, not the first event's.
  EXPECT_EQ(effect(0)->getName(), nameOf("ChainEffect"));
  EXPECT_EQ(caption(effect(0), "Money"), u"+ $20");
  EXPECT_TRUE(level_->getDelayedMessages().empty());
}

// The level's texts leave the tree once their state has ended. A second earning at the place of
// one still fading sends the first one drifting left; its other drift had stopped already and
// must not be counted as ending twice, which ended the state early and destroyed the text while
// its drifts were still being steered.
TEST_F(GGamePlaySceneMoneyTest, ASecondEarningAtAFadingTextsPlaceLetsItDriftLeftAndFadeInItsTime) {
  using testing::play::drift;
  using testing::play::node;
  startPlaying();
  // The template captions hold Text and Money text nodes plus a SelfDestruct state with three
  // drifts: Left, Right and Fade. The MoneyEffect itself starts invisible.
  const std::string captions =
      node("ControlNode", "Holder", node("TextNode", "Text") + node("TextNode", "Money"),
           {"<State Name=\"SelfDestruct\">" + drift("Left") + drift("Right") + drift("Fade") +
            "</State>"});
  // This replaces the world templates, so both events build MoneyEffect from this layout.
  app_->getWorldSceneManager()->setTemplateCollection(
      loadTemplates("scenes/FadingTemplates.zscn",
                    node("TemplateCollectionNode", "WorldTemplates",
                         node("GSelfDestructNode", "MoneyEffect", captions, {"SelfDestruct"},
                              "<bool Name=\"Visible\" Value=\"false\"/>")))
          .get());
  const yvo::Vector3d place(300.0f, 120.0f, 0.0f);
  auto first = moneyText(10.0f, kMoneyCheckout, place);
  auto second = moneyText(20.0f, kMoneyCheckout, place);
  send(first.get());
  ASSERT_EQ(holder()->getChildCount(), 1u);
  // The first text must survive the second earning: one child remains, drifting left only, and the
  // second event waits.
  send(second.get());
  ASSERT_EQ(holder()->getChildCount(), 1u);
  EXPECT_TRUE(drifting(effect(0), "Left"));
  EXPECT_FALSE(drifting(effect(0), "Right"));
  EXPECT_EQ(level_->getDelayedMessages().size(), 1u);
}

TEST_F(GGamePlaySceneMoneyTest, AnEarningThatCannotWaitDriftsRight) {
  startPlaying();
  const yvo::Vector3d place(300.0f, 120.0f, 0.0f);
  auto first = moneyText(10.0f, kMoneyCheckout, place);
  auto second = moneyText(20.0f, kMoneyCheckout, place);
  send(first.get());
  send(second.get());
  // The same event again while it already waits.
  send(second.get());
  ASSERT_EQ(holder()->getChildCount(), 2u);
  EXPECT_TRUE(drifting(effect(1), "Right"));
  EXPECT_FALSE(drifting(effect(1), "Left"));
}

// Swap texts are never held back, even at the same place. Each sits at half of the holder's 800 x
// 600 x 40 size, (400, 300, 20), and each bumps award 15 and the BonusSwap cue by one, giving 2
// after two swaps.
TEST_F(GGamePlaySceneMoneyTest, ASwapShowsAtTheHoldersCentreAndCountsItsAward) {
  startPlaying();
  auto event = moneyText(15.0f, kMoneySwap, yvo::Vector3d(10.0f, 10.0f, 0.0f));
  send(event.get());
  auto again = moneyText(15.0f, kMoneySwap, yvo::Vector3d(10.0f, 10.0f, 0.0f));
  send(again.get());
  // Never held back: two texts at the centre of the 800 x 600 x 40 holder.
  ASSERT_EQ(holder()->getChildCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(effect(i)->getName(), nameOf("SwapText"));
    EXPECT_EQ(effect(i)->getPosition(), yvo::Vector3d(400.0f, 300.0f, 20.0f));
  }
  EXPECT_EQ(app_->getAchievements()->getProgress(15), 2);
  EXPECT_EQ(cueStarts("BonusSwap"), 2);
}

TEST_F(GGamePlaySceneMoneyTest, AMissingTemplateCountsTheMoneyAtOnce) {
  startPlaying();
  app_->getWorldSceneManager()->setTemplateCollection(nullptr);
  // Earlier cues are cleared so the check below counts only this event's cue.
  forgetCues();
  auto event = moneyText(30.0f, kMoneyCheckout, yvo::Vector3d(10.0f, 10.0f, 0.0f));
  send(event.get());
  // With no template nothing is shown and no coins fly, yet all 30 is counted at once and no cue
  // plays.
  EXPECT_EQ(holder()->getChildCount(), 0u);
  EXPECT_EQ(coins(), 0u);
  EXPECT_EQ(level_->getRealMoney(kMoneyCheckout), 30.0f);
  EXPECT_EQ(cueStarts("Checkout"), 0);
}

TEST_F(GGamePlaySceneMoneyTest, ALevelWithoutEffectsHolderStillCountsTheMoney) {
  LevelSetup setup;
  setup.effectsHolder = false;
  startPlaying(setup);
  ASSERT_EQ(level_->getEffectsHolder(), nullptr);
  auto event = moneyText(42.7f, kMoneyChain, yvo::Vector3d(10.0f, 10.0f, 0.0f));
  EXPECT_TRUE(send(event.get()));
  // 42.7 is booked as 42: the fraction is dropped even though nothing is shown.
  EXPECT_EQ(level_->getRealMoney(kMoneyChain), 42.0f);
  EXPECT_EQ(coins(), 0u);
}

// Each slot maps to a template name and one of three cues, or to none. Unlisted slot 9 falls back
// to MoneyEffect with the "Money" cue.
TEST_F(GGamePlaySceneMoneyTest, EachSlotHasItsTemplateAndCue) {
  struct Case {
    int32_t slot;
    const char* effect;
    const char* cue;
  };
  const Case cases[] = {
      {kMoneyCheckout, "MoneyEffect", "Checkout"},
      {kMoneyColorMatch, "CMEffect", nullptr},
      {kMoneyChain, "ChainEffect", nullptr},
      {kMoneySwap, "SwapText", "BonusSwap"},
      {kMoneyRecycle, "MoneyEffect", "Money"},
      {kMoneyBoost, "MoneyEffect", "Money"},
      {9, "MoneyEffect", "Money"},
  };
  startPlaying();
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    forgetCues();
    // Each event moves 20 units right so no two share a place and none is held back.
    x += 20.0f;
    auto event = moneyText(5.0f, c.slot, yvo::Vector3d(x, 50.0f, 0.0f));
    send(event.get());
    // The newest effect is the holder's last child.
    yvo::BaseNode* shown = holder()->getChild(holder()->getChildCount() - 1);
    EXPECT_EQ(shown->getName(), nameOf(c.effect));
    int32_t total = 0;
    // All three cues are summed so that a wrong cue or an extra cue is caught too.
    for (const char* cue : {"Checkout", "BonusSwap", "Money"}) total += cueStarts(cue);
    EXPECT_EQ(total, c.cue ? 1 : 0);
    if (c.cue) {
      EXPECT_EQ(cueStarts(c.cue), 1);
    }
  }
}

}  // namespace
}  // namespace plimova
