#pragma once

namespace yvo {
class NodeFactory;
}

namespace plimova {

// Makes the effect and mover nodes creatable by their class names from scene files and
// templates: GSelfDestructNode, GSplineMovableNode, GP2PMovableNode, GHipHopHeartsNode,
// GMagnetMovableNode, GSpeedUpNode, GBoomboxHeartsEffectNode, GClientMoneyEffectNode,
// GQueueBoxEffectNode and GBurstGravityNode, in this order. A name the factory already knows
// keeps its creator. True when every one of them is registered afterwards.
bool registerEffectNodeClasses(yvo::NodeFactory& factory);
// The same on the engine's factory.
bool registerEffectNodeClasses();

}  // namespace plimova
