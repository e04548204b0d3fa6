/*
 * Tests the sound cue player. It registers cues by name and starts instances with playCue under
 * each group's settings: instance limit, overflow mode, default fades, volume and paused flag. It
 * stops and pauses by cue or group, scales instance volumes by the master (-1) and group volumes,
 * drops ended instances on frame updates with a finished event, and follows the audio driver
 * through device events. The fixture builds a player with no driver and a fake content manager
 * holding two sounds. addCue reads a one-sound cue from XML, registers it and drops its own
 * reference, leaving the player to hold it. Time moves only through update, which feeds a
 * frame-update event to the player; RecordingSound lets a test end a sound or read the volume last
 * set on it.
 */
#include "engine/audio/CSoundCuePlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/CEventSound.h"
#include "engine/audio/CNullAudioDriver.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/RecordingSound.h"

namespace yvo {
namespace {

using testing::RecordingSound;
using testing::SoundContentManager;

// Notes every event offered to the receivers it watches.
class EventWatcher : public IEventTarget {
 public:
  // Records every event and, for finished events, the instance. It runs the callback on every
  // event, not only finished ones, and returns false so dispatch goes on to the next handler.
  bool onEvent(CEvent* event) override {
    events.push_back(event);
    if (CEventSoundFinished* finished = kind_cast<CEventSoundFinished>(event)) {
      instances.push_back(finished->instance);
    }
    if (onFinished) onFinished();
    return false;
  }
  // Raw pointers kept only for comparison; a test must hold its own reference before dereferencing
  // one after the player drops it.
  std::vector<CEvent*> events;
  std::vector<CSoundCue*> instances;
  std::function<void()> onFinished;
};

class SoundCuePlayerTest : public ::testing::Test {
 protected:
  // The player starts without an audio driver, so every sound it plays comes from the fake content
  // manager.
  SoundCuePlayerTest() : player_(new CSoundCuePlayer(nullptr)) {
    manager_.addSound("a.wav", 0);
    manager_.addSound("b.wav", 1);
  }
  // player_ is a raw pointer, so the reference it was born with is released by hand here.
  ~SoundCuePlayerTest() override { player_->release(); }

  // Registers a cue of the name in the group with one sound and gives its name id.
  int32_t addCue(const char* name, int32_t group, const char* attributes = "") {
    // For example, addCue("Music", 2) reads "<SoundCue GroupID='2' ><Sound
    // Filename='a.wav'/></SoundCue>" under the name Music.
    CSoundCue* cue =
        testing::readCue(std::string("<SoundCue GroupID='") + std::to_string(group) + "' " +
                             attributes + "><Sound Filename='a.wav'/></SoundCue>",
                         name, &manager_);
    EXPECT_TRUE(player_->addCue(cue));
    // The player keeps its own reference after a successful addCue, as the removeAllCues test
    // shows, so the cue is still alive for getName below.
    cue->release();
    return cue->getName();
  }

  void update(uint32_t elapsed) {
    CEventSystemFrameUpdate event(elapsed);
    // The player never reports a frame update as handled.
    EXPECT_FALSE(player_->onEvent(&event));
  }

  static RecordingSound* soundOf(CSoundCue* instance) {
    // Each test cue holds exactly one sound, the manager's RecordingSound, so index 0 and the
    // static_cast depend on that.
    return static_cast<RecordingSound*>(instance->getSound(0));
  }

  SoundContentManager manager_;
  CSoundCuePlayer* player_;
};

TEST_F(SoundCuePlayerTest, GroupRecordsStartWithTheDefaults) {
  // Group 12 was never configured, yet a record comes back: getGroupSettings makes one on demand
  // with these defaults.
  const SoundGroupSettings& settings = player_->getGroupSettings(12);
  EXPECT_EQ(settings.overflowMode, 0);
  EXPECT_EQ(settings.defaultFadeOutMs, 0);
  EXPECT_EQ(settings.defaultFadeInMs, 0);
  EXPECT_EQ(settings.maxInstances, 0);
  EXPECT_EQ(settings.volume, 1.0f);
  EXPECT_FALSE(settings.paused);
  // -1 is the master group, which also starts at full volume.
  EXPECT_EQ(player_->getGroupVolume(-1), 1.0f);
  // The record is the same one on every call, changed in place.
  player_->getGroupSettings(12).maxInstances = 3;
  EXPECT_EQ(player_->getGroupSettings(12).maxInstances, 3);
  EXPECT_EQ(player_->getCategoryMask(), kEventCategoryDevice | kEventCategorySystem);
}

TEST_F(SoundCuePlayerTest, OverflowFadesOutTheOldestCountedInstance) {
  SoundGroupSettings& group = player_->getGroupSettings(2);
  group.maxInstances = 1;
  group.overflowMode = SoundGroupSettings::kOverflowFadeOutOldest;
  group.defaultFadeOutMs = 400;
  group.defaultFadeInMs = 300;
  const int32_t music = addCue("Music", 2);

  // A fade of 0 takes the group's default fade-in, here 300 ms.
  CSoundCue* first = player_->playCue(music, false, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getFadeState(), CSoundCue::kFadeIn);
  EXPECT_EQ(first->getFadeLength(), 300);
  update(100);
  // Starting a second instance overflows the limit of 1, so the oldest counted instance fades out
  // over the group's 400 ms default; it stays listed while it fades.
  CSoundCue* second = player_->playCue(music, false, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->getFadeState(), CSoundCue::kFadeOut);
  EXPECT_EQ(first->getFadeLength(), 400);
  EXPECT_EQ(second->getFadeState(), CSoundCue::kFadeIn);

  update(100);
  // first is already fading out and no longer counts, so this time the oldest counted instance is
  // second.
  CSoundCue* third = player_->playCue(music, false, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(second->getFadeState(), CSoundCue::kFadeOut);
  EXPECT_EQ(third->getFadeState(), CSoundCue::kFadeIn);
  // All three are still listed: fading instances stay until their fade and sound end.
  EXPECT_EQ(player_->getPlayingCount(), 3u);
}

TEST_F(SoundCuePlayerTest, AFullGroupRefusesUntilOneInstanceFadesOut) {
  SoundGroupSettings& group = player_->getGroupSettings(3);
  group.maxInstances = 4;
  const int32_t step = addCue("Step", 3);
  const int32_t other = addCue("Other", 5);
  for (int i = 0; i < 4; ++i) ASSERT_NE(player_->playCue(step, false, 0), nullptr);
  // The fifth start is refused under the default overflow mode 0.
  EXPECT_EQ(player_->playCue(step, false, 0), nullptr);
  // Other groups are not counted against it.
  EXPECT_NE(player_->playCue(other, false, 0), nullptr);
  update(100);
  // stopCue fades only the earliest instance, getPlaying(0), and a fading instance no longer
  // counts, so exactly one more start fits.
  player_->stopCue(step, 500);
  EXPECT_EQ(player_->getPlaying(0)->getFadeState(), CSoundCue::kFadeOut);
  EXPECT_NE(player_->playCue(step, false, 0), nullptr);
  EXPECT_EQ(player_->playCue(step, false, 0), nullptr);
  // An instance whose sound ended no longer counts either.
  soundOf(player_->getPlaying(1))->finish();
  update(20);
  EXPECT_NE(player_->playCue(step, false, 0), nullptr);
}

TEST_F(SoundCuePlayerTest, AnOverflowOtherThanRefuseOrFadeAdmitsAnyway) {
  SoundGroupSettings& group = player_->getGroupSettings(3);
  group.maxInstances = 1;
  // 7 is neither refuse nor fade-out-oldest, so the start goes past the limit and the first
  // instance is left untouched.
  group.overflowMode = 7;
  const int32_t step = addCue("Step", 3);
  CSoundCue* first = player_->playCue(step, false, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(player_->playCue(step, false, 0), nullptr);
  EXPECT_EQ(first->getFadeState(), CSoundCue::kFadeNone);
  EXPECT_EQ(first->getState(), CSoundCue::kStatePlaying);
}

TEST_F(SoundCuePlayerTest, ASilentGroupAdmitsNothing) {
  const int32_t click = addCue("Click", 4);
  const int32_t master = addCue("Master", -1);
  // A group at volume 0 refuses new instances rather than playing them silently.
  player_->setGroupVolume(0.0f, 4);
  EXPECT_EQ(player_->playCue(click, false, 0), nullptr);
  EXPECT_EQ(player_->getPlayingCount(), 0u);
  EXPECT_NE(player_->playCue(master, false, 0), nullptr);
  // With the master at 0, cues of the master group are refused as well.
  player_->setGroupVolume(0.0f, -1);
  EXPECT_EQ(player_->playCue(master, false, 0), nullptr);
}

TEST_F(SoundCuePlayerTest, ACueOfTheMasterGroupFollowsTheMasterRecord) {
  // This limit counts only cues whose group is -1.
  player_->getGroupSettings(-1).maxInstances = 1;
  const int32_t master = addCue("Master", -1);
  const int32_t grouped = addCue("Grouped", 6);
  EXPECT_NE(player_->playCue(master, false, 0), nullptr);
  EXPECT_EQ(player_->playCue(master, false, 0), nullptr);
  // The master record's limit is not a limit on every group.
  EXPECT_NE(player_->playCue(grouped, false, 0), nullptr);
  EXPECT_NE(player_->playCue(grouped, false, 0), nullptr);
}

TEST_F(SoundCuePlayerTest, PlayCueGivesNullForUnknownNamesAndWhenAlreadyPlaying) {
  const int32_t music = addCue("Music", 1);
  EXPECT_EQ(player_->playCue(NameRegistry::intern(String("NoSuchCue")), false, 0), nullptr);
  // -1 is not a registered name id, so it gives null like an unknown name.
  EXPECT_EQ(player_->playCue(-1, false, 0), nullptr);
  // true asks playCue to refuse when the cue already has a listed instance.
  CSoundCue* first = player_->playCue(music, true, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(player_->playCue(music, true, 0), nullptr);
  // Still listed while it fades out, so still refused.
  update(100);
  player_->stopCue(music, 1000);
  EXPECT_EQ(player_->playCue(music, true, 0), nullptr);
  // With false a second instance starts even while another is listed.
  EXPECT_NE(player_->playCue(music, false, 0), nullptr);
  EXPECT_EQ(player_->getPlayingCount(), 2u);
}

TEST_F(SoundCuePlayerTest, StopCueStopsOnlyTheEarliestInstance) {
  player_->getGroupSettings(1).defaultFadeOutMs = 600;
  const int32_t music = addCue("Music", 1);
  CSoundCue* first = player_->playCue(music, false, 0);
  CSoundCue* second = player_->playCue(music, false, 0);
  ASSERT_NE(second, nullptr);
  update(100);
  player_->stopCue(music, 0);  // 0 takes the group's default fade-out
  EXPECT_EQ(first->getFadeState(), CSoundCue::kFadeOut);
  EXPECT_EQ(first->getFadeLength(), 600);
  EXPECT_EQ(second->getFadeState(), CSoundCue::kFadeNone);
  EXPECT_EQ(second->getState(), CSoundCue::kStatePlaying);
  // A name that is not playing changes nothing.
  player_->stopCue(NameRegistry::intern(String("Silence")), 0);
  EXPECT_EQ(player_->getPlayingCount(), 2u);
}

TEST_F(SoundCuePlayerTest, StopGroupCutsWithoutFading) {
  player_->getGroupSettings(1).defaultFadeOutMs = 600;
  const int32_t music = addCue("Music", 1);
  const int32_t click = addCue("Click", 2);
  CSoundCue* m1 = player_->playCue(music, false, 0);
  CSoundCue* m2 = player_->playCue(music, false, 0);
  CSoundCue* c = player_->playCue(click, false, 0);
  update(100);
  // stopGroup cuts at once to kStateNone, ignoring the group's 600 ms default fade-out.
  player_->stopGroup(1);
  EXPECT_EQ(m1->getState(), CSoundCue::kStateNone);
  EXPECT_EQ(m2->getState(), CSoundCue::kStateNone);
  EXPECT_EQ(c->getState(), CSoundCue::kStatePlaying);
  // Passing -1 stops every group, which is how click in group 2 ends too.
  player_->stopGroup(-1);
  EXPECT_EQ(c->getState(), CSoundCue::kStateNone);
  // The stopped instances stay listed until the next update drops them.
  update(20);
  EXPECT_EQ(player_->getPlayingCount(), 0u);
}

TEST_F(SoundCuePlayerTest, PausedGroupsStartNewInstancesPausedButTheMasterDoesNot) {
  const int32_t music = addCue("Music", 1);
  const int32_t click = addCue("Click", 2);
  CSoundCue* playing = player_->playCue(music, false, 0);
  // Pausing a group pauses its listed instances and sets its record's paused flag, which later
  // starts honour.
  player_->pauseGroup(true, 1);
  EXPECT_TRUE(player_->getGroupSettings(1).paused);
  EXPECT_EQ(playing->getState(), CSoundCue::kStatePaused);
  CSoundCue* later = player_->playCue(music, false, 0);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->getState(), CSoundCue::kStatePaused);
  // Group 2 is not paused, so its new instance plays.
  EXPECT_EQ(player_->playCue(click, false, 0)->getState(), CSoundCue::kStatePlaying);
  player_->pauseGroup(false, 1);
  EXPECT_EQ(playing->getState(), CSoundCue::kStatePlaying);
  EXPECT_EQ(later->getState(), CSoundCue::kStatePlaying);

  // Pausing the master pauses every listed instance but sets no record's flag, so the next start
  // plays.
  player_->pauseGroup(true, -1);
  for (uint32_t i = 0; i < player_->getPlayingCount(); ++i) {
    EXPECT_EQ(player_->getPlaying(i)->getState(), CSoundCue::kStatePaused);
  }
  EXPECT_FALSE(player_->getGroupSettings(-1).paused);
  EXPECT_FALSE(player_->getGroupSettings(1).paused);
  EXPECT_EQ(player_->playCue(music, false, 0)->getState(), CSoundCue::kStatePlaying);
  // Paused instances stay listed through updates.
  update(1000);
  // Four instances: playing, later, the click and the last music start.
  EXPECT_EQ(player_->getPlayingCount(), 4u);
}

TEST_F(SoundCuePlayerTest, AnEndedInstanceIsListedUntilTheUpdateThatDropsIt) {
  const int32_t a = addCue("A", 1);
  const int32_t b = addCue("B", 1);
  CSoundCue* first = player_->playCue(a, false, 0);
  CSoundCue* second = player_->playCue(b, false, 0);
  CSoundCue* third = player_->playCue(a, false, 0);
  ASSERT_NE(third, nullptr);
  EventWatcher watcher;
  first->addPreHandler(&watcher);
  second->addPreHandler(&watcher);
  // An extra reference keeps first alive after the update releases the player's reference.
  first->addRef();
  soundOf(first)->finish();
  soundOf(second)->finish();
  EXPECT_TRUE(player_->isCuePlaying(a));
  EXPECT_TRUE(player_->isCuePlaying(b));
  // first and second are neighbours in the list; both must be dropped in one pass, so removing one
  // may not skip the next.
  update(20);
  // Both neighbours ended in one update; each got its finished event.
  EXPECT_FALSE(player_->isCuePlaying(b));
  EXPECT_TRUE(player_->isCuePlaying(a));
  ASSERT_EQ(player_->getPlayingCount(), 1u);
  EXPECT_EQ(player_->getPlaying(0), third);
  // Finished events arrive in list order.
  EXPECT_EQ(watcher.instances, (std::vector<CSoundCue*>{first, second}));
  ASSERT_EQ(watcher.events.size(), 2u);
  // The list dropped its reference; ours is the last.
  EXPECT_EQ(first->getRefCount(), 1);
  first->removePreHandler(&watcher);
  first->release();
}

TEST_F(SoundCuePlayerTest, TheFinishedEventIsASoundEvent) {
  // An instance made directly, without a player, is enough to build and inspect the event.
  CSoundCue instance(NameRegistry::intern(String("A")));
  CEventSoundFinished event(&instance);
  EXPECT_EQ(event.getTypeId(), 84);
  EXPECT_TRUE(event.isKindOf(9));
  EXPECT_TRUE(event.isKindOf(0));
  EXPECT_FALSE(event.isKindOf(8));
  EXPECT_EQ(event.getCategory(), static_cast<uint32_t>(kEventCategorySound));
  EXPECT_TRUE(instance.accepts(&event));
  // The instance's own handling does nothing with it.
  EXPECT_FALSE(instance.onEvent(&event));
}

TEST_F(SoundCuePlayerTest, AWatcherMayEmptyThePlayerWhileAnInstanceFinishes) {
  const int32_t a = addCue("A", 1);
  CSoundCue* first = player_->playCue(a, false, 0);
  player_->playCue(a, false, 0);
  EventWatcher watcher;
  // The watcher empties the player from inside the update's own handling of the finished event, so
  // the update must cope with its list being cleared as it runs.
  watcher.onFinished = [this] { player_->removeAllCues(); };
  first->addPreHandler(&watcher);
  // Keeps first alive after removeAllCues drops the player's reference, so it can still be
  // inspected and unhooked.
  first->addRef();
  soundOf(first)->finish();
  update(20);
  EXPECT_EQ(player_->getPlayingCount(), 0u);
  EXPECT_EQ(first->getPlayer(), nullptr);
  first->removePreHandler(&watcher);
  first->release();
}

TEST_F(SoundCuePlayerTest, EffectiveVolumesFollowMasterAndGroup) {
  // Cue volumes are 0.8. Grouped gives 0.8 × 0.5 group × 0.5 master = 0.2. The master cue gives
  // 0.8 × 0.5 = 0.4, because the master is not applied twice. Group 3 keeps its default 1.0, so it
  // also gives 0.4.
  player_->setGroupVolume(0.5f, -1);
  player_->setGroupVolume(0.5f, 2);
  const int32_t grouped = addCue("Grouped", 2, "Vol='0.8'");
  const int32_t master = addCue("Master", -1, "Vol='0.8'");
  const int32_t other = addCue("Other", 3, "Vol='0.8'");
  CSoundCue* g = player_->playCue(grouped, false, 0);
  CSoundCue* m = player_->playCue(master, false, 0);
  CSoundCue* o = player_->playCue(other, false, 0);
  EXPECT_FLOAT_EQ(player_->findCue(grouped)->getEffectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(soundOf(g)->getVolume(), 0.2f);
  EXPECT_FLOAT_EQ(soundOf(m)->getVolume(), 0.4f);  // the master scales it once
  EXPECT_FLOAT_EQ(soundOf(o)->getVolume(), 0.4f);

  // Group 2 at 0.25 gives 0.8 × 0.25 × 0.5 = 0.1; group 3 is unchanged.
  player_->setGroupVolume(0.25f, 2);
  EXPECT_FLOAT_EQ(player_->findCue(grouped)->getEffectiveVolume(), 0.1f);
  EXPECT_FLOAT_EQ(soundOf(g)->getVolume(), 0.1f);
  EXPECT_FLOAT_EQ(soundOf(o)->getVolume(), 0.4f);
  EXPECT_FLOAT_EQ(player_->getGroupVolume(2), 0.25f);

  // Master at 1.0 gives grouped 0.8 × 0.25 = 0.2 and the master and other cues 0.8.
  player_->setGroupVolume(1.0f, -1);
  EXPECT_FLOAT_EQ(soundOf(g)->getVolume(), 0.2f);
  EXPECT_FLOAT_EQ(soundOf(m)->getVolume(), 0.8f);
  EXPECT_FLOAT_EQ(soundOf(o)->getVolume(), 0.8f);
  EXPECT_FLOAT_EQ(player_->findCue(other)->getEffectiveVolume(), 0.8f);
}

TEST_F(SoundCuePlayerTest, AFadeReadsANewVolumeAtItsNextStep) {
  const int32_t music = addCue("Music", 1);
  // A 1000 ms fade-in; 500 ms in, the level is 0.5 at full volume.
  CSoundCue* instance = player_->playCue(music, false, 1000);
  update(500);
  EXPECT_FLOAT_EQ(soundOf(instance)->getVolume(), 0.5f);
  // The level stays where the fade is, scaled by the new volume, with no jump to full.
  player_->setGroupVolume(0.5f, 1);
  EXPECT_FLOAT_EQ(soundOf(instance)->getVolume(), 0.25f);
  // 750 ms into the fade gives 0.75 × 0.5 = 0.375.
  update(250);
  EXPECT_FLOAT_EQ(soundOf(instance)->getVolume(), 0.375f);
  update(100);
  // At 850 ms the level is 0.85. The 0.6 checked below fits a 400 ms fade-out that starts from
  // that level: 0.85 × 400 = 340 ms left, and 100 ms later 240 / 400 = 0.6 at full volume.
  instance->stop(400);
  update(100);
  player_->setGroupVolume(1.0f, 1);
  EXPECT_FLOAT_EQ(soundOf(instance)->getVolume(), 0.6f);
}

TEST_F(SoundCuePlayerTest, RegistrationKeepsTheFirstCueOfAName) {
  // The first cue registered under a name stays; a later one with the same name is rejected.
  const int32_t first = addCue("Music", 1, "Vol='0.3'");
  CSoundCue* second = testing::readCue("<SoundCue Vol='0.9'/>", "Music", &manager_);
  // The rejected cue is not attached to the player and keeps its count of 1.
  EXPECT_FALSE(player_->addCue(second));
  EXPECT_EQ(second->getPlayer(), nullptr);
  EXPECT_EQ(second->getRefCount(), 1);
  second->release();
  EXPECT_FLOAT_EQ(player_->findCue(first)->getVolume(), 0.3f);
  EXPECT_EQ(player_->findCue(first)->getPlayer(), player_);
  // A null cue is rejected too.
  EXPECT_FALSE(player_->addCue(nullptr));
}

TEST_F(SoundCuePlayerTest, RemoveAllCuesForgetsCuesAndInstancesButKeepsGroups) {
  // Group records survive removeAllCues, as the last check of this test shows.
  player_->setGroupVolume(0.5f, 1);
  const int32_t music = addCue("Music", 1);
  CSoundCue* cue = player_->findCue(music);
  cue->addRef();
  CSoundCue* instance = player_->playCue(music, false, 0);
  instance->addRef();
  // Detaches every cue and instance from the player and drops its references to them.
  player_->removeAllCues();
  EXPECT_EQ(cue->getPlayer(), nullptr);
  EXPECT_EQ(instance->getPlayer(), nullptr);
  EXPECT_EQ(cue->getRefCount(), 1);
  EXPECT_EQ(instance->getRefCount(), 1);
  EXPECT_EQ(player_->getPlayingCount(), 0u);
  EXPECT_EQ(player_->findCue(music), nullptr);
  EXPECT_EQ(player_->playCue(music, false, 0), nullptr);
  EXPECT_FALSE(player_->isCuePlaying(music));
  EXPECT_FLOAT_EQ(player_->getGroupVolume(1), 0.5f);
  // A cue that lost its player cannot start.
  EXPECT_EQ(cue->play(0), nullptr);
  cue->release();
  instance->release();
}

TEST_F(SoundCuePlayerTest, FollowsTheAudioDriverThroughDeviceEvents) {
  CDeviceParameters parameters;
  auto* first = new CNullAudioDriver(parameters, nullptr, nullptr);
  // The player retains the driver it is given, taking its count to 2.
  auto* player = new CSoundCuePlayer(first);
  EXPECT_EQ(player->getAudioDriver(), first);
  EXPECT_EQ(first->getRefCount(), 2);

  CEventDeviceAudioDriverRelease released;
  // The release event makes the player drop its driver reference without consuming the event.
  EXPECT_FALSE(player->onEvent(&released));
  EXPECT_EQ(player->getAudioDriver(), nullptr);
  EXPECT_EQ(first->getRefCount(), 1);

  auto* second = new CNullAudioDriver(parameters, nullptr, nullptr);
  CEventDeviceAudioDriverCreated created(second);
  // The created event hands the player the new driver, which it retains.
  EXPECT_FALSE(player->onEvent(&created));
  EXPECT_EQ(player->getAudioDriver(), second);
  EXPECT_EQ(second->getRefCount(), 2);
  // Releasing the player drops its reference to the current driver.
  player->release();
  EXPECT_EQ(second->getRefCount(), 1);
  first->release();
  second->release();
}

}  // namespace
}  // namespace yvo
