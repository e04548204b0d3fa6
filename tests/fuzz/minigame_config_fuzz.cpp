// Serves arbitrary bytes as each of the three mini-game configuration files, loads them, then
// starts every game with every record (and with no record) on small scenes of its own, runs
// ten ticks, one press and the games' button clicks.
#include <cstdint>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/CEvent.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/minigames/GMiniGameBallScene.h"
#include "game/minigames/GMiniGameDanceScene.h"
#include "game/minigames/GMiniGameDrinkScene.h"
#include "game/minigames/GMiniGameRoulScene.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "tests/support/FakeFilesManager.h"

namespace {

using yvo::BaseNode;

// Supplies the XML stream reader that the configuration loaders open, built over a file stored
// with put; a path that was never stored gives null.
class FuzzXmlFiles : public yvo::testing::FakeFilesManager {
 public:
  yvo::IXmlStreamReader* openXmlReaderAt(const yvo::WString& path) override {
    yvo::IReadableFile* file = openReadFile(path);
    if (!file) return nullptr;
    auto* reader = new yvo::CXmlStreamReader(file);
    file->release();
    return reader;
  }
};

// Serves the same bytes at the balls, dance and roul configuration paths and installs itself as
// the global device for its lifetime. The destructor clears the global pointer, so the device must
// outlive every game played with it.
class FuzzDevice : public yvo::CYVODevice {
 public:
  explicit FuzzDevice(const std::string& bytes) {
    auto* files = new FuzzXmlFiles();
    for (const char* game : {"balls", "dance", "roul"}) {
      files->put(std::string("levels/minigames/") + game + "/MiniGameConfiguration.xml", bytes);
    }
    filesManager_ = yvo::RefPointer<yvo::IFilesManager>::adopt(files);
    yvo::setGlobalDevice(this);
  }
  ~FuzzDevice() override { yvo::setGlobalDevice(nullptr); }
};

// Creates a named node of the given type under parent and drops the local reference, so the
// returned pointer stays valid only while the parent holds the node.
template <typename Node = BaseNode>
Node* child(BaseNode* parent, const char* name) {
  auto* node = new Node(yvo::NodeCreationContext(), parent, nullptr);
  node->setName(yvo::NameRegistry::intern(yvo::String(name)));
  node->release();
  return node;
}

// The Scene child is built before OnLoaded runs, so the game finds its named children when it
// loads.
template <typename Game>
yvo::RefPointer<Game> makeGame(void (*build)(BaseNode* scene)) {
  auto game = yvo::RefPointer<Game>::adopt(new Game(yvo::NodeCreationContext(), nullptr, nullptr));
  build(child(game.get(), "Scene"));
  game->OnLoaded();
  return game;
}

void buildBall(BaseNode* scene) {
  BaseNode* balls = child(scene, "Balls");
  // Four buttons, each named B, each holding an Image sprite.
  for (int i = 0; i < 4; ++i) child<yvo::SpriteNode>(child<yvo::ButtonNode>(balls, "B"), "Image");
}

void buildDance(BaseNode* scene) {
  // Blocks are 300 wide and Line sits at x 320, giving the dance game real geometry to measure
  // against.
  child(scene, "Blocks")->setBounds(yvo::Vector3d(300.0f, 10.0f, 0.0f));
  child(scene, "Line")->setPosition(yvo::Vector3d(320.0f, 0.0f, 0.0f));
  child(scene, "Client");
}

// Face with three children, three buttons, and three cups beside three money nodes.
void buildDrink(BaseNode* scene) {
  BaseNode* face = child(scene, "Face");
  for (const char* name : {"f1", "f2", "f3"}) child(face, name);
  BaseNode* buttons = child(scene, "Buttons");
  for (const char* name : {"Button1", "Button2", "Button3"}) child(buttons, name);
  BaseNode* cups = child(scene, "Cup");
  BaseNode* money = child(scene, "Money");
  for (int i = 0; i < 3; ++i) {
    child(cups, "c");
    child(money, "m");
  }
}

void buildRoul(BaseNode* scene) {
  child(scene, "Fg");
  child<yvo::TextNode>(scene, "InfoText");
  BaseNode* sectors = child(scene, "sectorNode");
  // Three ellipse sector nodes under sectorNode, beside a text node and a foreground.
  for (const char* name : {"c1", "c2", "c3"}) child<plimova::GEllipseSectorNode>(sectors, name);
}

// Ten ticks, one press and a click on every direct child of every node under "Scene".
void play(plimova::GMiniGameScene& game, int32_t index) {
  game.start(plimova::GMiniGameStartParams{index, nullptr});
  for (int tick = 0; tick < 10; ++tick) game.OnUpdate(20);
  auto press = yvo::RefPointer<yvo::CEventInputMouseLeftDown>::adopt(
      new yvo::CEventInputMouseLeftDown(1, 1));
  // The left press at (1, 1) is sent to the children first and then to the game itself.
  game.sendToChildren(yvo::kDispatchChildrenThenSelf, press.get());
  // Child 0 is the Scene node made by makeGame; a null result skips the clicks.
  BaseNode* scene = game.getChild(0);
  for (uint32_t i = 0; scene && i < scene->getChildCount(); ++i) {
    BaseNode* group = scene->getChild(i);
    // Clicks go to grandchildren of Scene, such as each B button under Balls or Button1 to Button3
    // under Buttons.
    for (uint32_t j = 0; j < group->getChildCount(); ++j) {
      auto click = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
          new yvo::CEventNodeClickFinishedNotify(group->getChild(j)));
      game.onEvent(click.get());
    }
  }
  for (int tick = 0; tick < 10; ++tick) game.OnUpdate(20);
}

template <typename Game>
void playEvery(void (*build)(BaseNode*), uint32_t records) {
  // Indices run from -1, meaning no record, up to records - 1, so three records give four games:
  // -1, 0, 1 and 2. The int64 counter cannot overflow for any uint32 count.
  for (int64_t index = -1; index < static_cast<int64_t>(records); ++index) {
    // Every index gets a freshly built game, so no state carries over between records.
    yvo::RefPointer<Game> game = makeGame<Game>(build);
    play(*game, static_cast<int32_t>(index));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every record is played: a file of thousands of levels only takes time.
  if (size > 4096) return 0;
  // The device is a local, so it stays installed until every game has been played and released.
  FuzzDevice device(std::string(reinterpret_cast<const char*>(data), size));
  plimova::GMiniGameRoulScene::loadConfiguration();
  plimova::GMiniGameDanceScene::loadConfiguration();
  plimova::GMiniGameBallScene::loadConfiguration();
  playEvery<plimova::GMiniGameBallScene>(buildBall,
                                         plimova::GMiniGameBallScene::configuration().size());
  playEvery<plimova::GMiniGameDanceScene>(buildDance,
                                          plimova::GMiniGameDanceScene::configuration().size());
  // The drink game is given no configuration file here, so with 0 records it is played only with
  // index -1.
  playEvery<plimova::GMiniGameDrinkScene>(buildDrink, 0);
  playEvery<plimova::GMiniGameRoulScene>(buildRoul,
                                         plimova::GMiniGameRoulScene::configuration().size());
  return 0;
}
