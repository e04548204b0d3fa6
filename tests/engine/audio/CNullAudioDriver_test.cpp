/*
 * Tests that the null audio driver makes no sound sources, ignores activation and frame updates,
 * keeps a settable streaming threshold, and holds references to the files manager and loaders
 * registry it is given. The fixture writes one small WAV file into a fresh temporary folder and
 * removes both after each test. RecordingDriver overrides the file-based creation slot and the
 * frame-update slot. This shows that createSound opens the path through the files manager, hands
 * the open file and the context to createSoundFromFile, and then releases the file. It also shows
 * that a frame-update event dispatched to the driver reaches onFrameUpdate, while other events of
 * its categories go unhandled.
 */
#include "engine/audio/CNullAudioDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/ISoundSource.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/SoundTestFiles.h"

namespace yvo {
namespace {

using namespace testing_sounds;

// A folder holding one valid WAV file, removed with the fixture.
class NullAudioDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array rather than
    // a string literal; the assertion ends SetUp if no folder could be made.
    char pattern[] = "/tmp/null_audio_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    wavPath_ = folder_ + "/tone.wav";
    // Mono, 8000 Hz, 16-bit, so the file is a 44-byte header plus the 64 sample bytes, which a
    // later test reads back through getSize.
    const Bytes bytes = simpleWav(1, 8000, 16, rampSamples(64));
    FILE* f = std::fopen(wavPath_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // adopt takes over the reference the new object starts with, so each member holds a count of
    // 1; the reference-count test counts up from this.
    files_ = RefPointer<CFilesManager>::adopt(new CFilesManager());
    loaders_ = RefPointer<CSoundLoadersRegistry>::adopt(new CSoundLoadersRegistry());
  }
  void TearDown() override {
    // The file goes first because rmdir fails on a folder that still holds anything.
    std::remove(wavPath_.c_str());
    rmdir(folder_.c_str());
  }

  std::string folder_;
  std::string wavPath_;
  RefPointer<CFilesManager> files_;
  RefPointer<CSoundLoadersRegistry> loaders_;
};

TEST_F(NullAudioDriver, MakesNoSoundAndStoresOnlyItsThreshold) {
  RefPointer<CNullAudioDriver> driver = RefPointer<CNullAudioDriver>::adopt(
      new CNullAudioDriver(CDeviceParameters(), files_.get(), loaders_.get()));
  EXPECT_STREQ(driver->getDescription().c_str(), "Null audio device");
  EXPECT_FALSE(driver->isActive());
  driver->setActive(true);
  EXPECT_FALSE(driver->isActive());
  EXPECT_EQ(driver->getCategoryMask(), kEventCategoryDevice | kEventCategorySystem);

  EXPECT_EQ(driver->getStreamingThreshold(), 0x40000u);
  // Both extremes and a return to the default read back unchanged, so the setter neither clamps
  // nor rejects a value.
  for (uint32_t threshold : {0u, 0xFFFFFFFFu, 0x40000u}) {
    driver->setStreamingThreshold(threshold);
    EXPECT_EQ(driver->getStreamingThreshold(), threshold);
  }

  // A sound file that the loaders decode still gives no source: the game runs silently.
  RefPointer<IReadableFile> file =
      RefPointer<IReadableFile>::adopt(files_->openReadFile(WString(wavPath_.c_str())));
  ASSERT_NE(file.get(), nullptr);
  // Even a file that opens and holds a valid WAV gives null here.
  EXPECT_EQ(driver->createSoundFromFile(file.get(), NodeCreationContext()), nullptr);
  EXPECT_EQ(driver->createSound(WString(wavPath_.c_str()), NodeCreationContext()), nullptr);
  EXPECT_EQ(driver->createSound(WString((folder_ + "/missing.wav").c_str()), NodeCreationContext()),
            nullptr);

  CEventSystemFrameUpdate update(20);
  EXPECT_FALSE(driver->onFrameUpdate(&update));
  EXPECT_FALSE(driver->handle(kDispatchSelf, &update));
}

TEST_F(NullAudioDriver, HoldsTheFilesManagerAndTheLoadersWhileItLives) {
  CNullAudioDriver* driver =
      new CNullAudioDriver(CDeviceParameters(), files_.get(), loaders_.get());
  EXPECT_EQ(driver->getFilesManager(), files_.get());
  EXPECT_EQ(driver->getSoundLoaders(), loaders_.get());
  // Constructing the driver retains both objects, taking each count from the fixture's 1 to 2;
  // release below brings them back to 1.
  EXPECT_EQ(files_->getRefCount(), 2);
  EXPECT_EQ(loaders_->getRefCount(), 2);
  driver->release();
  EXPECT_EQ(files_->getRefCount(), 1);
  EXPECT_EQ(loaders_->getRefCount(), 1);

  // With no files manager the driver has nothing to open a path with, and createSound gives null
  // instead of failing.
  CNullAudioDriver* bare = new CNullAudioDriver(CDeviceParameters(), nullptr, nullptr);
  EXPECT_EQ(bare->createSound(u"anything.wav", NodeCreationContext()), nullptr);
  bare->release();
}

// A driver that makes sound the way a real one does: only the file-based slot differs.
class RecordingDriver : public CNullAudioDriver {
 public:
  using CNullAudioDriver::CNullAudioDriver;

  ISoundSource* createSoundFromFile(IReadableFile* file,
                                    const NodeCreationContext& context) override {
    // retain adds a reference, unlike adopt, so the recorded file outlives the driver's own
    // release of it.
    seenFile = RefPointer<IReadableFile>::retain(file);
    seenPath = String(context.getPath().c_str()).c_str();
    return new testing::FakeSound(context);
  }
  bool onFrameUpdate(CEventSystemFrameUpdate* event) override {
    // Sums the elapsed time of every update that reaches this slot, so a later check can tell
    // whether an event was routed here.
    updates += int32_t(event->elapsed);
    return true;
  }

  RefPointer<IReadableFile> seenFile;
  std::string seenPath;
  int32_t updates = 0;
};

TEST_F(NullAudioDriver, CreateSoundOpensThePathAndDropsTheFileAfterTheFileSlot) {
  RefPointer<RecordingDriver> driver = RefPointer<RecordingDriver>::adopt(
      new RecordingDriver(CDeviceParameters(), files_.get(), loaders_.get()));
  NodeCreationContext context;
  context.init(nullptr, u"sounds/tone.wav");
  RefPointer<ISoundSource> sound =
      RefPointer<ISoundSource>::adopt(driver->createSound(WString(wavPath_.c_str()), context));
  ASSERT_NE(sound.get(), nullptr);
  ASSERT_NE(driver->seenFile.get(), nullptr);
  // 44 header bytes plus 64 sample bytes from the fixture's WAV.
  EXPECT_EQ(driver->seenFile->getSize(), 44 + 64);
  EXPECT_EQ(driver->seenPath, "sounds/tone.wav");
  // Only the recording's reference is left: the driver released the file it opened.
  EXPECT_EQ(driver->seenFile->getRefCount(), 1);

  // Clearing the record first means a null after the missing-file call shows that the file slot
  // was never called when the open failed.
  driver->seenFile.reset();
  EXPECT_EQ(driver->createSound(WString((folder_ + "/missing.wav").c_str()), context), nullptr);
  EXPECT_EQ(driver->seenFile.get(), nullptr);
}

TEST_F(NullAudioDriver, FrameUpdateEventReachesTheVirtualSlot) {
  RefPointer<RecordingDriver> driver = RefPointer<RecordingDriver>::adopt(
      new RecordingDriver(CDeviceParameters(), files_.get(), loaders_.get()));
  CEventSystemFrameUpdate update(33);
  EXPECT_TRUE(driver->accepts(&update));
  // handle routes the frame update to onFrameUpdate and returns that override's true; with the
  // base class it returned false.
  EXPECT_TRUE(driver->handle(kDispatchSelf, &update));
  EXPECT_EQ(driver->updates, 33);
  // Other events of its categories pass by.
  CEventSystemFrameRender render;
  // A frame render event is in the driver's categories but is not passed to onFrameUpdate, so the
  // total stays at 33.
  EXPECT_FALSE(driver->handle(kDispatchSelf, &render));
  CEventDeviceAudioDriverCreated created(driver.get());
  EXPECT_TRUE(driver->accepts(&created));
  EXPECT_FALSE(driver->handle(kDispatchSelf, &created));
  EXPECT_EQ(driver->updates, 33);
}

}  // namespace
}  // namespace yvo
