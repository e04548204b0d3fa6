#pragma once

namespace yvo {
class NodeFactory;
}

namespace plimova {

// Makes GEllipseSectorNode (and the sector sprite, once it exists) creatable by class name.
// True when every one of them is registered afterwards.
bool registerSectorNodeClasses(yvo::NodeFactory& factory);

}  // namespace plimova
