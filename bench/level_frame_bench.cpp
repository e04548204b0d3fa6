// Frames of the whole game while a day is busy: the headless game (fake window system and
// clock, a null driver for OpenGL) opens level 2.10 for a player whose act earned enough for
// the shop to buy every offer, the coach among them, and the day's waves are called in two
// seconds apart so that the club fills. A bot plays the day through the window's mouse
// messages (carries of clients to places, clicks on places and clients). Each frame of the measured
// stretch (the inputs due, then one pass of the game loop: a 20 ms update and the UI scenes,
// HUD and level, drawn into the driver's batcher) is timed in thread CPU time; the bot's
// choices, the count of what the level does and the recording of the frame's quads (the frame
// drawn again) happen between the timed frames. The bot is the well-played one in the player's
// carrying mode (clicks), without its pause before each action. The run fails when the frame
// was not busy.
// The floor beside it: the quads of sampled frames submitted to the quad batcher alone.

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/CQuadBatcher.h"
#include "game/app/GApplication.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/play/GGamePlayScene.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "tests/support/GameBot.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/HitTestingOpenGL.h"
#include "tests/support/LevelBot.h"

namespace {

using namespace yvo;
using plimova::GClientNode;
using plimova::GGameLevelScene;
using plimova::GLocationNode;
using plimova::GStaffNode;
using plimova::testing::GameBot;
using plimova::testing::LevelBot;
using plimova::testing::LevelBotStyle;
using plimova::testing::LevelDriver;
using plimova::testing::ScriptInput;

// Act 2's last day: four dance pads, two exercise bikes and the coach once bought.
constexpr int32_t kLevel = 21;
constexpr int32_t kFirstOfAct = 12;
// What each earlier day of the act earned, far more than the shop asks for everything.
constexpr const char* kEarlierDayStats = "20000;100000;30";
// The stretch of the day measured, in ms of day time, and the runs of it: from when the
// crowd has taken every pad to when, in some runs, the next wave waits for room while the
// pads empty (one run in five did so from 40 s on).
constexpr uint32_t kMeasureFromMs = 16000;
constexpr uint32_t kMeasureToMs = 40000;
constexpr int32_t kWaveSpacingMs = 2000;
// A short run measures one.
constexpr int kRuns = 5;
// Every so many frames one is kept for the batcher-alone floor.
constexpr int kFloorSampleEvery = 25;
constexpr int kFloorRepetitions = 20;

// Keeps, while recording, a copy of every quad drawn (those given to the batcher and the
// sprites' four-vertex fans) with a copy of its material: the nodes that own the materials may
// be gone by the time the quads are replayed. Quads that shared a material share its copy.
class RecordingBatcher : public CQuadBatcher {
 public:
  explicit RecordingBatcher(IVideoDriver* driver) : CQuadBatcher(driver) {}
  void addQuad(const BatchQuad& quad) override {
    if (recording && quad.material) record(quad, *quad.material);
    CQuadBatcher::addQuad(quad);
  }
  void record(const BatchQuad& quad, const CMaterial& material) {
    auto [copy, fresh] = copies.try_emplace(&material, nullptr);
    if (fresh) copy->second = &materials.emplace_back(material);
    BatchQuad kept = quad;
    kept.material = copy->second;
    quads.push_back(kept);
  }
  void startRecording() {
    quads.clear();
    materials.clear();
    copies.clear();
    recording = true;
  }

  bool recording = false;
  std::vector<BatchQuad> quads;
  // A deque: the recorded quads point into it.
  std::deque<CMaterial> materials;
  std::unordered_map<const CMaterial*, const CMaterial*> copies;
};

// The game's OpenGL stand-in (hit tests as the bot's clicks need them) with the recording
// batcher.
class RecordingDriver : public plimova::testing::HitTestingOpenGL {
 public:
  explicit RecordingDriver(const CDeviceParameters& parameters) : HitTestingOpenGL(parameters) {
    batcher = RefPointer<RecordingBatcher>::adopt(new RecordingBatcher(this));
  }
  CQuadBatcher* getQuadBatcher() override { return batcher.get(); }
  void setMaterial(const CMaterial& material) override {
    if (batcher->recording) current_ = material;
    HitTestingOpenGL::setMaterial(material);
  }
  void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                      uint32_t primitiveCount, int32_t vertexType, int32_t indexType,
                      int32_t primitiveType) override {
    // A sprite's own fan has no indices; the batcher's flushes have.
    if (batcher->recording && vertexCount == 4 && vertexType == kVertexStandard && !indices) {
      BatchQuad quad;
      std::memcpy(quad.vertices, vertices, sizeof(quad.vertices));
      // Each fan its own copy: the material set last is a value, not a node's.
      batcher->copies.erase(&current_);
      batcher->record(quad, current_);
    }
    HitTestingOpenGL::drawPrimitives(vertices, vertexCount, indices, primitiveCount, vertexType,
                                     indexType, primitiveType);
  }

  // The game's frame drawn again with recording on; its quads stay in the batcher's list.
  void recordFrame(plimova::GApplication& app) {
    batcher->startRecording();
    CEventSystemFrameRender render;
    app.onEvent(&render);
    batcher->recording = false;
  }

  RefPointer<RecordingBatcher> batcher;

 private:
  CMaterial current_;
};

IVideoDriver* createRecordingDriver(const CDeviceParameters& parameters, IFilesManager*, uint32_t) {
  return new RecordingDriver(parameters);
}

// A sampled frame's quads with the materials they point to.
struct RecordedFrame {
  std::deque<CMaterial> materials;
  std::vector<BatchQuad> quads;
};

// What the level was doing in one frame.
struct FrameCensus {
  int32_t pads = 0;
  // Pads with a client in her visit there (placed, waiting for the heroine, dancing, asking
  // for an item), not one leaving.
  int32_t padsTaken = 0;
  // Clients in action: served by a worker or serving themselves.
  int32_t served = 0;
  int32_t staffWalking = 0;
  bool heroWalking = false;
  int32_t queuedVisits = 0;
  // Hearts on their way to a client, and the other effects (the money texts).
  int32_t hearts = 0;
  int32_t effects = 0;
};

bool isPad(const GLocationNode* place) {
  return std::string(NameRegistry::getName(place->getName()).c_str()).rfind("DancePad", 0) == 0;
}

bool isServed(const GClientNode* client) {
  const int32_t state = client->getState();
  return state == plimova::kClientServedByStaff || state == plimova::kClientSelfServing;
}

bool isWalking(const plimova::GCharacterNode* character) {
  return character && character->isVisible() && !character->getPath().empty();
}

FrameCensus takeCensus(GGameLevelScene* level) {
  FrameCensus census;
  for (GLocationNode* place : level->getLocations()) {
    if (!isPad(place) || !place->getLocationConfig()) continue;
    ++census.pads;
    bool taken = false;
    for (GClientNode* client : place->getClients()) {
      taken = taken || client->getState() != plimova::kClientLeaving;
    }
    census.padsTaken += taken;
  }
  ControlNode* characters = level->getCharactersNode();
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    if (auto* client = kind_cast<GClientNode>(characters->getChild(i))) {
      census.served += isServed(client);
    }
  }
  if (plimova::GHeroNode* hero = level->getHero()) {
    census.heroWalking = isWalking(hero);
    census.queuedVisits += static_cast<int32_t>(hero->getVisits().size());
  }
  for (GStaffNode* worker : level->getStaff()) {
    if (worker == level->getHero()) continue;
    census.staffWalking += isWalking(worker);
    census.queuedVisits += static_cast<int32_t>(worker->getVisits().size());
  }
  BaseNode* effects = level->getEffectsHolder();
  for (uint32_t i = 0; effects && i < effects->getChildCount(); ++i) {
    if (kind_cast<plimova::GMagnetMovableNode>(effects->getChild(i))) {
      ++census.hearts;
    } else {
      ++census.effects;
    }
  }
  return census;
}

// What a measured run saw, per frame (shares of frames for the yes-or-no ones).
struct RunFigures {
  double frameSeconds = 0.0;
  double floorSeconds = 0.0;
  int32_t pads = 0;
  int32_t staff = 0;
  double allPadsTaken = 0.0;
  double served = 0.0;
  double heroWalking = 0.0;
  double staffWalking = 0.0;
  double queuedVisits = 0.0;
  double heartsFlying = 0.0;
  double effectsFlying = 0.0;
  double hudOnTop = 0.0;
  double quads = 0.0;
  int32_t wavesArrived = 0;
  int32_t frames = 0;
  std::deque<RecordedFrame> sampled;
};

// The game as the bot sees it; while measuring, each pass is timed, and between the passes
// the level is counted and the frame recorded.
class MeasuringDriver : public LevelDriver {
 public:
  MeasuringDriver(GameBot& game, plimova::GApplication& app, RecordingDriver& driver,
                  RunFigures& figures)
      : game_(game), app_(app), driver_(driver), figures_(figures) {}

  GGameLevelScene* getLevel() const override { return game_.getLevel(); }
  uint32_t getTime() const override { return game_.getTime(); }
  bool isResultPosted() const override { return game_.isResultPosted(); }
  bool isDragViaClick() const override { return game_.isDragViaClick(); }

  bool run(const std::vector<ScriptInput>& inputs, uint32_t limitMs) override {
    if (!measuring) return game_.run(inputs, limitMs);
    const double start = bench::threadCpuSeconds();
    const bool ended = game_.run(inputs, limitMs);
    spent += bench::threadCpuSeconds() - start;
    count();
    return ended;
  }

  bool measuring = false;
  double spent = 0.0;

 private:
  void count() {
    RunFigures& f = figures_;
    const FrameCensus census = takeCensus(getLevel());
    f.pads = census.pads;
    f.allPadsTaken += census.pads > 0 && census.padsTaken == census.pads;
    f.served += census.served;
    f.heroWalking += census.heroWalking;
    f.staffWalking += census.staffWalking;
    f.queuedVisits += census.queuedVisits;
    f.heartsFlying += census.hearts > 0;
    f.effectsFlying += census.effects > 0;
    f.hudOnTop += app_.getUiSceneManager()->getTopScene() == game_.getPlayScene();
    driver_.recordFrame(app_);
    f.quads += static_cast<double>(driver_.batcher->quads.size());
    if (f.frames % kFloorSampleEvery == 0) {
      // Swapped, not copied: the quads point into the materials.
      RecordedFrame& kept = f.sampled.emplace_back();
      kept.materials.swap(driver_.batcher->materials);
      kept.quads.swap(driver_.batcher->quads);
    }
    ++f.frames;
  }

  GameBot& game_;
  plimova::GApplication& app_;
  RecordingDriver& driver_;
  RunFigures& figures_;
};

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

int32_t spawnedWaves(GGameLevelScene* level) {
  int32_t spawned = 0;
  for (const plimova::ClientWave& wave : level->getWaves()) spawned += wave.spawned;
  return spawned;
}

// The well-played bot without its half-second pause before each action: with it, the heroine
// stands idle between the actions and clients wait on free pads, so the club is not as full as
// a quick player keeps it, and the frame measured is not the busy one.
LevelBotStyle busyStyle() {
  LevelBotStyle style = LevelBotStyle::wellPlayed();
  style.thinkMs = 0;
  return style;
}

// Calls every wave still to come in, one every kWaveSpacingMs.
void crowdTheDay(GGameLevelScene* level) {
  int32_t next = 0;
  for (plimova::ClientWave& wave : level->getWaves()) {
    if (!wave.spawned) wave.countdown = kWaveSpacingMs * next++;
  }
}

bool measureRun(GameBot& game, plimova::GApplication& app, RecordingDriver& driver,
                RunFigures& figures) {
  plimova::testing::GameDay day;
  if (!game.openDay(kLevel, day)) {
    std::fprintf(stderr, "level_frame_bench: the day does not open: %s\n", day.error.c_str());
    game.closeDay();
    return false;
  }
  GGameLevelScene* level = game.getLevel();
  figures.staff = static_cast<int32_t>(level->getStaff().size());
  crowdTheDay(level);
  MeasuringDriver measured(game, app, driver, figures);
  LevelBot bot(measured, busyStyle());
  bool ended = bot.play(kMeasureFromMs);
  const int32_t wavesBefore = spawnedWaves(level);
  measured.measuring = true;
  if (!ended) ended = bot.play(kMeasureToMs);
  figures.wavesArrived = spawnedWaves(level) - wavesBefore;
  game.closeDay();
  if (ended) {
    std::fprintf(stderr, "level_frame_bench: the day ended before the measured frames did\n");
    return false;
  }
  if (figures.frames == 0) return false;
  const double frames = figures.frames;
  figures.frameSeconds = measured.spent / frames;
  for (double* share : {&figures.allPadsTaken, &figures.served, &figures.heroWalking,
                        &figures.staffWalking, &figures.queuedVisits, &figures.heartsFlying,
                        &figures.effectsFlying, &figures.hudOnTop, &figures.quads}) {
    *share /= frames;
  }
  figures.floorSeconds = batcherAlone(figures.sampled);
  return true;
}

// What a busy frame shows over the stretch; every condition not met is printed.
bool isBusy(const RunFigures& f) {
  const struct {
    bool met;
    const char* what;
  } conditions[] = {
      {f.pads >= 4, "the club's four dance pads"},
      {f.staff >= 1, "a worker besides the heroine"},
      {f.allPadsTaken >= 0.8, "every pad taken by a client in 80% of the frames"},
      {f.served >= 1.0, "a client in action per frame"},
      {f.heroWalking >= 0.5, "the heroine walking in half the frames"},
      {f.staffWalking > 0.0, "the worker walking"},
      {f.queuedVisits >= 2.0, "two visits queued per frame"},
      {f.effectsFlying >= 0.3, "money flying in 30% of the frames"},
      {f.heartsFlying > 0.0, "hearts flying"},
      {f.wavesArrived >= 1, "a wave arriving"},
      {f.hudOnTop >= 0.99, "the game-play scene with its HUD on top"},
  };
  bool busy = true;
  for (const auto& condition : conditions) {
    if (!condition.met) {
      std::printf("not busy: wanted %s\n", condition.what);
      busy = false;
    }
  }
  return busy;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = bench::takeShortFlag(argc, argv);
  plimova::testing::HeadlessGame game;
  // After the rig's own choice: the recording stand-in replaces it.
  CYVODeviceWin32::setOpenGLDriverCreator(&createRecordingDriver);
  if (!game.open()) {
    std::fprintf(stderr, "level_frame_bench: the game does not start\n");
    return 1;
  }
  auto* driver = dynamic_cast<RecordingDriver*>(game.device()->getVideoDriver());
  GameBot player(game.app(), game.clock(), game.windowSystem(), busyStyle());
  if (!driver || !player.addPlayer(u"Bench", false)) {
    std::fprintf(stderr, "level_frame_bench: no recording driver or no player\n");
    return 1;
  }
  CProfile* profile = game.device()->getProfileManager()->getActiveProfile();
  for (int32_t index = kFirstOfAct; index < kLevel; ++index) {
    profile->setString(("Level" + std::to_string(index) + "Stats").c_str(), kEarlierDayStats);
  }

  bench::Rounds rounds;
  RunFigures last;
  bool busy = true;
  for (int run = 0; run < (quick ? 1 : kRuns); ++run) {
    RunFigures figures;
    if (!measureRun(player, game.app(), *driver, figures)) return 1;
    rounds.ours.push_back(figures.frameSeconds);
    rounds.reference.push_back(figures.floorSeconds);
    std::printf(
        "run %d: %d frames from %.0f s, %s a frame (batcher alone %s); all %d pads taken in "
        "%.0f%% of the frames, per frame %.1f clients in action, %.1f visits queued, %.0f "
        "quads; the heroine walking in %.0f%%, %.1f of %d workers walking, money flying in "
        "%.0f%%, hearts in %.0f%%, the HUD on top in %.0f%%; %d waves arrived\n",
        run + 1, figures.frames, kMeasureFromMs / 1000.0,
        bench::formatSeconds(figures.frameSeconds).c_str(),
        bench::formatSeconds(figures.floorSeconds).c_str(), figures.pads,
        figures.allPadsTaken * 100.0, figures.served, figures.queuedVisits, figures.quads,
        figures.heroWalking * 100.0, figures.staffWalking, figures.staff,
        figures.effectsFlying * 100.0, figures.heartsFlying * 100.0, figures.hudOnTop * 100.0,
        figures.wavesArrived);
    busy = isBusy(figures) && busy;
    last = std::move(figures);
  }
  char measure[200];
  std::snprintf(measure, sizeof(measure),
                "level 2.10 frame, %s (%.1f in action, %.1f walking, %.1f queued, %.0f quads, "
                "%d waves)",
                busy ? "busy" : "NOT busy", last.served, last.heroWalking + last.staffWalking,
                last.queuedVisits, last.quads, last.wavesArrived);
  bench::printRow(measure, "floor: its quads through the batcher alone", rounds);
  const bench::Spread frame = bench::spreadOf(rounds.ours);
  std::printf("frame: median %s, from %s to %s over %zu runs\n",
              bench::formatSeconds(frame.median).c_str(), bench::formatSeconds(frame.min).c_str(),
              bench::formatSeconds(frame.max).c_str(), rounds.ours.size());
  if (frame.median >= 2e-3) {
    std::printf("the frame takes %s, over the 2 ms it should stay under\n",
                bench::formatSeconds(frame.median).c_str());
  }
  return busy ? 0 : 1;
}
