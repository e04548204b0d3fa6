/*
 * Drives the client-wave timing of GGameLevelScene through LevelSceneRig. Waves are added from
 * ClientsQueueEntry values, and startWaves arms the first. Each tick then counts down armed waves
 * and spawns a due one into a free queue place. Spawning a wave, or a watched client acting, runs
 * updateWaveTriggers, which arms later waves whose reference rules match; a countdown of -1 marks
 * a wave not yet armed. The last test checks how a client colour is chosen among equally used
 * colours.
 */
#include <gtest/gtest.h>

#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInClient;
using testing::StandInLocation;

// Builds a queue entry with the given delay and that many default members.
ClientsQueueEntry queueEntry(int32_t time, int32_t members) {
  ClientsQueueEntry entry;
  entry.time = time;
  for (int32_t i = 0; i < members; ++i) entry.members.append(ClientsQueueMember());
  return entry;
}

// A long day with the given number of queue places.
struct WaveClub {
  explicit WaveClub(int32_t places) {
    rig.addGroups();
    // Places are kept in creation order; queue[0] is where a new wave's lead client is put.
    for (int32_t i = 0; i < places; ++i) queue.push_back(rig.addQueuePlace());
    rig.bind();
    rig.config->levelTime = 1000;
  }
  LevelSceneRig rig;
  std::vector<StandInLocation*> queue;
};

TEST(LevelSceneWaveTiming, TheFirstWaveArrivesInTick51AndTheNextInTick301) {
  WaveClub club(2);
  std::vector<StandInClient*> first;
  std::vector<StandInClient*> second;
  club.rig.addWave(queueEntry(1000, 1), &first);
  club.rig.addWave(queueEntry(5000, 1), &second);
  club.rig.level->startWaves();
  // startWaves arms only the first wave, with its full delay; the second waits for a trigger.
  EXPECT_EQ(club.rig.level->getWaves()[0].countdown, 1000);
  EXPECT_EQ(club.rig.level->getWaves()[1].countdown, -1);
  // Each tick takes 20 off a countdown, so 50 ticks bring 1000 to 0 and the spawn comes on the
  // 51st.
  club.rig.tick(50);
  EXPECT_FALSE(club.rig.level->getWaves()[0].spawned);
  club.rig.tick();
  ASSERT_TRUE(club.rig.level->getWaves()[0].spawned);
  EXPECT_EQ(first[0]->getLocation(), club.queue[0]);
  EXPECT_EQ(first[0]->getParent(), club.rig.characters);
  EXPECT_EQ(club.rig.sounds.starts("NewClient"), 1);
  // Triggered by that spawn and counted down in the same walk.
  EXPECT_EQ(club.rig.level->getWaves()[1].countdown, 4980);
  // 249 more ticks bring 4980 to exactly 0, so the second wave spawns on the next tick, the 301st
  // overall.
  club.rig.tick(249);
  EXPECT_FALSE(club.rig.level->getWaves()[1].spawned);
  club.rig.tick();
  ASSERT_TRUE(club.rig.level->getWaves()[1].spawned);
  EXPECT_EQ(second[0]->getLocation(), club.queue[0]);
  // Room was made at the entrance.
  EXPECT_EQ(first[0]->getLocation(), club.queue[1]);
  EXPECT_EQ(club.rig.sounds.starts("NewClient"), 2);
}

TEST(LevelSceneWaveTiming, ADueWaveWaitsForAnOccupiedPlace) {
  WaveClub club(1);
  // A client on the only queue place blocks it, and the due wave must not spawn over it.
  StandInClient* blocking = club.rig.addClient("B", club.queue[0]);
  std::vector<StandInClient*> made;
  club.rig.addWave(queueEntry(0, 1), &made);
  club.rig.level->startWaves();
  club.rig.tick(5);
  EXPECT_FALSE(club.rig.level->getWaves()[0].spawned);
  // The countdown rests at 0 instead of going negative while the wave waits.
  EXPECT_EQ(club.rig.level->getWaves()[0].countdown, 0);
  // Leaving the place frees it, and the wave spawns on the very next tick.
  blocking->enterLocation(nullptr);
  club.rig.tick();
  EXPECT_TRUE(club.rig.level->getWaves()[0].spawned);
  EXPECT_EQ(made[0]->getLocation(), club.queue[0]);
}

TEST(LevelSceneWaveTiming, WithoutAQueuePlaceAWaveNeverComes) {
  WaveClub club(0);
  club.rig.addWave(queueEntry(0, 1));
  club.rig.level->startWaves();
  club.rig.tick(10);
  EXPECT_FALSE(club.rig.level->getWaves()[0].spawned);
  // With no places the wave becomes due but has nowhere to go, so it stays at 0.
  EXPECT_EQ(club.rig.level->getWaves()[0].countdown, 0);
}

TEST(LevelSceneWaveTiming, AWaveDueAfterTimeUpNeverComesAndTheResultFollows) {
  WaveClub club(1);
  // Four hundred ticks of 20 would run the 5000 countdown out. With levelTime 1 the day is over
  // first, so the wave never spawns, and the result event is posted once rather than once per
  // tick.
  club.rig.config->levelTime = 1;
  club.rig.addWave(queueEntry(5000, 1));
  club.rig.level->startWaves();
  club.rig.tick(400);
  EXPECT_TRUE(club.rig.level->isDayOver());
  EXPECT_FALSE(club.rig.level->getWaves()[0].spawned);
  EXPECT_EQ(club.queue.front()->getClientCount(), 0);
  EXPECT_EQ(club.rig.manager.count(GEventLevelResult::kTypeId), 1);
}

TEST(LevelSceneWaveSpawn, AWaveWithoutServableClientsIsGivenUpAndTriggersTheNext) {
  WaveClub club(1);
  std::vector<StandInClient*> made;
  club.rig.addWave(queueEntry(0, 2), &made);
  club.rig.addWave(queueEntry(700, 1));
  for (StandInClient* client : made) client->keepsWish = false;
  // Called directly with a place and a wave index, outside any tick. No member keeps a wish, so
  // there is no client to queue.
  EXPECT_FALSE(club.rig.level->spawnWave(club.queue[0], 0));
  const ClientWave& given = club.rig.level->getWaves()[0];
  EXPECT_TRUE(given.spawned);
  // The wave keeps one slot per member, nulled for each member given up. It is still marked
  // spawned so it is not retried.
  ASSERT_EQ(given.arrivedClients.size(), 2u);
  EXPECT_EQ(given.arrivedClients[0], nullptr);
  EXPECT_EQ(given.arrivedClients[1], nullptr);
  EXPECT_EQ(club.rig.characters->getChildCount(), 0u);
  EXPECT_EQ(club.queue[0]->getClientCount(), 0);
  // The next wave is armed with its full 700 because no tick follows this direct call.
  EXPECT_EQ(club.rig.level->getWaves()[1].countdown, 700);
  EXPECT_EQ(club.rig.sounds.starts("NewClient"), 0);
  // Once spawned, never again.
  EXPECT_FALSE(club.rig.level->spawnWave(club.queue[0], 0));
  EXPECT_FALSE(club.rig.level->spawnWave(club.queue[0], 2));
  EXPECT_FALSE(club.rig.level->spawnWave(club.queue[0], -1));
}

TEST(LevelSceneWaveSpawn, ALaterMemberLeadsWhenTheFirstKeepsNoWish) {
  WaveClub club(1);
  std::vector<StandInClient*> made;
  club.rig.addWave(queueEntry(0, 3), &made);
  made[0]->keepsWish = false;
  EXPECT_TRUE(club.rig.level->spawnWave(club.queue[0], 0));
  const ClientWave& wave = club.rig.level->getWaves()[0];
  ASSERT_EQ(wave.arrivedClients.size(), 3u);
  EXPECT_EQ(wave.arrivedClients[0], nullptr);
  // The second member takes the place and leads, with the third linked behind it through getNext.
  // The first is never parented, so the characters node holds two.
  EXPECT_EQ(made[1]->getLocation(), club.queue[0]);
  EXPECT_EQ(made[1]->getNext(), made[2]);
  EXPECT_EQ(made[0]->getParent(), nullptr);
  EXPECT_EQ(club.rig.characters->getChildCount(), 2u);
}

// Trigger rule rows: wave 1 (index 0) has arrived with the members given; wave 2 watches it.
TEST(LevelSceneWaveTriggers, TheRuleTable) {
  // The third argument of updateWaveTriggers marks an end and the fourth a request, as the order
  // and request cases pass them. No row uses kFirst.
  enum Call { kFirst, kOrderStart, kOrderEnd, kRequestStart, kRequestEnd, kOtherClient };
  struct Row {
    const char* what;
    int32_t members;
    bool watchedLeft;
    int32_t inPair;
    const char* startAction;
    const char* endAction;
    Call call;
    bool triggered;
  };
  // The rows pin down these rules. A watched client who has left triggers even on another client's
  // event. Asking for member 2 of a one-member wave triggers. Otherwise only the watched member's
  // event counts. A start matches only start actions, an end only end actions, and a request only
  // the request's name. An order matches its name or its unmodified resource name.
  const Row rows[] = {
      {"watched client left", 1, true, -1, "", "", kOtherClient, true},
      {"second of a one-member wave", 1, false, 2, "", "", kOtherClient, true},
      {"order start matches", 1, false, -1, "Shake", "", kOrderStart, true},
      {"order start listed only at the end", 1, false, -1, "", "Shake", kOrderStart, false},
      {"order end matches", 1, false, -1, "", "Shake", kOrderEnd, true},
      {"request start matches", 1, false, -1, "Towel", "", kRequestStart, true},
      {"request end matches", 1, false, -1, "", "Towel", kRequestEnd, true},
      {"request asked but order listed", 1, false, -1, "Shake", "", kRequestStart, false},
      {"unmodified name matches", 1, false, -1, "Drink", "", kOrderStart, true},
      {"another client", 1, false, -1, "Shake", "", kOtherClient, false},
      {"second member watched", 2, false, 2, "Shake", "", kOrderStart, false},
  };
  for (const Row& row : rows) {
    // Each row starts from a fresh club, so one row's triggering cannot carry into the next.
    WaveClub club(1);
    auto shake = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    shake->name = levelName("Shake");
    shake->unmodifiedResource = levelName("Drink");
    auto towel = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    towel->name = levelName("Towel");
    std::vector<StandInClient*> watched;
    club.rig.addWave(queueEntry(0, row.members), &watched);
    // Wave 2 has a 300 delay and refers to wave 1 by the number 1, though that wave sits at index
    // 0.
    ClientsQueueEntry entry = queueEntry(300, 1);
    entry.referenceClients.append(1);
    entry.referenceClientInPair = row.inPair;
    if (*row.startAction) entry.referenceStartActions.append(levelName(row.startAction));
    if (*row.endAction) entry.referenceEndActions.append(levelName(row.endAction));
    club.rig.addWave(entry);
    // Wave 1 is marked spawned by hand and given the watched clients directly, so no tick or spawn
    // is needed.
    ClientWave& first = club.rig.level->getWaves()[0];
    first.spawned = true;
    for (StandInClient* client : watched) {
      client->order = shake.get();
      client->request = towel.get();
      first.arrivedClients.append(client);
    }
    // A null slot is how a departed client is recorded.
    if (row.watchedLeft) first.arrivedClients[0] = nullptr;
    auto other = yvo::RefPointer<StandInClient>::adopt(
        new StandInClient(club.rig.context, nullptr, &club.rig.manager));
    other->order = shake.get();
    switch (row.call) {
      case kFirst:
        club.rig.level->updateWaveTriggers(nullptr, true, false, false);
        break;
      case kOrderStart:
        club.rig.level->updateWaveTriggers(watched[0], false, false, false);
        break;
      case kOrderEnd:
        club.rig.level->updateWaveTriggers(watched[0], false, true, false);
        break;
      case kRequestStart:
        club.rig.level->updateWaveTriggers(watched[0], false, false, true);
        break;
      case kRequestEnd:
        club.rig.level->updateWaveTriggers(watched[0], false, true, true);
        break;
      case kOtherClient:
        club.rig.level->updateWaveTriggers(other.get(), false, false, false);
        break;
    }
    // Triggered means armed with the full 300, since no tick runs; otherwise the countdown stays
    // -1.
    EXPECT_EQ(club.rig.level->getWaves()[1].countdown, row.triggered ? 300 : -1) << row.what;
  }
}

TEST(LevelSceneWaveTriggers, AnUnreferencedWaveFollowsOnlyASpawnedPredecessor) {
  WaveClub club(1);
  club.rig.addWave(queueEntry(100, 1));
  club.rig.addWave(queueEntry(200, 1));
  // A wave without references follows its predecessor. A false second argument arms nothing, while
  // a true one arms wave 0 with its 100. Wave 1 stays unarmed because wave 0 has not spawned.
  club.rig.level->updateWaveTriggers(nullptr, false, false, false);
  EXPECT_EQ(club.rig.level->getWaves()[0].countdown, -1);
  club.rig.level->updateWaveTriggers(nullptr, true, false, false);
  EXPECT_EQ(club.rig.level->getWaves()[0].countdown, 100);
  EXPECT_EQ(club.rig.level->getWaves()[1].countdown, -1);
  // A reference to a wave that has not arrived is passed over.
  ClientsQueueEntry entry = queueEntry(50, 1);
  entry.referenceClients.append(2);
  entry.referenceClients.append(9);
  club.rig.addWave(entry);
  club.rig.level->updateWaveTriggers(nullptr, true, false, false);
  // Wave 2 has not spawned and wave 9 does not exist, so neither arms the third wave.
  EXPECT_EQ(club.rig.level->getWaves()[2].countdown, -1);
}

TEST(LevelSceneWaveTriggers, TutorialModeTriggersAtOnceWithNoDelay) {
  WaveClub club(1);
  club.rig.addWave(queueEntry(0, 1));
  ClientsQueueEntry entry = queueEntry(900, 1);
  entry.referenceClients.append(1);
  entry.referenceStartActions.append(levelName("Shake"));
  club.rig.addWave(entry);
  club.rig.level->getWaves()[0].spawned = true;
  StandInClient* watched = club.rig.addClient("W", nullptr);
  club.rig.level->getWaves()[0].arrivedClients.append(watched);
  club.rig.level->setTutorialActive(true);
  // The watched client has no order and the call names no client. Tutorial mode still arms wave 2,
  // with 0 in place of its 900 delay.
  club.rig.level->updateWaveTriggers(nullptr, false, false, false);
  EXPECT_EQ(club.rig.level->getWaves()[1].countdown, 0);
}

TEST(LevelSceneWaveColours, TiesAreDrawnFromTheSharedGenerator) {
  LevelSceneRig rig;
  rig.addGroups();
  rig.bind();
  rig.config->colorsCount = 3;
  // Three colours with one client on colour 1 leave 2 and 3 tied as least used.
  rig.addClient("C", nullptr)->setColor(1);
  yvo::CRandom* shared = yvo::CEngineServices::getInstance()->getRandom();
  for (int32_t draw = 0; draw < 8; ++draw) {
    // A copy of the shared generator predicts its next value: even picks 2, odd picks 3. Matching
    // eight choices in a row shows each choice takes exactly one value from that shared generator.
    yvo::CRandom reference = *shared;
    const int32_t expected = reference.nextUInt() % 2 == 0 ? 2 : 3;
    EXPECT_EQ(rig.level->chooseClientColor(0), expected) << draw;
  }
  // A single least-used colour takes no draw.
  rig.addClient("D", nullptr)->setColor(2);
  // With colour 2 also taken, 3 alone is least used. The shared generator's next value then equals
  // the copy's, so no value was drawn.
  yvo::CRandom before = *shared;
  EXPECT_EQ(rig.level->chooseClientColor(0), 3);
  EXPECT_EQ(shared->nextUInt(), before.nextUInt());
}

}  // namespace
}  // namespace plimova
