#include "engine/device/content/CContentProcessorSound.h"

#include <gtest/gtest.h>

#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/RecordingSound.h"

namespace yvo {
namespace {

using testing::RecordingAudioDriver;

class SoundProcessorTest : public ::testing::Test, public testing::SoundContentWorld {};

TEST_F(SoundProcessorTest, SoundsComeFromTheHeldAudioDriver) {
  auto a = sound("sfx/a.wav");
  ASSERT_TRUE(a);
  EXPECT_EQ(std::vector<std::string>({"sfx/a.wav"}), audio->files);
  EXPECT_FALSE(world.content->save(kContentTypeSound, a.get(), u"out.wav", nullptr));
}

// The cache of sounds goes with the driver; sounds held elsewhere live on, and new ones
// come from the next driver.
TEST_F(SoundProcessorTest, CachedSoundsGoWithTheAudioDriver) {
  auto a = sound("sfx/a.wav");
  auto b = sound("sfx/b.wav");
  ASSERT_TRUE(a && b);
  // Each cached prototype and the copy handed out.
  EXPECT_EQ(4u, audio->board->live.size());

  CEventDeviceAudioDriverRelease release;
  world.deviceSends(&release);
  EXPECT_EQ(nullptr, world.content->findCached(kContentTypeSound, a->getCreationContext()));
  EXPECT_EQ(nullptr, world.content->findCached(kContentTypeSound, b->getCreationContext()));
  EXPECT_EQ(2u, audio->board->live.size());
  EXPECT_EQ(1, a->getRefCount());
  EXPECT_FALSE(sound("sfx/a.wav"));

  auto next = RefPointer<RecordingAudioDriver>::adopt(new RecordingAudioDriver());
  CEventDeviceAudioDriverCreated created(next.get());
  world.deviceSends(&created);
  // Nothing is rebuilt until asked for.
  EXPECT_TRUE(next->files.empty());
  EXPECT_TRUE(sound("sfx/a.wav"));
  EXPECT_EQ(std::vector<std::string>({"sfx/a.wav"}), next->files);
}

}  // namespace
}  // namespace yvo
