/*
 * Builds a still scene of a setting's first level for screenshots: open() makes a window, the
 * OpenGL driver and the content managers, and load() mounts the assets, loads the atlases, the
 * object and level configurations and the setting's template collection and level scene, then
 * buildShowcase() adds the clients, the heroine and a money effect. Every engine object lives in
 * Impl, which releases them in a fixed order. Calls must come as open(), load(), then drawFrame()
 * before takeScreenshot() or saveScreenshot(); load() refuses without a successful open(), and
 * drawFrame() without a loaded scene. While buildShowcase() places things, it records their window
 * positions in layout_.
 */
#include "tools/preview/CLevelPreview.h"

#include <cstdio>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CDiskWritableFile.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GameNames.h"
#include "game/level/LevelNodeClasses.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/program/GameClassRegistry.h"
#include "platform/WindowSystem.h"

namespace plimova {

using namespace yvo;

namespace {

// Registered by open() and used for the one window it creates.
constexpr char kWindowClass[] = "LevelPreview";
// Loaded for every setting, ahead of the setting's own atlas.
constexpr const char* kAtlases[] = {"atlases/Characters.xml", "atlases/Locations.xml"};
// Every other client kind in the queue; the colours run 1 to 5.
constexpr const char* kClientTemplates[] = {"ClientNewbie", "ClientJogger"};
// The number of clients built and also the least number of places the level must offer them.
constexpr int32_t kClientColors = 5;
// From a client's feet to the middle of its top.
const Vector2d kTopOffset(0.0f, -62.0f);
// From a pad's position to the middle of its ring's left-hand band, where no client stands.
const Vector2d kRingOffset(-75.0f, 0.0f);
// Where the money effect rises from, in the middle of the floor.
const Vector2d kMoneyPlace(512.0f, 400.0f);

// The preview handles no messages itself; each one goes to the system's default handling.
intptr_t previewWindowProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                           intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Factory function for the node factory; each call builds a new Node on the given context, with
// both other arguments null.
template <typename Node>
BaseNode* makeStandIn(const NodeCreationContext& context) {
  return new Node(context, nullptr, nullptr);
}

// Interning gives the integer name that findChildByName and getName compare, the same one for the
// same text.
int32_t nameOf(const char* text) {
  return NameRegistry::intern(String(text));
}

// The first node of the name below the node, at any depth.
BaseNode* findBelow(BaseNode* node, const char* name) {
  // A null node yields null, so a failed lookup can be passed straight in.
  return node ? node->findChildByName(nameOf(name), -1) : nullptr;
}

// The offset is in the node's local space and goes through its absolute transform; z is dropped.
// The transform must be current, hence the updateAbsoluteTransform calls before each use. With
// only a translation to (300, 500), kTopOffset gives (300, 438).
Vector2d absolutePoint(const BaseNode* node, const Vector2d& offset) {
  Vector3d point(offset.x, offset.y, 0.0f);
  node->getAbsoluteTransform().transformPoint(point);
  return Vector2d(point.x, point.y);
}

}  // namespace

// files is made with the preview, driver, processors and content by open(), and the rest by
// load(). kept holds the atlas collections, which the loop's local pointers would otherwise
// release.
struct CLevelPreview::Impl {
  platform::WindowId window = 0;
  RefPointer<COpenGLDriver> driver;
  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  std::vector<RefPointer<IContent>> kept;
  RefPointer<SceneManager> manager;
  RefPointer<TemplateCollectionNode> templates;
  RefPointer<SceneNode> level;
  RefPointer<ObjectConfigurations> objects;
  RefPointer<LevelsConfiguration> levels;

  // Releases the manager before the scene and templates it uses, the content before its
  // processors, those before the driver, and destroys the window only after the driver is gone.
  ~Impl() {
    manager = nullptr;
    level = nullptr;
    templates = nullptr;
    kept.clear();
    content = nullptr;
    processors = nullptr;
    driver = nullptr;
    if (window) platform::windowSystem().destroyWindow(window);
  }

  // Null when the content does not load; every caller checks.
  RefPointer<IContent> load(ContentTypeCode type, const char* path) {
    return RefPointer<IContent>::adopt(content->load(type, WString(path), false));
  }

  // For the levels file the result depends only on opening the reader; load() then checks for
  // level 1 instead. The levels are read against objects, so the object files must be read first.
  bool readConfig(const char* path, bool levelsFile) {
    IXmlStreamReader* reader = files->openXmlReaderAt(WString(path));
    if (!reader) return false;
    bool read = true;
    if (levelsFile) {
      levels->load(*reader, objects.get());
    } else {
      read = objects->load(*reader);
    }
    reader->release();
    return read;
  }
};

// Registers into the engine's shared node factory. The level classes come first, then the three
// game names map to ControlNode, so scene files naming them still load.
CLevelPreview::CLevelPreview() : impl_(new Impl()) {
  NodeFactory* factory = CEngineServices::getInstance()->getNodeFactory();
  registerLevelNodeClasses(*factory);
  for (const char16_t* name : {u"GClientNode", u"GHeroNode", u"GStaffNode"})
    factory->registerNodeClass(name, &makeStandIn<ControlNode>);
  // The rest as the game registers them once loaded (the money effect among them); the
  // stand-ins keep their names.
  registerGameClasses(*factory, getLoadedGameClasses());
}

CLevelPreview::~CLevelPreview() = default;

// Always false, so callers can write return fail(...).
bool CLevelPreview::fail(const std::string& message) {
  std::fprintf(stderr, "level-preview: %s\n", message.c_str());
  return false;
}

// The order matters: window class, pixel format, window, driver on that window, then the content
// processors and content manager, which both need the driver and the files manager.
bool CLevelPreview::open() {
  platform::WindowSystem& windows = platform::windowSystem();
  windows.registerWindowClass(kWindowClass, previewWindowProc);
  CDeviceParameters parameters;
  parameters.width = kWidth;
  parameters.height = kHeight;
  parameters.bits = 32;
  // Requested before createWindow so the window is made with the format matching the 32-bit
  // parameters.
  windows.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
  impl_->window =
      windows.createWindow(kWindowClass, u"Level preview",
                           platform::kStylePopup | platform::kStyleVisible, 0, 0, kWidth, kHeight);
  if (!impl_->window) return fail("no window (is there a display?)");
  impl_->driver =
      RefPointer<COpenGLDriver>::adopt(COpenGLDriver::create(parameters, nullptr, impl_->window));
  // content stays null on these early returns, which makes load() refuse later.
  if (!impl_->driver) return fail("no OpenGL driver");
  // Its pictures are screenshots, also on a software rasteriser without a readable front buffer.
  impl_->driver->setKeepPresentedFrame(true);
  impl_->processors = RefPointer<CContentProcessorsManager>::adopt(
      new CContentProcessorsManager(impl_->driver.get(), nullptr, impl_->files.get(),
                                    CEngineServices::getInstance()->getNodeFactory()));
  impl_->content = RefPointer<CContentManager>::adopt(
      new CContentManager(impl_->driver.get(), impl_->files.get(), impl_->processors.get()));
  return true;
}

bool CLevelPreview::load(const std::string& assets, int32_t setting, bool decor) {
  if (!impl_->content) return fail("open the window first");
  if (setting < 1 || setting > 4) return fail("the settings are 1 to 4");
  // Exact, case-sensitive suffix test: "x.zca" (5 bytes) counts as an archive, while ".zca" alone
  // (4 bytes) does not.
  const bool archive = assets.size() > 4 && assets.compare(assets.size() - 4, 4, ".zca") == 0;
  if (archive) return fail("the preview reads the assets folder");
  // The folder is mounted through mountArchive as well.
  if (!impl_->files->mountArchive(WString(assets.c_str()), nullptr))
    return fail("cannot mount " + assets);
  const std::string number = std::to_string(setting);
  const std::string settingAtlas = "atlases/Setting" + number + ".xml";
  // Characters, Locations, then the setting's atlas, e.g. "atlases/Setting2.xml" for setting 2.
  for (const char* atlas : {kAtlases[0], kAtlases[1], settingAtlas.c_str()}) {
    auto loaded = impl_->load(kContentTypeAtlasCollection, atlas);
    if (!loaded) return fail(std::string("cannot load ") + atlas);
    impl_->kept.push_back(loaded);
  }
  impl_->objects = RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  for (const char* path : content::kObjectConfigurationFiles) {
    if (!impl_->readConfig(path, false)) return fail(std::string("cannot read ") + path);
    // Each step runs right after its own file and before the next file is read; the paths are
    // compared by content, not by pointer.
    if (std::string(path) == content::kObjectConfigurationFiles[0])
      impl_->objects->createResourceVariants();
    if (std::string(path) == content::kObjectConfigurationFiles[1])
      impl_->objects->expandLocationResources();
  }
  impl_->levels = RefPointer<LevelsConfiguration>::adopt(new LevelsConfiguration());
  // findLevel runs only when the file was read; both failures give the same message.
  if (!impl_->readConfig(content::kLevelConfigsPath, true) || !impl_->levels->findLevel(1))
    return fail(std::string("no level 1 in ") + content::kLevelConfigsPath);

  const std::string folder = std::string(content::kSettingFolderPrefix) + number + "/";
  const std::string templatesPath = folder + "TemplateCollection.zscn";
  auto templates = impl_->load(kContentTypeSceneNode, templatesPath.c_str());
  // Anything that is not a TemplateCollectionNode becomes null and fails below. retain adds a
  // reference of its own, since the local templates releases its reference when load() returns.
  impl_->templates = RefPointer<TemplateCollectionNode>::retain(
      kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get())));
  if (!impl_->templates) return fail("cannot load " + templatesPath);
  const std::string levelPath = folder + "Level.zscn";
  auto level = impl_->load(kContentTypeSceneNode, levelPath.c_str());
  impl_->level =
      RefPointer<SceneNode>::retain(kind_cast<SceneNode>(dynamic_cast<BaseNode*>(level.get())));
  if (!impl_->level) return fail("cannot load " + levelPath);
  // Done on the level before the manager takes the scene and the showcase is built.
  if (decor) showDecor();

  // The world's manager with the setting's collection, as the loading scene leaves it.
  impl_->manager = RefPointer<SceneManager>::adopt(
      new SceneManager(NodeCreationContext(impl_->content.get(), -1), nullptr, nullptr));
  impl_->manager->setSortByDepth(true);
  impl_->manager->setTemplateCollection(impl_->templates.get());
  impl_->manager->setScene(impl_->level.get());
  // load() succeeds only when the showcase is built, which fills layout_.
  return buildShowcase();
}

bool CLevelPreview::buildShowcase() {
  BaseNode* level = impl_->level.get();
  TemplateCollectionNode* templates = impl_->templates.get();
  ISceneManager* manager = impl_->manager.get();
  // Depth 1: each of the four holders must be a direct child of the level.
  BaseNode* characters = level->findChildByName(nameOf(content::kCharactersNode), 1);
  BaseNode* effects = level->findChildByName(nameOf(content::kEffectsHolder), 1);
  BaseNode* places = level->findChildByName(nameOf(content::kAppearLocations), 1);
  BaseNode* locations = level->findChildByName(nameOf(content::kLocationsNode), 1);
  if (!characters || !effects || !places || !locations) return fail("level nodes missing");
  // Makes the locations' absolute transforms current for the ring points below.
  level->updateAbsoluteTransform();

  // The owned pads take the colours the level's location types give them; the location
  // tints its "Color" child the same way.
  const LevelConfig* config = impl_->levels->findLevel(1);
  // Locations without a "Color" child, or with colour 0, get no ring and no layout entry. Each
  // ring adds one point and one colour, so padRings and padColors stay the same length and share
  // indices.
  for (const LevelLocationType& type : config->locationTypes) {
    auto* location = kind_cast<ControlNode>(locations->findChildByName(type.place, 1));
    ControlNode* content = location ? location->getTemplateRoot() : nullptr;
    BaseNode* ring = content ? content->findChildByName(nameOf("Color"), 1) : nullptr;
    if (!ring || type.color == 0) continue;
    ring->setTintColor(Color(clientColorValue(type.color)));
    ring->setVisible(true);
    // As the location does: its parts show the ring on "Colored".
    ring->setState(nameOf("Colored"));
    layout_.padRings.push_back(absolutePoint(location, kRingOffset));
    layout_.padColors.push_back(type.color);
  }

  // A client of every colour: the first dances on the first pad, which matches its colour,
  // the others wait on the queue places. What the client node will do with its colour is to
  // tint its own "Color" child.
  std::vector<Vector3d> spots;
  // The pad spot is DancePad1's position plus its configured client mount point, one unit higher
  // in z: a pad at (400, 300, 5) with mount (10, -20) gives (410, 280, 6). Without the config or
  // the node, only queue places are used.
  if (const LocationConfig* pad = impl_->objects->findLocation(nameOf("DancePad1"))) {
    if (BaseNode* first = locations->findChildByName(nameOf("DancePad1"), 1)) {
      const Vector3d& at = first->getPosition();
      spots.push_back(
          Vector3d(at.x + pad->clientMountPoint.x, at.y + pad->clientMountPoint.y, at.z + 1.0f));
    }
  }
  // Every appear location but the heroine's becomes a spot, in child order.
  for (uint32_t i = 0; i < places->getChildCount(); ++i) {
    if (places->getChild(i)->getName() != nameOf(content::kHeroPlace))
      spots.push_back(places->getChild(i)->getPosition());
  }
  // Spots beyond the fifth stay unused.
  if (spots.size() < kClientColors) return fail("fewer client places than client colours");
  for (int32_t color = 1; color <= kClientColors; ++color) {
    // Odd colours take the second template and even ones the first: 1, 3 and 5 ClientJogger, 2 and
    // 4 ClientNewbie.
    BaseNode* source = templates->findTemplate(nameOf(kClientTemplates[color % 2]));
    if (!source) return fail("no client template");
    BaseNode* client = source->clone(characters, manager);
    // Colour c stands at spots[c - 1], so colour 1 takes the pad spot when there is one.
    client->setPosition(spots[color - 1]);
    if (BaseNode* top = client->findChildByName(nameOf("Color"), 1))
      top->setTintColor(Color(clientColorValue(color)));
    // clientTops[c - 1] belongs to colour c, whether or not the client had a "Color" child to
    // tint.
    client->updateAbsoluteTransform();
    layout_.clientTops.push_back(absolutePoint(client, kTopOffset));
  }

  BaseNode* heroPlace = places->findChildByName(nameOf(content::kHeroPlace), 1);
  BaseNode* hero = templates->findTemplate(nameOf("Hero1"));
  if (!heroPlace || !hero) return fail("no heroine");
  hero->clone(characters, manager)->setPosition(heroPlace->getPosition());

  BaseNode* money = templates->findTemplate(nameOf(content::kMoneyEffect));
  if (!money) return fail("no money effect");
  // Cloned into the effects holder, not among the characters.
  BaseNode* effect = money->clone(effects, manager);
  effect->setPosition(Vector3d(kMoneyPlace.x, kMoneyPlace.y, 0.0f));
  auto* text = kind_cast<TextNode>(findBelow(effect, "Money"));
  if (!text) return fail("the money effect has no text");
  text->setText(WString(kMoneyText));
  // Run after the text is set and the effect is placed, so the corners below use current
  // transforms; the text's bounds, taken as its local bottom-right corner, map to the window.
  level->updateAbsoluteTransform();
  const Vector2d topLeft = absolutePoint(text, Vector2d(0.0f, 0.0f));
  const Vector2d bottomRight =
      absolutePoint(text, Vector2d(text->getBounds().x, text->getBounds().y));
  layout_.moneyText[0] = topLeft.x;
  layout_.moneyText[1] = topLeft.y;
  layout_.moneyText[2] = bottomRight.x;
  layout_.moneyText[3] = bottomRight.y;
  return true;
}

void CLevelPreview::showDecor() {
  // A level without "Bg" shows no decor, and load() goes on without error.
  BaseNode* bg = impl_->level->findChildByName(nameOf("Bg"), 1);
  if (!bg) return;
  // Each environment Type's node under "Bg" holds the pieces of one upgrade.
  for (uint32_t i = 0; i < bg->getChildCount(); ++i) {
    BaseNode* child = bg->getChild(i);
    // Only direct children that hold pieces are shown; empty ones stay as they were.
    if (child->getChildCount() > 0) child->setVisible(true);
  }
}

bool CLevelPreview::drawFrame() {
  COpenGLDriver* driver = impl_->driver.get();
  // False before open() has made a driver or load() has made a manager.
  if (!driver || !impl_->manager) return false;
  // Clears to opaque black before drawing the scene; the result is endScene's.
  if (!driver->beginScene(true, true, Color(0xFF000000u))) return false;
  impl_->manager->draw(driver);
  return driver->endScene();
}

CSoftwareImage* CLevelPreview::takeScreenshot() {
  // Null before open() has made a driver; otherwise the frame kept since setKeepPresentedFrame in
  // open().
  return impl_->driver ? impl_->driver->takeScreenshot() : nullptr;
}

bool CLevelPreview::saveScreenshot(const std::string& path) {
  // Takes over the reference takeScreenshot hands the caller.
  auto image = RefPointer<CSoftwareImage>::adopt(takeScreenshot());
  if (!image) return fail("no frame to keep");
  auto file =
      RefPointer<CDiskWritableFile>::adopt(createDiskWritableFile(WString(path.c_str()), false));
  if (!file || !CPngImageWriter().writeImage(file.get(), image.get(), 0))
    return fail("cannot write " + path);
  // The write counts only when the flush succeeds.
  return file->flush();
}

}  // namespace plimova
