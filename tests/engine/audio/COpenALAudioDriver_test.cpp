#include "engine/audio/COpenALAudioDriver.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/CSoundPack.h"
#include "engine/audio/CStaticSoundSource.h"
#include "engine/audio/CStreamedSoundSource.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/files/CFilesManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/OpenALTestOutput.h"
#include "tests/support/SoundTestFiles.h"

namespace yvo {
namespace {

using namespace testing_openal;
using namespace testing_sounds;

class OpenALAudioDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    useWaveOutput();
    loaders_ = RefPointer<CSoundLoadersRegistry>::adopt(new CSoundLoadersRegistry());
  }

  RefPointer<COpenALAudioDriver> make(bool threaded = false) {
    CDeviceParameters parameters;
    parameters.audioDriverType = 1;
    parameters.audioThreaded = threaded;
    return RefPointer<COpenALAudioDriver>::adopt(
        createOpenALAudioDriver(parameters, nullptr, loaders_.get()));
  }

  RefPointer<ISoundSource> soundOf(COpenALAudioDriver* driver, const Bytes& bytes,
                                   const char16_t* name = u"sound.wav") {
    RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(memoryFile(bytes, name));
    return RefPointer<ISoundSource>::adopt(
        driver->createSoundFromFile(file.get(), NodeCreationContext()));
  }

  RefPointer<CSoundLoadersRegistry> loaders_;
};

TEST_F(OpenALAudioDriver, OpensTheDefaultDeviceWhenGenericSoftwareIsMissing) {
  ::testing::internal::CaptureStdout();
  RefPointer<COpenALAudioDriver> driver = make();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Failed to open the OpenAL \"Generic Software\" audio device\r\n");
  ASSERT_NE(driver.get(), nullptr);
  EXPECT_TRUE(driver->isInitialised());
  EXPECT_TRUE(driver->isActive());
  EXPECT_FALSE(driver->isThreaded());
  // The pools are made once, whole, and start out free.
  EXPECT_EQ(driver->getSourceCount(), 64u);
  EXPECT_EQ(driver->getBufferCount(), 512u);
  EXPECT_EQ(driver->getFreeSourceCount(), 64u);
  EXPECT_EQ(driver->getFreeBufferCount(), 512u);
  EXPECT_EQ(driver->getStreamingThreshold(), 0x40000u);
  EXPECT_EQ(driver->getCategoryMask(), kEventCategoryDevice | kEventCategorySystem);
}

TEST_F(OpenALAudioDriver, DescribesTheOpenDeviceAndTheAvailableOnes) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  const std::string text = driver->getDescription().c_str();
  const std::string device =
      alcGetString(alcGetContextsDevice(alcGetCurrentContext()), ALC_DEVICE_SPECIFIER);
  ASSERT_FALSE(device.empty());
  ASSERT_EQ(alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"), ALC_TRUE);
  std::string available;
  for (const char* n = alcGetString(nullptr, ALC_DEVICE_SPECIFIER); *n; n += std::strlen(n) + 1) {
    available += std::string(n) + " ";
  }
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(text, "OpenAL\r Device: " + device + "\r Available devices: " + available + "\r");
}

TEST_F(OpenALAudioDriver, ActivationSwitchesTheCurrentContext) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  ALCcontext* context = alcGetCurrentContext();
  ASSERT_NE(context, nullptr);
  driver->setActive(false);
  EXPECT_FALSE(driver->isActive());
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
  driver->setActive(true);
  EXPECT_TRUE(driver->isActive());
  EXPECT_EQ(alcGetCurrentContext(), context);
}

TEST_F(OpenALAudioDriver, TheThresholdChoosesBetweenWholeAndStreamedSounds) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  // 16-bit stereo: 4 bytes a frame, 100 frames = 400 bytes of sound.
  const Bytes wav = simpleWav(2, 22050, 16, rampSamples(400));
  struct Case {
    uint32_t threshold;
    bool streams;
  } cases[] = {
      {400, false},         // exactly the threshold: decoded whole
      {399, true},          // one byte more than the threshold: streamed
      {0, true},            // every sound with data streams
      {0xFFFFFFFFu, false}  // the comparison is unsigned: nothing streams
  };
  for (const Case& c : cases) {
    driver->setStreamingThreshold(c.threshold);
    RefPointer<ISoundSource> sound = soundOf(driver.get(), wav);
    ASSERT_NE(sound.get(), nullptr) << c.threshold;
    EXPECT_EQ(dynamic_cast<CStreamedSoundSource*>(sound.get()) != nullptr, c.streams)
        << c.threshold;
    EXPECT_EQ(dynamic_cast<CStaticSoundSource*>(sound.get()) != nullptr, !c.streams) << c.threshold;
    // A whole sound is handed out as clones of the cached one, a stream as it is.
    EXPECT_EQ(sound->getContentFlags(), c.streams ? IContent::kNeverCached : 0u) << c.threshold;
    EXPECT_EQ(sound->getTypeCode(), ISoundSource::kContentType);
  }
}

TEST_F(OpenALAudioDriver, FilesWithoutPlayableSoundGiveNoSource) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  ::testing::internal::CaptureStdout();
  // Not a sound at all, and a WAV whose "data" chunk is empty.
  EXPECT_EQ(soundOf(driver.get(), Bytes{'n', 'o', 'p', 'e'}).get(), nullptr);
  EXPECT_EQ(soundOf(driver.get(), simpleWav(1, 8000, 16, Bytes())).get(), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  // A decoder with a format OpenAL cannot take is reported once.
  RefPointer<CSoundLoadersRegistry> odd = RefPointer<CSoundLoadersRegistry>::adopt(
      scriptedRegistry([] { return new ScriptedDecoder(100, 44100, 5); }));
  RefPointer<COpenALAudioDriver> oddDriver = RefPointer<COpenALAudioDriver>::adopt(
      new COpenALAudioDriver(CDeviceParameters(), nullptr, odd.get()));
  RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(placeholderFile());
  EXPECT_EQ(oddDriver->createSoundFromFile(file.get(), NodeCreationContext()), nullptr)
      << "an uninitialised driver makes nothing";
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(oddDriver->init());
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(oddDriver->createSoundFromFile(file.get(), NodeCreationContext()), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERR: Unsupported OpenAL buffer format\r\n");
  EXPECT_EQ(oddDriver->getFreeBufferCount(), 512u);
}

TEST_F(OpenALAudioDriver, OpensSoundsByPathThroughTheFilesManager) {
  char pattern[] = "/tmp/openal_files_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string path = folder + "/tone.wav";
  const Bytes bytes = simpleWav(1, 8000, 16, rampSamples(64));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  ::testing::internal::CaptureStdout();
  RefPointer<COpenALAudioDriver> driver = RefPointer<COpenALAudioDriver>::adopt(
      createOpenALAudioDriver(CDeviceParameters(), files.get(), loaders_.get()));
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(driver.get(), nullptr);
  RefPointer<ISoundSource> sound = RefPointer<ISoundSource>::adopt(
      driver->createSound(WString(path.c_str()), NodeCreationContext()));
  EXPECT_NE(dynamic_cast<CStaticSoundSource*>(sound.get()), nullptr);
  EXPECT_EQ(driver->createSound(WString((folder + "/missing.wav").c_str()), NodeCreationContext()),
            nullptr);
  std::remove(path.c_str());
  rmdir(folder.c_str());
}

TEST_F(OpenALAudioDriver, WhenTheBufferPoolRunsOutNoSoundIsMade) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  driver->setStreamingThreshold(0);
  const Bytes wav = simpleWav(1, 8000, 16, rampSamples(64));
  std::vector<RefPointer<ISoundSource>> streams;
  for (int i = 0; i < 128; ++i) {
    streams.push_back(soundOf(driver.get(), wav));
    ASSERT_NE(streams.back().get(), nullptr) << i;
  }
  EXPECT_EQ(driver->getFreeBufferCount(), 0u);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(soundOf(driver.get(), wav).get(), nullptr);
  driver->setStreamingThreshold(0xFFFFFFFFu);
  EXPECT_EQ(soundOf(driver.get(), wav).get(), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: No free OpenAL buffers for a streamed sound\r\n"
            "ERR: No free OpenAL buffer for a sound\r\n");

  // A stream that goes gives its four buffers back.
  streams.pop_back();
  EXPECT_EQ(driver->getFreeBufferCount(), 4u);
  EXPECT_NE(soundOf(driver.get(), wav).get(), nullptr);
}

TEST_F(OpenALAudioDriver, WithoutAThreadTheFrameUpdateRefillsStreams) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  driver->setStreamingThreshold(0);
  RefPointer<ISoundSource> sound =
      soundOf(driver.get(), simpleWav(1, 44100, 16, rampSamples(4000)));
  auto* stream = dynamic_cast<CStreamedSoundSource*>(sound.get());
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->play());
  EXPECT_FALSE(driver->isStreamPlayingListed(stream));
  EXPECT_EQ(stream->getChunkData(), nullptr);

  // Delivered as a frame update event, as the device does; the driver leaves it unhandled.
  CEventSystemFrameUpdate update(20);
  EXPECT_FALSE(driver->handle(kDispatchSelf, &update));
  EXPECT_TRUE(driver->isStreamPlayingListed(stream));
  ALint queued = 0;
  alGetSourcei(stream->getSourceName(), AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(stream->getFramesInLastChunk(), 0) << "the second fill found the end";
  EXPECT_NE(stream->getChunkData(), nullptr);
}

TEST_F(OpenALAudioDriver, TheUpdateThreadRefillsStreamsOnItsOwn) {
  RefPointer<COpenALAudioDriver> driver = make(true);
  ASSERT_NE(driver.get(), nullptr);
  EXPECT_TRUE(driver->isThreaded());
  driver->setStreamingThreshold(0);
  RefPointer<ISoundSource> sound =
      soundOf(driver.get(), simpleWav(1, 44100, 16, rampSamples(200000)));
  auto* stream = dynamic_cast<CStreamedSoundSource*>(sound.get());
  ASSERT_NE(stream, nullptr);
  sound->setLoop(true);
  ASSERT_TRUE(sound->play());
  EXPECT_TRUE(waitFor([&] {
    ALint queued = 0;
    alGetSourcei(stream->getSourceName(), AL_BUFFERS_QUEUED, &queued);
    return queued == 4;
  }));
  EXPECT_TRUE(driver->isStreamPlayingListed(stream));
  // At the lowest priority.
  int32_t nice = 0;
  ASSERT_TRUE(driver->getUpdateThread().queryNiceValue(nice));
  EXPECT_EQ(nice, platform::niceValueOf(platform::ThreadPriority::Lowest));
  // With a thread the frame update leaves the streams alone.
  CEventSystemFrameUpdate update(20);
  EXPECT_FALSE(driver->onFrameUpdate(&update));
}

TEST_F(OpenALAudioDriver, StreamsComeAndGoWhileAnotherThreadRefills) {
  RefPointer<COpenALAudioDriver> driver = make();
  ASSERT_NE(driver.get(), nullptr);
  driver->setStreamingThreshold(0);
  // The update loop without its pause, so that it meets the main thread as often as it can.
  std::atomic<bool> running{true};
  std::thread updater([&] {
    while (running) driver->updateStreams();
  });
  const Bytes wav = simpleWav(1, 44100, 16, rampSamples(2000));
  std::vector<RefPointer<ISoundSource>> live(8);
  for (int round = 0; round < 400; ++round) {
    RefPointer<ISoundSource>& slot = live[round % live.size()];
    slot = soundOf(driver.get(), wav);
    ASSERT_NE(slot.get(), nullptr);
    slot->setLoop(round % 2 == 0);
    ASSERT_TRUE(slot->play());
    if (round % 3 == 0) slot->setPaused(true);
    if (round % 4 == 0) slot->setPaused(false);
    if (round % 5 == 0) slot->stop();
    if (round % 7 == 0) {
      ASSERT_TRUE(slot->play());
    }
    slot->setVolume(0.5f);
  }
  live.clear();
  running = false;
  updater.join();
  EXPECT_EQ(driver->getFreeSourceCount(), 64u);
  EXPECT_EQ(driver->getFreeBufferCount(), 512u);
}

TEST_F(OpenALAudioDriver, APlayingSoundReachesTheOutput) {
  {
    RefPointer<COpenALAudioDriver> driver = make();
    ASSERT_NE(driver.get(), nullptr);
    // 0.1 s of a loud square wave.
    Bytes samples;
    for (int i = 0; i < 4410; ++i) {
      const int16_t value = (i / 50) % 2 ? 20000 : -20000;
      samples.push_back(uint8_t(value));
      samples.push_back(uint8_t(uint16_t(value) >> 8));
    }
    RefPointer<ISoundSource> sound = soundOf(driver.get(), simpleWav(1, 44100, 16, samples));
    ASSERT_NE(sound.get(), nullptr);
    ASSERT_TRUE(sound->play());
    EXPECT_TRUE(waitFor([&] { return sound->getState() == ISoundSource::kStopped; }));
  }
  EXPECT_GT(outputPeak(), 0.2);

  {
    // A driver that plays nothing renders silence: at most the mixer's last-bit noise.
    RefPointer<COpenALAudioDriver> driver = make();
    ASSERT_NE(driver.get(), nullptr);
  }
  const double peak = outputPeak();
  EXPECT_GE(peak, 0.0);
  EXPECT_LT(peak, 1.0 / 4096);
}

// How a tone reaches OpenAL in the output tests.
enum class Feed { kWhole, kUpdateThread, kFrameUpdates };

// What is heard, not only that something is: each channel of the rendered output carries the
// tone at its pitch, for its length, at the level the stereo decoder gives a centred mono source.
TEST_F(OpenALAudioDriver, ATonePlaysAtItsPitchForItsLengthAtItsLevel) {
  struct Case {
    const char* what;
    Feed feed;
    int32_t rate;
    double frequency;
    double seconds;
  } cases[] = {
      // Below the device's rate, so the mixer resamples.
      {"decoded whole", Feed::kWhole, 22050, 440.0, 0.5},
      // Longer than the four chunks queued at the start: the refills must follow seamlessly.
      {"streamed by the update thread", Feed::kUpdateThread, 44100, 523.25, 2.5},
      {"streamed by frame updates", Feed::kFrameUpdates, 44100, 330.0, 2.5},
  };
  const double amplitude = 0.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      RefPointer<COpenALAudioDriver> driver = make(c.feed == Feed::kUpdateThread);
      ASSERT_NE(driver.get(), nullptr);
      driver->setStreamingThreshold(c.feed == Feed::kWhole ? 0xFFFFFFFFu : 0u);
      const int32_t frames = int32_t(c.seconds * c.rate);
      RefPointer<ISoundSource> sound = soundOf(
          driver.get(),
          simpleWav(1, uint32_t(c.rate), 16, toneSamples(c.rate, c.frequency, frames, amplitude)));
      ASSERT_NE(sound.get(), nullptr);
      ASSERT_EQ(dynamic_cast<CStreamedSoundSource*>(sound.get()) != nullptr,
                c.feed != Feed::kWhole);
      ASSERT_TRUE(sound->play());
      CEventSystemFrameUpdate update(16);
      // The test is the main loop: it runs frame updates while the mixer plays in real time.
      EXPECT_TRUE(waitFor(
          [&] {
            if (c.feed == Feed::kFrameUpdates) driver->handle(kDispatchSelf, &update);
            return sound->getState() == ISoundSource::kStopped;
          },
          int32_t(c.seconds * 1000) + 5000));
      // The mixer writes the block that ended the sound right after mixing it.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    RenderedOutput output;
    ASSERT_TRUE(readOutput(output));
    ASSERT_EQ(output.channels.size(), 2u);
    // Not the 0.7071 of a -3 dB pan law: OpenAL Soft's first-order stereo decoder gives a mono
    // source at the listener 0.5957 (-4.5 dB) on each channel, as measured once.
    const double expectedRms = amplitude * kCentredMonoGain / std::sqrt(2.0);
    for (const std::vector<double>& channel : output.channels) {
      const ToneMeasure tone = measureTone(channel, output.rate, amplitude * kCentredMonoGain / 20);
      ASSERT_GE(tone.first, 0) << "nothing was heard";
      EXPECT_NEAR(tone.frequency, c.frequency, c.frequency * 0.01);
      EXPECT_NEAR(tone.seconds, c.seconds, 0.020);
      EXPECT_NEAR(20.0 * std::log10(tone.rms / expectedRms), 0.0, 1.0) << tone.rms;
    }
  }
}

// A WAV of 444 bytes whose "data" chunk claims 2 GB, in a sound pack that decodes its sounds
// whole ("StreamingType" 2).
class ClaimingWavPack {
 public:
  explicit ClaimingWavPack(COpenALAudioDriver* driver) : device_(driver), world_(driver) {
    // 200 frames of a loud 2205 Hz tone: ten whole periods.
    Bytes wav = simpleWav(1, 44100, 16, toneSamples(44100, 2205.0, 200, 0.5));
    const uint32_t claimed = 0x80000000u;
    for (int i = 0; i < 4; ++i) wav[40 + i] = uint8_t(claimed >> (8 * i));
    samples_.assign(wav.begin() + 44, wav.end());
    world_.files->put("sfx/huge.wav", std::string(wav.begin(), wav.end()));
    world_.files->put("sfx/pack.xml",
                      "<SoundPack><SoundCue Name=\"Huge\" StreamingType=\"2\">"
                      "<Sound Filename=\"huge.wav\"/></SoundCue></SoundPack>");
  }

  RefPointer<CSoundPack> load() {
    return world_.load<CSoundPack>(kContentTypeSoundPack, "sfx/pack.xml");
  }
  const Bytes& samples() const { return samples_; }

 private:
  testing::FakeDevice device_;
  testing::ProcessorsWorld world_;
  Bytes samples_;
};

int64_t peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(OpenALAudioDriver, AWavClaimingGigabytesCostsOnlyTheBytesItHolds) {
  // In a child, so that the peak is this load's alone (under the sanitizers the growth counts,
  // not the size).
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const testing::ChildEnd end = testing::runInChild([&] {
    close(channel[0]);
    RefPointer<COpenALAudioDriver> driver = make();
    int64_t growth = -1;
    if (driver) {
      ClaimingWavPack pack(driver.get());
      const int64_t before = peakResidentKilobytes();
      RefPointer<CSoundPack> loaded = pack.load();
      if (loaded && loaded->getCueCount() == 1 && loaded->getCue(0)->getSoundCount() == 1) {
        growth = peakResidentKilobytes() - before;
      }
    }
    if (write(channel[1], &growth, sizeof growth) != sizeof growth) _exit(2);
    _exit(0);
  });
  close(channel[1]);
  int64_t growth = -1;
  EXPECT_EQ(read(channel[0], &growth, sizeof growth), ssize_t(sizeof growth));
  close(channel[0]);
  ASSERT_TRUE(end.exited);
  ASSERT_GE(growth, 0) << "the pack or its sound did not load";
  EXPECT_LT(growth, 50 * 1024) << "kilobytes";
}

TEST_F(OpenALAudioDriver, AWavClaimingGigabytesPlaysTheSamplesItHolds) {
  Bytes samples;
  {
    RefPointer<COpenALAudioDriver> driver = make();
    ASSERT_NE(driver.get(), nullptr);
    ClaimingWavPack pack(driver.get());
    samples = pack.samples();
    ::testing::internal::CaptureStdout();
    RefPointer<CSoundPack> loaded = pack.load();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WRN: The sound file \"sfx/huge.wav\" claims 1073741824 frames but holds 200; "
              "only those are played\r\n");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getCueCount(), 1u);
    ASSERT_EQ(loaded->getCue(0)->getSoundCount(), 1u);
    ISoundSource* sound = loaded->getCue(0)->getSound(0);
    ASSERT_NE(dynamic_cast<CStaticSoundSource*>(sound), nullptr) << "decoded whole";
    ASSERT_TRUE(sound->play());
    EXPECT_TRUE(waitFor([&] { return sound->getState() == ISoundSource::kStopped; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  // At the device's own rate nothing is resampled: the output is the file's 200 samples times
  // the stereo gain, to the last bit or two, and nothing else.
  RenderedOutput output;
  ASSERT_TRUE(readOutput(output));
  ASSERT_EQ(output.rate, 44100);
  ASSERT_EQ(output.channels.size(), 2u);
  for (const std::vector<double>& channel : output.channels) {
    const ToneMeasure heard = measureTone(channel, output.rate, 0.01);
    ASSERT_GE(heard.first, 0) << "nothing was heard";
    // The first sample is 0: the sound starts one frame before the first loud one.
    const int64_t start = heard.first - 1;
    EXPECT_LE(heard.last - start + 1, 200);
    for (size_t i = 0; i < 200; ++i) {
      const double source = int16_t(uint16_t(samples[2 * i] | samples[2 * i + 1] << 8)) / 32768.0;
      ASSERT_NEAR(channel[size_t(start) + i], source * kCentredMonoGain, 3.0 / 32768) << i;
    }
  }
}

}  // namespace
}  // namespace yvo
