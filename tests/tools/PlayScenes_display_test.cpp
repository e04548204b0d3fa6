#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CDiskWritableFile.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/COpenGLDriver.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "game/content/GContentContract.h"
#include "game/shell/GameClassRegistry.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace play_scenes {

using namespace yvo;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr char kWindowClass[] = "PlayScenes";

// Colours of the kit and of the HUD: a button's face in its normal look, the panel's face,
// the HUD panel's face and the loading bar's back.
constexpr uint32_t kGreenFace = 0x3FAE5A;
constexpr uint32_t kBlueFace = 0x3E7BD6;
constexpr uint32_t kPanelFace = 0xF6EBD9;
constexpr uint32_t kHudFace = 0x263252;
constexpr uint32_t kBarBack = 0x24303C;

WString wideOf(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return WString(units.c_str());
}

int32_t nameOf(const std::string& name) {
  return NameRegistry::intern(String(name.c_str()));
}

intptr_t windowProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                    intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

struct Probe {
  const char* node;  // from the scene's root, "/" between levels
  float dx, dy;      // from the node's top-left corner; a negative dy is half its height
  uint32_t colour;
  int32_t tolerance;
};

struct Shown {
  const char* file;
  const char* picture;  // kept beside the level's preview
  std::vector<Probe> probes;
};

// The play flow's scenes drawn by the OpenGL driver as their scene manager shows them, with
// the UI templates and the kit's atlas the game loads at start-up and the game's classes
// registered as the game registers them once loaded.
class PlayScenesDisplayTest : public ::testing::TestWithParam<Shown> {
 protected:
  void SetUp() override {
    registerGameClasses(*CEngineServices::getInstance()->getNodeFactory(), getLoadedGameClasses());
    platform::WindowSystem& windows = platform::windowSystem();
    windows.registerWindowClass(kWindowClass, windowProc);
    CDeviceParameters parameters;
    parameters.width = kWidth;
    parameters.height = kHeight;
    parameters.bits = 32;
    windows.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
    window = windows.createWindow(kWindowClass, u"Play scenes",
                                  platform::kStylePopup | platform::kStyleVisible, 0, 0, kWidth,
                                  kHeight);
    ASSERT_NE(window, 0u);
    driver = RefPointer<COpenGLDriver>::adopt(COpenGLDriver::create(parameters, nullptr, window));
    ASSERT_TRUE(driver);
    files = RefPointer<CFilesManager>::adopt(new CFilesManager());
    ASSERT_NE(files->mountArchive(wideOf(YVO_ASSETS_DIR), nullptr), nullptr);
    // The texts as the game shows them.
    IXmlStreamReader* reader = files->openXmlReaderAt(wideOf(content::kDictionaryPath));
    ASSERT_NE(reader, nullptr);
    CEngineServices::getInstance()->getDictionary()->load(reader);
    reader->release();
    processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
        driver.get(), nullptr, files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(driver.get(), files.get(), processors.get()));
    atlas = load(kContentTypeAtlasCollection, content::kMainMenuAtlasPath);
    ASSERT_TRUE(atlas);
    templates = load(BaseNode::kContentType, content::kUiTemplatesPath);
    auto* collection = kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get()));
    ASSERT_TRUE(collection);
    manager = RefPointer<SceneManager>::adopt(
        new SceneManager(NodeCreationContext(content.get(), -1), nullptr, nullptr));
    manager->setTemplateCollection(collection);
    manager->setScheduler(scheduler.get());
  }

  void TearDown() override {
    if (manager) {
      manager->setScene(nullptr);
      manager->flushEvents(0);
      manager->setScheduler(nullptr);
    }
    manager = nullptr;
    templates = nullptr;
    atlas = nullptr;
    content = nullptr;
    processors = nullptr;
    files = nullptr;
    driver = nullptr;
    if (window) platform::windowSystem().destroyWindow(window);
  }

  RefPointer<IContent> load(ContentTypeCode type, const char* path) {
    return RefPointer<IContent>::adopt(content->load(type, wideOf(path), false));
  }

  static BaseNode* find(BaseNode* root, const std::string& path) {
    BaseNode* node = root;
    size_t at = 0;
    while (node) {
      const size_t slash = path.find('/', at);
      node = node->findChildByName(nameOf(path.substr(at, slash - at)), 1);
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    return node;
  }

  // The node's top-left corner in the design area: nothing turns or scales on the way down.
  static Vector3d cornerOf(const BaseNode* node) {
    Vector3d at(0.0f, 0.0f, 0.0f);
    for (; node; node = node->getParent()) {
      at.x += node->getPosition().x;
      at.y += node->getPosition().y;
    }
    return at;
  }

  static int distance(Color pixel, uint32_t rgb) {
    return std::max(
        {std::abs(static_cast<int>(pixel.getRed()) - static_cast<int>(rgb >> 16)),
         std::abs(static_cast<int>(pixel.getGreen()) - static_cast<int>((rgb >> 8) & 0xFF)),
         std::abs(static_cast<int>(pixel.getBlue()) - static_cast<int>(rgb & 0xFF))});
  }

  platform::WindowId window = 0;
  RefPointer<COpenGLDriver> driver;
  RefPointer<CFilesManager> files;
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  RefPointer<IContent> atlas;
  RefPointer<IContent> templates;
  RefPointer<CScheduler> scheduler = RefPointer<CScheduler>::adopt(new CScheduler());
  RefPointer<SceneManager> manager;
};

TEST_P(PlayScenesDisplayTest, KeyPixelsShowTheirColours) {
  const Shown& shown = GetParam();
  auto loaded = load(BaseNode::kContentType, shown.file);
  auto* scene = kind_cast<SceneNode>(dynamic_cast<BaseNode*>(loaded.get()));
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(manager->setScene(scene));
  // Shown: its arrival has played out, and the cards it opens over itself (the play scene's
  // briefing) are closed again.
  for (uint32_t ms = 0; ms < 3000; ms += 50) {
    SceneNode* top = manager->getTopScene();
    if (top && top != scene && !manager->isInTransition(top)) top->goBack(0);
    manager->flushEvents(0);
    scheduler->update(50);
    if (CScheduler* own = manager->findSceneScheduler(scene)) own->update(50);
    if (top && top != scene) {
      if (CScheduler* above = manager->findSceneScheduler(top)) above->update(50);
    }
  }
  ASSERT_EQ(manager->getTopScene(), scene);

  ASSERT_TRUE(driver->beginScene(true, true, Color(0xFF000000u)));
  manager->draw(driver.get());
  ASSERT_TRUE(driver->endScene());
  auto frame = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_TRUE(frame);
  // Kept in the build folder for a person to look at.
  std::string folder = YVO_PREVIEW_PNG;
  folder = folder.substr(0, folder.rfind('/') + 1);
  auto file = RefPointer<CDiskWritableFile>::adopt(
      createDiskWritableFile(wideOf(folder + shown.picture + ".png"), false));
  ASSERT_TRUE(file);
  ASSERT_TRUE(CPngImageWriter().writeImage(file.get(), frame.get(), 0));
  file->flush();

  for (const Probe& probe : shown.probes) {
    SCOPED_TRACE(probe.node);
    BaseNode* node = find(scene, probe.node);
    ASSERT_NE(node, nullptr);
    const Vector3d corner = cornerOf(node);
    const float dy = probe.dy < 0.0f ? node->getBounds().y / 2 : probe.dy;
    const Color pixel = frame->getPixel(static_cast<uint32_t>(corner.x + probe.dx),
                                        static_cast<uint32_t>(corner.y + dy));
    EXPECT_LE(distance(pixel, probe.colour), probe.tolerance) << std::hex << pixel.color;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PlayScenesDisplayTest,
    ::testing::Values(Shown{content::kLoadingLevelScenePath,
                            "LoadingLevel",
                            {{"Scene/Progress/Back", 200.0f, -1.0f, kBarBack, 16}}},
                      // The HUD panel above the medal bar, the menu button's face.
                      Shown{content::kGamePlayScenePath,
                            "GamePlay",
                            {{"Scene/GameMenu/Panel", 620.0f, 14.0f, kHudFace, 12},
                             {"Scene/GameMenu/MenuButton", 12.0f, -1.0f, kBlueFace, 24}}},
                      Shown{content::kBriefingScenePath,
                            "Briefing",
                            {{"Scene/BackButton", 12.0f, -1.0f, kGreenFace, 24},
                             {"Scene/Panel", 16.0f, -1.0f, kPanelFace, 12}}},
                      Shown{content::kNewClientScenePath,
                            "NewClient",
                            {{"Scene/BackButton", 12.0f, -1.0f, kGreenFace, 24},
                             {"Scene/Panel", 16.0f, -1.0f, kPanelFace, 12}}}));

}  // namespace play_scenes
}  // namespace plimova
