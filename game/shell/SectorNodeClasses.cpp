#include "game/shell/SectorNodeClasses.h"

#include "engine/scene/NodeFactory.h"
#include "game/shell/GEllipseSectorNode.h"

namespace plimova {

bool registerSectorNodeClasses(yvo::NodeFactory& factory) {
  factory.registerNodeClass(GEllipseSectorNode::className(), &GEllipseSectorNode::create);
  return factory.isNodeClassRegistered(GEllipseSectorNode::className());
}

}  // namespace plimova
