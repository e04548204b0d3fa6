/*
 * Holds the game's node classes in two static tables and registers a table with a node factory.
 * Each row pairs a class name with a creation function and a type id. createNode and row build the
 * rows at compile time, tableOf wraps an array with its deduced length, and the getters hand out
 * the start-up and loaded tables. registerGameClasses walks one of these tables in order and
 * reports whether every name in it ended up known to the factory.
 */
#include "game/shell/GameClassRegistry.h"

#include "game/extras/GBaloonNode.h"
#include "game/extras/GBoomboxHeartsEffectNode.h"
#include "game/extras/GBurstGravityNode.h"
#include "game/extras/GCarNode.h"
#include "game/extras/GCircularBirdNode.h"
#include "game/extras/GCircularMovableNode.h"
#include "game/extras/GClientMoneyEffectNode.h"
#include "game/extras/GHipHopHeartsNode.h"
#include "game/extras/GJumpingRowNode.h"
#include "game/extras/GMagnetMovableNode.h"
#include "game/extras/GMiniGameBallScene.h"
#include "game/extras/GMiniGameDanceScene.h"
#include "game/extras/GMiniGameDrinkScene.h"
#include "game/extras/GMiniGameRoulScene.h"
#include "game/extras/GP2PMovableNode.h"
#include "game/extras/GPathMovableNode.h"
#include "game/extras/GPedestrianNode.h"
#include "game/extras/GPlaneNode.h"
#include "game/extras/GQueueBoxEffectNode.h"
#include "game/extras/GScooterNode.h"
#include "game/extras/GSelfDestructNode.h"
#include "game/extras/GSpeedUpNode.h"
#include "game/extras/GSplineMovableNode.h"
#include "game/extras/GWaveNode.h"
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
#include "game/shell/EllipseProgressBarNode.h"
#include "game/shell/GAwardUnlockedScene.h"
#include "game/shell/GAwardsScene.h"
#include "game/shell/GComicsScene.h"
#include "game/shell/GCounterTextNode.h"
#include "game/shell/GCreditsScene.h"
#include "game/shell/GDebugStatsScene.h"
#include "game/shell/GEllipseSectorNode.h"
#include "game/shell/GGameBriefingScene.h"
#include "game/shell/GGameNewClientScene.h"
#include "game/shell/GGamePlayScene.h"
#include "game/shell/GHelpScene.h"
#include "game/shell/GHintNode.h"
#include "game/shell/GInGameMenuScene.h"
#include "game/shell/GIntroScene.h"
#include "game/shell/GLevelCompletedScene.h"
#include "game/shell/GLoadingLevelScene.h"
#include "game/shell/GLogosScene.h"
#include "game/shell/GMainMenuScene.h"
#include "game/shell/GMapLocationButton.h"
#include "game/shell/GMapScene.h"
#include "game/shell/GOptionsScene.h"
#include "game/shell/GSectorSpriteNode.h"
#include "game/shell/GSelectPlayerInputNameScene.h"
#include "game/shell/GSelectPlayerScene.h"
#include "game/shell/GTwoSpritesProgressBarNode.h"

namespace plimova {

namespace {

// This template is the creation function of every row. It makes a new node of the class from the
// context alone, with no parent or scene manager, so Node must be constructible from a context by
// itself.
template <typename Node>
yvo::BaseNode* createNode(const yvo::NodeCreationContext& context) {
  return new Node(context);
}

// The id comes from Node::kTypeId, so a class without that constant cannot be listed. The name is
// hand-written and is not checked against the class's own name.
template <typename Node>
constexpr GameClass row(const char16_t* name) {
  return {name, &createNode<Node>, Node::kTypeId};
}

// Three scenes kept apart from kLoadedClasses so they can be registered by themselves, ahead of
// the larger table.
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

// N is deduced from the array's declared size, so rows can be added without keeping a count. For
// example, kStartupClasses yields a count of 3.
template <uint32_t N>
GameClassTable tableOf(const GameClass (&rows)[N]) {
  return {rows, N};
}

}  // namespace

// Each call returns a new wrapper over the same static rows; it stays valid for the program's
// lifetime.
GameClassTable getStartupGameClasses() {
  return tableOf(kStartupClasses);
}

// The rows come out in the order they are written in kLoadedClasses.
GameClassTable getLoadedGameClasses() {
  return tableOf(kLoadedClasses);
}

// Registers each row under its name, in table order, then asks the factory whether that name is
// now known. A failure does not stop the loop, so later rows are still registered. The result is
// true only when every row checks out, and it is true for an empty table.
bool registerGameClasses(yvo::NodeFactory& factory, const GameClassTable& table) {
  bool all = true;
  for (uint32_t i = 0; i < table.count; ++i) {
    const yvo::WString name(table.rows[i].name);
    // The return value of registerNodeClass is not used; success is judged by the lookup on the
    // next line, which asks only whether the name is known.
    factory.registerNodeClass(name, table.rows[i].create);
    // The lookup sits to the left of && so it runs for every row even after an earlier failure;
    // all only accumulates the results. For example, if the second of three rows fails, all ends
    // false and the third row is still registered.
    all = factory.isNodeClassRegistered(name) && all;
  }
  return all;
}

}  // namespace plimova
