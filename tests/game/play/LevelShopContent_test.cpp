// What the shop's purchases do to the built level of setting 1: the studio's decor the level
// and the shop play on "Bg", and the places the club buys later.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/scene/ControlNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;

int32_t id(const std::string& text) {
  return yvo::NameRegistry::intern(yvo::String(text.c_str()));
}

struct EnvLine {
  const char* line;
  const char* type;
};

constexpr EnvLine kEnvLines[] = {{"Up1", "Plants"},  {"Up2", "Lights"},    {"Up3", "Mirrors"},
                                 {"Up4", "Posters"}, {"Up5", "DiscoBall"}, {"Up6", "Speakers"}};

class LevelShopContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.start(3)) << harness.getError();
    level = harness.getLevel();
    upgrades = harness.getUpgrades();
    ASSERT_NE(upgrades, nullptr);
    background = yvo::kind_cast<yvo::ControlNode>(level->findChildByName(id("Bg"), 1));
    ASSERT_NE(background, nullptr);
  }

  // The decor of an environment Type, shown exactly while it and "Bg" are visible.
  bool decorShown(const char* type) const {
    yvo::BaseNode* decor = background->findChildByName(id(type), 1);
    EXPECT_NE(decor, nullptr) << type;
    return decor && decor->isVisible() && decor->getChildCount() > 0;
  }

  GLocationNode* location(const char* name) const {
    for (GLocationNode* place : level->getLocations())
      if (place->getName() == id(name)) return place;
    ADD_FAILURE() << "no location " << name;
    return nullptr;
  }

  LevelHarness harness{YVO_ASSETS_DIR};
  GGameLevelScene* level = nullptr;
  UpgradesConfiguration* upgrades = nullptr;
  yvo::ControlNode* background = nullptr;
};

// The day after the shop dresses the studio with what was bought, and only with that.
TEST_F(LevelShopContent, TheDayShowsTheBoughtDecorOnly) {
  for (const EnvLine& env : kEnvLines) EXPECT_FALSE(decorShown(env.type)) << env.type;
  upgrades->setCurrentStep(id("Up1"), id("Plants"));
  upgrades->setCurrentStep(id("Up5"), id("DiscoBall"));
  level->applyUpgrades(upgrades, false);
  harness.step();
  for (const EnvLine& env : kEnvLines) {
    const std::string type = env.type;
    EXPECT_EQ(decorShown(env.type), type == "Plants" || type == "DiscoBall") << type;
  }
}

// The shop previews a decor, takes the preview back, and shows it with a flourish once bought;
// leaving an environment line's control hides an unbought decor again.
TEST_F(LevelShopContent, TheShopPreviewsAndBuysEachDecor) {
  for (const EnvLine& env : kEnvLines) {
    const std::string type = env.type;
    background->setState(id(type));
    background->setState(id(type + "Show"));
    EXPECT_TRUE(decorShown(env.type)) << type << " previewed";
    background->setState(-1);
    background->setState(id(type + "Hide"));
    EXPECT_FALSE(decorShown(env.type)) << type << " preview undone";
    background->setState(id(type + "Show"));
    background->setState(id(std::string(env.line) + "Back"));
    EXPECT_FALSE(decorShown(env.type)) << type << " after its line's control";
    background->setState(id(type));
    background->setState(id(type + "HideBought"));
    EXPECT_TRUE(decorShown(env.type)) << type << " bought";
  }
  // The flourishes end at full size.
  for (int32_t i = 0; i < 50; ++i) harness.step();
  for (const EnvLine& env : kEnvLines) {
    yvo::BaseNode* decor = background->findChildByName(id(env.type), 1);
    ASSERT_NE(decor, nullptr);
    for (uint32_t i = 0; i < decor->getChildCount(); ++i)
      EXPECT_EQ(decor->getChild(i)->getScale().x, 1.0f) << env.type;
  }
}

// The pads sold later stay hidden until bought; a bought one joins the centred row, and a
// better bar takes its own model.
TEST_F(LevelShopContent, ABoughtPadJoinsTheRowAndABoughtBarItsModel) {
  for (const char* pad : {"DancePad3", "DancePad4"}) {
    ASSERT_NE(location(pad), nullptr);
    EXPECT_FALSE(location(pad)->isVisible()) << pad;
    EXPECT_EQ(location(pad)->getLocationConfig(), nullptr) << pad;
  }
  upgrades->setCurrentStep(id("DancePad3"), id("DancePad1"));
  upgrades->setCurrentStep(id("WaterBar"), id("WaterBar2"));
  level->applyUpgrades(upgrades, false);
  level->arrangeDancePads();
  // Three pads take the middle of the row of five.
  const char* const row[] = {"DancePad1", "DancePad2", "DancePad3"};
  const float xs[] = {356.0f, 512.0f, 668.0f};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(location(row[i]), nullptr);
    EXPECT_TRUE(location(row[i])->isVisible()) << row[i];
    EXPECT_EQ(location(row[i])->getPosition().x, xs[i]) << row[i];
  }
  EXPECT_FALSE(location("DancePad4")->isVisible());
  GLocationNode* bar = location("WaterBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getTemplateName(), id("WaterBar2"));
  ASSERT_NE(bar->getLocationConfig(), nullptr);
  EXPECT_EQ(bar->getLocationConfig()->name, id("WaterBar2"));
}

}  // namespace
}  // namespace plimova
