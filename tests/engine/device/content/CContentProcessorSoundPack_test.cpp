/*
 * Checks that a sound pack loaded through the content world gets one cue per SoundCue element, is
 * cached by its path, and yields no pack when the XML read is refused. It also checks that saving
 * a pack succeeds and leaves an empty file.
 */
#include "engine/device/content/CContentProcessorSoundPack.h"

#include <gtest/gtest.h>

#include "engine/audio/CSoundPack.h"
#include "tests/support/ContentProcessorTesting.h"

namespace yvo {
namespace {

class SoundPackProcessorTest : public ::testing::Test, public testing::SoundContentWorld {};

TEST_F(SoundPackProcessorTest, ASoundPackReadsItsSoundsBesideItself) {
  world.files->put("sfx/pack.xml",
                   "<SoundPack><SoundCue Name=\"Click\"><Sound Filename=\"a.wav\"/></SoundCue>"
                   "<SoundCue Name=\"Boom\"><Sound Filename=\"b.wav\"/></SoundCue></SoundPack>");
  auto pack = world.load<CSoundPack>(kContentTypeSoundPack, "sfx/pack.xml");
  ASSERT_TRUE(pack);
  EXPECT_EQ(2u, pack->getCueCount());
  // Sound names resolve beside the pack: "a.wav" under "sfx/pack.xml" is asked for as "sfx/a.wav",
  // in cue order.
  EXPECT_EQ(std::vector<std::string>({"sfx/a.wav", "sfx/b.wav"}), audio->files);
  EXPECT_EQ(1u, world.content->getBasePathCount());
  // A second load of the same path returns the cached object.
  EXPECT_EQ(pack.get(), world.load<CSoundPack>(kContentTypeSoundPack, "sfx/pack.xml").get());

  world.files->refuseXml = true;
  world.files->put("sfx/other.xml", "<SoundPack/>");
  EXPECT_FALSE(world.load<CSoundPack>(kContentTypeSoundPack, "sfx/other.xml"));
}

TEST_F(SoundPackProcessorTest, SavingASoundPackWritesAnEmptyFileAndSucceeds) {
  world.files->put("sfx/pack.xml", "<SoundPack/>");
  auto pack = world.load<CSoundPack>(kContentTypeSoundPack, "sfx/pack.xml");
  ASSERT_TRUE(pack);
  world.files->put("out/pack.xml", "old text");
  EXPECT_TRUE(world.content->save(kContentTypeSoundPack, pack.get(), u"out/pack.xml", nullptr));
  EXPECT_EQ("", world.files->written("out/pack.xml"));
}

}  // namespace
}  // namespace yvo
