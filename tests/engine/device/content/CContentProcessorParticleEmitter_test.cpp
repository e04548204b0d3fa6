/*
 * Checks that one emitter file loaded through the emitter processor gives a BaseEmitter, even when
 * it names RectangleEmitter, and that the emitter takes the Name property from the file.
 */
#include "engine/device/content/CContentProcessorParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/widgets/BaseEmitter.h"
#include "tests/support/ContentProcessorTesting.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

// A single emitter file makes a plain emitter whatever class it names.
TEST(ParticleEmitterProcessorTest, AnEmitterFileMakesABaseEmitter) {
  ProcessorsWorld world;
  world.files->put("fx/one.xml",
                   "<ParticleEmitter Type=\"RectangleEmitter\"><Properties>"
                   "<string Name=\"Name\" Value=\"Solo\"/></Properties></ParticleEmitter>");
  auto emitter = world.load<BaseEmitter>(kContentTypeParticleEmitter, "fx/one.xml");
  ASSERT_TRUE(emitter);
  // The type name is that of the class made, not the Type attribute in the file.
  EXPECT_STREQ("BaseEmitter", emitter->getTypeName());
  // The Name property from the file reaches the emitter.
  EXPECT_EQ("Solo", std::string(emitter->getName().c_str()));
}

}  // namespace
}  // namespace yvo
