/*
 * Checks that the engine services object returns one shared instance across calls and that this
 * instance provides a working property type registry, random generator, emitter factory and node
 * factory.
 */
#include "engine/scene/CEngineServices.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyTypeRegistry.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/widgets/CEmitterFactory.h"

namespace yvo {
namespace {

TEST(CEngineServicesTest, OneInstanceHoldsTheRegistryAndTheGenerator) {
  CEngineServices* services = CEngineServices::getInstance();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(CEngineServices::getInstance(), services);
  ASSERT_NE(services->getPropertyTypeRegistry(), nullptr);
  ASSERT_NE(services->getRandom(), nullptr);
  // Creating an "int" property through the shared registry must give type id 1, so the registry is
  // filled with types and not only allocated.
  EXPECT_EQ(services->getPropertyTypeRegistry()->create(u"int", nullptr)->getTypeId(), 1);
}

TEST(CEngineServicesTest, HoldsTheFactoriesScenesAndParticlesUse) {
  CEngineServices* services = CEngineServices::getInstance();
  ASSERT_NE(services->getEmitterFactory(), nullptr);
  NodeFactory* factory = services->getNodeFactory();
  ASSERT_NE(factory, nullptr);
  // createNode returns a node with its first reference already counted, so adopt takes over that
  // reference without adding another.
  auto node = RefPointer<BaseNode>::adopt(factory->createNode(u"BaseNode", NodeCreationContext()));
  ASSERT_NE(node.get(), nullptr);
  // A plain BaseNode reports type id 0, which every other node kind also accepts as a base kind.
  EXPECT_EQ(node->getTypeId(), 0);
}

}  // namespace
}  // namespace yvo
