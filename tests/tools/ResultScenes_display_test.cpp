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
#include "engine/widgets/CAtlasTextureCollection.h"
#include "game/content/GContentContract.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace result_scenes {

using namespace yvo;

constexpr int32_t kSceneWidth = 1024;
constexpr int32_t kSceneHeight = 768;
constexpr char kResultScenesClass[] = "ResultScenes";

WString displayPath(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return WString(units.c_str());
}

int32_t displayName(const char* name) {
  return NameRegistry::intern(String(name));
}

intptr_t resultScenesProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                          intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Colours of the kit: a button's face in its normal look, and the panel's face.
constexpr uint32_t kGreenFace = 0x3FAE5A;
constexpr uint32_t kBlueFace = 0x3E7BD6;
constexpr uint32_t kOrangeFace = 0xF08A2C;
constexpr uint32_t kPanelFace = 0xF6EBD9;

struct ResultProbe {
  const char* node;  // under "Scene", "/" between levels
  uint32_t colour;
};

struct ResultShown {
  const char* file;
  const char* picture;  // kept beside the level's preview
  std::vector<ResultProbe> buttons;
  const char* panel;  // the panel whose face stands behind the scene's body text; null: none
  // Nodes the scene's own code shows as it runs (a comic's pages and texts), shown here.
  std::vector<const char*> reveal;
};

// The level result, awards, comic, credits and help drawn by the OpenGL driver as their scene
// manager shows them, with the UI templates and the kit's atlas the game loads at start-up.
class ResultScenesDisplayTest : public ::testing::TestWithParam<ResultShown> {
 protected:
  void SetUp() override {
    platform::WindowSystem& windows = platform::windowSystem();
    windows.registerWindowClass(kResultScenesClass, resultScenesProc);
    CDeviceParameters parameters;
    parameters.width = kSceneWidth;
    parameters.height = kSceneHeight;
    parameters.bits = 32;
    windows.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
    window = windows.createWindow(kResultScenesClass, u"Result scenes",
                                  platform::kStylePopup | platform::kStyleVisible, 0, 0,
                                  kSceneWidth, kSceneHeight);
    ASSERT_NE(window, 0u);
    driver = RefPointer<COpenGLDriver>::adopt(COpenGLDriver::create(parameters, nullptr, window));
    ASSERT_TRUE(driver);
    files = RefPointer<CFilesManager>::adopt(new CFilesManager());
    ASSERT_NE(files->mountArchive(displayPath(YVO_ASSETS_DIR), nullptr), nullptr);
    // The texts as the game shows them.
    IXmlStreamReader* reader = files->openXmlReaderAt(displayPath(content::kDictionaryPath));
    ASSERT_NE(reader, nullptr);
    CEngineServices::getInstance()->getDictionary()->load(reader);
    reader->release();
    processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
        driver.get(), nullptr, files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(driver.get(), files.get(), processors.get()));
    for (const char* atlas : {content::kMainMenuAtlasPath, content::kMapAtlasPath}) {
      atlases.push_back(load(kContentTypeAtlasCollection, atlas));
      ASSERT_TRUE(atlases.back()) << atlas;
    }
    templates = load(BaseNode::kContentType, content::kUiTemplatesPath);
    ASSERT_TRUE(kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get())));
    manager = RefPointer<SceneManager>::adopt(
        new SceneManager(NodeCreationContext(content.get(), -1), nullptr, nullptr));
    manager->setTemplateCollection(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get())));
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
    atlases.clear();
    content = nullptr;
    processors = nullptr;
    files = nullptr;
    driver = nullptr;
    if (window) platform::windowSystem().destroyWindow(window);
  }

  RefPointer<IContent> load(ContentTypeCode type, const char* path) {
    return RefPointer<IContent>::adopt(content->load(type, displayPath(path), false));
  }

  // A node below "from", "/" between the names of its levels; null when one is missing.
  static BaseNode* findPath(BaseNode* from, const std::string& path) {
    BaseNode* node = from;
    size_t at = 0;
    while (node) {
      const size_t slash = path.find('/', at);
      node = node->findChildByName(displayName(path.substr(at, slash - at).c_str()), 1);
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    return node;
  }

  // The node's top-left corner in the design area: the scenes neither turn nor scale on the
  // way down to the nodes probed.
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
  std::vector<RefPointer<IContent>> atlases;
  RefPointer<IContent> templates;
  RefPointer<CScheduler> scheduler = RefPointer<CScheduler>::adopt(new CScheduler());
  RefPointer<SceneManager> manager;
};

TEST_P(ResultScenesDisplayTest, ButtonsShowTheirFacesAndTextsStandOnThePanel) {
  const ResultShown& shown = GetParam();
  auto loaded = load(BaseNode::kContentType, shown.file);
  auto* scene = kind_cast<SceneNode>(dynamic_cast<BaseNode*>(loaded.get()));
  ASSERT_NE(scene, nullptr);
  for (const char* path : shown.reveal) {
    BaseNode* node = findPath(scene->findChildByName(displayName("Scene"), 1), path);
    ASSERT_NE(node, nullptr) << path;
    node->setVisible(true);
  }
  ASSERT_TRUE(manager->setScene(scene));
  // Shown: whatever starts at once has played out.
  for (uint32_t ms = 0; ms < 1000; ms += 50) {
    manager->flushEvents(0);
    scheduler->update(50);
    if (CScheduler* own = manager->findSceneScheduler(scene)) own->update(50);
  }

  ASSERT_TRUE(driver->beginScene(true, true, Color(0xFF000000u)));
  manager->draw(driver.get());
  ASSERT_TRUE(driver->endScene());
  auto frame = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
  ASSERT_TRUE(frame);
  // Kept in the build folder for a person to look at.
  std::string folder = YVO_PREVIEW_PNG;
  folder = folder.substr(0, folder.rfind('/') + 1);
  auto file = RefPointer<CDiskWritableFile>::adopt(
      createDiskWritableFile(displayPath(folder + shown.picture + ".png"), false));
  ASSERT_TRUE(file);
  ASSERT_TRUE(CPngImageWriter().writeImage(file.get(), frame.get(), 0));
  file->flush();

  BaseNode* root = scene->findChildByName(displayName("Scene"), 1);
  ASSERT_NE(root, nullptr);
  for (const ResultProbe& probe : shown.buttons) {
    SCOPED_TRACE(probe.node);
    BaseNode* button = findPath(root, probe.node);
    ASSERT_NE(button, nullptr);
    // Left of the label, half-way down: the face in its normal look.
    const Vector3d corner = cornerOf(button);
    const Color pixel =
        frame->getPixel(static_cast<uint32_t>(corner.x + 12.0f),
                        static_cast<uint32_t>(corner.y + button->getBounds().y / 2));
    EXPECT_LE(distance(pixel, probe.colour), 24) << std::hex << pixel.color;
  }
  if (shown.panel) {
    BaseNode* panel = findPath(root, shown.panel);
    ASSERT_NE(panel, nullptr);
    const Vector3d corner = cornerOf(panel);
    const Color pixel = frame->getPixel(static_cast<uint32_t>(corner.x + 16.0f),
                                        static_cast<uint32_t>(corner.y + panel->getBounds().y / 2));
    EXPECT_LE(distance(pixel, kPanelFace), 12) << std::hex << pixel.color;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ResultScenesDisplayTest,
    ::testing::Values(
        ResultShown{
            content::kLevelCompletedScenePath,
            "LevelCompleted",
            {{"MapButton", kBlueFace}, {"RestartButton", kOrangeFace}, {"NextButton", kGreenFace}},
            "Panel",
            {}},
        ResultShown{
            content::kNewAwardScenePath, "NewAward", {{"BackButton", kGreenFace}}, "Panel", {}},
        ResultShown{content::kAwardsScenePath, "Awards", {{"BackButton", kGreenFace}}, "Panel", {}},
        // The finished strip, with a text of each kind.
        ResultShown{content::kComicsScene1Path,
                    "Comics1",
                    {{"NextButton", kGreenFace}},
                    nullptr,
                    {"Parts/Page1", "Parts/Page2", "Parts/Page3", "Parts/Page4",
                     "Parts/Page1/Bg/TextBgShowAtStart", "Parts/Page1/Bg/TextBg",
                     "Parts/Page3/Bg/TextBgNoDisappear", "Parts/Page4/Bg/TextBg"}},
        ResultShown{
            content::kCreditsScenePath, "Credits", {{"BackButton", kGreenFace}}, "Panel", {}},
        ResultShown{content::kHelpScenePath,
                    "Help",
                    // "ButtonPrev" is hidden on the first page.
                    {{"ButtonNext", kBlueFace},
                     {"BackButton", kGreenFace},
                     {"TabScene/Tab4Button", kBlueFace}},
                    "Panel",
                    {}}));

}  // namespace result_scenes
}  // namespace plimova
