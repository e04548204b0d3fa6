#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/program/GameClassRegistry.h"
#include "tests/game/play/PlaySceneTestRig.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;
using testing::play::nameOf;

// The built money, coin and medal templates under the built first level's effects holder:
// each effect takes itself out once its ending has played, as the game-play scene expects
// (it never removes one). An effect that stayed would keep its place taken, and money earned
// there later would wait for it for good.
class PlayEffectTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the game registers its classes once loaded, so the effects load as themselves.
    registerGameClasses(*yvo::CEngineServices::getInstance()->getNodeFactory(),
                        getLoadedGameClasses());
    ASSERT_TRUE(harness_.startWithTutorial(1, content::kLevel1TutorialPath)) << harness_.getError();
    holder_ = harness_.getLevel()->findChildByName(nameOf(content::kEffectsHolder), 1);
    ASSERT_NE(holder_, nullptr);
  }

  // A copy of the template under the holder, shown, as the play scene makes one.
  yvo::BaseNode* place(yvo::TemplateCollectionNode* templates, const char* name) {
    yvo::BaseNode* found = templates ? templates->findTemplate(nameOf(name)) : nullptr;
    if (!found) return nullptr;
    yvo::BaseNode* effect = found->clone(holder_, harness_.getWorldManager());
    effect->setPosition(yvo::Vector3d(400.0f, 300.0f, 0.0f));
    effect->setVisible(true);
    return effect;
  }

  bool heldAfter(yvo::BaseNode* effect, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += LevelHarness::kStep) harness_.step();
    for (uint32_t i = 0; i < holder_->getChildCount(); ++i) {
      if (holder_->getChild(i) == effect) return true;
    }
    return false;
  }

  LevelHarness harness_{YVO_ASSETS_DIR};
  yvo::BaseNode* holder_ = nullptr;
};

TEST_F(PlayEffectTemplates, MoneyTextsLeaveOnceTheirEndingHasPlayed) {
  yvo::TemplateCollectionNode* level = harness_.getWorldManager()->getTemplateCollection();
  for (const char* name : {content::kMoneyEffect, content::kChainEffect, content::kColorMatchEffect,
                           content::kSwapText}) {
    yvo::TemplateCollectionNode* templates =
        std::string(name) == content::kSwapText ? harness_.getUiTemplates() : level;
    yvo::BaseNode* effect = place(templates, name);
    ASSERT_NE(effect, nullptr) << name;
    effect->setState(nameOf(content::kStateSelfDestruct));
    EXPECT_TRUE(heldAfter(effect, 400)) << name << " left before its text was read";
    EXPECT_FALSE(heldAfter(effect, 2000)) << name << " stays for good";
  }
}

TEST_F(PlayEffectTemplates, CoinsLeaveBeforeTheirMoneyArrives) {
  yvo::BaseNode* coins = place(harness_.getUiTemplates(), content::kMoneySpawnerEffect);
  ASSERT_NE(coins, nullptr);
  coins->setState(nameOf(content::kStateSelfDestruct));
  EXPECT_TRUE(heldAfter(coins, 1000));
  // The money is credited 2000 ms after the burst.
  EXPECT_FALSE(heldAfter(coins, 1000));
}

TEST_F(PlayEffectTemplates, MedalPopUpsPlayTheirDefaultStateAndLeave) {
  for (const char* name : content::kMedalPopups) {
    yvo::BaseNode* popup = place(harness_.getUiTemplates(), name);
    ASSERT_NE(popup, nullptr) << name;
    EXPECT_TRUE(heldAfter(popup, 1000)) << name;
    EXPECT_FALSE(heldAfter(popup, 2000)) << name;
  }
}

}  // namespace
}  // namespace plimova
