#include "engine/scene/CEngineServices.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyTypeRegistry.h"
#include "engine/foundation/CRandom.h"

namespace yvo {
namespace {

TEST(CEngineServicesTest, OneInstanceHoldsTheRegistryAndTheGenerator) {
  CEngineServices* services = CEngineServices::getInstance();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(CEngineServices::getInstance(), services);
  ASSERT_NE(services->getPropertyTypeRegistry(), nullptr);
  ASSERT_NE(services->getRandom(), nullptr);
  EXPECT_EQ(services->getPropertyTypeRegistry()->create(u"int", nullptr)->getTypeId(), 1);
}

}  // namespace
}  // namespace yvo
