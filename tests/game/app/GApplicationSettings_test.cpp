/*
 * Drives GApplication's sound and display settings in a running shell. Each test starts the game,
 * usually with one active profile, and changes that profile's switches and levels. It then calls
 * applySoundSettings, applyDisplaySettings, duckMusic or updateMusicFade and checks the cue
 * player's group volumes, the recorded sound starts, the fade state or the system calls the rig
 * logged. Sounds come from a SoundContentManager, so each cue start shows up on its board as a
 * sound id. Lowering is stepped 20 ms at a time, and every expected value fits a rate of fifty
 * units a second, one unit per step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GApplication.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

using yvo::testing::RecordingSound;

// A stand-in for the game-play scene: a scene of kind 1114 with a music cue of its own.
class PlaySceneStandIn : public yvo::SceneNode {
  YVO_TYPE(SceneNode, 1114)

 public:
  // Needs no loaded content: the test builds it directly and pushes it onto the UI scene stack.
  PlaySceneStandIn() : SceneNode(yvo::NodeCreationContext(), nullptr, nullptr) {}
  // Interned name that the reader hands back; it matches the second music cue added by
  // startWithPlayer, which plays sound id 1.
  int32_t musicCue = yvo::NameRegistry::intern("GameMusicSetting2");
};

// The static_cast assumes the scene given is a PlaySceneStandIn; MusicOfTheSceneStack installs
// this reader only while such a scene is on the stack.
int32_t musicOfPlayScene(yvo::SceneNode* scene) {
  return static_cast<PlaySceneStandIn*>(scene)->musicCue;
}

class GApplicationSettingsTest : public testing::ShellTest {
 protected:
  // start() needs a logos scene asset to get through initialisation (without it runGame ends with
  // code one), so every test here gets a minimal one.
  GApplicationSettingsTest() {
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
  }
  // The reader is set through a static on GApplication, so it is reset here or a later test would
  // still read scene music through it.
  ~GApplicationSettingsTest() override { GApplication::setPlaySceneMusicCueReader(nullptr); }

  // Starts the game with one active player and cues of recording sounds: the music cues in
  // group 1, "Click" in group 0.
  void startWithPlayer() {
    // An ASSERT inside a helper returns only from the helper; the calling test goes on with
    // whatever fixture state was reached.
    ASSERT_TRUE(start());
    yvo::CProfileManager* profiles = device()->getProfileManager();
    ASSERT_TRUE(profiles->addProfile(u"Ann"));
    // Settings are read from the active profile; without one applySoundSettings changes nothing,
    // as WithoutAnActivePlayerNothingChanges shows.
    ASSERT_TRUE(profiles->setActiveProfile(0));
    player = profiles->getActiveProfile();
    sounds = device()->getSoundCuePlayer();
    const char* music[] = {"MenuMusic", "GameMusicSetting2"};
    // MenuMusic becomes sound id 0 and GameMusicSetting2 id 1, both in group 1; Click becomes id 2
    // in group 0.
    for (int32_t id = 0; id < 2; ++id) addCue(music[id], id, 1);
    addCue("Click", 2, 0);
  }

  // Registers the file under the given id, reads a cue in the given group that plays it and gives
  // it to the cue player; release then drops the reference readCue returned.
  void addCue(const char* name, int32_t id, int32_t group) {
    const std::string path = std::string(name) + ".wav";
    content.addSound(path.c_str(), id);
    yvo::CSoundCue* cue = yvo::testing::readCue("<SoundCue GroupID='" + std::to_string(group) +
                                                    "'><Sound Filename='" + path + "'/></SoundCue>",
                                                name, &content);
    sounds->addCue(cue);
    cue->release();
  }

  // Counts every start of the sound with this id, so a cue started twice counts 2.
  int32_t starts(int32_t id) const {
    return static_cast<int32_t>(
        std::count(content.board->starts.begin(), content.board->starts.end(), id));
  }
  // True only for a live recorded sound with this id in the playing state; a listed but stopped
  // sound does not count.
  bool sounding(int32_t id) const {
    for (RecordingSound* sound : content.board->live) {
      if (sound->getId() == id && sound->getState() == yvo::ISoundSource::kPlaying) return true;
    }
    return false;
  }

  void setVolumes(float sound, float music) {
    player->setFloat("SoundVolume", sound);
    player->setFloat("MusicVolume", music);
  }
  // Group 1 holds the music cues.
  float musicGroupVolume() { return sounds->getGroupVolume(1); }

  // Fade steps of 20 ms.
  void fade(int32_t steps) {
    // At fifty units a second each 20 ms step moves the fade one unit, so 30 steps take it from 50
    // to 20.
    for (int32_t i = 0; i < steps; ++i) app_->updateMusicFade(20);
  }

  // Its board records every sound start and the live sounds that starts and sounding read.
  yvo::testing::SoundContentManager content;
  yvo::CProfile* player = nullptr;
  yvo::CSoundCuePlayer* sounds = nullptr;
};

TEST_F(GApplicationSettingsTest, VolumesFollowThePlayersSwitchesAndLevels) {
  startWithPlayer();
  struct Case {
    bool soundOn, musicOn;
    float sound, music;
    float effects, musicGroup;
  };
  // Profile levels run 0 to 100 and become group volumes 0 to 1, so 80 gives 0.8; a switch that is
  // off gives 0 whatever the level.
  const Case cases[] = {
      {true, true, 50.0f, 50.0f, 0.5f, 0.5f},
      {true, true, 80.0f, 20.0f, 0.8f, 0.2f},
      {false, true, 80.0f, 20.0f, 0.0f, 0.2f},
      {true, false, 80.0f, 20.0f, 0.8f, 0.0f},
      // A damaged profile cannot push a group beyond full or below silence.
      {true, true, 250.0f, -40.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    player->setBool("SoundOn", c.soundOn);
    player->setBool("MusicOn", c.musicOn);
    setVolumes(c.sound, c.music);
    app_->applySoundSettings();
    // Groups 0, 2 and 3 all follow the effects settings; group 1 follows the music.
    for (int32_t group : {0, 2, 3}) EXPECT_FLOAT_EQ(sounds->getGroupVolume(group), c.effects);
    EXPECT_FLOAT_EQ(musicGroupVolume(), c.musicGroup);
  }
}

TEST_F(GApplicationSettingsTest, MusicOfTheSceneStack) {
  startWithPlayer();
  yvo::SceneManager* scenes = app_->getUiSceneManager();
  // Only the menu scene: the menu music, once.
  app_->applySoundSettings();
  // The second apply must not start the menu music again: starts(0) stays at one.
  app_->applySoundSettings();
  EXPECT_EQ(starts(0), 1);
  EXPECT_EQ(starts(1), 0);

  // A game-play scene anywhere in the stack gives its own music instead.
  GApplication::setPlaySceneMusicCueReader(&musicOfPlayScene);
  // adopt takes over the reference the new scene starts with.
  auto play = yvo::RefPointer<PlaySceneStandIn>::adopt(new PlaySceneStandIn());
  auto menu = yvo::RefPointer<yvo::SceneNode>::adopt(
      new yvo::SceneNode(yvo::NodeCreationContext(), nullptr, nullptr));
  // The play scene goes under a plain menu scene, so it is in the stack but not on top, and its
  // music is still chosen.
  ASSERT_TRUE(scenes->pushScene(scenes->getTopScene(), play.get(), -1, -1, true));
  ASSERT_TRUE(scenes->pushScene(play.get(), menu.get(), -1, -1, true));
  ASSERT_EQ(scenes->getTopScene(), menu.get());
  app_->applySoundSettings();
  // GameMusicSetting2 is sound id 1; the menu music is not started a second time.
  EXPECT_EQ(starts(1), 1);
  EXPECT_EQ(starts(0), 1);
}

TEST_F(GApplicationSettingsTest, NoSceneNoMusic) {
  startWithPlayer();
  // With no scene there is no music to choose, and nothing at all is started.
  app_->getUiSceneManager()->setScene(nullptr);
  app_->applySoundSettings();
  EXPECT_TRUE(content.board->starts.empty());
}

TEST_F(GApplicationSettingsTest, SwitchedOffGroupsAreSilentAndStopped) {
  startWithPlayer();
  app_->applySoundSettings();
  sounds->playCue(yvo::NameRegistry::intern("Click"), false, 0);
  // Sound 0 is the menu music started by the apply; sound 2 is the Click just played.
  ASSERT_TRUE(sounding(0));
  ASSERT_TRUE(sounding(2));

  player->setBool("MusicOn", false);
  app_->applySoundSettings();
  // Switching music off both silences group 1 and stops its playing sound, while the effect keeps
  // sounding.
  EXPECT_EQ(musicGroupVolume(), 0.0f);
  EXPECT_FALSE(sounding(0));
  EXPECT_TRUE(sounding(2));

  player->setBool("SoundOn", false);
  app_->applySoundSettings();
  for (int32_t group : {0, 2, 3}) EXPECT_EQ(sounds->getGroupVolume(group), 0.0f);
  EXPECT_FALSE(sounding(2));
  // Silent groups admit nothing new.
  EXPECT_EQ(sounds->playCue(yvo::NameRegistry::intern("Click"), false, 0), nullptr);
  EXPECT_EQ(sounds->playCue(yvo::NameRegistry::intern("MenuMusic"), false, 0), nullptr);
}

TEST_F(GApplicationSettingsTest, WithoutAnActivePlayerNothingChanges) {
  // start() alone leaves no active profile.
  ASSERT_TRUE(start());
  yvo::CSoundCuePlayer* cues = device()->getSoundCuePlayer();
  // A known group level lets the test see that neither the applies nor the fade touch it.
  cues->setGroupVolume(0.7f, 1);
  app_->applySoundSettings();
  app_->applyDisplaySettings();
  app_->duckMusic(false);
  EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
  // 600 ms would be a full 30-unit lowering, had one begun.
  app_->updateMusicFade(600);
  EXPECT_FLOAT_EQ(cues->getGroupVolume(1), 0.7f);
}

TEST_F(GApplicationSettingsTest, LoweringNeedsLoudEnoughEffectsAndMusicOn) {
  startWithPlayer();
  struct Case {
    bool soundOn, musicOn;
    float sound, music;
    bool lowers;
  };
  // Lowering needs the effects switch on with a level of at least 10, music on, and effects no
  // more than 30 above the music.
  const Case cases[] = {
      {true, true, 9.0f, 50.0f, false},   // effects too quiet
      {true, true, 10.0f, 50.0f, true},   // just loud enough
      {true, true, 80.0f, 40.0f, false},  // 40 + 30 < 80
      {true, true, 70.0f, 40.0f, true},   // 40 + 30 = 70
      {false, true, 50.0f, 50.0f, false},
      {true, false, 50.0f, 50.0f, false},  // silent music stays silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    player->setBool("SoundOn", c.soundOn);
    player->setBool("MusicOn", c.musicOn);
    setVolumes(c.sound, c.music);
    app_->applySoundSettings();
    const float before = musicGroupVolume();
    // A case that does not lower must leave the music volume exactly where it was after the 40
    // steps.
    app_->duckMusic(false);
    EXPECT_EQ(app_->getFadeState(), c.lowers ? GApplication::FadingDown : GApplication::Idle);
    fade(40);
    if (!c.lowers) {
      EXPECT_FLOAT_EQ(musicGroupVolume(), before);
    }
    // 60 steps are enough to bring back a case still on its way down, so every case starts the
    // next one from Idle.
    app_->duckMusic(true);
    fade(60);
    EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
  }
}

TEST_F(GApplicationSettingsTest, MusicFadesDownAndBackAtFiftyUnitsASecond) {
  startWithPlayer();
  setVolumes(50.0f, 50.0f);
  app_->applySoundSettings();
  app_->duckMusic(false);
  // The fade starts from the music level of 50 and aims at 20. With effects at 20,
  // TargetIsRaisedToSilence expects 0, and both fit the effects level less 30, raised to zero.
  EXPECT_EQ(app_->getFadeValue(), 50.0f);
  EXPECT_EQ(app_->getFadeTarget(), 20.0f);
  // 15 steps are 300 ms, 15 units at fifty a second: 50 goes to 35, a group volume of 0.35.
  fade(15);
  EXPECT_NEAR(app_->getFadeValue(), 35.0f, 1e-3f);
  EXPECT_NEAR(musicGroupVolume(), 0.35f, 1e-5f);
  fade(15);  // 600 ms
  EXPECT_EQ(app_->getFadeState(), GApplication::Ducked);
  EXPECT_EQ(app_->getFadeValue(), 20.0f);
  EXPECT_FLOAT_EQ(musicGroupVolume(), 0.2f);
  // Ducked, the music stays low however long the effect plays; a second lowering is ignored.
  app_->duckMusic(false);
  fade(100);
  EXPECT_EQ(app_->getFadeState(), GApplication::Ducked);
  EXPECT_FLOAT_EQ(musicGroupVolume(), 0.2f);

  // Back up from 20 to 50 is again 30 units and 30 steps, so after 29 it is still fading.
  app_->duckMusic(true);
  EXPECT_EQ(app_->getFadeState(), GApplication::FadingUp);
  fade(29);
  EXPECT_EQ(app_->getFadeState(), GApplication::FadingUp);
  fade(1);  // 600 ms
  EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
  EXPECT_FLOAT_EQ(musicGroupVolume(), 0.5f);
  // Idle, a restore has nothing to bring back.
  app_->duckMusic(true);
  EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
}

TEST_F(GApplicationSettingsTest, TargetIsRaisedToSilence) {
  startWithPlayer();
  setVolumes(20.0f, 40.0f);
  app_->applySoundSettings();
  app_->duckMusic(false);
  // Effects 20 less 30 would be -10, so the target is 0 and the 40 units down from 40 take 800 ms.
  EXPECT_EQ(app_->getFadeTarget(), 0.0f);
  fade(40);  // 800 ms
  EXPECT_EQ(app_->getFadeState(), GApplication::Ducked);
  EXPECT_EQ(musicGroupVolume(), 0.0f);
}

TEST_F(GApplicationSettingsTest, ARestoreOrLoweringMidwayTurnsTheFadeWhereItStands) {
  startWithPlayer();
  setVolumes(50.0f, 50.0f);
  app_->applySoundSettings();
  app_->duckMusic(false);
  fade(10);  // 200 ms: 40
  EXPECT_NEAR(app_->getFadeValue(), 40.0f, 1e-3f);
  app_->duckMusic(true);
  EXPECT_EQ(app_->getFadeState(), GApplication::FadingUp);
  // The restore aims at the music level itself, not at the value where the lowering began.
  EXPECT_EQ(app_->getFadeTarget(), 50.0f);
  fade(5);  // 100 ms: 45
  EXPECT_NEAR(app_->getFadeValue(), 45.0f, 1e-3f);
  // Lowering again from 45 aims at 20 once more and starts from 45, so one step makes it 44.
  app_->duckMusic(false);
  EXPECT_EQ(app_->getFadeState(), GApplication::FadingDown);
  EXPECT_EQ(app_->getFadeTarget(), 20.0f);
  fade(1);
  EXPECT_NEAR(app_->getFadeValue(), 44.0f, 1e-3f);

  // From 44 back up: 6 units take 120 ms.
  app_->duckMusic(true);
  fade(5);
  EXPECT_EQ(app_->getFadeState(), GApplication::FadingUp);
  fade(1);
  EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
  EXPECT_FLOAT_EQ(musicGroupVolume(), 0.5f);
}

TEST_F(GApplicationSettingsTest, FadeRunsOnTheFrameUpdates) {
  startWithPlayer();
  setVolumes(50.0f, 50.0f);
  app_->applySoundSettings();
  app_->duckMusic(false);
  // The shell's frame updates drive the fade themselves; 40 frames finish the 30-unit lowering.
  frames(40);
  EXPECT_EQ(app_->getFadeState(), GApplication::Ducked);
  EXPECT_FLOAT_EQ(musicGroupVolume(), 0.2f);
}

// The player changed the settings while the music was low: the restore still brings the
// music back to the player's music volume instead of leaving it low for the session.
TEST_F(GApplicationSettingsTest, RestoreBringsTheMusicBackWhateverChangedMeanwhile) {
  struct Change {
    const char* what;
    float sound;
    bool soundOn;
  };
  // Each change would on its own keep a fresh lowering from starting; the restore must still
  // finish at 0.5.
  const Change changes[] = {{"effects raised above music + 30", 90.0f, true},
                            {"effects switched off", 50.0f, false},
                            {"effects below 10", 5.0f, true}};
  startWithPlayer();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    player->setBool("SoundOn", true);
    setVolumes(50.0f, 50.0f);
    // Each round restarts from both levels at 50, so the lowering is the same 30 steps down to 20.
    app_->applySoundSettings();
    app_->duckMusic(false);
    fade(30);
    ASSERT_EQ(app_->getFadeState(), GApplication::Ducked);

    // Only the profile changes here, with no applySoundSettings, so the restore itself has to read
    // the current settings.
    player->setBool("SoundOn", change.soundOn);
    player->setFloat("SoundVolume", change.sound);
    app_->duckMusic(true);
    EXPECT_EQ(app_->getFadeState(), GApplication::FadingUp);
    fade(30);
    EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
    EXPECT_FLOAT_EQ(musicGroupVolume(), 0.5f);
  }

  // The music volume itself changed while low: the restore goes to the new one; music
  // switched off meanwhile stays silent.
  player->setBool("SoundOn", true);
  setVolumes(50.0f, 50.0f);
  // No apply here: the group is still at 0.5 from the last round, so the lowering again runs from
  // 50 to 20.
  app_->duckMusic(false);
  fade(30);
  player->setFloat("MusicVolume", 70.0f);
  app_->duckMusic(true);
  fade(50);  // 20 to 70 in 1 s
  EXPECT_FLOAT_EQ(musicGroupVolume(), 0.7f);
  app_->duckMusic(false);
  // Forty steps of the 50-unit lowering from 70 to 20 leave it midway at 30, still fading.
  fade(40);
  player->setBool("MusicOn", false);
  // With music switched off, the restore ends at silence rather than at the music level.
  app_->duckMusic(true);
  fade(5);
  EXPECT_EQ(app_->getFadeState(), GApplication::Idle);
  EXPECT_EQ(musicGroupVolume(), 0.0f);
}

TEST_F(GApplicationSettingsTest, CursorImageOrSystemCursor) {
  // A 16-pixel cursor image in the scene images makes applyDisplaySettings create a cursor of that
  // size.
  writePng("scenes/images/Cursor.png", 0xFFFF0000u, 16);
  startWithPlayer();
  // Only the calls made by the apply below are checked.
  system_.clearCalls();
  app_->applyDisplaySettings();
  EXPECT_NE(std::find(system_.calls().begin(), system_.calls().end(), "createCursor 16 16 3 2"),
            system_.calls().end());

  system_.clearCalls();
  // Asking for the system cursor sets the window's own cursor instead of the image.
  player->setBool("WindowsCursor", true);
  app_->applyDisplaySettings();
  const std::string systemCursor =
      "setWindowCursor " + std::to_string(device()->getWindow()) + " 0";
  EXPECT_NE(std::find(system_.calls().begin(), system_.calls().end(), systemCursor),
            system_.calls().end());
}

TEST_F(GApplicationSettingsTest, AMissingCursorImageLeavesTheCursorAlone) {
  startWithPlayer();
  system_.clearCalls();
  app_->applyDisplaySettings();
  for (const std::string& call : system_.calls()) {
    // "Cursor " occurs in both createCursor and setWindowCursor calls, so neither may have run.
    EXPECT_EQ(call.find("Cursor "), std::string::npos) << call;
  }
}

// Desktop height for one run and whether windowed mode is then expected.
struct DesktopCase {
  int32_t height;
  bool windowed;
};

class GApplicationDisplayModeTest : public GApplicationSettingsTest,
                                    public ::testing::WithParamInterface<DesktopCase> {};

// Windowed mode needs a desktop of at least 788 pixels; a lower one keeps the game fullscreen.
TEST_P(GApplicationDisplayModeTest, WindowedOnlyOnADesktopTallEnough) {
  // The width is fixed at 1280; only the height decides.
  setDesktop(1280, GetParam().height);
  startWithPlayer();
  // Fullscreen is the default at start.
  ASSERT_TRUE(app_->getDeviceParameters().fullscreen);
  player->setBool("FullScreen", false);
  app_->applyDisplaySettings();
  // The application's stored parameters and the device's own must agree.
  EXPECT_EQ(app_->getDeviceParameters().fullscreen, !GetParam().windowed);
  EXPECT_EQ(device()->getParameters().fullscreen, !GetParam().windowed);
  if (GetParam().windowed) {
    // Windowed mode uses a 1024 by 768 window.
    EXPECT_EQ(device()->getParameters().width, 1024);
    EXPECT_EQ(device()->getParameters().height, 768);
  }

  // Back to fullscreen whenever the player asks.
  player->setBool("FullScreen", true);
  app_->applyDisplaySettings();
  EXPECT_TRUE(app_->getDeviceParameters().fullscreen);
  EXPECT_TRUE(device()->getParameters().fullscreen);
}

// 787 and 788 sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Desktops, GApplicationDisplayModeTest,
                         ::testing::Values(DesktopCase{768, false}, DesktopCase{787, false},
                                           DesktopCase{788, true}, DesktopCase{1024, true}));

}  // namespace
}  // namespace plimova
