/*
 * Registers thirteen game node classes with the engine's node factory, each under its own class
 * name and paired with createNodeOf for that type, so that asking the factory for one of these
 * names makes a node of the matching class. The function reports whether every registration
 * succeeded.
 */
#include "game/level/LevelNodeClasses.h"

#include "engine/scene/NodeFactory.h"
#include "game/level/GCharacterNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GConverterNode.h"
#include "game/level/GDeviceNode.h"
#include "game/level/GDrinksMachineNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GObjectNode.h"
#include "game/level/GRecycleNode.h"
#include "game/level/GSandwichMachineNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/GSuperPadNode.h"

namespace plimova {

bool registerLevelNodeClasses(yvo::NodeFactory& factory) {
  // Combining with &= rather than && keeps every registerNodeClass call running after an earlier
  // one fails; all stays true only if each of the thirteen calls returned true.
  bool all = true;
  all &= factory.registerNodeClass(u"GGameLevelScene", &yvo::createNodeOf<GGameLevelScene>);
  all &= factory.registerNodeClass(u"GObjectNode", &yvo::createNodeOf<GObjectNode>);
  all &= factory.registerNodeClass(u"GCharacterNode", &yvo::createNodeOf<GCharacterNode>);
  all &= factory.registerNodeClass(u"GLocationNode", &yvo::createNodeOf<GLocationNode>);
  all &= factory.registerNodeClass(u"GClientNode", &yvo::createNodeOf<GClientNode>);
  all &= factory.registerNodeClass(u"GStaffNode", &yvo::createNodeOf<GStaffNode>);
  all &= factory.registerNodeClass(u"GHeroNode", &yvo::createNodeOf<GHeroNode>);
  all &= factory.registerNodeClass(u"GDeviceNode", &yvo::createNodeOf<GDeviceNode>);
  all &= factory.registerNodeClass(u"GConverterNode", &yvo::createNodeOf<GConverterNode>);
  all &= factory.registerNodeClass(u"GRecycleNode", &yvo::createNodeOf<GRecycleNode>);
  all &= factory.registerNodeClass(u"GDrinksMachineNode", &yvo::createNodeOf<GDrinksMachineNode>);
  all &=
      factory.registerNodeClass(u"GSandwichMachineNode", &yvo::createNodeOf<GSandwichMachineNode>);
  all &= factory.registerNodeClass(u"GSuperPadNode", &yvo::createNodeOf<GSuperPadNode>);
  return all;
}

}  // namespace plimova
