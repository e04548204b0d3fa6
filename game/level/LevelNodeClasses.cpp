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

namespace {

template <typename Node>
yvo::BaseNode* createNode(const yvo::NodeCreationContext& context) {
  return new Node(context);
}

}  // namespace

bool registerLevelNodeClasses(yvo::NodeFactory& factory) {
  bool all = true;
  all &= factory.registerNodeClass(u"GGameLevelScene", &createNode<GGameLevelScene>);
  all &= factory.registerNodeClass(u"GObjectNode", &createNode<GObjectNode>);
  all &= factory.registerNodeClass(u"GCharacterNode", &createNode<GCharacterNode>);
  all &= factory.registerNodeClass(u"GLocationNode", &createNode<GLocationNode>);
  all &= factory.registerNodeClass(u"GClientNode", &createNode<GClientNode>);
  all &= factory.registerNodeClass(u"GStaffNode", &createNode<GStaffNode>);
  all &= factory.registerNodeClass(u"GHeroNode", &createNode<GHeroNode>);
  all &= factory.registerNodeClass(u"GDeviceNode", &createNode<GDeviceNode>);
  all &= factory.registerNodeClass(u"GConverterNode", &createNode<GConverterNode>);
  all &= factory.registerNodeClass(u"GRecycleNode", &createNode<GRecycleNode>);
  all &= factory.registerNodeClass(u"GDrinksMachineNode", &createNode<GDrinksMachineNode>);
  all &= factory.registerNodeClass(u"GSandwichMachineNode", &createNode<GSandwichMachineNode>);
  all &= factory.registerNodeClass(u"GSuperPadNode", &createNode<GSuperPadNode>);
  return all;
}

}  // namespace plimova
