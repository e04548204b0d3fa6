#pragma once

namespace yvo {
class NodeFactory;
}

namespace plimova {

// Makes GEllipseSectorNode and GSectorSpriteNode creatable by class name.
// True when every one of them is registered afterwards.
bool registerSectorNodeClasses(yvo::NodeFactory& factory);

}  // namespace plimova
