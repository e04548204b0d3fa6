/*
 * Runs one level of the built content alone, with no window. The constructor sets up a video
 * driver and the file and content managers and mounts the asset archive; start then loads the
 * configurations, upgrades, atlases, templates and level scene, seeds both generators and starts
 * the waves or a tutorial. run and advance move the fake clock and the schedulers in steps of
 * kStep ms, giving the script inputs whose time has come before each step and drawing or gathering
 * a frame after it. PlaySceneRecorder stands in for the game-play scene and keeps every event sent
 * up, which the result and counting queries read. The first failure is kept in error_, and start
 * refuses to go on once there is one.
 */
#include "tests/support/LevelHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IVideoDriver.h"
#include "game/content/GContentContract.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelNodeClasses.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/tutorial/GTutorialController.h"
#include "game/widgets/EffectNodeClasses.h"
#include "platform/FakeClock.h"
#include "tests/support/HitTestingOpenGL.h"

namespace plimova {
namespace testing {

using namespace yvo;

namespace {

// Loaded once by the intro; the setting's own atlas follows by the level's setting.
constexpr const char* kAtlases[] = {"atlases/Characters.xml", "atlases/Locations.xml"};

// Matches the whole word, lower case only; on no match kind is left as it was and the caller
// rejects the line.
bool parseKind(const std::string& word, ScriptInput::Kind& kind) {
  static const std::pair<const char*, ScriptInput::Kind> kKinds[] = {
      {"down", ScriptInput::kDown},
      {"up", ScriptInput::kUp},
      {"move", ScriptInput::kMove},
      {"right", ScriptInput::kRight}};
  for (const auto& entry : kKinds) {
    if (word == entry.first) {
      kind = entry.second;
      return true;
    }
  }
  return false;
}

// One FNV-1a round per byte: xor the byte in, then multiply by the 64-bit prime. The caller seeds
// the hash (stateHash uses the offset basis), and the order of the bytes changes the result.
void hashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
}

// Lowest byte first whatever the host's byte order, so 0x01020304 is hashed as 04 03 02 01 and a
// hash is the same on every machine.
void hashLittleEndian(uint64_t& hash, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  hashBytes(hash, bytes, 4);
}

}  // namespace

// The game-play scene's share: records what the level sends up and credits each money text
// at once, as the scene does for a text with nothing else on screen. Not in the unnamed
// namespace: the harness's state holds one, which GCC refuses once this file is in a batch.
class PlaySceneRecorder : public IEventTarget {
 public:
  // Every event is retained, so the list keeps it alive after dispatch. A money text is credited
  // to its slot at once with the amount truncated toward zero and clamped into int range: 12.9
  // gives 12, -3.7 gives -3.
  bool onEvent(CEvent* event) override {
    events.push_back(RefPointer<CEvent>::retain(event));
    ++counts[event->getTypeId()];
    if (auto* text = kind_cast<GEventMoneyText>(event)) {
      // The level is null until start has loaded it, so a money text sent before then is recorded
      // and counted but credited nowhere.
      if (level) {
        level->addDelayedMoney(text->moneySlot, saturateToInt(std::trunc(text->amount)), 0);
      }
    }
    return false;
  }
  GGameLevelScene* level = nullptr;
  std::vector<RefPointer<CEvent>> events;
  // The events of each type id: the harness asks after every step whether the result came, and
  // a day's events run into the thousands.
  std::map<int32_t, int32_t> counts;
};

namespace {

// The null driver draws nothing, but its textures hold their images for the hit tests: the
// null driver's own make none, and without them no client or place could be clicked.
class HitTestingDriver : public CNullDriver {
 public:
  HitTestingDriver(const CDeviceParameters& parameters, CFilesManager* files)
      : CNullDriver(parameters, files) {}
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    return createImageKeepingTexture(image);
  }
};

}  // namespace

// Each line that is not blank or a # comment must hold exactly "time kind x y": time from 0 to
// 0x7FFFFFFF and never below the line before it (equal times are allowed), x and y within ±100000.
// At the first bad line the error names its number, counting blank and comment lines, and false is
// returned with the lines before it left in inputs. For example, "500 down 10 20" followed by "400
// up 1 1" fails on the second line, because 400 < 500.
bool parseScript(const std::string& text, std::vector<ScriptInput>& inputs, std::string* error) {
  inputs.clear();
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  uint32_t last = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Strips the CR of a CRLF file, so a line holding only a CR counts as blank instead of failing
    // to parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    // Read as 64-bit numbers so that negative or too-large values fail the range checks below
    // instead of wrapping; the -1 default also fails when no number can be read.
    int64_t time = -1;
    std::string kind;
    int64_t x = 0;
    int64_t y = 0;
    std::string rest;
    ScriptInput input;
    // A fifth word that can be read into rest makes the line too long; the cast of time below is
    // exact because it has been checked to be at most 0x7FFFFFFF.
    if (!(words >> time >> kind >> x >> y) || (words >> rest) || time < 0 || time > 0x7FFFFFFF ||
        !parseKind(kind, input.kind) || x < -100000 || x > 100000 || y < -100000 || y > 100000 ||
        static_cast<uint32_t>(time) < last) {
      if (error) *error = "script line " + std::to_string(number) + ": " + line;
      return false;
    }
    input.time = static_cast<uint32_t>(time);
    input.x = static_cast<int32_t>(x);
    input.y = static_cast<int32_t>(y);
    last = input.time;
    inputs.push_back(input);
  }
  return true;
}

// Reads <test data>/level/<name>.script. A missing file or a bad line adds a non-fatal test
// failure, and the inputs parsed before it are still returned: none for a missing file, those
// before the bad line otherwise.
std::vector<ScriptInput> levelScript(const std::string& name) {
  const std::string path = std::string(YVO_TEST_DATA_DIR) + "/level/" + name + ".script";
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::vector<ScriptInput> inputs;
  std::string error;
  if (!file) {
    ADD_FAILURE() << "cannot read " << path;
  } else if (!parseScript(text.str(), inputs, &error)) {
    ADD_FAILURE() << path << ": " << error;
  }
  return inputs;
}

// Sixteen lower-case hex digits, most significant first and zero-padded, filled from the last
// position while the hash shifts right four bits at a time: 0x2a gives "000000000000002a".
std::string hashText(uint64_t hash) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int32_t i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = kDigits[hash & 15];
  return text;
}

// Holds every engine object of one harness: the managers are made in the constructor, and the
// configurations, scene manager, level and tutorial are made by start.
struct LevelHarness::Impl {
  platform::FakeClock clock;
  RefPointer<IVideoDriver> driver;
  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  std::vector<RefPointer<IContent>> kept;
  RefPointer<ObjectConfigurations> objects =
      RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  RefPointer<LevelsConfiguration> levels =
      RefPointer<LevelsConfiguration>::adopt(new LevelsConfiguration());
  RefPointer<UpgradesConfiguration> upgrades =
      RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
  bool haveUpgrades = false;
  LevelConfig* config = nullptr;
  PlaySceneRecorder recorder;
  RefPointer<ControlNode> playScene;
  RefPointer<SceneManager> manager;
  RefPointer<CScheduler> scheduler = RefPointer<CScheduler>::adopt(new CScheduler());
  RefPointer<TemplateCollectionNode> templates;
  RefPointer<GGameLevelScene> level;
  std::string tutorialPath;
  RefPointer<TemplateCollectionNode> uiTemplates;
  RefPointer<GTutorialController> tutorial;
  // Node names of the clients seen in the club.
  std::set<int32_t> appeared;

  // The tutorial ends first, so its handlers come off the play scene and level while both still
  // exist. The manager is then detached from its scene and scheduler and its queued events flushed
  // before any reference goes; the recorder's retained events are cleared before the level is
  // dropped, and the driver goes last, after the content and processor managers built on it.
  ~Impl() {
    endTutorial();
    if (manager) {
      manager->setScene(nullptr);
      manager->flushEvents(0);
      manager->setScheduler(nullptr);
    }
    if (playScene) playScene->removePreHandler(&recorder);
    recorder.events.clear();
    recorder.counts.clear();
    level = nullptr;
    manager = nullptr;
    playScene = nullptr;
    templates = nullptr;
    kept.clear();
    content = nullptr;
    processors = nullptr;
    driver = nullptr;
  }

  // As the game-play scene starts its level tutorial.
  bool beginTutorial() {
    auto collection = load(kContentTypeSceneNode, content::kUiTemplatesPath);
    uiTemplates = RefPointer<TemplateCollectionNode>::retain(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(collection.get())));
    if (!uiTemplates) return false;
    tutorial = RefPointer<GTutorialController>::adopt(
        new GTutorialController(playScene.get(), uiTemplates.get(), content.get()));
    // The reader callback always returns true, so this fails only when the file cannot be opened.
    if (!readXml(tutorialPath, [&](IXmlStreamReader& r) {
          tutorial->load(&r, level.get());
          return true;
        })) {
      tutorial = nullptr;
      return false;
    }
    playScene->addPreHandler(tutorial.get());
    level->addPreHandler(tutorial.get());
    level->setTutorialActive(true);
    level->setTutorial(tutorial->getScript());
    tutorial->restart();
    return true;
  }

  // As the game-play scene finishes it, at its end or by the skip button: the running hint
  // lets go of the day first, and the waves go on.
  void finishTutorial() {
    if (!tutorial) return;
    // The local reference keeps the controller alive until the function returns, even after
    // endTutorial drops the member.
    RefPointer<GTutorialController> finished = tutorial;
    finished->finishAndSkip();
    endTutorial();
    // start leaves the waves unstarted while a tutorial runs, so they begin here.
    if (level) level->startWaves();
  }

  // Undoes what beginTutorial installed; it does nothing when no tutorial runs, so it can follow
  // finishTutorial or run in the destructor.
  void endTutorial() {
    if (!tutorial) return;
    if (playScene) playScene->removePreHandler(tutorial.get());
    if (level) {
      level->removePreHandler(tutorial.get());
      level->setTutorialActive(false);
      level->setTutorial(nullptr);
    }
    tutorial = nullptr;
  }

  // Adopts the reference the content manager returns; the result is null when nothing loaded, and
  // callers check it.
  RefPointer<IContent> load(ContentTypeCode type, const std::string& path) {
    return RefPointer<IContent>::adopt(content->load(type, WString(path.c_str()), false));
  }

  // Returns false when the file cannot be opened; otherwise it returns the callback's result, and
  // the reader is released after the callback in both of its outcomes.
  bool readXml(const std::string& path, const std::function<bool(IXmlStreamReader&)>& read) {
    IXmlStreamReader* reader = files->openXmlReaderAt(WString(path.c_str()));
    if (!reader) return false;
    const bool done = read(*reader);
    reader->release();
    return done;
  }
};

// The node classes are registered once per process through the static local. A given driver is
// retained as it is; otherwise a 1024×768 hit-testing null driver is made. A mount failure goes to
// fail, so a later start returns false at once.
LevelHarness::LevelHarness(const std::string& assets, IVideoDriver* driver) : impl_(new Impl()) {
  // The level's effects (a boombox's hearts, the notes, the sparks) load as in the game.
  static const bool registered =
      registerLevelNodeClasses(*CEngineServices::getInstance()->getNodeFactory()) &&
      registerEffectNodeClasses(*CEngineServices::getInstance()->getNodeFactory());
  (void)registered;
  if (driver) {
    impl_->driver = RefPointer<IVideoDriver>::retain(driver);
  } else {
    CDeviceParameters parameters;
    parameters.width = 1024;
    parameters.height = 768;
    impl_->driver =
        RefPointer<IVideoDriver>::adopt(new HitTestingDriver(parameters, impl_->files.get()));
  }
  impl_->processors = RefPointer<CContentProcessorsManager>::adopt(
      new CContentProcessorsManager(impl_->driver.get(), nullptr, impl_->files.get(),
                                    CEngineServices::getInstance()->getNodeFactory()));
  impl_->content = RefPointer<CContentManager>::adopt(
      new CContentManager(impl_->driver.get(), impl_->files.get(), impl_->processors.get()));
  if (!impl_->files->mountArchive(WString(assets.c_str()), nullptr)) {
    fail("cannot mount " + assets);
  }
}

LevelHarness::~LevelHarness() = default;

// Only the first message is kept, so error_ names the earliest cause; returning false lets callers
// write "return fail(...)".
bool LevelHarness::fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

bool LevelHarness::start(int32_t levelIndex) {
  if (!error_.empty()) return false;
  Impl& d = *impl_;
  // Seeded before any loading so that the configurations and scenes are built from the same random
  // state on every run.
  CEngineServices::getInstance()->getRandom()->seed(kEngineSeed);

  // The configurations, as the loading scene reads them.
  for (const char* path : content::kObjectConfigurationFiles) {
    if (!d.readXml(path, [&](IXmlStreamReader& r) { return d.objects->load(r); }))
      return fail(std::string("cannot read ") + path);
    // Resource variants are made right after the first file and location resources are expanded
    // right after the second, before any later file is read.
    if (std::string(path) == content::kObjectConfigurationFiles[0])
      d.objects->createResourceVariants();
    if (std::string(path) == content::kObjectConfigurationFiles[1])
      d.objects->expandLocationResources();
  }
  // easy_ picks the easy level and upgrade configurations.
  const char* levelsPath = easy_ ? content::kLevelConfigsEasyPath : content::kLevelConfigsPath;
  if (!d.readXml(levelsPath, [&](IXmlStreamReader& r) {
        d.levels->load(r, d.objects.get());
        return true;
      }))
    return fail(std::string("cannot read ") + levelsPath);
  d.config = d.levels->findLevel(levelIndex);
  if (!d.config) return fail("no level " + std::to_string(levelIndex));
  d.config->levelIndex = levelIndex;
  const std::string setting =
      std::string(content::kSettingFolderPrefix) + std::to_string(d.config->settingIndex) + "/";
  const std::string upgradesFile = easy_ ? "UpgradesEasy.xml" : "Upgrades.xml";
  // The upgrades file is optional: without it haveUpgrades stays false, no upgrade is applied or
  // bought, and getUpgrades returns null.
  d.haveUpgrades = d.readXml(setting + upgradesFile, [&](IXmlStreamReader& r) {
    d.upgrades->load(r);
    return true;
  });
  const std::string owned = "Level" + std::to_string(levelIndex);
  const bool haveUpgrades = d.haveUpgrades;
  if (haveUpgrades) d.upgrades->loadOwned(levelIndex, String(owned.c_str()));
  // For each line, the step taken is the last one in list order whose level is at most this one:
  // with steps for levels 1, 3 and 6 and level 4, the step for level 3. A step of type -1 is not
  // set.
  if (haveUpgrades && boughtAll_) {
    for (auto line = d.upgrades->getLines().begin(); !line.atEnd(); ++line) {
      const UpgradeStep* last = nullptr;
      for (const auto& step : line->value.steps) {
        if (step->levelIndex <= levelIndex) last = step.get();
      }
      if (last && last->type != -1) d.upgrades->setCurrentStep(line->key, last->type);
    }
  }
  // Each pair names a line and a step, interned here. They are set after boughtAll_, so they
  // override it, and they are ignored when there is no upgrades file.
  for (const auto& step : bought_) {
    if (haveUpgrades)
      d.upgrades->setCurrentStep(NameRegistry::intern(String(step.first.c_str())),
                                 NameRegistry::intern(String(step.second.c_str())));
  }

  // The setting: atlases, templates and the level scene with its walk grid.
  std::vector<std::string> atlases(std::begin(kAtlases), std::end(kAtlases));
  atlases.push_back("atlases/Setting" + std::to_string(d.config->settingIndex) + ".xml");
  // An atlas that fails to load is skipped; those that load stay in kept, which holds a reference
  // to each until the harness ends.
  for (const std::string& atlas : atlases) {
    auto loaded = d.load(kContentTypeAtlasCollection, atlas);
    if (loaded) d.kept.push_back(loaded);
  }
  auto templates = d.load(kContentTypeSceneNode, setting + "TemplateCollection.zscn");
  d.templates = RefPointer<TemplateCollectionNode>::retain(
      kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get())));
  if (!d.templates) return fail("cannot load the setting's templates");
  // The play scene stands in for the game-play scene; the recorder is its pre-handler, so it sees
  // what the level sends up.
  d.playScene = RefPointer<ControlNode>::adopt(
      new ControlNode(NodeCreationContext(d.content.get(), -1), nullptr, nullptr));
  d.playScene->setName(NameRegistry::intern(String("Scene")));
  d.playScene->addPreHandler(&d.recorder);
  d.manager = RefPointer<SceneManager>::adopt(
      new SceneManager(NodeCreationContext(d.content.get(), -1), d.playScene.get(), nullptr));
  d.manager->setSortByDepth(true);
  d.manager->setScheduler(d.scheduler.get());
  d.manager->setTemplateCollection(d.templates.get());
  auto level = d.load(kContentTypeSceneNode, setting + "Level.zscn");
  d.level = RefPointer<GGameLevelScene>::retain(
      kind_cast<GGameLevelScene>(dynamic_cast<BaseNode*>(level.get())));
  if (!d.level) return fail("cannot load the level scene");
  // Set only once the level exists; from here on money texts are credited.
  d.recorder.level = d.level.get();
  d.level->getRandom()->seed(kLevelSeed);
  d.level->loadWalkGrid(WString(setting.c_str()));
  // The day clock stays stopped through the setup below and is restarted once the upgrades and
  // dance pads are in place.
  d.level->setDayClockStopped(true);
  d.level->setLevelConfig(d.config);
  d.level->setObjectConfigurations(d.objects.get());
  d.level->buildClientWaves(d.config->clientsQueue, d.templates.get());
  d.manager->setScene(d.level.get());

  // The game-play scene shows the level and starts the day.
  d.level->setSceneManager(d.manager.get(), d.level.get());
  d.level->onSceneShown();
  // The waves are built a second time once the scene manager is set and the scene is shown, and
  // then the level is reset.
  d.level->buildClientWaves(d.config->clientsQueue, d.templates.get());
  d.level->resetLevel(true);
  d.level->setPaused(0);
  if (haveUpgrades) d.level->applyUpgrades(d.upgrades.get(), false);
  d.level->arrangeDancePads();
  d.level->setDayClockStopped(false);
  // Again once everything is loaded: what is made on first use in a process (and only then)
  // may draw from the shared generator while loading, and the day must not depend on it.
  CEngineServices::getInstance()->getRandom()->seed(kEngineSeed);
  // The day starts at 0 and the first call to run starts from the script's first input.
  time_ = 0;
  nextInput_ = 0;
  // With a tutorial, the waves wait for finishTutorial; a tutorial that fails to load is recorded
  // through fail and start returns false.
  if (!d.tutorialPath.empty()) {
    return d.beginTutorial() || fail("cannot load the tutorial " + d.tutorialPath);
  }
  d.level->startWaves();
  return true;
}

// One tick of kStep ms: the fake clock, the shared scheduler, the level's own scene scheduler when
// it has one, then the tutorial, which ends and starts the waves once its update returns false.
// Arrived clients go into a set, so each node name counts once however many steps see it.
void LevelHarness::step() {
  Impl& d = *impl_;
  d.clock.advanceMs(kStep);
  d.scheduler->update(kStep);
  if (CScheduler* own = d.manager->findSceneScheduler(d.level.get())) own->update(kStep);
  if (d.tutorial && !d.tutorial->update(kStep)) d.finishTutorial();
  time_ += kStep;
  for (const ClientWave& wave : d.level->getWaves()) {
    for (GClientNode* client : wave.arrivedClients) {
      if (client) d.appeared.insert(client->getName());
    }
  }
}

void LevelHarness::deliver(const ScriptInput& input) {
  deliverInput(*impl_->manager, input);
}

// The result is checked before each step, so the loop stops on the step after the one that posted
// it. Inputs whose time is at most the current time are given before the step: at time 100, inputs
// at 90 and 100 go now and one at 130 waits. nextInput_ persists, so a later call with the same
// vector goes on from there. time_ may end up to one step past limitMs.
bool LevelHarness::run(const std::vector<ScriptInput>& inputs, uint32_t limitMs) {
  if (!impl_->level) return false;
  while (countEvents(GEventLevelResult::kTypeId) == 0 && time_ < limitMs) {
    while (nextInput_ < inputs.size() && inputs[nextInput_].time <= time_) {
      deliver(inputs[nextInput_++]);
    }
    step();
    frameAfterUpdate();
  }
  return countEvents(GEventLevelResult::kTypeId) > 0;
}

// Steps without giving inputs or checking for a result, rounding up to whole steps: 1 ms still
// runs one step.
void LevelHarness::advance(uint32_t ms) {
  for (uint32_t spent = 0; spent < ms; spent += kStep) {
    step();
    frameAfterUpdate();
  }
}

// With drawEvery_ above 1, only every drawEvery_-th frame is drawn and the rest are only gathered:
// with 3, frames 1 and 2 gather and frame 3 draws. At 1 or below, every frame is drawn and frames_
// is not counted.
void LevelHarness::frameAfterUpdate() {
  // As in the game, every update is followed by a frame: its gathering brings the placements
  // up to date, which the hit tests of the next input read.
  if (drawEvery_ > 1 && ++frames_ % drawEvery_ != 0) {
    if (impl_->manager) gatherLikeADrawnFrame(*impl_->manager);
    return;
  }
  drawFrame(impl_->driver.get());
}

// Returns false without a driver or manager or when the scene cannot begin; otherwise it returns
// the result of ending the scene.
bool LevelHarness::drawFrame(IVideoDriver* driver) {
  if (!driver || !impl_->manager) return false;
  if (!driver->beginScene(true, true, Color(0xFF000000u))) return false;
  impl_->manager->draw(driver);
  return driver->endScene();
}

bool LevelHarness::startWithTutorial(int32_t levelIndex, const std::string& tutorialPath) {
  // Kept for later calls too: every start on this harness begins the same tutorial.
  impl_->tutorialPath = tutorialPath;
  return start(levelIndex);
}

bool LevelHarness::skipTutorial() {
  if (!impl_->tutorial) return false;
  impl_->finishTutorial();
  return true;
}

GTutorialController* LevelHarness::getTutorial() const {
  return impl_->tutorial.get();
}

TemplateCollectionNode* LevelHarness::getUiTemplates() const {
  return impl_->uiTemplates.get();
}

SceneManager* LevelHarness::getWorldManager() const {
  return impl_->manager.get();
}

bool LevelHarness::isDragViaClick() const {
  // False before a level is loaded.
  GGameLevelScene* level = getLevel();
  return level && level->isDragViaClick();
}

GGameLevelScene* LevelHarness::getLevel() const {
  return impl_->level.get();
}

UpgradesConfiguration* LevelHarness::getUpgrades() const {
  // Null when the setting had no upgrades file.
  return impl_->haveUpgrades ? impl_->upgrades.get() : nullptr;
}

// Zero for a type id never seen.
int32_t LevelHarness::countEvents(int32_t typeId) const {
  auto found = impl_->recorder.counts.find(typeId);
  return found == impl_->recorder.counts.end() ? 0 : found->second;
}

bool LevelHarness::isResultPosted() const {
  return countEvents(GEventLevelResult::kTypeId) > 0;
}

bool LevelHarness::isWon() const {
  // The first result event decides; without one the level counts as not won.
  for (const auto& event : impl_->recorder.events) {
    // Every game event is of the result's kind: only the type id tells the result.
    if (event->getTypeId() == GEventLevelResult::kTypeId) {
      return static_cast<GEventLevelResult*>(event.get())->won;
    }
  }
  return false;
}

int32_t LevelHarness::countAppearedClients() const {
  // Distinct client node names seen arriving since start.
  return static_cast<int32_t>(impl_->appeared.size());
}

// Empty without a level. The writer's block ends its reference before the file's size is read, and
// the whole file is then read back from the start.
std::string LevelHarness::savedBytes() const {
  if (!impl_->level) return std::string();
  auto file = RefPointer<CVirtualFile>::adopt(new CVirtualFile(u"save.dat", 4096));
  {
    auto writer = RefPointer<CXmlStreamWriter>::adopt(new CXmlStreamWriter(file.get()));
    impl_->level->writeSaveData(*writer);
  }
  std::string bytes(static_cast<size_t>(file->getSize()), '\0');
  file->seek(0);
  if (!bytes.empty()) file->read(&bytes[0], file->getSize());
  return bytes;
}

// Reads the save as 16-bit little-endian units, drops the byte-order mark and CRs, and turns any
// unit above ASCII into '?': bytes 41 00 give 'A', E9 00 give '?'. A lone last byte is ignored.
std::string LevelHarness::savedText() const {
  const std::string bytes = savedBytes();
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t unit = static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (unit == 0xFEFF || unit == '\r') continue;
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return text;
}

// Copies the bytes into a fresh block one byte longer than the input. Returns false unless the
// first element is SaveData, so empty input fails; otherwise the level reads its save from that
// element.
bool LevelHarness::restore(const std::string& bytes) {
  if (!impl_->level) return false;
  auto* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  auto file = RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"save.dat", true));
  auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(file.get()));
  // Skips everything before the first element, such as a declaration, comments and whitespace.
  while (reader->readNext() && reader->nodeKind() != XmlNodeKind::Element) {
  }
  if (reader->nodeKind() != XmlNodeKind::Element || reader->tagName() != WString(u"SaveData")) {
    return false;
  }
  impl_->level->readSaveData(*reader);
  return true;
}

// FNV-1a over the save bytes, the won flag, the stars as four little-endian bytes and each money
// slot's float bits, so two runs match only when all of these agree exactly. Bits are hashed
// rather than values, so 0.0 and -0.0 differ. Without a level, zeros stand in for stars and money.
uint64_t LevelHarness::stateHash() const {
  uint64_t hash = 0xcbf29ce484222325ull;
  const std::string bytes = savedBytes();
  hashBytes(hash, bytes.data(), bytes.size());
  const uint8_t won = isWon() ? 1 : 0;
  hashBytes(hash, &won, 1);
  GGameLevelScene* level = impl_->level.get();
  hashLittleEndian(hash, static_cast<uint32_t>(level ? level->getStars() : 0));
  for (int32_t slot = 0; slot < GGameLevelScene::kMoneySlotCount; ++slot) {
    const float money = level ? level->getRealMoney(slot) : 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &money, sizeof(bits));
    hashLittleEndian(hash, bits);
  }
  return hash;
}

}  // namespace testing
}  // namespace plimova
