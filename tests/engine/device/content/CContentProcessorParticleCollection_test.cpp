/*
 * Tests the particle collection and particle emitter processors on a shared XML file with two
 * emitters. A collection load must make every emitter in the file and leave one base path, yet
 * each load gives a new collection. Once XML is refused, neither type loads. Both types refuse to
 * save and log the same particle collection warning, naming the target path.
 */
#include "engine/device/content/CContentProcessorParticleCollection.h"

#include <gtest/gtest.h>

#include "engine/device/content/CContentProcessorParticleEmitter.h"
#include "engine/widgets/BaseEmitter.h"
#include "engine/widgets/ParticleCollection.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

// Each emitter is later found by the Name value in its Properties block, Fizz and Confetti.
const char kCollection[] =
    "<?xml version=\"1.0\"?>\n"
    "<ParticleCollection>\n"
    " <ParticleEmitter Type=\"PointEmitter\">\n"
    "  <Properties><string Name=\"Name\" Value=\"Fizz\"/></Properties>\n"
    " </ParticleEmitter>\n"
    " <ParticleEmitter Type=\"RectangleEmitter\">\n"
    "  <Properties><string Name=\"Name\" Value=\"Confetti\"/></Properties>\n"
    " </ParticleEmitter>\n"
    "</ParticleCollection>\n";

TEST(ParticleProcessorsTest, CollectionsLoadWithTheirEmittersAndAreNotCached) {
  ProcessorsWorld world;
  world.files->put("fx/all.xml", kCollection);
  auto first = world.load<ParticleCollection>(kContentTypeParticleCollection, "fx/all.xml");
  ASSERT_TRUE(first);
  EXPECT_EQ(2u, first->getEmitterCount());
  EXPECT_NE(nullptr, first->findEmitter(String("Fizz")));
  EXPECT_NE(nullptr, first->findEmitter(String("Confetti")));
  EXPECT_EQ(1u, world.content->getBasePathCount());
  auto second = world.load<ParticleCollection>(kContentTypeParticleCollection, "fx/all.xml");
  ASSERT_TRUE(second);
  // Two loads of one path give two objects, which shows collections are not cached.
  EXPECT_NE(first.get(), second.get());
}

TEST(ParticleProcessorsTest, NothingLoadsWithoutXml) {
  ProcessorsWorld world;
  world.files->put("fx/all.xml", kCollection);
  world.files->refuseXml = true;
  EXPECT_FALSE(world.load<ParticleCollection>(kContentTypeParticleCollection, "fx/all.xml"));
  // The emitter processor reads XML as well, so it fails the same way.
  EXPECT_FALSE(world.load<BaseEmitter>(kContentTypeParticleEmitter, "fx/all.xml"));
}

TEST(ParticleProcessorsTest, NeitherTypeSaves) {
  ProcessorsWorld world;
  world.files->put("fx/all.xml", kCollection);
  // A bare ParticleEmitter element is enough to give an emitter to try to save.
  world.files->put("fx/one.xml", "<ParticleEmitter/>");
  auto collection = world.load<ParticleCollection>(kContentTypeParticleCollection, "fx/all.xml");
  auto emitter = world.load<BaseEmitter>(kContentTypeParticleEmitter, "fx/one.xml");
  ASSERT_TRUE(collection && emitter);
  // Both cases expect the collection's message: the emitter processor logs that same text, with
  // its own path.
  const struct {
    ContentTypeCode type;
    IContent* content;
    const char16_t* path;
    const char* message;
  } cases[] = {{kContentTypeParticleCollection, collection.get(), u"out/all.xml",
                "WRN: Particle collection can't be saved: out/all.xml"},
               {kContentTypeParticleEmitter, emitter.get(), u"out/one.xml",
                "WRN: Particle collection can't be saved: out/one.xml"}};
  for (const auto& entry : cases) {
    const std::string log = testing_images::quietly(
        [&] { EXPECT_FALSE(world.content->save(entry.type, entry.content, entry.path, nullptr)); });
    EXPECT_NE(std::string::npos, log.find(entry.message)) << log;
  }
}

}  // namespace
}  // namespace yvo
