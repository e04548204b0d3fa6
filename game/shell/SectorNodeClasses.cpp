/*
 * Registers the two sector node classes with the factory under their own class names, and returns
 * true only when the factory then knows both names.
 */
#include "game/shell/SectorNodeClasses.h"

#include "engine/scene/NodeFactory.h"
#include "game/shell/GEllipseSectorNode.h"
#include "game/shell/GSectorSpriteNode.h"

namespace plimova {

bool registerSectorNodeClasses(yvo::NodeFactory& factory) {
  factory.registerNodeClass(GEllipseSectorNode::className(), &GEllipseSectorNode::create);
  factory.registerNodeClass(GSectorSpriteNode::className(), &GSectorSpriteNode::create);
  return factory.isNodeClassRegistered(GEllipseSectorNode::className()) &&
         factory.isNodeClassRegistered(GSectorSpriteNode::className());
}

}  // namespace plimova
