// Draws a built scene file with the OpenGL driver as the game's UI manager shows it: the built
// content mounted, its texts, the atlases and UI templates the game loads at start-up. Shared
// by the display tests that check key pixels of the generated scenes.
#pragma once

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
namespace testing {

class SceneShotRig {
 public:
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;

  ~SceneShotRig() { close(); }

  // The window, driver, content and a manager over the built content; fails the test when a
  // part is missing.
  void open(const std::vector<const char*>& atlasPaths) {
    using namespace yvo;
    platform::WindowSystem& windows = platform::windowSystem();
    windows.registerWindowClass("SceneShots", &windowProc);
    CDeviceParameters parameters;
    parameters.width = kWidth;
    parameters.height = kHeight;
    parameters.bits = 32;
    windows.requestPixelFormat(COpenGLDriver::pixelFormatFor(parameters));
    window = windows.createWindow("SceneShots", u"Scene shots",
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
    for (const char* atlas : atlasPaths) {
      atlases.push_back(load(kContentTypeAtlasCollection, atlas));
      ASSERT_TRUE(atlases.back()) << atlas;
    }
    templates = load(BaseNode::kContentType, content::kUiTemplatesPath);
    auto* collection = kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get()));
    ASSERT_TRUE(collection);
    manager = RefPointer<SceneManager>::adopt(
        new SceneManager(NodeCreationContext(content.get(), -1), nullptr, nullptr));
    manager->setTemplateCollection(collection);
    manager->setScheduler(scheduler.get());
  }

  void close() {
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
    if (window) yvo::platform::windowSystem().destroyWindow(window);
    window = 0;
  }

  yvo::RefPointer<yvo::IContent> load(yvo::ContentTypeCode type, const char* path) {
    return yvo::RefPointer<yvo::IContent>::adopt(content->load(type, wideOf(path), false));
  }

  // Shows the scene and lets its arrival play out; a card the scene opens over itself (the play
  // scene's briefing) is closed again, so the scene stands alone in its shown state.
  void show(yvo::SceneNode* scene) {
    ASSERT_TRUE(manager->setScene(scene));
    for (uint32_t ms = 0; ms < 3000; ms += 50) {
      yvo::SceneNode* top = manager->getTopScene();
      if (top && top != scene && !manager->isInTransition(top)) top->goBack(0);
      manager->flushEvents(0);
      scheduler->update(50);
      if (yvo::CScheduler* own = manager->findSceneScheduler(scene)) own->update(50);
      if (top && top != scene) {
        if (yvo::CScheduler* above = manager->findSceneScheduler(top)) above->update(50);
      }
    }
    ASSERT_EQ(manager->getTopScene(), scene);
  }

  // The drawn frame, also kept as build/<preset>/preview/<picture>.png for a person to look at.
  yvo::RefPointer<yvo::CSoftwareImage> shoot(const std::string& picture) {
    using namespace yvo;
    EXPECT_TRUE(driver->beginScene(true, true, Color(0xFF000000u)));
    manager->draw(driver.get());
    EXPECT_TRUE(driver->endScene());
    auto frame = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
    if (!frame) return frame;
    std::string folder = YVO_PREVIEW_PNG;
    folder = folder.substr(0, folder.rfind('/') + 1);
    auto file = RefPointer<CDiskWritableFile>::adopt(
        createDiskWritableFile(wideOf(folder + picture + ".png"), false));
    EXPECT_TRUE(file);
    if (file) {
      EXPECT_TRUE(CPngImageWriter().writeImage(file.get(), frame.get(), 0));
      file->flush();
    }
    return frame;
  }

  static yvo::WString wideOf(const std::string& text) {
    std::u16string units(text.begin(), text.end());
    return yvo::WString(units.c_str());
  }

  // A node below "from", "/" between the names of its levels; null when one is missing.
  static yvo::BaseNode* findPath(yvo::BaseNode* from, const std::string& path) {
    yvo::BaseNode* node = from;
    size_t at = 0;
    while (node) {
      const size_t slash = path.find('/', at);
      const std::string name = path.substr(at, slash - at);
      node = node->findChildByName(yvo::NameRegistry::intern(yvo::String(name.c_str())), 1);
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    return node;
  }

  // The node's top-left corner in the design area: nothing turns or scales on the way down.
  static yvo::Vector3d cornerOf(const yvo::BaseNode* node) {
    yvo::Vector3d at(0.0f, 0.0f, 0.0f);
    for (; node; node = node->getParent()) {
      at.x += node->getPosition().x;
      at.y += node->getPosition().y;
    }
    return at;
  }

  // The largest difference of one channel between the pixel and the colour 0xRRGGBB.
  static int distance(yvo::Color pixel, uint32_t rgb) {
    return std::max(
        {std::abs(static_cast<int>(pixel.getRed()) - static_cast<int>(rgb >> 16)),
         std::abs(static_cast<int>(pixel.getGreen()) - static_cast<int>((rgb >> 8) & 0xFF)),
         std::abs(static_cast<int>(pixel.getBlue()) - static_cast<int>(rgb & 0xFF))});
  }

  yvo::platform::WindowId window = 0;
  yvo::RefPointer<yvo::COpenGLDriver> driver;
  yvo::RefPointer<yvo::CFilesManager> files;
  yvo::RefPointer<yvo::CContentProcessorsManager> processors;
  yvo::RefPointer<yvo::CContentManager> content;
  std::vector<yvo::RefPointer<yvo::IContent>> atlases;
  yvo::RefPointer<yvo::IContent> templates;
  yvo::RefPointer<yvo::CScheduler> scheduler =
      yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
  yvo::RefPointer<yvo::SceneManager> manager;

 private:
  static intptr_t windowProc(yvo::platform::WindowId window, yvo::platform::WindowMessage id,
                             uintptr_t wParam, intptr_t lParam) {
    return yvo::platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
  }
};

}  // namespace testing
}  // namespace plimova
