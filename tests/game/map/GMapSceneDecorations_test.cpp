/*
 * Tests the map scene's moving decorations: the scooter, airplane, pedestrians and cars that it
 * spawns onto four layers from its path files on per-kind millisecond timers. Many tests copy the
 * scene's random generator into a twin before the call and replay the expected draws on it. A
 * matching next draw then proves that the number and order of draws are exactly as listed.
 * `spawnDecorations(ms)` counts every timer down and spawns a walker for each timer that goes
 * below zero. `scatterPedestrians` adds a crowd already spread along its paths, and it runs each
 * time the map is shown again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "game/map/GCarNode.h"
#include "game/map/GMapPathCollection.h"
#include "game/map/GMapScene.h"
#include "game/map/GPathMovableNode.h"
#include "tests/game/map/MapSceneFixture.h"

namespace plimova {
namespace {

std::string nameOfNode(const yvo::BaseNode* node) {
  return yvo::NameRegistry::getName(node->getName()).c_str();
}

// What one first update draws when every template exists, in the order the map draws it.
struct FirstUpdateDraws {
  bool scooterReverse;
  int32_t scooterTimer;
  int32_t planeTimer;
  int32_t humanTimer;
  bool humanReverse;
  uint32_t humanTemplate;
  uint32_t humanPath;
  float humanSpeed;
  int32_t carTimer;
  uint32_t carTemplate;
  uint32_t carPath;
  float carSpeed;
};

FirstUpdateDraws replayFirstUpdate(yvo::CRandom& twin) {
  FirstUpdateDraws d{};
  // A low bit of 0 means reverse. The airplane and car get no direction draw, and the two bare
  // float draws are the speeds the scooter and airplane draw for themselves. Moving any draw
  // desynchronises every later field.
  d.scooterReverse = (twin.nextUInt() & 1u) == 0;
  d.scooterTimer = twin.nextIntRange(10000, 20000);
  twin.nextFloat();  // the scooter's own speed, drawn as it is made
  d.planeTimer = twin.nextIntRange(30000, 40000);
  twin.nextFloat();  // the airplane's own speed
  d.humanTimer = twin.nextIntRange(700, 2000);
  d.humanReverse = (twin.nextUInt() & 1u) == 0;
  // Six pedestrian templates and three human paths; three car templates and two car paths.
  d.humanTemplate = twin.nextUInt() % 6;
  d.humanPath = twin.nextUInt() % 3;
  d.humanSpeed = twin.nextFloatRange(5.0f, 15.0f);
  d.carTimer = twin.nextIntRange(10000, 12000);
  d.carTemplate = twin.nextUInt() % 3;
  d.carPath = twin.nextUInt() % 2;
  d.carSpeed = twin.nextFloatRange(80.0f, 120.0f);
  return d;
}

class GMapSceneDecorationsTest : public testing::MapSceneFixture {
 protected:
  // The path files are written before any test loads the map.
  GMapSceneDecorationsTest() { writePathFiles(); }

  // The order here (sea, birds, humans, cars) is the order of every count vector below.
  std::vector<yvo::BaseNode*> layers() const {
    return {map->getSeaLayer(), map->getBirdsLayer(), map->getHumanLayer(), map->getCarsLayer()};
  }
  // Layers emptied and timers at 0, as just after loading.
  void freshLayers() {
    for (yvo::BaseNode* layer : layers()) {
      ASSERT_NE(layer, nullptr);
      layer->destroyChildren();
    }
    // All four timers at 0 means the next update of 30 ms takes each one below zero and spawns one
    // walker of each kind.
    map->setScooterTimerMs(0);
    map->setPlaneTimerMs(0);
    map->setHumanTimerMs(0);
    map->setCarTimerMs(0);
  }
  std::vector<uint32_t> walkerCounts() const {
    std::vector<uint32_t> counts;
    for (yvo::BaseNode* layer : layers()) counts.push_back(layer->getChildCount());
    return counts;
  }
};

TEST_F(GMapSceneDecorationsTest, LoadingReadsTheFourPathFilesAndStartsEveryTimerAtZero) {
  startWithPlayer();
  useTemplates(mapTemplates());
  writeAsset("scenes/MapScene.zscn", mapSceneText());
  auto content = yvo::RefPointer<yvo::IContent>::adopt(
      app_->getContentManager()->load(yvo::kContentTypeSceneNode, u"scenes/MapScene.zscn", true));
  ASSERT_TRUE(content && content->getTypeCode() == yvo::kContentTypeSceneNode);
  auto* loaded = yvo::kind_cast<GMapScene>(static_cast<yvo::BaseNode*>(content.get()));
  ASSERT_NE(loaded, nullptr);
  // Car, scooter, plane and human files hold 2, 2, 1 and 3 paths. The car file's second path
  // starts at y = 410.
  EXPECT_EQ(loaded->getCarPaths()->getPathCount(), 2u);
  EXPECT_EQ(loaded->getScooterPaths()->getPathCount(), 2u);
  EXPECT_EQ(loaded->getPlanePaths()->getPathCount(), 1u);
  EXPECT_EQ(loaded->getHumanPaths()->getPathCount(), 3u);
  EXPECT_EQ(loaded->getCarPaths()->getPath(1)->points[0].y, 410.0f);
  EXPECT_EQ(loaded->getScooterTimerMs(), 0);
  EXPECT_EQ(loaded->getPlaneTimerMs(), 0);
  EXPECT_EQ(loaded->getHumanTimerMs(), 0);
  EXPECT_EQ(loaded->getCarTimerMs(), 0);
}

TEST_F(GMapSceneDecorationsTest, FirstUpdateSendsScooterAirplanePedestrianAndCarInThatOrder) {
  showMap();
  freshLayers();
  random().seed(77);
  yvo::CRandom twin = random();
  map->spawnDecorations(30);
  const FirstUpdateDraws d = replayFirstUpdate(twin);
  // Every draw happened, and no other: the generators are still in step.
  EXPECT_EQ(random().nextUInt(), twin.nextUInt());

  EXPECT_EQ(map->getScooterTimerMs(), d.scooterTimer);
  EXPECT_EQ(map->getPlaneTimerMs(), d.planeTimer);
  EXPECT_EQ(map->getHumanTimerMs(), d.humanTimer);
  EXPECT_EQ(map->getCarTimerMs(), d.carTimer);
  ASSERT_EQ(walkerCounts(), (std::vector<uint32_t>{1, 1, 1, 1}));

  auto* scooter = yvo::kind_cast<GPathMovableNode>(map->getSeaLayer()->getChild(0));
  ASSERT_NE(scooter, nullptr);
  // A reverse scooter uses the "MapScooter1" template and a forward one uses "MapScooter2".
  EXPECT_EQ(nameOfNode(scooter), d.scooterReverse ? "MapScooter1" : "MapScooter2");
  EXPECT_EQ(scooter->getPath(), map->getScooterPaths()->getPath(0));

  auto* plane = yvo::kind_cast<GPathMovableNode>(map->getBirdsLayer()->getChild(0));
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(nameOfNode(plane), "MapAirplane");
  EXPECT_FALSE(plane->isReverse());
  EXPECT_EQ(plane->getPath(), map->getPlanePaths()->getPath(0));

  auto* pedestrian = yvo::kind_cast<GPathMovableNode>(map->getHumanLayer()->getChild(0));
  ASSERT_NE(pedestrian, nullptr);
  EXPECT_EQ(nameOfNode(pedestrian), "Human" + std::to_string(d.humanTemplate + 1));
  EXPECT_EQ(pedestrian->isReverse(), d.humanReverse);
  EXPECT_EQ(pedestrian->getPath(), map->getHumanPaths()->getPath(d.humanPath));
  EXPECT_EQ(pedestrian->speed, d.humanSpeed);

  auto* car = yvo::kind_cast<GCarNode>(map->getCarsLayer()->getChild(0));
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(nameOfNode(car), "MapCar" + std::to_string(d.carTemplate + 1));
  EXPECT_EQ(car->speed, d.carSpeed);
  ASSERT_EQ(car->getKnots().size(), 2u);
  // The test path files put car path i at y = 400 + 10 × i, so the first knot reveals which path
  // was drawn.
  EXPECT_EQ(car->getKnots()[0].y, 400.0f + 10.0f * static_cast<float>(d.carPath));

  // The templates are hidden; the walkers are shown.
  for (yvo::BaseNode* walker :
       {static_cast<yvo::BaseNode*>(scooter), static_cast<yvo::BaseNode*>(plane),
        static_cast<yvo::BaseNode*>(pedestrian), static_cast<yvo::BaseNode*>(car)}) {
    EXPECT_TRUE(walker->isVisible());
  }

  // The next pedestrian comes when its own timer runs out, and only then.
  const int32_t wait = map->getHumanTimerMs();
  ASSERT_GE(wait, 700);
  ASSERT_LE(wait, 2000);
  // `wait − 1` ms leaves the human timer at 1, so no pedestrian comes; 2 ms more take it to −1,
  // and the second pedestrian spawns.
  map->spawnDecorations(static_cast<uint32_t>(wait) - 1);
  EXPECT_EQ(map->getHumanLayer()->getChildCount(), 1u);
  map->spawnDecorations(2);
  EXPECT_EQ(map->getHumanLayer()->getChildCount(), 2u);
}

TEST_F(GMapSceneDecorationsTest, ATimerThatReachesExactlyZeroSpawnsNothing) {
  showMap();
  freshLayers();
  map->setScooterTimerMs(500);
  map->setPlaneTimerMs(500);
  map->setHumanTimerMs(500);
  map->setCarTimerMs(500);
  // 500 − 500 lands exactly on 0, which is not below zero, so nothing spawns. One more millisecond
  // then spawns all four.
  map->spawnDecorations(500);
  EXPECT_EQ(walkerCounts(), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(map->getScooterTimerMs(), 0);
  EXPECT_EQ(map->getPlaneTimerMs(), 0);
  EXPECT_EQ(map->getHumanTimerMs(), 0);
  EXPECT_EQ(map->getCarTimerMs(), 0);
  map->spawnDecorations(1);
  EXPECT_EQ(walkerCounts(), (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(GMapSceneDecorationsTest, ALongPauseCannotWrapATimerRoundToAWait) {
  showMap();
  freshLayers();
  map->setHumanTimerMs(10);
  // Taken as a signed step this would be -16 ms and push the timer up.
  map->spawnDecorations(0xFFFFFFF0u);
  // A new wait was drawn instead of a wrapped, huge one.
  EXPECT_EQ(map->getHumanLayer()->getChildCount(), 1u);
  EXPECT_GE(map->getHumanTimerMs(), 700);
  EXPECT_LE(map->getHumanTimerMs(), 2000);
}

TEST_F(GMapSceneDecorationsTest, EmptyHumanPathsMakeNoPedestrianEver) {
  writeAsset("scenes/MapHumanPaths.xml", "<Paths></Paths>");
  showMap();
  EXPECT_EQ(map->getHumanPaths()->getPathCount(), 0u);
  // Cars keep spawning over the 50 frames, so the human layer alone is switched off.
  frames(50);
  EXPECT_EQ(map->getHumanLayer()->getChildCount(), 0u);
  // The layer takes no part: its timer never moves and nothing is drawn for it.
  EXPECT_EQ(map->getHumanTimerMs(), 0);
  EXPECT_GT(map->getCarsLayer()->getChildCount(), 0u);
  yvo::CRandom twin = random();
  map->scatterPedestrians();
  EXPECT_EQ(map->getHumanLayer()->getChildCount(), 0u);
  // An unchanged generator shows that the scatter drew nothing.
  EXPECT_EQ(random().nextUInt(), twin.nextUInt());
}

TEST_F(GMapSceneDecorationsTest, ScootersAlwaysTakeTheFirstPathInTheirDirection) {
  showMap();
  struct Case {
    bool reverse;
    const char* name;
    float startX;
  };
  for (const Case& c : {Case{true, "MapScooter1", 10000.0f}, Case{false, "MapScooter2", 0.0f}}) {
    SCOPED_TRACE(c.name);
    freshLayers();
    // Draws are let go until the next one gives the direction of the case.
    random().seed(5);
    for (int32_t i = 0; i < 100; ++i) {
      yvo::CRandom probe = random();
      if (((probe.nextUInt() & 1u) == 0) == c.reverse) break;
      random().nextUInt();
    }
    map->spawnDecorations(30);
    ASSERT_EQ(map->getSeaLayer()->getChildCount(), 1u);
    auto* scooter = yvo::kind_cast<GPathMovableNode>(map->getSeaLayer()->getChild(0));
    ASSERT_NE(scooter, nullptr);
    EXPECT_EQ(nameOfNode(scooter), c.name);
    EXPECT_EQ(scooter->isReverse(), c.reverse);
    EXPECT_EQ(scooter->getPath(), map->getScooterPaths()->getPath(0));
    // A reverse scooter starts at the far end of its path (x = 10000); a forward one starts at x =
    // 0. Both start at y = 600.
    EXPECT_EQ(scooter->getPosition().x, c.startX);
    EXPECT_EQ(scooter->getPosition().y, 600.0f);
  }
}

TEST_F(GMapSceneDecorationsTest, EachScatterAddsFortyPedestriansSpreadAlongTheirPaths) {
  showMap();
  freshLayers();
  for (int32_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const uint32_t before = map->getHumanLayer()->getChildCount();
    random().seed(900 + round);
    yvo::CRandom twin = random();
    map->scatterPedestrians();
    ASSERT_EQ(map->getHumanLayer()->getChildCount(), before + 40u);
    for (uint32_t i = 0; i < 40; ++i) {
      // Each pedestrian draws its direction bit, a template out of 6, a path out of 3, a speed of
      // 5 to 15, then a time already walked of 5000 to 100000 ms.
      const bool reverse = (twin.nextUInt() & 1u) == 0;
      const uint32_t templateIndex = twin.nextUInt() % 6;
      const uint32_t pathIndex = twin.nextUInt() % 3;
      const float speed = twin.nextFloat() * 10.0f + 5.0f;
      const auto advanced = static_cast<uint32_t>(twin.nextFloat() * 95000.0f + 5000.0f);
      ASSERT_GE(advanced, 5000u);
      ASSERT_LE(advanced, 100000u);
      auto* walker = yvo::kind_cast<GPathMovableNode>(map->getHumanLayer()->getChild(before + i));
      ASSERT_NE(walker, nullptr);
      EXPECT_EQ(nameOfNode(walker), "Human" + std::to_string(templateIndex + 1));
      EXPECT_TRUE(walker->isVisible());
      EXPECT_EQ(walker->isReverse(), reverse);
      EXPECT_EQ(walker->getPath(), map->getHumanPaths()->getPath(pathIndex));
      EXPECT_EQ(walker->speed, speed);
      // Already on its way by the drawn time, from its own end of the path.
      const float distance = speed * static_cast<float>(advanced) * 0.001f;
      EXPECT_NEAR(walker->getPosition().x, reverse ? 10000.0f - distance : distance, 0.5f);
      EXPECT_EQ(walker->getPosition().y, 300.0f + 10.0f * static_cast<float>(pathIndex));
    }
    EXPECT_EQ(random().nextUInt(), twin.nextUInt());
  }
}

TEST_F(GMapSceneDecorationsTest, EachArrivalAtTheMapAddsFortyPedestrians) {
  // A plain scene is shown modally over the map and closed again, so the map is re-entered each
  // visit.
  writeAsset("scenes/Over.zscn", node("SceneNode", "Over"));
  showMap();
  frames(5);
  for (int32_t visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    // No pedestrian of the map's own timer comes in between; the crowd's paths are long.
    map->setHumanTimerMs(1000000);
    const uint32_t before = map->getHumanLayer()->getChildCount();
    ASSERT_NE(top()->showModalFromFile(u"scenes/Over.zscn", false), nullptr);
    frames(10);
    top()->goBack(0, -1, -1);
    frames(10);
    ASSERT_EQ(top(), map);
    // Each return to the map scatters another 40.
    EXPECT_EQ(map->getHumanLayer()->getChildCount(), before + 40u);
  }
}

TEST_F(GMapSceneDecorationsTest, MissingTemplatesSpawnNothingButStillResetTheTimers) {
  // The names listed here are left out of the templates given to the map.
  showMap({"Human1", "Human2", "Human3", "Human4", "Human5", "Human6", "MapScooter1", "MapScooter2",
           "MapAirplane", "MapCar1", "MapCar2", "MapCar3"});
  freshLayers();
  random().seed(31);
  yvo::CRandom twin = random();
  map->spawnDecorations(30);
  EXPECT_EQ(walkerCounts(), (std::vector<uint32_t>{0, 0, 0, 0}));
  // Timer, direction, template and path are drawn before the look-up; no speed after it.
  twin.nextUInt();
  EXPECT_EQ(map->getScooterTimerMs(), twin.nextIntRange(10000, 20000));
  // The airplane has no direction draw, so its timer is drawn straight after the scooter's.
  EXPECT_EQ(map->getPlaneTimerMs(), twin.nextIntRange(30000, 40000));
  EXPECT_EQ(map->getHumanTimerMs(), twin.nextIntRange(700, 2000));
  twin.nextUInt();
  twin.nextUInt();
  twin.nextUInt();
  EXPECT_EQ(map->getCarTimerMs(), twin.nextIntRange(10000, 12000));
  twin.nextUInt();
  twin.nextUInt();
  EXPECT_EQ(random().nextUInt(), twin.nextUInt());

  // The scatter still draws every pedestrian's time on the way.
  yvo::CRandom scatterTwin = random();
  map->scatterPedestrians();
  EXPECT_EQ(map->getHumanLayer()->getChildCount(), 0u);
  for (int32_t i = 0; i < 40; ++i) {
    // Per pedestrian: direction, template, path and the time-walked float, but no speed, since
    // speed is drawn only after the template is found.
    scatterTwin.nextUInt();
    scatterTwin.nextUInt();
    scatterTwin.nextUInt();
    scatterTwin.nextFloat();
  }
  EXPECT_EQ(random().nextUInt(), scatterTwin.nextUInt());
}

TEST_F(GMapSceneDecorationsTest, ATemplateOfAnotherKindIsNoWalker) {
  // Car names on pedestrians and pedestrian names on cars.
  std::string swapped;
  for (const char* name : {"MapCar1", "MapCar2", "MapCar3"}) {
    // Each template exists under the right name but has the other node type, so neither
    // pedestrians nor cars can use it.
    swapped += walkerTemplate("GPedestrianNode", name);
  }
  for (int32_t i = 1; i <= 6; ++i)
    swapped += walkerTemplate("GCarNode", "Human" + std::to_string(i));
  showMap(
      {"Human1", "Human2", "Human3", "Human4", "Human5", "Human6", "MapCar1", "MapCar2", "MapCar3"},
      10, swapped);
  freshLayers();
  map->spawnDecorations(30);
  map->scatterPedestrians();
  // Only the scooter and airplane spawn. The car and human timers are still redrawn from their
  // ranges.
  EXPECT_EQ(walkerCounts(), (std::vector<uint32_t>{1, 1, 0, 0}));
  EXPECT_GE(map->getCarTimerMs(), 10000);
  EXPECT_GE(map->getHumanTimerMs(), 700);
}

TEST_F(GMapSceneDecorationsTest, AMissingLayerSwitchesItsWalkersOff) {
  startWithPlayer();
  useTemplates(mapTemplates());
  std::string text = mapSceneText();
  const std::string cars = node("BaseNode", "Cars");
  // Erasing the "Cars" node leaves the scene without a cars layer.
  text.erase(text.find(cars), cars.size());
  writeAsset("scenes/MapScene.zscn", text);
  yvo::SceneNode* shown = top()->showModalFromFile(u"scenes/MapScene.zscn", false);
  ASSERT_NE(shown, nullptr);
  map = static_cast<GMapScene*>(shown);
  EXPECT_EQ(map->getCarsLayer(), nullptr);
  map->spawnDecorations(30);
  // The car timer stays at 0 because nothing is drawn for a missing layer, while the sea layer
  // still gets its scooter.
  EXPECT_EQ(map->getCarTimerMs(), 0);
  EXPECT_EQ(map->getSeaLayer()->getChildCount(), 1u);
}

}  // namespace
}  // namespace plimova
