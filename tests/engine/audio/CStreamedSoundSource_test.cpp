/*
 * Tests CStreamedSoundSource, which plays a sound by filling OpenAL buffers chunk by chunk from
 * its decoder. Each test shapes the ScriptedDecoder through the fixture's fields before make, then
 * calls driver_->updateStreams by hand. Play takes a source and lists the stream, and each update
 * fills and queues chunks and starts, keeps or stops the source. Chunks hold 22050 frames and a
 * stream owns four buffers, so the tests check queue depths, the last chunk's data, looping inside
 * the decoder, pausing, the end of a stream, and what goes back to the driver's pools.
 */
#include "engine/audio/CStreamedSoundSource.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/COpenALAudioDriver.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/OpenALTestOutput.h"

namespace yvo {
namespace {

using namespace testing_openal;

// A driver without an update thread (the tests drive the update) whose every sound streams; the
// scripted decoder is shaped per test.
class StreamedSoundSource : public ::testing::Test {
 protected:
  void SetUp() override {
    useWaveOutput();
    // Copies the fixture's shaping fields into each decoder as it is made and keeps a pointer to
    // the last one, so tests can read its rewind count.
    loaders_ = RefPointer<CSoundLoadersRegistry>::adopt(scriptedRegistry([this] {
      decoder_ = new ScriptedDecoder(frames_, rate_);
      decoder_->rewindSucceeds = rewindSucceeds_;
      decoder_->silentAfterRewinds = silentAfterRewinds_;
      decoder_->silent = silent_;
      return decoder_;
    }));
    ::testing::internal::CaptureStdout();
    driver_ = RefPointer<COpenALAudioDriver>::adopt(
        createOpenALAudioDriver(CDeviceParameters(), nullptr, loaders_.get()));
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(driver_.get(), nullptr);
    // A threshold of 0 makes the driver stream every sound it loads.
    driver_->setStreamingThreshold(0);
  }

  RefPointer<CStreamedSoundSource> make(const NodeCreationContext& context = {}) {
    RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(placeholderFile());
    ISoundSource* sound = driver_->createSoundFromFile(file.get(), context);
    // The cast fails, and the test with it, if the driver made anything other than a streamed
    // sound.
    auto* stream = dynamic_cast<CStreamedSoundSource*>(sound);
    EXPECT_NE(stream, nullptr);
    return RefPointer<CStreamedSoundSource>::adopt(stream);
  }

  // Queries OpenAL directly, so tests see the real queue and state rather than the stream's own
  // report.
  static ALint alInt(const CStreamedSoundSource* stream, ALenum what) {
    ALint value = -1;
    alGetSourcei(stream->getSourceName(), what, &value);
    return value;
  }

  // The update until the stream has played out and stopped itself.
  bool updateUntilStopped(CStreamedSoundSource* stream) {
    // Each poll runs one update, which lets the stream unqueue played buffers and stop itself. The
    // result says whether the stopped state was reached.
    return waitFor([&] {
      driver_->updateStreams();
      return stream->getState() == ISoundSource::kStopped;
    });
  }

  // 100 frames is far shorter than one 22050-frame chunk.
  int32_t frames_ = 100;
  int32_t rate_ = 44100;
  bool rewindSucceeds_ = true;
  int32_t silentAfterRewinds_ = -1;
  bool silent_ = false;
  ScriptedDecoder* decoder_ = nullptr;  // the last one made, owned by its stream
  RefPointer<CSoundLoadersRegistry> loaders_;
  RefPointer<COpenALAudioDriver> driver_;
};

TEST_F(StreamedSoundSource, TakesFourBuffersAndGivesEverythingBackWhenDestroyed) {
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  // The four buffers are taken at creation, bringing the pool from 512 down to 508; no source is
  // held until play.
  EXPECT_EQ(driver_->getFreeBufferCount(), 508u);
  EXPECT_EQ(driver_->getFreeSourceCount(), 64u);
  EXPECT_EQ(stream->getState(), ISoundSource::kStopped);
  EXPECT_EQ(stream->getContentFlags(), IContent::kNeverCached);

  // Play takes a source but queues nothing; the next update puts the stream on the driver's
  // playing list.
  ASSERT_TRUE(stream->play());
  EXPECT_EQ(driver_->getFreeSourceCount(), 63u);
  driver_->updateStreams();
  ASSERT_TRUE(driver_->isStreamPlayingListed(stream.get()));
  const uint32_t source = stream->getSourceName();

  // Stopping keeps the source for the next play.
  stream->stop();
  EXPECT_EQ(stream->getState(), ISoundSource::kStopped);
  EXPECT_EQ(stream->getSourceName(), source);
  // Stop unqueues every buffer while the stream keeps its source.
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 0);

  // The raw pointer is kept only to ask the driver, after destruction, whether it still lists that
  // address.
  CStreamedSoundSource* gone = stream.get();
  stream = RefPointer<CStreamedSoundSource>();
  EXPECT_FALSE(driver_->isStreamPlayingListed(gone));
  // Destroying the stream returns its four buffers and its source.
  EXPECT_EQ(driver_->getFreeBufferCount(), 512u);
  EXPECT_EQ(driver_->getFreeSourceCount(), 64u);
  driver_->updateStreams();  // must not reach the destroyed stream
}

TEST_F(StreamedSoundSource, TheFirstUpdateQueuesFourChunksAndStartsTheSource) {
  // Three seconds at 44100 Hz, longer than the four chunks one update fills.
  frames_ = 44100 * 3;
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  stream->setVolume(0.5f);
  stream->setLoop(true);
  ASSERT_TRUE(stream->play());
  EXPECT_EQ(stream->getState(), ISoundSource::kPlaying);
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 0) << "filled by the update, not by play";
  ALfloat gain = 0;
  alGetSourcef(stream->getSourceName(), AL_GAIN, &gain);
  EXPECT_EQ(gain, 0.5f);
  // The decoder loops, never the source.
  EXPECT_EQ(alInt(stream.get(), AL_LOOPING), AL_FALSE);

  // One update fills four chunks of 22050 frames, 88200 frames in all, queues them and starts the
  // source.
  driver_->updateStreams();
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 4);
  EXPECT_EQ(alInt(stream.get(), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(stream->getFramesInLastChunk(), 22050);
  // The fourth chunk holds frames 66150 onwards.
  int16_t first = 0;
  // The stream's chunk data is the last chunk filled; only its first 16-bit sample is read.
  std::memcpy(&first, stream->getChunkData(), 2);
  EXPECT_EQ(first, ScriptedDecoder::sampleOf(3 * 22050));
}

TEST_F(StreamedSoundSource, ALoopingStreamShorterThanAChunkWrapsInsideTheChunk) {
  frames_ = 100;
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  stream->setLoop(true);
  ASSERT_TRUE(stream->play());
  driver_->updateStreams();
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 4);
  ASSERT_EQ(stream->getFramesInLastChunk(), 22050);
  // Every chunk is whole, its frames running 0..99 over and over without a gap.
  const auto* chunk = reinterpret_cast<const uint8_t*>(stream->getChunkData());
  // Three chunks of 22050 frames have passed through a 100-frame loop, so the fourth chunk starts
  // at 66150 mod 100 = 50.
  const int32_t offset = (3 * 22050) % 100;
  for (int32_t i = 0; i < 22050; ++i) {
    int16_t sample = 0;
    std::memcpy(&sample, chunk + 2 * i, 2);
    // Any gap or repeated frame at a wrap point shifts the sequence and fails at that index.
    ASSERT_EQ(sample, ScriptedDecoder::sampleOf((offset + i) % 100)) << i;
  }
}

TEST_F(StreamedSoundSource, ALoopingFillEndsWhenTheDecoderGivesNothingAfterARewind) {
  frames_ = 100;
  // Play rewinds once; the fill's own rewind then finds nothing more.
  silentAfterRewinds_ = 1;
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  stream->setLoop(true);
  ASSERT_TRUE(stream->play());
  driver_->updateStreams();
  // The first chunk ends with the 100 frames read; the second fill finds nothing.
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 1);
  // A last chunk of 0 frames means the fill found the end of the stream.
  EXPECT_EQ(stream->getFramesInLastChunk(), 0);
  // The stream keeps reporting playing while its one queued chunk plays, then stops itself once
  // the queue runs dry.
  EXPECT_EQ(stream->getState(), ISoundSource::kPlaying);
  EXPECT_TRUE(updateUntilStopped(stream.get()));
}

TEST_F(StreamedSoundSource, AStreamThatHoldsNoDataStops) {
  // A decoder that gives no frames at all, even with looping on.
  silent_ = true;
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  stream->setLoop(true);
  ASSERT_TRUE(stream->play());
  driver_->updateStreams();
  EXPECT_EQ(stream->getFramesInLastChunk(), 0);
  // Without a stop here it would report playing for ever.
  EXPECT_EQ(stream->getState(), ISoundSource::kStopped);
  // Nothing is queued, since the only fill found no frames.
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 0);
}

TEST_F(StreamedSoundSource, PlayFailsWhenTheDecoderCannotRewind) {
  rewindSucceeds_ = false;
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  // Play rewinds the decoder first; when that rewind fails, play reports failure and the stream is
  // never listed for updates.
  EXPECT_FALSE(stream->play());
  driver_->updateStreams();
  EXPECT_FALSE(driver_->isStreamPlayingListed(stream.get()));
  EXPECT_NE(stream->getState(), ISoundSource::kPlaying);
}

TEST_F(StreamedSoundSource, AStreamThatEndsStopsItselfOnceItsQueueRanDry) {
  frames_ = 441;  // 10 ms, inside the first chunk
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  ASSERT_TRUE(stream->play());
  driver_->updateStreams();
  // 441 frames fit in the first chunk, so the second fill finds the end and only one buffer is
  // queued.
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 1) << "the second fill met the end";
  ASSERT_TRUE(updateUntilStopped(stream.get()));
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 0);
  EXPECT_EQ(alInt(stream.get(), AL_SOURCE_STATE), AL_STOPPED);

  // It plays again from the start, still listed once.
  const int32_t rewinds = decoder_->rewinds;
  ASSERT_TRUE(stream->play());
  // Play rewinds the decoder once more, so the stream starts again from frame 0.
  EXPECT_EQ(decoder_->rewinds, rewinds + 1);
  driver_->updateStreams();
  EXPECT_EQ(stream->getState(), ISoundSource::kPlaying);
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 1);
  ASSERT_TRUE(updateUntilStopped(stream.get()));
}

TEST_F(StreamedSoundSource, AStreamAtItsEndWhilePausedStaysPaused) {
  frames_ = 4410;  // 0.1 s: the whole sound is queued by the first update
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  ASSERT_TRUE(stream->play());
  driver_->updateStreams();
  // The stream is paused after the whole sound is queued.
  stream->setPaused(true);
  EXPECT_EQ(stream->getState(), ISoundSource::kPaused);
  EXPECT_EQ(alInt(stream.get(), AL_SOURCE_STATE), AL_PAUSED);
  // Twenty updates while paused must neither stop the stream nor unqueue its last buffer, even
  // though the decoder has nothing more to give.
  for (int i = 0; i < 20; ++i) driver_->updateStreams();
  EXPECT_EQ(stream->getState(), ISoundSource::kPaused);
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 1);

  // Resuming restarts the OpenAL source, which then plays out and stops the stream.
  stream->setPaused(false);
  EXPECT_EQ(stream->getState(), ISoundSource::kPlaying);
  EXPECT_EQ(alInt(stream.get(), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_TRUE(updateUntilStopped(stream.get()));
}

TEST_F(StreamedSoundSource, PausedBeforeItsFirstFillItQueuesWithoutStarting) {
  // One second fills exactly two 22050-frame chunks.
  frames_ = 44100;
  RefPointer<CStreamedSoundSource> stream = make();
  ASSERT_NE(stream.get(), nullptr);
  ASSERT_TRUE(stream->play());
  stream->setPaused(true);
  driver_->updateStreams();
  // The update queues both chunks but does not start the source, since the stream is paused.
  EXPECT_EQ(alInt(stream.get(), AL_BUFFERS_QUEUED), 2);
  EXPECT_NE(alInt(stream.get(), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(stream->getState(), ISoundSource::kPaused);
}

TEST_F(StreamedSoundSource, ClonesLoadTheSoundAgainThroughTheContentManager) {
  // The content manager hands back a FakeSound for this path and records each request made to it.
  testing::FakeContentManager manager;
  testing::FakeSound* loaded = manager.add<testing::FakeSound>(u"sounds/music.ogg");
  NodeCreationContext context;
  context.init(&manager, u"sounds/music.ogg");
  RefPointer<CStreamedSoundSource> stream = make(context);
  ASSERT_NE(stream.get(), nullptr);
  stream->setVolume(0.3f);
  stream->setLoop(true);
  // clone asks the content manager for the stream's own path again as a relative sound request,
  // then copies the stream's volume and loop onto what it gets back.
  RefPointer<ISoundSource> copy = RefPointer<ISoundSource>::adopt(stream->clone());
  EXPECT_EQ(copy.get(), loaded);
  ASSERT_EQ(manager.requests.size(), 1u);
  EXPECT_EQ(manager.requests[0].type, ISoundSource::kContentType);
  EXPECT_EQ(manager.requests[0].path, "sounds/music.ogg");
  EXPECT_TRUE(manager.requests[0].relative);
  EXPECT_EQ(loaded->getVolume(), 0.3f);
  EXPECT_TRUE(loaded->getLoop());

  // Without a content manager, or when the path no longer loads, there is no copy.
  EXPECT_EQ(make()->clone(), nullptr);
  // The manager has no entry for this path, so the load fails and clone gives null.
  NodeCreationContext missing;
  missing.init(&manager, u"sounds/gone.ogg");
  EXPECT_EQ(make(missing)->clone(), nullptr);
}

}  // namespace
}  // namespace yvo
