// The map's walkers: scooters on the sea, the airplane, pedestrians and cars, each sent along
// a path of its layer's file when the layer's timer runs out, and a crowd of pedestrians
// spread along the streets on every arrival.
#include <algorithm>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/map/GCarNode.h"
#include "game/map/GMapPathCollection.h"
#include "game/map/GMapScene.h"
#include "game/map/GPathMovableNode.h"

namespace plimova {

namespace {

constexpr int32_t kScooterIntervalMin = 10000;
constexpr int32_t kScooterIntervalMax = 20000;
constexpr int32_t kPlaneIntervalMin = 30000;
constexpr int32_t kPlaneIntervalMax = 40000;
constexpr int32_t kHumanIntervalMin = 700;
constexpr int32_t kHumanIntervalMax = 2000;
constexpr int32_t kCarIntervalMin = 10000;
constexpr int32_t kCarIntervalMax = 12000;
constexpr float kHumanSpeedMin = 5.0f;
constexpr float kHumanSpeedMax = 15.0f;
constexpr float kCarSpeedMin = 80.0f;
constexpr float kCarSpeedMax = 120.0f;
constexpr float kScatterAdvanceMinMs = 5000.0f;
constexpr float kScatterAdvanceSpanMs = 95000.0f;

const int32_t* pedestrianTemplates() {
  static const int32_t names[6] = {
      yvo::NameRegistry::intern("Human1"), yvo::NameRegistry::intern("Human2"),
      yvo::NameRegistry::intern("Human3"), yvo::NameRegistry::intern("Human4"),
      yvo::NameRegistry::intern("Human5"), yvo::NameRegistry::intern("Human6")};
  return names;
}

const int32_t* carTemplates() {
  static const int32_t names[3] = {yvo::NameRegistry::intern("MapCar1"),
                                   yvo::NameRegistry::intern("MapCar2"),
                                   yvo::NameRegistry::intern("MapCar3")};
  return names;
}

yvo::CRandom& random() {
  return *yvo::CEngineServices::getInstance()->getRandom();
}

// 1 when a fresh draw is even: the walker goes from the last point to the first.
bool reverseBit() {
  return (random().nextUInt() & 1u) == 0;
}

GMapPath* pathAt(GMapPathCollection* paths, uint32_t draw) {
  return paths->getPath(draw % paths->getPathCount());
}

bool hasPaths(const yvo::BaseNode* layer, const GMapPathCollection* paths) {
  return layer && paths && paths->getPathCount() > 0;
}

// Counts the timer down; true when it went below zero. The sum is held to int32 so that a
// long pause cannot wrap the timer round to a large value.
bool runsOut(int32_t& timerMs, uint32_t elapsed) {
  const int64_t left = static_cast<int64_t>(timerMs) - static_cast<int64_t>(elapsed);
  timerMs = static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN));
  return timerMs < 0;
}

// A visible copy of the template under the layer when the template exists and is of the
// walker's kind; the layer holds the only reference.
yvo::BaseNode* cloneWalker(yvo::BaseNode* layer, yvo::ISceneManager* manager, int32_t name,
                           int32_t kind) {
  yvo::TemplateCollectionNode* templates = manager ? manager->getTemplateCollection() : nullptr;
  yvo::BaseNode* source = templates ? templates->findTemplate(name) : nullptr;
  if (!source || !source->isKindOf(kind)) return nullptr;
  yvo::BaseNode* walker = source->clone(layer, manager);
  if (walker) walker->setVisible(true);
  return walker;
}

// Sends a path walker (scooter, airplane, pedestrian) along the path from the template.
GPathMovableNode* sendWalker(yvo::BaseNode* layer, yvo::ISceneManager* manager, int32_t name,
                             GMapPath* path, bool reverse, bool drawSpeed) {
  auto* walker =
      static_cast<GPathMovableNode*>(cloneWalker(layer, manager, name, GPathMovableNode::kTypeId));
  if (!walker) return nullptr;
  if (drawSpeed) walker->speed = random().nextFloatRange(kHumanSpeedMin, kHumanSpeedMax);
  walker->start(path, -1, reverse, false);
  return walker;
}

void loadPaths(yvo::IFilesManager* files, const char* path, GMapPathCollection* paths) {
  if (!files || !paths) return;
  yvo::IXmlStreamReader* reader = files->openXmlReaderAt(yvo::WString(path));
  if (!reader) return;
  paths->load(*reader);
  reader->release();
}

}  // namespace

void GMapScene::loadMapPaths() {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  loadPaths(files, "scenes/MapCarPaths.xml", carPaths_);
  loadPaths(files, "scenes/MapScooterPaths.xml", scooterPaths_);
  loadPaths(files, "scenes/MapPlanePaths.xml", planePaths_);
  loadPaths(files, "scenes/MapHumanPaths.xml", humanPaths_);
}

void GMapScene::spawnDecorations(uint32_t elapsed) {
  static const int32_t scooterForward = yvo::NameRegistry::intern("MapScooter2");
  static const int32_t scooterBackward = yvo::NameRegistry::intern("MapScooter1");
  static const int32_t airplane = yvo::NameRegistry::intern("MapAirplane");
  yvo::ISceneManager* manager = getSceneManager();

  if (hasPaths(seaLayer_, scooterPaths_) && runsOut(scooterTimerMs_, elapsed)) {
    const bool reverse = reverseBit();
    scooterTimerMs_ = random().nextIntRange(kScooterIntervalMin, kScooterIntervalMax);
    sendWalker(seaLayer_, manager, reverse ? scooterBackward : scooterForward,
               scooterPaths_->getPath(0), reverse, false);
  }
  if (hasPaths(birdsLayer_, planePaths_) && runsOut(planeTimerMs_, elapsed)) {
    planeTimerMs_ = random().nextIntRange(kPlaneIntervalMin, kPlaneIntervalMax);
    sendWalker(birdsLayer_, manager, airplane, planePaths_->getPath(0), false, false);
  }
  if (hasPaths(humanLayer_, humanPaths_) && runsOut(humanTimerMs_, elapsed)) {
    humanTimerMs_ = random().nextIntRange(kHumanIntervalMin, kHumanIntervalMax);
    const bool reverse = reverseBit();
    const int32_t name = pedestrianTemplates()[random().nextUInt() % 6];
    GMapPath* path = pathAt(humanPaths_, random().nextUInt());
    sendWalker(humanLayer_, manager, name, path, reverse, true);
  }
  if (hasPaths(carsLayer_, carPaths_) && runsOut(carTimerMs_, elapsed)) {
    carTimerMs_ = random().nextIntRange(kCarIntervalMin, kCarIntervalMax);
    const int32_t name = carTemplates()[random().nextUInt() % 3];
    GMapPath* path = pathAt(carPaths_, random().nextUInt());
    auto* car = static_cast<GCarNode*>(cloneWalker(carsLayer_, manager, name, GCarNode::kTypeId));
    if (car) {
      car->speed = random().nextFloatRange(kCarSpeedMin, kCarSpeedMax);
      car->start(path);
    }
  }
}

void GMapScene::scatterPedestrians() {
  if (!hasPaths(humanLayer_, humanPaths_)) return;
  yvo::ISceneManager* manager = getSceneManager();
  for (int32_t i = 0; i < kPedestrianScatterCount; ++i) {
    const bool reverse = reverseBit();
    const int32_t name = pedestrianTemplates()[random().nextUInt() % 6];
    GMapPath* path = pathAt(humanPaths_, random().nextUInt());
    auto* walker = static_cast<GPathMovableNode*>(
        cloneWalker(humanLayer_, manager, name, GPathMovableNode::kTypeId));
    if (walker) {
      walker->speed = random().nextFloat() * 10.0f + 5.0f;
      walker->start(path, -1, reverse, false);
    }
    // Drawn for every pedestrian, made or not, so the draws after it do not depend on the
    // templates present.
    const auto advanceMs =
        static_cast<uint32_t>(random().nextFloat() * kScatterAdvanceSpanMs + kScatterAdvanceMinMs);
    if (walker) walker->advance(advanceMs);
  }
}

}  // namespace plimova
