/*
 * Lists the game's node classes in two static tables. Each row pairs a class name with its
 * creation function and type id. The short table holds the scenes needed at start-up and the long
 * one holds every other class. row builds each entry at compile time, and tableOf wraps an array
 * together with its element count. The two getters hand out these wrappers, and because the arrays
 * have static storage at namespace scope, a table stays valid after the getter returns.
 */
#include "game/program/GameClassRegistry.h"

#include "engine/scene/NodeFactory.h"
#include "game/level/GCharacterNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GConverterNode.h"
#include "game/level/GDeviceNode.h"
#include "game/level/GDrinksMachineNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GRecycleNode.h"
#include "game/level/GSandwichMachineNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/GSuperPadNode.h"
#include "game/map/GBaloonNode.h"
#include "game/map/GCarNode.h"
#include "game/map/GCircularBirdNode.h"
#include "game/map/GCircularMovableNode.h"
#include "game/map/GJumpingRowNode.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapScene.h"
#include "game/map/GPathMovableNode.h"
#include "game/map/GPedestrianNode.h"
#include "game/map/GPlaneNode.h"
#include "game/map/GScooterNode.h"
#include "game/map/GWaveNode.h"
#include "game/menus/GAwardsScene.h"
#include "game/menus/GComicsScene.h"
#include "game/menus/GCreditsScene.h"
#include "game/menus/GDebugStatsScene.h"
#include "game/menus/GHelpScene.h"
#include "game/menus/GIntroScene.h"
#include "game/menus/GLogosScene.h"
#include "game/menus/GMainMenuScene.h"
#include "game/menus/GOptionsScene.h"
#include "game/menus/GSelectPlayerInputNameScene.h"
#include "game/menus/GSelectPlayerScene.h"
#include "game/minigames/GMiniGameBallScene.h"
#include "game/minigames/GMiniGameDanceScene.h"
#include "game/minigames/GMiniGameDrinkScene.h"
#include "game/minigames/GMiniGameRoulScene.h"
#include "game/play/GAwardUnlockedScene.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGameNewClientScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GInGameMenuScene.h"
#include "game/play/GLevelCompletedScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "game/play/GShopListNode.h"
#include "game/widgets/EllipseProgressBarNode.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GBurstGravityNode.h"
#include "game/widgets/GClientMoneyEffectNode.h"
#include "game/widgets/GCounterTextNode.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GHintNode.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GP2PMovableNode.h"
#include "game/widgets/GQueueBoxEffectNode.h"
#include "game/widgets/GSectorSpriteNode.h"
#include "game/widgets/GSelfDestructNode.h"
#include "game/widgets/GSpeedUpNode.h"
#include "game/widgets/GSplineMovableNode.h"
#include "game/widgets/GTwoSpritesProgressBarNode.h"

namespace plimova {

namespace {

// Each row's creation function is the engine's createNodeOf instantiated for Node, and its id is
// Node::kTypeId, so a class has to declare kTypeId to be listed here.
template <typename Node>
constexpr GameClass row(const char16_t* name) {
  // The name is whatever text the row was given; nothing here compares it with the class's own
  // name, so a typo would register the class under the wrong name.
  return {name, &yvo::createNodeOf<Node>, Node::kTypeId};
}

// Kept apart from kLoadedClasses so that these three scenes can be made creatable on their own,
// before the larger table is handed over.
const GameClass kStartupClasses[] = {
    row<GDebugStatsScene>(u"GDebugStatsScene"),
    row<GLogosScene>(u"GLogosScene"),
    row<GIntroScene>(u"GIntroScene"),
};

// Classes are added here, in this order, as they are built.
const GameClass kLoadedClasses[] = {
    row<GMainMenuScene>(u"GMainMenuScene"),
    row<GSelectPlayerScene>(u"GSelectPlayerScene"),
    row<GSelectPlayerInputNameScene>(u"GSelectPlayerInputNameScene"),
    row<GMapLocationButton>(u"GMapLocationButton"),
    row<GMapScene>(u"GMapScene"),
    row<GComicsScene>(u"GComicsScene"),
    row<GLoadingLevelScene>(u"GLoadingLevelScene"),
    row<GGameShopScene>(u"GGameShopScene"),
    row<GShopListNode>(u"GShopListNode"),
    row<GGamePlayScene>(u"GGamePlayScene"),
    row<GEllipseSectorNode>(u"GEllipseSectorNode"),
    row<EllipseProgressBarNode>(u"EllipseProgressBarNode"),
    row<GCounterTextNode>(u"GCounterTextNode"),
    row<GTwoSpritesProgressBarNode>(u"GTwoSpritesProgressBarNode"),
    row<GHintNode>(u"GHintNode"),
    row<GGameBriefingScene>(u"GGameBriefingScene"),
    row<GGameNewClientScene>(u"GGameNewClientScene"),
    row<GLevelCompletedScene>(u"GLevelCompletedScene"),
    row<GAwardsScene>(u"GAwardsScene"),
    row<GHelpScene>(u"GHelpScene"),
    row<GAwardUnlockedScene>(u"GAwardUnlockedScene"),
    row<GSectorSpriteNode>(u"GSectorSpriteNode"),
    row<GInGameMenuScene>(u"GInGameMenuScene"),
    row<GOptionsScene>(u"GOptionsScene"),
    row<GCreditsScene>(u"GCreditsScene"),
    row<GGameLevelScene>(u"GGameLevelScene"),
    row<GCharacterNode>(u"GCharacterNode"),
    row<GHeroNode>(u"GHeroNode"),
    row<GStaffNode>(u"GStaffNode"),
    row<GClientNode>(u"GClientNode"),
    row<GLocationNode>(u"GLocationNode"),
    row<GDeviceNode>(u"GDeviceNode"),
    row<GRecycleNode>(u"GRecycleNode"),
    row<GConverterNode>(u"GConverterNode"),
    row<GSuperPadNode>(u"GSuperPadNode"),
    row<GDrinksMachineNode>(u"GDrinksMachineNode"),
    row<GSandwichMachineNode>(u"GSandwichMachineNode"),
    row<GSelfDestructNode>(u"GSelfDestructNode"),
    row<GSplineMovableNode>(u"GSplineMovableNode"),
    row<GP2PMovableNode>(u"GP2PMovableNode"),
    row<GHipHopHeartsNode>(u"GHipHopHeartsNode"),
    row<GMagnetMovableNode>(u"GMagnetMovableNode"),
    row<GSpeedUpNode>(u"GSpeedUpNode"),
    row<GBoomboxHeartsEffectNode>(u"GBoomboxHeartsEffectNode"),
    row<GClientMoneyEffectNode>(u"GClientMoneyEffectNode"),
    row<GQueueBoxEffectNode>(u"GQueueBoxEffectNode"),
    row<GMiniGameBallScene>(u"GMiniGameBallScene"),
    row<GMiniGameDanceScene>(u"GMiniGameDanceScene"),
    row<GMiniGameRoulScene>(u"GMiniGameRoulScene"),
    row<GMiniGameDrinkScene>(u"GMiniGameDrinkScene"),
    row<GPathMovableNode>(u"GPathMovableNode"),
    row<GCircularBirdNode>(u"GCircularBirdNode"),
    row<GCircularMovableNode>(u"GCircularMovableNode"),
    row<GWaveNode>(u"GWaveNode"),
    row<GScooterNode>(u"GScooterNode"),
    row<GPlaneNode>(u"GPlaneNode"),
    row<GPedestrianNode>(u"GPedestrianNode"),
    row<GBaloonNode>(u"GBaloonNode"),
    row<GBurstGravityNode>(u"GBurstGravityNode"),
    row<GCarNode>(u"GCarNode"),
    row<GJumpingRowNode>(u"GJumpingRowNode"),
};

// N is deduced from the array's declared size, so adding or removing a row needs no count kept by
// hand. Passing a pointer instead of an array does not compile.
template <uint32_t N>
GameClassTable tableOf(const GameClass (&rows)[N]) {
  // The table refers to the static rows and takes its count from N. For example, kStartupClasses
  // gives a table whose count is 3.
  return {rows, N};
}

}  // namespace

// Each call builds a new wrapper over the same static rows, so a caller may keep the table for the
// program's lifetime.
GameClassTable getStartupGameClasses() {
  // The rows keep their declaration order: debug stats, logos, intro.
  return tableOf(kStartupClasses);
}

// The loaded table keeps the order the rows are written in, from GMainMenuScene through
// GJumpingRowNode.
GameClassTable getLoadedGameClasses() {
  // tableOf counts the rows itself, so this table always matches the array's length.
  return tableOf(kLoadedClasses);
}

}  // namespace plimova
