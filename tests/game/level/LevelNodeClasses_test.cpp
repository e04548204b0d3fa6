/*
 * Checks that registering the level node classes lets a NodeFactory build each class from its
 * name, with the expected type id and class name. A second registration on the same factory
 * returns false.
 */
#include "game/level/LevelNodeClasses.h"

#include <gtest/gtest.h>

#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeFactory.h"

namespace plimova {
namespace {

TEST(LevelNodeClassesTest, TheFactoryMakesEachLevelClassByName) {
  auto factory = yvo::RefPointer<yvo::NodeFactory>::adopt(new yvo::NodeFactory());
  EXPECT_TRUE(registerLevelNodeClasses(*factory));
  struct Case {
    const char16_t* name;
    int32_t typeId;
  };
  const Case cases[] = {
      {u"GGameLevelScene", 1141},
      {u"GObjectNode", 1146},
      {u"GCharacterNode", 1147},
      {u"GLocationNode", 1151},
      {u"GSuperPadNode", 1159},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeId);
    auto node = yvo::RefPointer<yvo::BaseNode>::adopt(
        factory->createNode(c.name, yvo::NodeCreationContext()));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTypeId(), c.typeId);
    EXPECT_EQ(node->getClassName(), yvo::WString(c.name));
    // A count of 1 means the node created by createNode is held only by the RefPointer that
    // adopted it.
    EXPECT_EQ(node->getRefCount(), 1);
  }
  // A second registration keeps the first creators and says so.
  EXPECT_FALSE(registerLevelNodeClasses(*factory));
}

}  // namespace
}  // namespace plimova
