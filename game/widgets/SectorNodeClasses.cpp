/*
 * Registers the two sector node classes with the node factory under their class names, then checks
 * both names. If either registration did not take hold, the function returns false.
 */
#include "game/widgets/SectorNodeClasses.h"

#include "engine/scene/NodeFactory.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GSectorSpriteNode.h"

namespace plimova {

bool registerSectorNodeClasses(yvo::NodeFactory& factory) {
  factory.registerNodeClass(GEllipseSectorNode::className(), &GEllipseSectorNode::create);
  factory.registerNodeClass(GSectorSpriteNode::className(), &GSectorSpriteNode::create);
  return factory.isNodeClassRegistered(GEllipseSectorNode::className()) &&
         factory.isNodeClassRegistered(GSectorSpriteNode::className());
}

}  // namespace plimova
