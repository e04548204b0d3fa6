/*
 * Registers the ten effect node classes with the engine's node factory, pairing each class's
 * static name function with its create function. One overload takes the factory; the other fetches
 * it from the engine services and returns false when there is none.
 */
#include "game/extras/EffectNodeClasses.h"

#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/extras/GBoomboxHeartsEffectNode.h"
#include "game/extras/GBurstGravityNode.h"
#include "game/extras/GClientMoneyEffectNode.h"
#include "game/extras/GHipHopHeartsNode.h"
#include "game/extras/GMagnetMovableNode.h"
#include "game/extras/GP2PMovableNode.h"
#include "game/extras/GQueueBoxEffectNode.h"
#include "game/extras/GSelfDestructNode.h"
#include "game/extras/GSpeedUpNode.h"
#include "game/extras/GSplineMovableNode.h"

namespace plimova {

namespace {

// Holds a pointer to the class's name function rather than the name, so the name is fetched at
// registration.
struct NodeClass {
  const yvo::WString& (*name)();
  yvo::NodeCreator creator;
};

// Node must offer static className and create members that fit these two pointer types.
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
  // A failed class does not stop the loop. The registry check runs for every class before it is
  // combined, and the result is true only if all ten report registered.
  bool all = true;
  for (const NodeClass& entry : classes) {
    factory.registerNodeClass(entry.name(), entry.creator);
    all = factory.isNodeClassRegistered(entry.name()) && all;
  }
  return all;
}

bool registerEffectNodeClasses() {
  yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
  // A null factory yields false and registers nothing.
  return factory && registerEffectNodeClasses(*factory);
}

}  // namespace plimova
