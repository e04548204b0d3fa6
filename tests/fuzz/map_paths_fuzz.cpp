// Loads arbitrary bytes as a map path file, then sends a pedestrian (walking to the end and
// wrapping round) and a car along every path of two or more points and runs them for a while.
#include <cstdint>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "game/map/GCarNode.h"
#include "game/map/GMapPathCollection.h"
#include "game/map/GPedestrianNode.h"
#include "tests/support/FakeSceneHost.h"

namespace {

// 50 ticks of 30 ms each run the movers through 1.5 s of scheduler time.
constexpr uint32_t kTicks = 50;
constexpr uint32_t kTickMs = 30;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Path files are capped at 64 KiB, a smaller limit than the other file readers here.
  if (size > (1u << 16)) return 0;
  using namespace yvo;
  // Seeding from the input size makes each input replay with the same random choices.
  CEngineServices::getInstance()->getRandom()->seed(static_cast<uint32_t>(size));
  auto* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto file = RefPointer<IReadableFile>::adopt(
      new CMemoryReadableFile(block, static_cast<int32_t>(size), u"scenes/Paths.xml", true));
  auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(file.get()));
  auto paths = RefPointer<plimova::GMapPathCollection>::adopt(new plimova::GMapPathCollection());
  paths->load(*reader);

  testing::FakeSceneManager manager;
  testing::FakeScene scene;
  auto layer = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  layer->setSceneManager(&manager, &scene);
  for (uint32_t i = 0; i < paths->getPathCount(); ++i) {
    plimova::GMapPath* path = paths->getPath(i);
    // A path needs at least one segment, so paths with fewer than two points get no movers.
    if (path->points.size() < 2) continue;
    // Each path gets two pedestrians: one that walks to the end and one that wraps round.
    for (bool wrap : {false, true}) {
      auto* walker = new plimova::GPedestrianNode(NodeCreationContext(), layer.get(), &manager);
      // The third argument is true on odd-indexed paths, so both of its values are exercised
      // across a file.
      walker->start(path, -1, (i & 1u) != 0, wrap);
      // Advancing the wrapping walker by the largest uint32 value pushes it far past the end of
      // the path in a single call.
      if (wrap) walker->advance(0xFFFFFFFFu);
      // The walker was created with layer as its parent, which keeps it until destroyChildren
      // below.
      walker->release();
    }
    auto* car = new plimova::GCarNode(NodeCreationContext(), layer.get(), &manager);
    car->start(path);
    car->release();
  }
  for (uint32_t tick = 0; tick < kTicks; ++tick) {
    RenderList list;
    layer->collectRenderables(list);
    // Renderables are only collected, never drawn; the scheduler update is what moves the walkers
    // and cars.
    scene.scheduler().update(kTickMs);
  }
  // Every path the cars ran on has its lengths.
  for (uint32_t i = 0; i < paths->getPathCount(); ++i) {
    const plimova::GMapPath* path = paths->getPath(i);
    if (path->points.size() < 2) continue;
    for (uint32_t p = 0; p < path->points.size(); ++p) {
      if (path->points[p].segmentLength < 0.0f) __builtin_trap();
    }
  }
  // Removes every mover, then runs one more update so anything they left scheduled runs against a
  // layer without them.
  layer->destroyChildren();
  scene.scheduler().update(kTickMs);
  return 0;
}
