/*
 * Tests two level-scene boosts for clients. boostQueue plays the QueueBoxAction cue, ducks the
 * music while it sounds and raises the hearts of clients that are not leaving, up to their
 * capacity. boostNeediestClient picks a client with the fewest hearts and room to gain, plays
 * BoomboxAction and, when there is an icon and an effects holder, flies a heart from the boombox's
 * hearts effect to the client's heart icon inside a magnet node. The shell's ducks log gets a
 * false entry when a cue starts and a true entry once it has ended.
 */
#include <gtest/gtest.h>

#include "engine/audio/CSoundCue.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeState.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/IHeartIconsOwner.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInClient;

// A rig with one queue place and a waiting client, day clock stopped so only the cue matters.
struct QueueBoxRig {
  // The place is added before bind and the client after, so the client joins a bound scene.
  QueueBoxRig() {
    rig.addGroups();
    place = rig.addQueuePlace();
    rig.bind();
    client = rig.addClient("A", place, 1.0f);
    rig.level->setDayClockStopped(true);
  }
  LevelSceneRig rig;
  testing::StandInLocation* place = nullptr;
  StandInClient* client = nullptr;
};

TEST(LevelSceneQueueBox, DucksTheMusicAndRestoresItOnceTheCueHasEnded) {
  QueueBoxRig box;
  LevelSceneRig& rig = box.rig;
  EXPECT_TRUE(rig.level->boostQueue(nullptr, 1.0f));
  EXPECT_EQ(rig.sounds.starts("QueueBoxAction"), 1);
  ASSERT_NE(rig.level->getBoostCue(), nullptr);
  EXPECT_EQ(rig.shell.ducks, std::vector<bool>{false});
  // Ticks while the cue still sounds add nothing to the log.
  rig.tick(3);
  EXPECT_EQ(rig.shell.ducks, std::vector<bool>{false});

  // Finishing the cue takes effect only after the sound update and a level tick; the level then
  // releases its held cue.
  rig.sounds.finish("QueueBoxAction");
  rig.sounds.update();
  rig.tick();
  EXPECT_EQ(rig.shell.ducks, (std::vector<bool>{false, true}));
  EXPECT_EQ(rig.level->getBoostCue(), nullptr);
  rig.tick(3);
  EXPECT_EQ(rig.shell.ducks.size(), 2u);
}

TEST(LevelSceneQueueBox, ASecondBoxWhileTheCueSoundsKeepsTheHeldCue) {
  QueueBoxRig box;
  LevelSceneRig& rig = box.rig;
  rig.level->boostQueue(nullptr, 1.0f);
  yvo::CSoundCue* first = rig.level->getBoostCue();
  ASSERT_NE(first, nullptr);
  rig.tick();
  // The second boost starts no cue. Hearts go 1.0 + 1.0 + 1.0 = 3.0 over the two boosts, and happy
  // counts both.
  rig.level->boostQueue(nullptr, 1.0f);
  // The cue still sounds: no new instance, the first one stays held, no second duck.
  EXPECT_EQ(rig.sounds.starts("QueueBoxAction"), 1);
  EXPECT_EQ(rig.level->getBoostCue(), first);
  EXPECT_EQ(rig.shell.ducks, std::vector<bool>{false});
  EXPECT_EQ(box.client->getHearts(), 3.0f);
  EXPECT_EQ(box.client->happy, 2);

  rig.sounds.finish("QueueBoxAction");
  rig.sounds.update();
  rig.tick(4);
  EXPECT_EQ(rig.shell.ducks, (std::vector<bool>{false, true}));

  // A later box after the music came back ducks it again.
  rig.level->boostQueue(nullptr, 1.0f);
  EXPECT_EQ(rig.sounds.starts("QueueBoxAction"), 2);
  EXPECT_EQ(rig.shell.ducks, (std::vector<bool>{false, true, false}));
}

TEST(LevelSceneQueueBox, AFrozenLevelRestoresNothingUntilItPlaysAgain) {
  QueueBoxRig box;
  LevelSceneRig& rig = box.rig;
  rig.level->boostQueue(nullptr, 1.0f);
  rig.sounds.finish("QueueBoxAction");
  rig.sounds.update();
  rig.level->setPaused(1);
  // While paused, OnUpdate returns false and the ended cue is not yet noticed; the first tick
  // after resuming restores the music.
  EXPECT_FALSE(rig.level->OnUpdate(20));
  EXPECT_EQ(rig.shell.ducks, std::vector<bool>{false});
  rig.level->setPaused(0);
  rig.tick();
  EXPECT_EQ(rig.shell.ducks, (std::vector<bool>{false, true}));
}

TEST(LevelSceneQueueBox, LeavingClientsAreNotCheeredAndHeartsStopAtCapacity) {
  QueueBoxRig box;
  LevelSceneRig& rig = box.rig;
  StandInClient* leaving = rig.addClient("B", box.place, 1.0f);
  leaving->setClientState(kClientLeaving);
  box.client->setHearts(4.5f);
  // The leaving client keeps its 1.0 hearts and gets no cheer; 4.5 + 2.0 is clamped to the other
  // client's capacity.
  rig.level->boostQueue(nullptr, 2.0f);
  EXPECT_EQ(leaving->getHearts(), 1.0f);
  EXPECT_EQ(leaving->happy, 0);
  EXPECT_EQ(box.client->getHearts(), static_cast<float>(box.client->getHeartCapacity()));
}

}  // namespace
}  // namespace plimova

namespace plimova {
namespace {

// A boombox whose template holds a hearts effect with two hearts, a pad with clients, and an
// effects holder.
struct BoomboxClub {
  // Without a holder, a heart has nowhere to fly. The Heart template carries a timed Delivering
  // state, and the boombox's effect spawns two hearts from it before any boost.
  explicit BoomboxClub(bool withHolder = true) {
    rig.addGroups();
    if (withHolder) holder = rig.add(rig.level, "EffectsHolder");
    pad = rig.addLocation("Pad", 100.0f, 100.0f);
    boombox = rig.addLocation("Boombox", 500.0f, 100.0f);
    rig.bind();
    rig.manager.templates = yvo::RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(rig.context, nullptr, &rig.manager));
    yvo::testing::giveTimedState(rig.add(rig.manager.templates.get(), "Heart"),
                                 levelName("Delivering"), 1000);
    rig.manager.templates->OnLoaded();
    boombox->setTemplateName(levelName("BoomboxLook"));
    hearts = rig.add<GBoomboxHeartsEffectNode>(boombox->getTemplateRoot(), "Hearts");
    hearts->setObjTemplateID(levelName("Heart"));
    hearts->spawnObjects(2, 0.0f);
    icon = rig.add(rig.level, "Icon");
  }
  // Every client stands at the pad's mount point and shares the one icon as its heart target.
  StandInClient* clientAt(const char* name, float hearts) {
    StandInClient* client = rig.addClient(name, pad, hearts);
    client->placeAtClientMountPoint(pad);
    client->heartIcon = icon;
    return client;
  }
  LevelSceneRig rig;
  yvo::ControlNode* holder = nullptr;
  testing::StandInLocation* pad = nullptr;
  testing::StandInLocation* boombox = nullptr;
  GBoomboxHeartsEffectNode* hearts = nullptr;
  yvo::ControlNode* icon = nullptr;
};

TEST(LevelSceneBoombox, AHeartFliesToTheNeediestClient) {
  // The boombox stays at x 500 and the pad at x 100 while the level moves: the throw's x velocity
  // is +40 with the level at 0 and -40 with it at 200.
  for (float levelX : {0.0f, 200.0f}) {
    BoomboxClub club;
    club.rig.level->setPosition(yvo::Vector3d(levelX, 0.0f, 0.0f));
    ASSERT_EQ(club.hearts->getObjectCount(), 2u);
    StandInClient* client = club.clientAt("C", 1.0f);
    EXPECT_TRUE(club.rig.level->boostNeediestClient(club.boombox, 1.0f));
    EXPECT_EQ(club.rig.sounds.starts("BoomboxAction"), 1);
    EXPECT_EQ(client->getHearts(), 2.0f);
    // One of the two spawned hearts leaves the effect and becomes the magnet's only child, with
    // the client's icons locked while it flies.
    EXPECT_EQ(club.hearts->getObjectCount(), 1u);
    ASSERT_EQ(club.holder->getChildCount(), 1u);
    auto* magnet = yvo::kind_cast<GMagnetMovableNode>(club.holder->getChild(0));
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->getThrowVelocity().x, levelX == 0.0f ? 40.0f : -40.0f);
    EXPECT_EQ(magnet->getThrowVelocity().y, -400.0f);
    EXPECT_EQ(magnet->pullStrength, 800.0f);
    EXPECT_EQ(magnet->getTarget(), club.icon);
    ASSERT_NE(magnet->getOwnerClient(), nullptr);
    ASSERT_EQ(magnet->getChildCount(), 1u);
    yvo::BaseNode* heart = magnet->getChild(0);
    EXPECT_EQ(magnet->getBounds().x, heart->getBounds().x);
    EXPECT_FALSE(heart->isGhost());
    ASSERT_NE(heart->getCurrentState(), nullptr);
    EXPECT_EQ(heart->getCurrentState()->getNameId(), levelName("Delivering"));
    EXPECT_EQ(client->iconLocks, std::vector<bool>{true});
    EXPECT_EQ(club.rig.level->getHeartFlightCount(), 1u);
    // On landing the magnet hands the icons back to the client.
    magnet->getOwnerClient()->setHeartIconsLocked(false);
    EXPECT_EQ(client->iconLocks, (std::vector<bool>{true, false}));
  }
}

TEST(LevelSceneBoombox, NoHeartFliesWithoutAnIconToFillOrAHolder) {
  for (bool withIcon : {false, true}) {
    // With the icon kept, the club has no holder; with it removed, the holder exists. Either case
    // still adds the heart but flies none.
    BoomboxClub club(!withIcon);
    StandInClient* client = club.clientAt("C", 1.0f);
    if (!withIcon) client->heartIcon = nullptr;
    EXPECT_TRUE(club.rig.level->boostNeediestClient(club.boombox, 1.0f));
    EXPECT_EQ(client->getHearts(), 2.0f);
    // The boombox keeps its hearts and the icons stay free.
    EXPECT_EQ(club.hearts->getObjectCount(), 2u);
    EXPECT_TRUE(client->iconLocks.empty());
  }
}

TEST(LevelSceneBoombox, CandidatesAreTheLowestWithinAHundredthAndRoomToGain) {
  BoomboxClub club;
  StandInClient* a = club.clientAt("A", 1.0f);
  StandInClient* b = club.clientAt("B", 1.005f);
  StandInClient* full = club.clientAt("F", 4.8f);
  StandInClient* leaving = club.clientAt("L", 0.0f);
  leaving->setClientState(kClientLeaving);
  // A copy of the engine's generator made before the call gives the same next draw, so pick
  // foretells the choice: 0 for A, 1 for B. This works only while the level draws from it once.
  yvo::CRandom reference = *yvo::CEngineServices::getInstance()->getRandom();
  const uint32_t pick = reference.nextTwister() % 2;
  club.rig.level->boostNeediestClient(nullptr, 0.5f);
  // A at 1.0 and B at 1.005 are within a hundredth of the lowest; F has no room for 0.5, and the
  // leaving client is excluded despite its 0 hearts.
  EXPECT_EQ(a->getHearts() != 1.0f, pick == 0);
  EXPECT_EQ(b->getHearts() != 1.005f, pick == 1);
  EXPECT_EQ(full->getHearts(), 4.8f);
  EXPECT_EQ(leaving->getHearts(), 0.0f);
}

TEST(LevelSceneBoombox, AClientWithoutRoomToGainIsNeverChosen) {
  BoomboxClub club;
  StandInClient* full = club.clientAt("F", 4.8f);
  // With no eligible client, the boost fails and no sound starts.
  EXPECT_FALSE(club.rig.level->boostNeediestClient(club.boombox, 1.0f));
  EXPECT_EQ(full->getHearts(), 4.8f);
  EXPECT_EQ(club.rig.sounds.starts("BoomboxAction"), 0);
}

}  // namespace
}  // namespace plimova
