// One frame of a busy first level: every queue place and pad taken, the heroine walking with
// four visits queued, the clients' icons and hearts up. A frame is a 20 ms world update plus
// collecting, sorting and drawing the world into the null driver's quad batcher. Beside it,
// the quads that frame produced, recorded once, submitted to the quad batcher alone. Goal: the
// frame well under 2 ms of CPU.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/LevelHarness.h"

namespace {

using namespace yvo;
using plimova::GClientNode;
using plimova::GGameLevelScene;
using plimova::GLocationNode;

// Frames a benchmark run plays: 10 s of the day, while the clients are all still there.
constexpr int64_t kFrames = 500;

// A batcher that keeps a copy of every quad it is given.
class RecordingBatcher : public CQuadBatcher {
 public:
  explicit RecordingBatcher(IVideoDriver* driver) : CQuadBatcher(driver) {}
  void addQuad(const BatchQuad& quad) override {
    if (recording) quads.push_back(quad);
    CQuadBatcher::addQuad(quad);
  }
  bool recording = false;
  std::vector<BatchQuad> quads;
};

// Sprites draw their quad as a fan of four vertices with their own material; text and
// nine-grids go through the batcher. Both are kept as quads of the frame.
class RecordingDriver : public CNullDriver {
 public:
  RecordingDriver() : CNullDriver(CDeviceParameters(), nullptr) {
    batcher = RefPointer<RecordingBatcher>::adopt(new RecordingBatcher(this));
  }
  CQuadBatcher* getQuadBatcher() override { return batcher.get(); }
  // Textures in plain memory, so that the content draws as it would on a real driver.
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    if (!image) return nullptr;
    return new test::FakeDriverTexture(image->getColorFormat(), image->getWidth(),
                                       image->getHeight());
  }
  void setMaterial(const CMaterial& material) override {
    if (batcher->recording) materials.push_back(material);
    CNullDriver::setMaterial(material);
  }
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                      uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                      int32_t primitiveType) override {
    if (batcher->recording && vertexCount == 4 && vertexType == kVertexStandard &&
        !materials.empty()) {
      BatchQuad quad;
      quad.material = &materials.back();
      std::memcpy(quad.vertices, vertices, sizeof(quad.vertices));
      batcher->quads.push_back(quad);
    }
    CNullDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount, vertexType,
                                indexType, primitiveType);
  }
  RefPointer<RecordingBatcher> batcher;
  std::deque<CMaterial> materials;
};

int32_t nameOf(const char* text) {
  return NameRegistry::intern(String(text));
}

// A client of the level's first kind at the place, coloured by turns.
void seat(GGameLevelScene* level, GLocationNode* place, int32_t index) {
  plimova::LevelConfig* config = level->getLevelConfig();
  plimova::ClientsQueueEntry& entry = config->clientsQueue[0];
  plimova::ClientConfig* kind = level->getObjectConfigurations()->findClient(entry.client);
  TemplateCollectionNode* templates = level->getSceneManager()->getTemplateCollection();
  BaseNode* source = kind ? templates->findTemplate(kind->templateName) : nullptr;
  auto* client =
      kind_cast<GClientNode>(source ? source->clone(level->getCharactersNode(), nullptr) : nullptr);
  if (!client) return;
  client->setName(nameOf(("Busy" + std::to_string(index)).c_str()));
  client->setVisible(true);
  client->OnPostSceneNodeInit(templates);
  plimova::ClientsQueueMember& member = entry.members[0];
  static const Array<plimova::ClientOrder> kNoOrders;
  RefPointer<plimova::ClientWishList> wishes =
      level->buildWishTree(member.orders ? member.orders->orders : kNoOrders);
  client->setClientData(kind, &member, wishes.get());
  client->setLevelScene(level);
  client->setColor(1 + index % 2);
  client->enterLocation(place);
  client->placeAtClientMountPoint(place);
  client->updateHeartIcons();
}

struct BusyLevel {
  explicit BusyLevel(RecordingDriver* driver) : harness(YVO_ASSETS_DIR, driver) {
    if (!harness.start(1)) {
      std::fprintf(stderr, "level_frame_bench: %s\n", harness.getError().c_str());
      return;
    }
    GGameLevelScene* level = harness.getLevel();
    int32_t index = 0;
    for (GLocationNode* place : level->getQueuePlaces()) seat(level, place, index++);
    for (GLocationNode* location : level->getLocations()) {
      if (location->isVisible()) seat(level, location, index++);
    }
    if (plimova::GHeroNode* hero = level->getHero()) {
      const Array<GLocationNode*>& locations = level->getLocations();
      for (uint32_t i = 0; i < 4 && i < locations.size(); ++i) {
        hero->queueLocation(locations[i], -1, plimova::kStaffActionRecharge);
      }
      const Vector3d& at = hero->getPosition();
      const Vector3d& to = locations.empty() ? at : locations[locations.size() - 1]->getPosition();
      hero->walkTo(Vector2d(at.x, at.y), Vector2d(to.x, to.y), true);
    }
    ready = true;
  }
  plimova::testing::LevelHarness harness;
  bool ready = false;
};

void BM_LevelFrame(benchmark::State& state) {
  auto driver = RefPointer<RecordingDriver>::adopt(new RecordingDriver());
  BusyLevel busy(driver.get());
  if (!busy.ready) {
    state.SkipWithError("the level does not load");
    return;
  }
  size_t quads = 0;
  for (auto _ : state) {
    busy.harness.step();
    driver->batcher->quads.clear();
    driver->materials.clear();
    driver->batcher->recording = true;
    busy.harness.drawFrame(driver.get());
    driver->batcher->recording = false;
    quads = driver->batcher->quads.size();
  }
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_LevelFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_BatcherAlone(benchmark::State& state) {
  auto recorder = RefPointer<RecordingDriver>::adopt(new RecordingDriver());
  BusyLevel busy(recorder.get());
  if (!busy.ready) {
    state.SkipWithError("the level does not load");
    return;
  }
  busy.harness.step();
  recorder->batcher->recording = true;
  busy.harness.drawFrame(recorder.get());
  const std::vector<BatchQuad> quads = recorder->batcher->quads;
  auto driver = RefPointer<CNullDriver>::adopt(new CNullDriver(CDeviceParameters(), nullptr));
  CQuadBatcher* batcher = driver->getQuadBatcher();
  for (auto _ : state) {
    driver->beginScene(true, true, Color(0xFF000000u));
    batcher->begin();
    for (const BatchQuad& quad : quads) batcher->addQuad(quad);
    batcher->end();
    driver->endScene();
  }
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_BatcherAlone)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
