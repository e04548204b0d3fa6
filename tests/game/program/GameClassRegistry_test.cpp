/*
 * Checks the two tables of game classes, the startup one and the loaded one, against the nodes
 * their rows create. Each row's creator must give a fresh node whose id, names and kind tests
 * match the row. The loaded table must hold exactly the listed classes in the listed order, and a
 * few classes must answer the kind tests of their whole chain. Registering a table into a
 * NodeFactory must succeed again when its classes are already there.
 */
#include "game/program/GameClassRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/app/GBaseSceneNode.h"

namespace plimova {
namespace {

// Type ids whose kind test is true for the class, beyond its own: the chain up to the root.
void expectRow(const GameClass& row) {
  // Puts the class name in every failure message from this row, converting the UTF-16 name through
  // the engine's string type.
  SCOPED_TRACE(std::string(yvo::String(row.name).c_str()));
  yvo::BaseNode* node = row.create(yvo::NodeCreationContext());
  ASSERT_NE(node, nullptr);
  // A new node starts with one reference, owned by the caller and given back by the release at the
  // end.
  EXPECT_EQ(node->getRefCount(), 1);
  EXPECT_EQ(node->getTypeId(), row.typeId);
  EXPECT_TRUE(node->isKindOf(row.typeId));
  // Kind 0 must hold for every class, whatever its chain.
  EXPECT_TRUE(node->isKindOf(0));
  // Picks a small id the class is not, so the kind test cannot be true by accident; a class whose
  // own id is 1 is probed with 2 instead.
  EXPECT_FALSE(node->isKindOf(row.typeId == 1 ? 2 : 1));
  EXPECT_EQ(node->getClassName(), row.name);
  EXPECT_EQ(node->getTypeName(), row.name);
  // The context passed in is empty, so the node must not be attached anywhere.
  EXPECT_EQ(node->getParent(), nullptr);
  node->release();
}

TEST(GameClassRegistry, EveryRowCreatesItsClassWithItsIdAndName) {
  std::set<std::u16string> names;
  // Names are collected across both tables, so a class in both the startup and the loaded table
  // counts as a duplicate.
  for (const GameClassTable& table : {getStartupGameClasses(), getLoadedGameClasses()}) {
    for (uint32_t i = 0; i < table.count; ++i) {
      expectRow(table.rows[i]);
      // The set's insert reports false when the name is already present.
      EXPECT_TRUE(names.insert(table.rows[i].name).second) << "registered twice";
    }
  }
}

TEST(GameClassRegistry, StartUpScenesAreBaseScenes) {
  const GameClassTable table = getStartupGameClasses();
  // Stops here if the count differs, since the loop below indexes the three-entry id array by row.
  ASSERT_EQ(table.count, 3u);
  const int32_t ids[] = {1000, 1101, 1102};
  for (uint32_t i = 0; i < table.count; ++i) {
    EXPECT_EQ(table.rows[i].typeId, ids[i]);
    yvo::BaseNode* node = table.rows[i].create(yvo::NodeCreationContext());
    // Each startup scene must answer true for the base scene's id and for 6, 5 and 0 as well.
    for (int32_t kind : {GBaseSceneNode::kTypeId, 6, 5, 0}) EXPECT_TRUE(node->isKindOf(kind));
    node->release();
  }
}

TEST(GameClassRegistry, TheLoadedTableIsTheWholeGameInItsOrder) {
  const GameClassTable table = getLoadedGameClasses();
  // Ids in this list need not be unique: two pairs of classes share 1157 and 1145.
  const struct {
    const char16_t* name;
    int32_t id;
  } order[] = {
      {u"GMainMenuScene", 1103},
      {u"GSelectPlayerScene", 1104},
      {u"GSelectPlayerInputNameScene", 1105},
      {u"GMapLocationButton", 1127},
      {u"GMapScene", 1108},
      {u"GComicsScene", 1109},
      {u"GLoadingLevelScene", 1111},
      {u"GGameShopScene", 1112},
      {u"GShopListNode", 1113},
      {u"GGamePlayScene", 1114},
      {u"GEllipseSectorNode", 1122},
      {u"EllipseProgressBarNode", 1125},
      {u"GCounterTextNode", 1124},
      {u"GTwoSpritesProgressBarNode", 1126},
      {u"GHintNode", 1128},
      {u"GGameBriefingScene", 1116},
      {u"GGameNewClientScene", 1115},
      {u"GLevelCompletedScene", 1117},
      {u"GAwardsScene", 1119},
      {u"GHelpScene", 1120},
      {u"GAwardUnlockedScene", 1121},
      {u"GSectorSpriteNode", 1123},
      {u"GInGameMenuScene", 1118},
      {u"GOptionsScene", 1106},
      {u"GCreditsScene", 1107},
      {u"GGameLevelScene", 1141},
      {u"GCharacterNode", 1147},
      {u"GHeroNode", 1149},
      {u"GStaffNode", 1150},
      {u"GClientNode", 1148},
      {u"GLocationNode", 1151},
      {u"GDeviceNode", 1152},
      {u"GRecycleNode", 1157},
      {u"GConverterNode", 1157},
      {u"GSuperPadNode", 1159},
      {u"GDrinksMachineNode", 1153},
      {u"GSandwichMachineNode", 1155},
      {u"GSelfDestructNode", 1160},
      {u"GSplineMovableNode", 1164},
      {u"GP2PMovableNode", 1161},
      {u"GHipHopHeartsNode", 1162},
      {u"GMagnetMovableNode", 1163},
      {u"GSpeedUpNode", 1139},
      {u"GBoomboxHeartsEffectNode", 1166},
      {u"GClientMoneyEffectNode", 1165},
      {u"GQueueBoxEffectNode", 1167},
      {u"GMiniGameBallScene", 1143},
      {u"GMiniGameDanceScene", 1144},
      {u"GMiniGameRoulScene", 1145},
      {u"GMiniGameDrinkScene", 1145},
      {u"GPathMovableNode", 1129},
      {u"GCircularBirdNode", 1130},
      {u"GCircularMovableNode", 1131},
      {u"GWaveNode", 1132},
      {u"GScooterNode", 1133},
      {u"GPlaneNode", 1134},
      {u"GPedestrianNode", 1135},
      {u"GBaloonNode", 1137},
      {u"GBurstGravityNode", 1138},
      {u"GCarNode", 1136},
      {u"GJumpingRowNode", 1140},
  };
  // Asserted first so the loop never reads past the end of the expected list; the division gives
  // the list's entry count.
  ASSERT_EQ(table.count, sizeof(order) / sizeof(order[0]));
  for (uint32_t i = 0; i < table.count; ++i) {
    // Both sides become u16string so the names are compared by content, not by pointer; the index
    // marks the row that differs.
    EXPECT_EQ(std::u16string(table.rows[i].name), std::u16string(order[i].name)) << i;
    EXPECT_EQ(table.rows[i].typeId, order[i].id) << i;
  }
}

TEST(GameClassRegistry, MenuScenesAreBaseScenesWithTheirIds) {
  const GameClassTable table = getLoadedGameClasses();
  const struct {
    const char16_t* name;
    int32_t id;
  } menus[] = {{u"GMainMenuScene", 1103},
               {u"GSelectPlayerScene", 1104},
               {u"GSelectPlayerInputNameScene", 1105}};
  for (const auto& menu : menus) {
    const GameClass* found = nullptr;
    for (uint32_t i = 0; i < table.count; ++i) {
      // No break: if a name appeared twice the last row would win, which the first test rules out.
      if (std::u16string(table.rows[i].name) == menu.name) found = &table.rows[i];
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->typeId, menu.id);
    yvo::BaseNode* node = found->create(yvo::NodeCreationContext());
    // The menu's own id comes first, then the same chain the startup scenes answer.
    for (int32_t kind : {menu.id, GBaseSceneNode::kTypeId, 6, 5, 0}) {
      EXPECT_TRUE(node->isKindOf(kind));
    }
    node->release();
  }
}

// The kind test works only on ids, so two classes registered under 1145 both pass it.
TEST(GameClassRegistry, ClassesSharingAnIdCannotBeToldApartByKind) {
  const GameClassTable table = getLoadedGameClasses();
  yvo::BaseNode* roul = nullptr;
  yvo::BaseNode* drink = nullptr;
  for (uint32_t i = 0; i < table.count; ++i) {
    if (std::u16string(table.rows[i].name) == u"GMiniGameRoulScene") {
      roul = table.rows[i].create(yvo::NodeCreationContext());
    }
    if (std::u16string(table.rows[i].name) == u"GMiniGameDrinkScene") {
      drink = table.rows[i].create(yvo::NodeCreationContext());
    }
  }
  ASSERT_TRUE(roul && drink);
  EXPECT_TRUE(roul->isKindOf(1145));
  EXPECT_TRUE(drink->isKindOf(1145));
  roul->release();
  drink->release();
}

TEST(GameClassRegistry, MapWalkersAreKindsOfThePathMover) {
  const GameClassTable table = getLoadedGameClasses();
  int32_t walkers = 0;
  for (uint32_t i = 0; i < table.count; ++i) {
    const std::u16string name = table.rows[i].name;
    // Only the three walker classes are created; the rest of the table is skipped.
    if (name != u"GPedestrianNode" && name != u"GPlaneNode" && name != u"GScooterNode") continue;
    yvo::BaseNode* node = table.rows[i].create(yvo::NodeCreationContext());
    EXPECT_TRUE(node->isKindOf(1129));
    node->release();
    ++walkers;
  }
  // Three creations prove each walker is in the table.
  EXPECT_EQ(walkers, 3);
}

TEST(GameClassRegistry, MapClassesHaveTheirKinds) {
  const GameClassTable table = getLoadedGameClasses();
  const struct {
    const char16_t* name;
    // The ids for which the kind test must be true; every other probed id must be false.
    std::set<int32_t> kinds;
  } classes[] = {{u"GMapScene", {1108, GBaseSceneNode::kTypeId, 6, 5, 0}},
                 {u"GMapLocationButton", {1127, 9, 5, 0}},
                 {u"GHintNode", {1128, 0}}};
  for (const auto& expected : classes) {
    SCOPED_TRACE(std::string(yvo::String(expected.name).c_str()));
    yvo::BaseNode* node = nullptr;
    for (uint32_t i = 0; i < table.count; ++i) {
      if (std::u16string(table.rows[i].name) == expected.name) {
        node = table.rows[i].create(yvo::NodeCreationContext());
      }
    }
    ASSERT_NE(node, nullptr);
    // The same probe list runs for every class, so a missing kind and an extra kind both fail. For
    // example, GMapLocationButton must be true for 1127, 9, 5 and 0 but false for 1108, 1100, 6, 2
    // and 1128.
    for (int32_t kind : {1108, 1100, 1127, 9, 6, 5, 2, 0, 1128}) {
      // The id is streamed so a failure names the probe that disagreed.
      EXPECT_EQ(node->isKindOf(kind), expected.kinds.count(kind) == 1) << kind;
    }
    node->release();
  }
}

TEST(GameClassRegistry, RegistrationKeepsAnExistingCreator) {
  yvo::NodeFactory factory;
  EXPECT_TRUE(registerGameClasses(factory, getLoadedGameClasses()));
  // A second registration of the same table into the same factory still reports success.
  EXPECT_TRUE(registerGameClasses(factory, getLoadedGameClasses()));
  EXPECT_TRUE(factory.isNodeClassRegistered(u"GBurstGravityNode"));
  // GIntroScene is absent from the loaded table, so it stays unknown until the startup table is
  // registered.
  EXPECT_FALSE(factory.isNodeClassRegistered(u"GIntroScene"));
  EXPECT_TRUE(registerGameClasses(factory, getStartupGameClasses()));
  EXPECT_TRUE(factory.isNodeClassRegistered(u"GIntroScene"));
}

}  // namespace
}  // namespace plimova
