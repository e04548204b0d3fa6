// Frames of the first level of the built content while it is busy: its waves are called in two
// seconds apart, so that the club fills, and a bot serves the crowd. The bot plays once,
// untimed, and its mouse inputs become a script; every measured run starts the level afresh,
// replays the script up to the measured stretch and then times each frame (the inputs due, a
// 20 ms world update, the world collected, sorted and drawn into a null driver's batcher) in
// thread CPU time. Between the timed frames, untimed, the frame is drawn again to count its
// quads, and the level is read for its served clients, walking characters and flying effects.
// The floor beside it: the quads of sampled frames submitted to the quad batcher alone.

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "bench/support/Rounds.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/scene/ControlNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "game/level/GCharacterNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/LevelBot.h"
#include "tests/support/LevelHarness.h"

namespace {

using namespace yvo;
using plimova::GGameLevelScene;
using plimova::testing::LevelHarness;

// The stretch of the day measured, in ms of level time, and the runs of it.
constexpr uint32_t kMeasureFromMs = 5000;
constexpr uint32_t kMeasureToMs = 35000;
constexpr int32_t kWaveSpacingMs = 2000;
constexpr int kRuns = 5;
// Every so many frames one is kept for the batcher-alone floor.
constexpr int kFloorSampleEvery = 25;
constexpr int kFloorRepetitions = 20;

// Keeps, while recording, a copy of every quad drawn: those given to the batcher and the
// sprites' four-vertex fans, each with its material.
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

  // The frame drawn again with recording on; its quads stay in the batcher's list.
  void recordFrame(LevelHarness& harness) {
    batcher->quads.clear();
    materials.clear();
    batcher->recording = true;
    harness.drawFrame(this);
    batcher->recording = false;
  }

  RefPointer<RecordingBatcher> batcher;
  // A deque: the recorded quads point into it.
  std::deque<CMaterial> materials;
};

// A sampled frame's quads with the materials they point to.
struct RecordedFrame {
  std::deque<CMaterial> materials;
  std::vector<BatchQuad> quads;
};

// What a measured run saw, per frame.
struct RunFigures {
  double frameSeconds = 0.0;
  double floorSeconds = 0.0;
  double served = 0.0;
  double walking = 0.0;
  double effects = 0.0;
  double quads = 0.0;
  int32_t arrived = 0;
  int32_t frames = 0;
};

// Starts level 1 with every wave called in, one every kWaveSpacingMs.
bool startCrowded(LevelHarness& harness) {
  if (!harness.start(1)) {
    std::fprintf(stderr, "level_frame_bench: %s\n", harness.getError().c_str());
    return false;
  }
  int32_t next = 0;
  for (plimova::ClientWave& wave : harness.getLevel()->getWaves()) {
    if (!wave.spawned) wave.countdown = kWaveSpacingMs * next++;
  }
  return true;
}

// Clients being served (by staff or by themselves) and characters on a path, now.
void countCharacters(GGameLevelScene* level, int32_t& served, int32_t& walking) {
  served = 0;
  walking = 0;
  ControlNode* characters = level->getCharactersNode();
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    BaseNode* child = characters->getChild(i);
    if (auto* client = kind_cast<plimova::GClientNode>(child)) {
      const int32_t state = client->getState();
      served += state == plimova::kClientServedByStaff || state == plimova::kClientSelfServing;
    }
    if (auto* character = kind_cast<plimova::GCharacterNode>(child)) {
      walking += character->isVisible() && !character->getPath().empty();
    }
  }
}

double batcherAlone(const std::deque<RecordedFrame>& frames) {
  if (frames.empty()) return 0.0;
  auto driver = RefPointer<CNullDriver>::adopt(new CNullDriver(CDeviceParameters(), nullptr));
  CQuadBatcher* batcher = driver->getQuadBatcher();
  const double start = bench::threadCpuSeconds();
  for (int r = 0; r < kFloorRepetitions; ++r) {
    for (const RecordedFrame& frame : frames) {
      driver->beginScene(true, true, Color(0xFF000000u));
      batcher->begin();
      for (const BatchQuad& quad : frame.quads) batcher->addQuad(quad);
      batcher->end();
      driver->endScene();
    }
  }
  return (bench::threadCpuSeconds() - start) / (kFloorRepetitions * frames.size());
}

bool measureRun(const std::vector<plimova::testing::ScriptInput>& inputs, RunFigures& figures) {
  auto driver = RefPointer<RecordingDriver>::adopt(new RecordingDriver());
  LevelHarness harness(YVO_ASSETS_DIR, driver.get());
  if (!startCrowded(harness)) return false;
  if (harness.run(inputs, kMeasureFromMs)) {
    std::fprintf(stderr, "level_frame_bench: the day ended before the measured frames\n");
    return false;
  }
  GGameLevelScene* level = harness.getLevel();
  const int32_t arrivedBefore = harness.countAppearedClients();
  std::deque<RecordedFrame> sampled;
  double spent = 0.0;
  while (harness.getTime() < kMeasureToMs && !harness.isResultPosted()) {
    const double start = bench::threadCpuSeconds();
    harness.run(inputs, harness.getTime() + LevelHarness::kStep);
    spent += bench::threadCpuSeconds() - start;

    int32_t served = 0;
    int32_t walking = 0;
    countCharacters(level, served, walking);
    figures.served += served;
    figures.walking += walking;
    BaseNode* effects = level->getEffectsHolder();
    figures.effects += effects ? effects->getChildCount() : 0;
    driver->recordFrame(harness);
    figures.quads += static_cast<double>(driver->batcher->quads.size());
    if (figures.frames % kFloorSampleEvery == 0) {
      // Swapped, not copied: the quads point into the materials.
      RecordedFrame& kept = sampled.emplace_back();
      kept.materials.swap(driver->materials);
      kept.quads.swap(driver->batcher->quads);
    }
    ++figures.frames;
  }
  if (figures.frames == 0) return false;
  const double frames = figures.frames;
  figures.frameSeconds = spent / frames;
  figures.served /= frames;
  figures.walking /= frames;
  figures.effects /= frames;
  figures.quads /= frames;
  figures.arrived = harness.countAppearedClients() - arrivedBefore;
  figures.floorSeconds = batcherAlone(sampled);
  return true;
}

}  // namespace

int main() {
  CLogWriter::getInstance()->setLevel(3);
  // The bot's inputs over the day up to the end of the measured stretch.
  std::vector<plimova::testing::ScriptInput> inputs;
  {
    auto driver = RefPointer<RecordingDriver>::adopt(new RecordingDriver());
    LevelHarness harness(YVO_ASSETS_DIR, driver.get());
    if (!startCrowded(harness)) return 1;
    plimova::testing::LevelBot bot(harness, plimova::testing::LevelBotStyle::wellPlayed());
    bot.play(kMeasureToMs);
    std::string error;
    if (!plimova::testing::parseScript(bot.script(), inputs, &error)) {
      std::fprintf(stderr, "level_frame_bench: the bot's script does not read back: %s\n",
                   error.c_str());
      return 1;
    }
  }

  bench::Rounds rounds;
  RunFigures last;
  for (int run = 0; run < kRuns; ++run) {
    RunFigures figures;
    if (!measureRun(inputs, figures)) return 1;
    rounds.ours.push_back(figures.frameSeconds);
    rounds.reference.push_back(figures.floorSeconds);
    std::printf(
        "run %d: %d frames from %.0f s, %s a frame (batcher alone %s); per frame %.1f "
        "clients served, %.1f characters walking, %.1f effects flying, %.0f quads; %d "
        "clients arrived\n",
        run + 1, figures.frames, kMeasureFromMs / 1000.0,
        bench::formatSeconds(figures.frameSeconds).c_str(),
        bench::formatSeconds(figures.floorSeconds).c_str(), figures.served, figures.walking,
        figures.effects, figures.quads, figures.arrived);
    last = figures;
  }
  char measure[160];
  std::snprintf(measure, sizeof(measure),
                "level 1 frame, busy (%.1f served, %.1f walking, %.0f quads, %d arrived)",
                last.served, last.walking, last.quads, last.arrived);
  bench::printRow(measure, "floor: its quads through the batcher alone", rounds);
  const bench::Spread frame = bench::spreadOf(rounds.ours);
  if (frame.median >= 2e-3) {
    std::printf("the frame takes %s, over the 2 ms it should stay under\n",
                bench::formatSeconds(frame.median).c_str());
  }
  return 0;
}
