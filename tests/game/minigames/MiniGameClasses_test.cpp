/*
 * Checks that registerMiniGameClasses lets the node factory build each concrete mini-game from its
 * class name, with the expected type id and base kind. It also checks that each clone keeps the
 * class name. The base GMiniGameScene stays unregistered, so it cannot be made by name.
 */
#include "game/minigames/MiniGameClasses.h"

#include <gtest/gtest.h>

#include "engine/scene/NodeFactory.h"
#include "game/minigames/GMiniGameBallScene.h"
#include "game/minigames/GMiniGameDanceScene.h"
#include "game/minigames/GMiniGameDrinkScene.h"
#include "game/minigames/GMiniGameRoulScene.h"

namespace plimova {
namespace {

TEST(MiniGameClassesTest, FactoryMakesEachGameByClassNameAndClonesKeepTheClass) {
  yvo::NodeFactory factory;
  EXPECT_TRUE(registerMiniGameClasses(factory));
  struct Case {
    const char16_t* name;
    int32_t typeId;
  };
  const Case cases[] = {{u"GMiniGameBallScene", 1143},
                        {u"GMiniGameDanceScene", 1144},
                        {u"GMiniGameDrinkScene", 1145},
                        {u"GMiniGameRoulScene", 1145}};
  for (const Case& c : cases) {
    SCOPED_TRACE(yvo::String(c.name).c_str());
    auto made = yvo::RefPointer<yvo::BaseNode>::adopt(
        factory.createNode(c.name, yvo::NodeCreationContext()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTypeId(), c.typeId);
    EXPECT_EQ(made->getClassName(), yvo::WString(c.name));
    EXPECT_TRUE(made->isKindOf(GMiniGameScene::kTypeId));
    auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(made->clone(nullptr, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getClassName(), yvo::WString(c.name));
  }
  EXPECT_FALSE(factory.isNodeClassRegistered(u"GMiniGameScene"));
}

}  // namespace
}  // namespace plimova
