/*
 * Tests CStaticSoundSource, the whole-buffer sound an OpenAL driver makes when it does not stream
 * the decoded sound. The fixture routes OpenAL to wave output, builds a loader registry that
 * decodes every file as a ScriptedDecoder of frames_ frames at 44100 Hz, and creates the driver
 * with its startup output captured away. make turns a placeholder file into a sound through the
 * driver, and alState reads the source's state straight from OpenAL. The driver's free buffer and
 * source counts show that a sound holds a buffer from creation and a source only while playing.
 */
#include "engine/audio/CStaticSoundSource.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/COpenALAudioDriver.h"
#include "engine/audio/CSoundBuffer.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "tests/support/OpenALTestOutput.h"

namespace yvo {
namespace {

using namespace testing_openal;

// A driver over a scripted sound of `frames_` frames, decoded whole.
class StaticSoundSource : public ::testing::Test {
 protected:
  void SetUp() override {
    useWaveOutput();
    // Each decoder reads frames_ when it is made, so a test that changes frames_ before calling
    // make gets a sound of that length.
    loaders_ = RefPointer<CSoundLoadersRegistry>::adopt(
        scriptedRegistry([this] { return new ScriptedDecoder(frames_, 44100); }));
    ::testing::internal::CaptureStdout();
    // Driver creation prints to stdout; capturing that output and discarding it keeps the test
    // output quiet.
    driver_ = RefPointer<COpenALAudioDriver>::adopt(
        createOpenALAudioDriver(CDeviceParameters(), nullptr, loaders_.get()));
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(driver_.get(), nullptr);
  }

  RefPointer<CStaticSoundSource> make() {
    RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(placeholderFile());
    ISoundSource* sound = driver_->createSoundFromFile(file.get(), NodeCreationContext());
    // The cast checks that the driver made a static sound for this length; any other kind of sound
    // gives null and fails the test.
    auto* source = dynamic_cast<CStaticSoundSource*>(sound);
    EXPECT_NE(source, nullptr);
    return RefPointer<CStaticSoundSource>::adopt(source);
  }

  static ALint alState(const CStaticSoundSource* sound) {
    ALint state = 0;
    // Queries OpenAL directly, so the test sees the source's real state rather than the sound's
    // own report.
    alGetSourcei(sound->getSourceName(), AL_SOURCE_STATE, &state);
    return state;
  }

  // One second at 44100 Hz, unless a test changes it before make.
  int32_t frames_ = 44100;
  RefPointer<CSoundLoadersRegistry> loaders_;
  RefPointer<COpenALAudioDriver> driver_;
};

TEST_F(StaticSoundSource, HoldsASourceOnlyFromPlayUntilStop) {
  RefPointer<CStaticSoundSource> sound = make();
  ASSERT_NE(sound.get(), nullptr);
  // The pool has 512 buffers, and one is held from the moment the sound is created; no source is
  // held yet.
  EXPECT_EQ(driver_->getFreeBufferCount(), 511u);
  EXPECT_EQ(sound->getSourceName(), 0u);
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
  // With no source yet, pausing and resuming change nothing.
  sound->setPaused(false);
  sound->setPaused(true);
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped) << "nothing to pause without a source";

  // Volume and loop set before play are kept on the sound and applied to the source that play
  // takes.
  sound->setVolume(0.25f);
  sound->setLoop(true);
  ASSERT_TRUE(sound->play());
  const uint32_t source = sound->getSourceName();
  ASSERT_NE(source, 0u);
  // Playing takes one of the 64 sources.
  EXPECT_EQ(driver_->getFreeSourceCount(), 63u);
  ALint buffer = 0, looping = 0;
  ALfloat gain = 0;
  alGetSourcei(source, AL_BUFFER, &buffer);
  alGetSourcei(source, AL_LOOPING, &looping);
  alGetSourcef(source, AL_GAIN, &gain);
  EXPECT_EQ(uint32_t(buffer), sound->getBuffer()->getName());
  EXPECT_EQ(looping, AL_TRUE);
  EXPECT_EQ(gain, 0.25f);
  EXPECT_EQ(sound->getState(), ISoundSource::kPlaying);

  // Volume and loop reach a source at once.
  sound->setVolume(0.75f);
  sound->setLoop(false);
  alGetSourcei(source, AL_LOOPING, &looping);
  alGetSourcef(source, AL_GAIN, &gain);
  EXPECT_EQ(looping, AL_FALSE);
  EXPECT_EQ(gain, 0.75f);

  sound->setPaused(true);
  EXPECT_EQ(sound->getState(), ISoundSource::kPaused);
  sound->setPaused(false);
  EXPECT_EQ(sound->getState(), ISoundSource::kPlaying);

  // Stop gives the source back to the pool and detaches the buffer from it, so that source name
  // then reads no buffer.
  sound->stop();
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
  EXPECT_EQ(sound->getSourceName(), 0u);
  EXPECT_EQ(driver_->getFreeSourceCount(), 64u);
  alGetSourcei(source, AL_BUFFER, &buffer);
  EXPECT_EQ(buffer, 0);
}

TEST_F(StaticSoundSource, ClonesShareTheBufferAndCopyVolumeAndLoop) {
  RefPointer<CStaticSoundSource> sound = make();
  ASSERT_NE(sound.get(), nullptr);
  sound->setVolume(0.5f);
  sound->setLoop(true);
  // The clone shares the buffer rather than taking a second one, so the pool still shows 511 free.
  RefPointer<ISoundSource> copy = RefPointer<ISoundSource>::adopt(sound->clone());
  auto* staticCopy = dynamic_cast<CStaticSoundSource*>(copy.get());
  ASSERT_NE(staticCopy, nullptr);
  EXPECT_EQ(staticCopy->getBuffer(), sound->getBuffer());
  EXPECT_EQ(copy->getVolume(), 0.5f);
  EXPECT_TRUE(copy->getLoop());
  EXPECT_EQ(copy->getContentFlags(), 0u);
  EXPECT_EQ(driver_->getFreeBufferCount(), 511u);

  // Each copy plays on its own source.
  ASSERT_TRUE(sound->play());
  ASSERT_TRUE(copy->play());
  // Each playing copy holds its own source, and stopping one leaves the other playing.
  EXPECT_NE(staticCopy->getSourceName(), sound->getSourceName());
  copy->stop();
  EXPECT_EQ(sound->getState(), ISoundSource::kPlaying);

  // The buffer goes back to the pool with the last copy, the sources with their sounds.
  sound = RefPointer<CStaticSoundSource>();
  EXPECT_EQ(driver_->getFreeBufferCount(), 511u);
  copy = RefPointer<ISoundSource>();
  EXPECT_EQ(driver_->getFreeBufferCount(), 512u);
  EXPECT_EQ(driver_->getFreeSourceCount(), 64u);
}

TEST_F(StaticSoundSource, The65thSoundStartedAtOnceDoesNotPlay) {
  RefPointer<CStaticSoundSource> sound = make();
  ASSERT_NE(sound.get(), nullptr);
  std::vector<RefPointer<ISoundSource>> playing;
  // 64 playing clones take every source the driver has.
  for (int i = 0; i < 64; ++i) {
    playing.push_back(RefPointer<ISoundSource>::adopt(sound->clone()));
    ASSERT_TRUE(playing.back()->play()) << i;
  }
  // With no source free, play fails and the sound stays stopped, holding no source.
  EXPECT_FALSE(sound->play());
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
  EXPECT_EQ(sound->getSourceName(), 0u);
  // A sound that stops frees its source for the next.
  playing[10]->stop();
  EXPECT_TRUE(sound->play());
  EXPECT_EQ(sound->getState(), ISoundSource::kPlaying);
}

TEST_F(StaticSoundSource, PlayStartsAgainFromTheBeginning) {
  RefPointer<CStaticSoundSource> sound = make();
  ASSERT_NE(sound.get(), nullptr);
  ASSERT_TRUE(sound->play());
  // Waits until OpenAL has moved past the first sample, so that a restart can be observed.
  ASSERT_TRUE(waitFor([&] {
    ALint offset = 0;
    alGetSourcei(sound->getSourceName(), AL_SAMPLE_OFFSET, &offset);
    return offset > 0;
  }));
  const uint32_t source = sound->getSourceName();
  ASSERT_TRUE(sound->play());
  EXPECT_EQ(sound->getSourceName(), source) << "a playing sound keeps its source";
  ALint offset = -1;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  // 4410 samples is a tenth of a second at 44100 Hz, so after the second play the offset must be
  // back near the start.
  EXPECT_LT(offset, 4410) << "restarted, not resumed";
}

TEST_F(StaticSoundSource, ASoundThatEndedIsNotStartedAgainByResuming) {
  frames_ = 441;  // 10 ms
  RefPointer<CStaticSoundSource> sound = make();
  ASSERT_NE(sound.get(), nullptr);
  ASSERT_TRUE(sound->play());
  // Waits for the 441-frame sound to end on its own.
  ASSERT_TRUE(waitFor([&] { return sound->getState() == ISoundSource::kStopped; }));
  // A group paused and resumed after its sound ended (the cue player does this).
  sound->setPaused(true);
  sound->setPaused(false);
  // Resuming a sound that has already ended must not restart it: both the sound's state and
  // OpenAL's stay stopped.
  EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
  EXPECT_EQ(alState(sound.get()), AL_STOPPED);
}

}  // namespace
}  // namespace yvo
