/*
 * Registers the effect and mover node classes with a node factory. Each table entry pairs a
 * class's static className function with its create function. The loop registers each pair and
 * then asks the factory whether the name is known, so one failed registration makes the result
 * false without stopping the rest.
 */
#include "game/widgets/EffectNodeClasses.h"

#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GBurstGravityNode.h"
#include "game/widgets/GClientMoneyEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GP2PMovableNode.h"
#include "game/widgets/GQueueBoxEffectNode.h"
#include "game/widgets/GSelfDestructNode.h"
#include "game/widgets/GSpeedUpNode.h"
#include "game/widgets/GSplineMovableNode.h"

namespace plimova {

namespace {

struct NodeClass {
  const yvo::WString& (*name)();
  yvo::NodeCreator creator;
};

template <typename Node>
NodeClass nodeClass() {
  return {&Node::className, &Node::create};
}

}  // namespace

bool registerEffectNodeClasses(yvo::NodeFactory& factory) {
  const NodeClass classes[] = {
      nodeClass<GSelfDestructNode>(),        nodeClass<GSplineMovableNode>(),
      nodeClass<GP2PMovableNode>(),          nodeClass<GHipHopHeartsNode>(),
      nodeClass<GMagnetMovableNode>(),       nodeClass<GSpeedUpNode>(),
      nodeClass<GBoomboxHeartsEffectNode>(), nodeClass<GClientMoneyEffectNode>(),
      nodeClass<GQueueBoxEffectNode>(),      nodeClass<GBurstGravityNode>(),
  };
  bool all = true;
  for (const NodeClass& entry : classes) {
    factory.registerNodeClass(entry.name(), entry.creator);
    // The check comes before && so it runs for every entry, even after an earlier failure.
    all = factory.isNodeClassRegistered(entry.name()) && all;
  }
  return all;
}

bool registerEffectNodeClasses() {
  yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
  // Without an engine factory nothing is registered and the result is false.
  return factory && registerEffectNodeClasses(*factory);
}

}  // namespace plimova
