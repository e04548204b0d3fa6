/*
 * Tests the content processors manager. Construction builds ten processors in a fixed order, each
 * with its type code, category mask and device event order, and the manager's list is the only
 * holder of each. Registering a second processor for a present type logs a warning and is ignored,
 * a new type is appended, and null services are accepted. Driver release and creation events reach
 * the manager's own handling and then only the processors whose category mask meets the event's
 * category.
 */
#include "engine/device/content/CContentProcessorsManager.h"

#include <gtest/gtest.h>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/device/content/CContentProcessorAtlasTexture.h"
#include "engine/device/content/CContentProcessorFont.h"
#include "engine/device/content/CContentProcessorImageTexture.h"
#include "engine/device/content/CContentProcessorSound.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/scene/NodeFactory.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/FakeContentProcessors.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::FakeContentProcessor;
using testing::TextureMakingDriver;
using testing::XmlFilesManager;

// A manager over a texture-making driver, the null audio driver and memory files.
class ProcessorsManagerTest : public ::testing::Test {
 protected:
  // The manager is declared last, so the four services it receives are already built when its
  // initializer runs; each RefPointer adopts its new object.
  ProcessorsManagerTest()
      : video(RefPointer<TextureMakingDriver>::adopt(new TextureMakingDriver(1))),
        audio(RefPointer<CNullAudioDriver>::adopt(
            new CNullAudioDriver(CDeviceParameters(), nullptr, nullptr))),
        files(RefPointer<XmlFilesManager>::adopt(new XmlFilesManager())),
        factory(RefPointer<NodeFactory>::adopt(new NodeFactory())),
        manager(RefPointer<CContentProcessorsManager>::adopt(
            new CContentProcessorsManager(video.get(), audio.get(), files.get(), factory.get()))) {}

  template <typename T>
  T* processor(ContentTypeCode code) {
    // Yields null when the processor for the code is of another class or absent, which the callers
    // assert against.
    return dynamic_cast<T*>(manager->getProcessor(code));
  }

  RefPointer<TextureMakingDriver> video;
  RefPointer<CNullAudioDriver> audio;
  RefPointer<XmlFilesManager> files;
  RefPointer<NodeFactory> factory;
  RefPointer<CContentProcessorsManager> manager;
};

TEST_F(ProcessorsManagerTest, HoldsTheTenProcessorsInOrderAsTheOnlyOwner) {
  struct Expected {
    ContentTypeCode code;
    uint32_t decimal;
    uint32_t mask;
    int32_t order;
  };
  // Rows follow the manager's registration order; the decimal column checks the numeric value of
  // each code constant.
  const Expected expected[] = {
      {kContentTypeImageTexture, 2019914857u, 1, 1},
      {kContentTypeAtlasTexture, 2019914849u, 1, 0},
      {kContentTypeAtlasCollection, 1668838497u, 0, 0},
      {kContentTypeImage, 1734438249u, 0, 0},
      {kContentTypeSceneNode, 1685024371u, 0, 0},
      {kContentTypeFont, 1953394534u, 1, 0},
      {kContentTypeParticleCollection, 1668575856u, 0, 0},
      {kContentTypeParticleEmitter, 1953326448u, 0, 0},
      {kContentTypeSound, 1684960105u, 1, 1},
      {kContentTypeSoundPack, 1885630067u, 0, 0},
  };
  const auto& list = manager->getProcessors();
  ASSERT_EQ(10u, list.size());
  for (uint32_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].code, list[i]->getTypeCode());
    EXPECT_EQ(expected[i].decimal, list[i]->getTypeCode());
    EXPECT_EQ(expected[i].mask, list[i]->getCategoryMask());
    EXPECT_EQ(expected[i].order, list[i]->getDeviceEventOrder());
    // A count of 1 shows no holder besides the manager's list.
    EXPECT_EQ(1, list[i]->getRefCount());
    EXPECT_EQ(list[i].get(), manager->getProcessor(expected[i].code));
  }
  EXPECT_EQ(1u, manager->getCategoryMask());
  EXPECT_EQ(video.get(), manager->getVideoDriver());
  EXPECT_EQ(audio.get(), manager->getAudioDriver());
  EXPECT_EQ(files.get(), manager->getFilesManager());
  EXPECT_EQ(factory.get(), manager->getNodeFactory());
}

TEST_F(ProcessorsManagerTest, ASecondProcessorOfATypeIsRefusedAndNewTypesAreAppended) {
  // Kept to show that the original processor stays registered after the refused duplicate.
  IContentProcessor* first = manager->getProcessor(kContentTypeImageTexture);
  auto duplicate = RefPointer<FakeContentProcessor>::adopt(
      new FakeContentProcessor(kContentTypeImageTexture, 0));
  const std::string log = testing_images::quietly([&] {
    // The duplicate is logged once; the null registration adds nothing to the log and no entry.
    manager->registerProcessor(duplicate.get());
    manager->registerProcessor(nullptr);
  });
  EXPECT_EQ(
      "WRN: CContentProcessorsManager: IContentProcessor for the type #2019914857 is already "
      "present\r\n",
      log);
  EXPECT_EQ(10u, manager->getProcessors().size());
  EXPECT_EQ(first, manager->getProcessor(kContentTypeImageTexture));
  // Still 1, so the refused processor was never retained.
  EXPECT_EQ(1, duplicate->getRefCount());

  const ContentTypeCode level = makeContentTypeCode('l', 'e', 'v', 'l');
  EXPECT_EQ(nullptr, manager->getProcessor(level));
  auto added = RefPointer<FakeContentProcessor>::adopt(new FakeContentProcessor(level, 0));
  manager->registerProcessor(added.get());
  // The new type goes after the ten built-in ones, at index 10.
  ASSERT_EQ(11u, manager->getProcessors().size());
  EXPECT_EQ(added.get(), manager->getProcessors()[10].get());
  EXPECT_EQ(added.get(), manager->getProcessor(level));
  // Two references: the test's own and the one the manager took on registering.
  EXPECT_EQ(2, added->getRefCount());
}

TEST(ProcessorsManagerServicesTest, WorksWithoutAnyService) {
  auto manager = RefPointer<CContentProcessorsManager>::adopt(
      new CContentProcessorsManager(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(10u, manager->getProcessors().size());
  CEventDeviceVideoDriverCreated created(nullptr);
  // A video driver created event carrying a null driver is not reported handled, and the manager
  // then holds no video driver.
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, &created));
  EXPECT_EQ(nullptr, manager->getVideoDriver());
}

// The driver events as the device sends them: the manager's own handling, then every
// processor that follows a driver; no handler reports an event handled.
TEST_F(ProcessorsManagerTest, DriverEventsReachTheManagerAndTheProcessorsThatFollowDrivers) {
  auto* images = processor<CContentProcessorImageTexture>(kContentTypeImageTexture);
  auto* atlas = processor<CContentProcessorAtlasTexture>(kContentTypeAtlasTexture);
  auto* fonts = processor<CContentProcessorFont>(kContentTypeFont);
  auto* sounds = processor<CContentProcessorSound>(kContentTypeSound);
  ASSERT_TRUE(images && atlas && fonts && sounds);
  EXPECT_EQ(video.get(), images->getVideoDriver());
  EXPECT_EQ(audio.get(), sounds->getAudioDriver());

  CEventDeviceVideoDriverRelease videoRelease;
  // Release clears the video driver in the manager and in the three video-following processors.
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, &videoRelease));
  for (IVideoDriver* held : {manager->getVideoDriver(), images->getVideoDriver(),
                             atlas->getVideoDriver(), fonts->getVideoDriver()}) {
    EXPECT_EQ(nullptr, held);
  }
  // Video events leave the audio-following sound processor untouched.
  EXPECT_EQ(audio.get(), sounds->getAudioDriver());

  auto next = RefPointer<TextureMakingDriver>::adopt(new TextureMakingDriver(2));
  CEventDeviceVideoDriverCreated videoCreated(next.get());
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, &videoCreated));
  for (IVideoDriver* held : {manager->getVideoDriver(), images->getVideoDriver(),
                             atlas->getVideoDriver(), fonts->getVideoDriver()}) {
    EXPECT_EQ(next.get(), held);
  }
  // The manager and the three processors each hold one.
  EXPECT_EQ(5, next->getRefCount());

  CEventDeviceAudioDriverRelease audioRelease;
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, &audioRelease));
  EXPECT_EQ(nullptr, sounds->getAudioDriver());
  // Audio events likewise leave the video drivers in place.
  EXPECT_EQ(next.get(), images->getVideoDriver());

  auto nextAudio = RefPointer<CNullAudioDriver>::adopt(
      new CNullAudioDriver(CDeviceParameters(), nullptr, nullptr));
  CEventDeviceAudioDriverCreated audioCreated(nextAudio.get());
  EXPECT_FALSE(manager->handle(kDispatchSelfThenChildren, &audioCreated));
  // Only the sound processor takes the new audio driver.
  EXPECT_EQ(nextAudio.get(), sounds->getAudioDriver());
  // The manager keeps no audio driver of its own past construction.
  EXPECT_EQ(audio.get(), manager->getAudioDriver());

  manager.reset();
  // Destroying the manager drops every reference it and its processors took, leaving only the
  // test's own.
  EXPECT_EQ(1, next->getRefCount());
  EXPECT_EQ(1, nextAudio->getRefCount());
}

// Processors that follow no driver keep mask 0 and are not offered device events.
TEST_F(ProcessorsManagerTest, EventsGoOnlyToProcessorsWhoseMaskMeetsTheCategory) {
  struct Counting : FakeContentProcessor {
    explicit Counting(uint32_t mask)
        : FakeContentProcessor(makeContentTypeCode('c', 'n', 't', char('0' + mask)), 0) {
      setCategoryMask(mask);
    }
    bool onEvent(CEvent*) override {
      ++seen;
      return true;
    }
    int seen = 0;
  };
  auto deaf = RefPointer<Counting>::adopt(new Counting(0));
  auto listening = RefPointer<Counting>::adopt(new Counting(1));
  manager->registerProcessor(deaf.get());
  manager->registerProcessor(listening.get());
  CEventDeviceVideoDriverRelease release;
  // A processor claiming the event does not stop the broadcast's answer being false.
  EXPECT_FALSE(manager->broadcastEvent(kDispatchSelf, &release));
  // The mask 0 processor is skipped, while the mask 1 processor sees the video release once.
  EXPECT_EQ(0, deaf->seen);
  EXPECT_EQ(1, listening->seen);
}

}  // namespace
}  // namespace yvo
