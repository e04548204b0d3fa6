/*
 * Tests how a client config reads its per-resource service times from XML and how
 * findResourceTiming finds an entry by name id. A lookup returns null for a resource with no
 * entry, for an id of -1, and for a client with no timings block.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/files/IXmlStreamReader.h"
#include "game/level/ClientConfig.h"
#include "tests/game/level/LevelTesting.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace {

// Parses one <Client> element into a fresh config and releases the reader before returning.
yvo::RefPointer<ClientConfig> timingClient(const std::string& xml) {
  auto config = yvo::RefPointer<ClientConfig>::adopt(new ClientConfig());
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(xml);
  config->read(*reader);
  reader->release();
  return config;
}

TEST(ClientResourceTimingTest, FindsTheEntryOfTheResourceOrNone) {
  auto config = timingClient(
      R"(<Client><Name Value="Girl"/><ResourceTimings>
           <Resource Name="TimingDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
           <Resource Name="TimingWater" ServedBySelfTime="0"/>
         </ResourceTimings></Client>)");
  const ResourceTiming* dance = config->findResourceTiming(testing::nameId("TimingDance"));
  ASSERT_NE(dance, nullptr);
  EXPECT_EQ(dance->servedByStaffTime, 2000);
  EXPECT_EQ(dance->servedBySelfTime, 5000);
  const ResourceTiming* water = config->findResourceTiming(testing::nameId("TimingWater"));
  ASSERT_NE(water, nullptr);
  // The water entry gives no staff time, so that field reads as 0.
  EXPECT_EQ(water->servedByStaffTime, 0);
  EXPECT_EQ(config->findResourceTiming(testing::nameId("TimingMassage")), nullptr);
  // -1 names no resource, so the lookup finds nothing.
  EXPECT_EQ(config->findResourceTiming(-1), nullptr);
}

TEST(ClientResourceTimingTest, AClientWithoutTimingsServesNothing) {
  // With no <ResourceTimings> block at all, any lookup returns null.
  auto config = timingClient(R"(<Client><Name Value="Boy"/></Client>)");
  EXPECT_EQ(config->findResourceTiming(testing::nameId("TimingDance")), nullptr);
}

}  // namespace
}  // namespace plimova
