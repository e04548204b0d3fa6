#include <gtest/gtest.h>

#include "engine/audio/CSoundCue.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::LevelSceneRig;
using testing::StandInClient;

// A rig with one queue place and a waiting client, day clock stopped so only the cue matters.
struct QueueBoxRig {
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
  rig.tick(3);
  EXPECT_EQ(rig.shell.ducks, std::vector<bool>{false});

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
  rig.level->boostQueue(nullptr, 2.0f);
  EXPECT_EQ(leaving->getHearts(), 1.0f);
  EXPECT_EQ(leaving->happy, 0);
  EXPECT_EQ(box.client->getHearts(), static_cast<float>(box.client->getHeartCapacity()));
}

}  // namespace
}  // namespace plimova
