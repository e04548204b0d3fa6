/*
 * Tests how a sound cue reads its settings and sounds from XML, and how an instance played through
 * a cue player picks, loops, fades, pauses and stops its sounds. The fixture loads three fake
 * sounds with ids 0, 1 and 2 and seeds the shared random generator so that picks repeat from run
 * to run. The fake manager's board records which sound ids were started, which are still live and
 * which are refused. Cues are registered with the player, and play() returns a separate instance
 * that the tests drive with advance() in milliseconds.
 */
#include "engine/audio/CSoundCue.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/RecordingSound.h"

namespace yvo {
namespace {

using testing::FakeDevice;
using testing::RecordingSound;
using testing::SoundContentManager;

class SoundCueTest : public ::testing::Test {
 protected:
  SoundCueTest() : player_(new CSoundCuePlayer(nullptr)) {
    // The ids 0, 1 and 2 are what starts() records for a.wav, b.wav and c.wav, and what the
    // refusing sets name.
    manager_.addSound("a.wav", 0);
    manager_.addSound("b.wav", 1);
    manager_.addSound("c.wav", 2);
    // PicksFollowTheSharedTwister seeds its own generator with this same 77 to predict every pick.
    CEngineServices::getInstance()->getRandom()->seed(77);
  }
  // Drops the fixture's reference to the player made in the constructor.
  ~SoundCueTest() override { player_->release(); }

  // A cue read from the element, with one reference the caller releases.
  CSoundCue* readCue(const std::string& xml) { return testing::readCue(xml, "TestCue", &manager_); }

  // The cue read and registered with the player; the player holds it.
  CSoundCue* registerCue(const std::string& xml) {
    CSoundCue* cue = readCue(xml);
    player_->addCue(cue);
    // The cue is released right after addCue, so the returned pointer is only good while the
    // player still holds it; removeAllCues ends that.
    cue->release();
    return cue;
  }

  // An index of -1 means the instance sounds nothing, so null is returned instead of asking for a
  // sound; the cast holds because the fake manager hands out RecordingSound objects.
  static RecordingSound* current(CSoundCue* instance) {
    if (instance->getCurrentIndex() < 0) return nullptr;
    return static_cast<RecordingSound*>(
        instance->getSound(static_cast<uint32_t>(instance->getCurrentIndex())));
  }

  // The board is shared by every cue and instance, so this list grows across plays until a test
  // clears it.
  std::vector<int32_t>& starts() { return manager_.board->starts; }

  SoundContentManager manager_;
  CSoundCuePlayer* player_;
};

TEST_F(SoundCueTest, ReadsAttributesAndTheSoundsThatLoad) {
  struct Case {
    const char* xml;
    int32_t group;
    float volume;
    bool loop;
    uint32_t sounds;
  };
  // With no attributes a cue has group -1, volume 1 and no loop. Loop is on only for the exact
  // lower-case 'true', so 'True' and '1' leave it off. In the last case only a.wav and c.wav
  // count: missing.wav fails to load, the b.wav inside Other is skipped and the empty filename
  // adds nothing.
  const Case cases[] = {
      {"<SoundCue Name='x'/>", -1, 1.0f, false, 0},
      {"<SoundCue Name='x' GroupID='3' Vol='0.25' Loop='true'><Sound Filename='a.wav'/>"
       "</SoundCue>",
       3, 0.25f, true, 1},
      {"<SoundCue Loop='True'><Sound Filename='a.wav'/></SoundCue>", -1, 1.0f, false, 1},
      {"<SoundCue Loop='1'></SoundCue>", -1, 1.0f, false, 0},
      // A file that does not load is left out; an unknown element and what it holds are
      // passed over.
      {"<SoundCue><Sound Filename='a.wav'/><Sound Filename='missing.wav'/>"
       "<Other><Sound Filename='b.wav'/></Other><Sound Filename=''/>"
       "<Sound Filename='c.wav'></Sound></SoundCue>",
       -1, 1.0f, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CSoundCue* cue = readCue(c.xml);
    EXPECT_EQ(cue->getGroup(), c.group);
    EXPECT_FLOAT_EQ(cue->getVolume(), c.volume);
    EXPECT_EQ(cue->isLooping(), c.loop);
    EXPECT_EQ(cue->getSoundCount(), c.sounds);
    cue->release();
  }
  // Sounds load as sound content, relative to the current base path.
  ASSERT_FALSE(manager_.requests.empty());
  for (const auto& request : manager_.requests) {
    EXPECT_EQ(request.type, ISoundSource::kContentType);
    EXPECT_TRUE(request.relative);
  }
}

TEST_F(SoundCueTest, StreamingTypeSetsTheThresholdForTheCuesSoundsOnly) {
  CDeviceParameters parameters;
  auto* driver = new CNullAudioDriver(parameters, nullptr, nullptr);
  // The driver's own threshold, which each cue must put back once its sounds are loaded.
  driver->setStreamingThreshold(0x40000);
  FakeDevice device(driver);
  manager_.driver = driver;
  struct Case {
    const char* type;
    uint32_t during;
  };
  // Type 0 keeps the driver's threshold, 1 loads with 0, 2 with 0xFFFFFFFF, and the unknown type 3
  // falls back to the driver's threshold.
  const Case cases[] = {{"0", 0x40000}, {"1", 0}, {"2", 0xFFFFFFFFu}, {"3", 0x40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    manager_.thresholds.clear();
    CSoundCue* cue = readCue(std::string("<SoundCue StreamingType='") + c.type +
                             "'><Sound Filename='a.wav'/><Sound Filename='b.wav'/></SoundCue>");
    // One recorded threshold per sound, each taken while that sound loaded, so both sounds see the
    // same value.
    EXPECT_EQ(manager_.thresholds, (std::vector<uint32_t>{c.during, c.during}));
    EXPECT_EQ(driver->getStreamingThreshold(), 0x40000u);
    cue->release();
  }
  // The manager stops pointing at the driver before the driver is released.
  manager_.driver = nullptr;
  driver->release();
}

// With no driver to set a threshold on, the streaming type is ignored and the sound still loads.
TEST_F(SoundCueTest, WithoutADeviceStreamingTypeChangesNothing) {
  manager_.driver = nullptr;
  CSoundCue* cue = readCue("<SoundCue StreamingType='1'><Sound Filename='a.wav'/></SoundCue>");
  EXPECT_EQ(cue->getSoundCount(), 1u);
  cue->release();
}

// With a single sound the loop flag goes to the sound itself, so ten advances of 100 ms start it
// only once and the played time sums to 1000 ms.
TEST_F(SoundCueTest, OneLoopingSoundLoopsByItself) {
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    starts().clear();
    player_->removeAllCues();
    CSoundCue* cue = registerCue(std::string("<SoundCue Loop='") + (loop ? "true" : "false") +
                                 "'><Sound Filename='a.wav'/></SoundCue>");
    CSoundCue* instance = cue->play(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(current(instance)->getLoop(), loop);
    for (int i = 0; i < 10; ++i) instance->advance(100);
    EXPECT_EQ(starts().size(), 1u);
    EXPECT_EQ(instance->getState(), CSoundCue::kStatePlaying);
    EXPECT_EQ(instance->getPlayedTime(), 1000u);
  }
}

// A looping cue starts a new pick each time the current sound ends; 300 endings give 301 starts.
// No two starts in a row may be the same sound, and each of the three must come up more than 50
// times.
TEST_F(SoundCueTest, SeveralLoopingSoundsNeverRepeatAPick) {
  CSoundCue* cue = registerCue(
      "<SoundCue Loop='true'><Sound Filename='a.wav'/><Sound Filename='b.wav'/>"
      "<Sound Filename='c.wav'/></SoundCue>");
  CSoundCue* instance = cue->play(0);
  ASSERT_NE(instance, nullptr);
  for (int i = 0; i < 300; ++i) {
    // The end is only noticed on the next advance, which then starts the next pick.
    current(instance)->finish();
    instance->advance(20);
    ASSERT_EQ(instance->getState(), CSoundCue::kStatePlaying);
  }
  ASSERT_EQ(starts().size(), 301u);
  int seen[3] = {0, 0, 0};
  for (size_t i = 0; i < starts().size(); ++i) {
    ++seen[starts()[i]];
    if (i > 0) {
      EXPECT_NE(starts()[i], starts()[i - 1]) << "pick " << i;
    }
  }
  for (int count : seen) EXPECT_GT(count, 50);
}

TEST_F(SoundCueTest, PicksFollowTheSharedTwister) {
  CSoundCue* cue = registerCue(
      "<SoundCue Loop='true'><Sound Filename='a.wav'/><Sound Filename='b.wav'/>"
      "<Sound Filename='c.wav'/></SoundCue>");
  CRandom expected;
  expected.seed(77);
  CSoundCue* instance = cue->play(0);
  ASSERT_NE(instance, nullptr);
  // The first pick draws over all three sounds; each later one draws over the two others. A draw
  // equal to the previous index maps to 2: after 0, a draw of 0 gives 2 and 1 stays 1; after 2,
  // neither 0 nor 1 changes.
  int32_t previous = static_cast<int32_t>(expected.nextTwister() % 3);
  std::vector<int32_t> picks{previous};
  for (int i = 0; i < 20; ++i) {
    int32_t pick = static_cast<int32_t>(expected.nextTwister() % 2);
    if (pick == previous) pick = 2;
    picks.push_back(pick);
    previous = pick;
    current(instance)->finish();
    instance->advance(20);
  }
  EXPECT_EQ(starts(), picks);
}

// Without Loop, the end of the first sound ends the instance even though the cue holds a second
// sound.
TEST_F(SoundCueTest, AnEndedSoundFinishesTheInstanceUnlessALoopPicksAgain) {
  CSoundCue* once =
      registerCue("<SoundCue><Sound Filename='a.wav'/><Sound Filename='b.wav'/></SoundCue>");
  CSoundCue* instance = once->play(0);
  ASSERT_NE(instance, nullptr);
  current(instance)->finish();
  // Not noticed before the next advance.
  EXPECT_EQ(instance->getState(), CSoundCue::kStatePlaying);
  instance->advance(20);
  EXPECT_EQ(instance->getState(), CSoundCue::kStateNone);
  EXPECT_EQ(instance->getCurrentIndex(), -1);

  // A looping instance whose next pick fails stays finished.
  player_->removeAllCues();
  CSoundCue* looping = registerCue(
      "<SoundCue Loop='true'><Sound Filename='a.wav'/><Sound Filename='b.wav'/></SoundCue>");
  instance = looping->play(0);
  ASSERT_NE(instance, nullptr);
  // Refusing ids 0 and 1 makes whichever sound the loop picks next fail to start.
  manager_.board->refusing = {0, 1};
  current(instance)->finish();
  instance->advance(20);
  EXPECT_EQ(instance->getState(), CSoundCue::kStateNone);
  EXPECT_EQ(instance->getCurrentIndex(), -1);
}

// The instance's state tracks its current sound through pausing, while the registered cue stays at
// kStateNone.
TEST_F(SoundCueTest, StateFollowsTheCurrentSound) {
  CSoundCue* cue = registerCue("<SoundCue><Sound Filename='a.wav'/></SoundCue>");
  EXPECT_EQ(cue->getState(), CSoundCue::kStateNone);
  CSoundCue* instance = cue->play(0);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->getState(), CSoundCue::kStatePlaying);
  instance->setPaused(true);
  EXPECT_EQ(instance->getState(), CSoundCue::kStatePaused);
  instance->setPaused(false);
  EXPECT_EQ(instance->getState(), CSoundCue::kStatePlaying);
  // The registered cue itself never sounds.
  EXPECT_EQ(cue->getCurrentIndex(), -1);
}

TEST_F(SoundCueTest, FadeInRisesLinearlyToTheEffectiveVolume) {
  // The group volume of 0.5 for group -1 times the cue's 0.8 gives the effective volume of 0.4
  // that the fade-in rises to.
  player_->setGroupVolume(0.5f, -1);
  CSoundCue* cue = registerCue("<SoundCue Vol='0.8'><Sound Filename='a.wav'/></SoundCue>");
  CSoundCue* instance = cue->play(1000);
  ASSERT_NE(instance, nullptr);
  EXPECT_FLOAT_EQ(instance->getEffectiveVolume(), 0.4f);
  EXPECT_EQ(current(instance)->getVolume(), 0.0f);
  EXPECT_EQ(instance->getFadeState(), CSoundCue::kFadeIn);
  // A quarter of the 1000 ms fade gives 0.4 × 0.25 = 0.1; the remaining 750 ms reach 0.4 and end
  // the fade.
  instance->advance(250);
  EXPECT_FLOAT_EQ(current(instance)->getVolume(), 0.1f);
  instance->advance(750);
  EXPECT_FLOAT_EQ(current(instance)->getVolume(), 0.4f);
  EXPECT_EQ(instance->getFadeState(), CSoundCue::kFadeNone);
}

TEST_F(SoundCueTest, StopFadesOrCutsByPlayedTimePauseAndFadeTime) {
  struct Case {
    const char* what;
    uint32_t playedMs;
    bool paused;
    int32_t fadeOutMs;
    bool fades;
  };
  // Stop fades only when the instance has played at least 50 ms, is not paused and is given a
  // positive fade time; otherwise it cuts the sound at once.
  const Case cases[] = {
      {"fade asked after 50 ms", 50, false, 400, true},
      {"within the first 50 ms", 49, false, 400, false},
      {"no fade time", 100, false, 0, false},
      {"negative fade time", 100, false, -5, false},
      {"paused", 100, true, 400, false},
  };
  // The same registered cue gives a fresh instance in every case.
  CSoundCue* cue = registerCue("<SoundCue><Sound Filename='a.wav'/></SoundCue>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSoundCue* instance = cue->play(0);
    ASSERT_NE(instance, nullptr);
    RecordingSound* sound = current(instance);
    instance->advance(c.playedMs);
    instance->setPaused(c.paused);
    EXPECT_EQ(instance->stop(c.fadeOutMs), 0);
    if (c.fades) {
      EXPECT_EQ(instance->getFadeState(), CSoundCue::kFadeOut);
      EXPECT_EQ(instance->getFadeLength(), c.fadeOutMs);
      EXPECT_EQ(instance->getFadePosition(), c.fadeOutMs);
      EXPECT_EQ(instance->getState(), CSoundCue::kStatePlaying);
      // After 100 of 400 ms the fade position drops from 400 to 300, so the volume is 300 / 400 =
      // 0.75 of the effective volume of 1.
      instance->advance(static_cast<uint32_t>(c.fadeOutMs) / 4);
      EXPECT_FLOAT_EQ(sound->getVolume(), 0.75f);
      instance->advance(static_cast<uint32_t>(c.fadeOutMs));
    }
    EXPECT_EQ(instance->getState(), CSoundCue::kStateNone);
    EXPECT_EQ(instance->getFadeState(), CSoundCue::kFadeNone);
    EXPECT_EQ(sound->getState(), ISoundSource::kStopped);
    // Stopping an instance that has already ended returns -1.
    EXPECT_EQ(instance->stop(400), -1);
  }
}

TEST_F(SoundCueTest, StopDuringAFadeInFadesOutFromTheLevelReached) {
  CSoundCue* cue = registerCue("<SoundCue><Sound Filename='a.wav'/></SoundCue>");
  // A 2000 ms fade-in half done leaves the volume at 0.5.
  CSoundCue* instance = cue->play(2000);
  ASSERT_NE(instance, nullptr);
  instance->advance(1000);
  EXPECT_FLOAT_EQ(current(instance)->getVolume(), 0.5f);
  instance->stop(1000);
  EXPECT_EQ(instance->getFadeState(), CSoundCue::kFadeOut);
  EXPECT_EQ(instance->getFadeLength(), 1000);
  // The fade-out starts from the level reached: 0.5 of a 1000 ms fade puts the position at 500, so
  // 250 ms later the volume is 0.25 and 250 more end it.
  EXPECT_EQ(instance->getFadePosition(), 500);
  instance->advance(250);
  EXPECT_FLOAT_EQ(current(instance)->getVolume(), 0.25f);
  instance->advance(250);
  EXPECT_EQ(instance->getState(), CSoundCue::kStateNone);
}

TEST_F(SoundCueTest, ASecondStopLeavesARunningFadeOutAsItIs) {
  CSoundCue* cue = registerCue("<SoundCue><Sound Filename='a.wav'/></SoundCue>");
  CSoundCue* instance = cue->play(0);
  ASSERT_NE(instance, nullptr);
  instance->advance(100);
  // After 400 ms of this 1000 ms fade-out the position is 600; the later stop(5000) must not reset
  // it.
  instance->stop(1000);
  instance->advance(400);
  instance->stop(5000);
  EXPECT_EQ(instance->getFadeLength(), 1000);
  EXPECT_EQ(instance->getFadePosition(), 600);
  instance->advance(600);
  EXPECT_EQ(instance->getState(), CSoundCue::kStateNone);
}

TEST_F(SoundCueTest, AnEndedSoundIsNotNoticedWhileAFadeRuns) {
  CSoundCue* cue = registerCue("<SoundCue><Sound Filename='a.wav'/></SoundCue>");
  // The 500 ms fade-in covers the sound's end, which is only noticed on the first advance after
  // the fade is over.
  CSoundCue* instance = cue->play(500);
  ASSERT_NE(instance, nullptr);
  current(instance)->finish();
  instance->advance(100);
  EXPECT_EQ(instance->getCurrentIndex(), 0);
  instance->advance(400);  // the fade-in ends here
  EXPECT_EQ(instance->getCurrentIndex(), 0);
  instance->advance(20);
  EXPECT_EQ(instance->getState(), CSoundCue::kStateNone);
}

TEST_F(SoundCueTest, PlayFailsWithoutAPlayerOrASoundThatStarts) {
  CSoundCue* loose = readCue("<SoundCue><Sound Filename='a.wav'/></SoundCue>");
  // A cue that was read but never registered has no player, so it cannot play.
  EXPECT_EQ(loose->play(0), nullptr);
  loose->release();

  CSoundCue* empty = registerCue("<SoundCue Name='e'/>");
  EXPECT_EQ(empty->play(0), nullptr);

  player_->removeAllCues();
  CSoundCue* refused = registerCue("<SoundCue><Sound Filename='c.wav'/></SoundCue>");
  // Live sounds are counted before the play so the test can show that the failed play's clone and
  // its sounds were released.
  const size_t liveBefore = manager_.board->live.size();
  // The only sound, c.wav with id 2, refuses to start, so no instance is left playing.
  manager_.board->refusing = {2};
  EXPECT_EQ(refused->play(0), nullptr);
  EXPECT_EQ(player_->getPlayingCount(), 0u);
  // The clone and its sounds are gone again.
  EXPECT_EQ(manager_.board->live.size(), liveBefore);
}

TEST_F(SoundCueTest, CloneCopiesSettingsAndClonesEverySound) {
  // Group 4 at 0.5 times the cue's 0.5 gives 0.25, which every cloned sound must carry.
  player_->setGroupVolume(0.5f, 4);
  CSoundCue* cue = registerCue(
      "<SoundCue GroupID='4' Vol='0.5' Loop='true'><Sound Filename='a.wav'/>"
      "<Sound Filename='b.wav'/></SoundCue>");
  CSoundCue* copy = cue->clone(player_);
  EXPECT_EQ(copy->getName(), cue->getName());
  EXPECT_EQ(copy->getPlayer(), player_);
  EXPECT_EQ(copy->getGroup(), 4);
  EXPECT_TRUE(copy->isLooping());
  ASSERT_EQ(copy->getSoundCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    // Each sound is a new object with the same id as the one it was cloned from.
    EXPECT_NE(copy->getSound(i), cue->getSound(i));
    EXPECT_EQ(static_cast<RecordingSound*>(copy->getSound(i))->getId(), static_cast<int32_t>(i));
    EXPECT_FLOAT_EQ(copy->getSound(i)->getVolume(), 0.25f);
  }
  EXPECT_EQ(copy->getCurrentIndex(), -1);
  // The clone is not registered, so the test releases it itself.
  copy->release();

  // Without a player the cue's own volume is its effective volume.
  CSoundCue* loose =
      readCue("<SoundCue GroupID='4' Vol='0.5'><Sound Filename='a.wav'/></SoundCue>");
  // Applying the volume with no player ignores the group and uses the cue's 0.5 alone.
  loose->applyVolume();
  EXPECT_FLOAT_EQ(loose->getEffectiveVolume(), 0.5f);
  EXPECT_FLOAT_EQ(loose->getSound(0)->getVolume(), 0.5f);
  loose->release();
}

}  // namespace
}  // namespace yvo
