// Draws a built scene file with the OpenGL driver as the game's UI manager shows it: the built
// content mounted, its texts, the atlases and UI templates the game loads at start-up. Shared
// by the display tests that check key pixels of the generated scenes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CDiskWritableFile.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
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
#include "game/program/GameClassRegistry.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace plimova {
namespace testing {

class SceneShotRig;

// A key pixel of a shown scene: a node's place and the colour drawn there.
struct Probe {
  const char* node;  // from the scene's root, "/" between levels
  float dx, dy;      // from the node's top-left corner; a negative one is half its width or height
  uint32_t colour;   // 0xRRGGBB
  int32_t tolerance;
};

// A scene file in its shown state: what the preview keeps of it and the pixels it checks.
struct Shot {
  const char* file;
  const char* picture;  // build/<preset>/preview/<picture>.png
  std::vector<Probe> probes;
  // Nodes under "Scene" the scene's own code shows as it runs (a comic's pages), shown here.
  std::vector<const char*> reveal;
  // What the scene's own code would show from the player's data, done by hand once it stands.
  std::function<void(SceneShotRig&, yvo::SceneNode*)> dress;
  // How long the scene's arrival plays before the picture.
  uint32_t showMs = 3000;
};

// The device the scenes' code asks for the players: two of them, kept in a folder of their own,
// the first one playing. Global while it lives.
class ShotPlayersDevice : public yvo::CYVODevice {
 public:
  ShotPlayersDevice() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "plimova-shots-XXXXXX").string();
    if (::mkdtemp(&pattern[0])) folder_ = pattern;
    const yvo::WString wide = yvo::WString(std::u16string(folder_.begin(), folder_.end()).c_str());
    files_ = yvo::RefPointer<yvo::IFilesManager>::adopt(new yvo::CFilesManager());
    files_->setUserDataDir(wide);
    files_->setCommonDataDir(wide);
    profileManager_ = yvo::RefPointer<yvo::CProfileManager>::adopt(
        new yvo::CProfileManager(files_.get(), settings_.get()));
    const char16_t* names[] = {u"Velna", u"Orsik"};
    for (int32_t i = 0; i < 2; ++i) {
      if (!profileManager_->addProfile(yvo::WString(names[i]))) continue;
      // The first one plays the relaxed way, the second the expert way.
      yvo::CProfile* player = profileManager_->getProfile(profileManager_->getProfileCount() - 1);
      if (!player) continue;
      player->setInt("PlayerDifficulty", i == 0 ? 1 : 0);
      // Four levels open, the first one chosen again; no tutorial over the map.
      player->setInt("LevelIndex", 1);
      player->setInt("MaxUnlockedLevelIndex", 3);
      player->setBool("ShowTutorialOn", false);
      player->setBool("SoundOn", true);
      player->setBool("MusicOn", true);
      player->setFloat("SoundVolume", 80.0f);
      player->setFloat("MusicVolume", 60.0f);
    }
    profileManager_->setActiveProfile(0);
    yvo::setGlobalDevice(this);
  }
  ~ShotPlayersDevice() override {
    yvo::setGlobalDevice(nullptr);
    profileManager_ = nullptr;
    files_ = nullptr;
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
  yvo::RefPointer<yvo::IFilesManager> files_;
};

// Test names and failures name the picture.
inline void PrintTo(const Shot& shot, std::ostream* out) {
  *out << shot.picture;
}

class SceneShotRig {
 public:
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;

  ~SceneShotRig() { close(); }

  // Every class of the game, so any built scene file can be loaded.
  static void registerAllGameClasses() {
    yvo::NodeFactory& factory = *yvo::CEngineServices::getInstance()->getNodeFactory();
    registerGameClasses(factory, getStartupGameClasses());
    registerGameClasses(factory, getLoadedGameClasses());
  }

  // The window, driver, content and a manager over the built content; fails the test when a
  // part is missing.
  void open(const std::vector<const char*>& atlasPaths) {
    using namespace yvo;
    players = RefPointer<ShotPlayersDevice>::adopt(new ShotPlayersDevice());
    ASSERT_EQ(players->getProfileManager()->getProfileCount(), 2);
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
    // The shots are screenshots of presented frames.
    driver->setKeepPresentedFrame(true);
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
    players = nullptr;
  }

  yvo::RefPointer<yvo::IContent> load(yvo::ContentTypeCode type, const char* path) {
    return yvo::RefPointer<yvo::IContent>::adopt(content->load(type, wideOf(path), false));
  }

  // Shows the scene and lets its arrival play out; a card the scene opens over itself (the play
  // scene's briefing) is closed again, so the scene stands alone in its shown state.
  void show(yvo::SceneNode* scene, uint32_t showMs = 3000) {
    ASSERT_TRUE(manager->setScene(scene));
    for (uint32_t ms = 0; ms < showMs; ms += 50) {
      yvo::SceneNode* top = manager->getTopScene();
      if (top && top != scene && !manager->isInTransition(top)) top->goBack(0);
      // Every shown scene's time, so a closed card also plays its leaving to the end.
      step(50);
    }
  }

  // Plays the shown scenes' time on in fixed updates.
  void step(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 50) {
      manager->flushEvents(0);
      scheduler->update(50);
      for (uint32_t i = 0; i < manager->getChildCount(); ++i) {
        auto* shown = yvo::kind_cast<yvo::SceneNode>(manager->getChild(i));
        if (yvo::CScheduler* own = shown ? manager->findSceneScheduler(shown) : nullptr)
          own->update(50);
      }
    }
  }

  // The drawn frame, also kept as build/<preset>/preview/<picture>.png for a person to look at.
  yvo::RefPointer<yvo::CSoftwareImage> shoot(const std::string& picture) {
    using namespace yvo;
    EXPECT_TRUE(driver->beginScene(true, true, Color(0xFF000000u)));
    manager->draw(driver.get());
    EXPECT_TRUE(driver->endScene());
    auto frame = RefPointer<CSoftwareImage>::adopt(driver->takeScreenshot());
    if (frame) keep(frame.get(), picture);
    return frame;
  }

  // Writes the picture beside the others in the preview folder. Written under another name and
  // renamed: suites that run side by side keep the same pictures, and a reader never meets half
  // a file.
  static void keep(yvo::CSoftwareImage* image, const std::string& picture) {
    using namespace yvo;
    const std::string path = previewFolder() + picture + ".png";
    const std::string partial = path + ".part" + std::to_string(::getpid());
    {
      auto file =
          RefPointer<CDiskWritableFile>::adopt(createDiskWritableFile(wideOf(partial), false));
      ASSERT_TRUE(file) << partial;
      EXPECT_TRUE(CPngImageWriter().writeImage(file.get(), image, 0));
      file->flush();
    }
    EXPECT_EQ(std::rename(partial.c_str(), path.c_str()), 0) << path;
  }

  static std::string previewFolder() {
    const std::string png = YVO_PREVIEW_PNG;
    return png.substr(0, png.rfind('/') + 1);
  }

  // Loads the shot's scene, shows it in its shown state and keeps its picture; null (with a
  // failure) when the scene is missing.
  yvo::RefPointer<yvo::CSoftwareImage> present(
      const Shot& shot, yvo::RefPointer<yvo::IContent>* keepScene = nullptr) {
    using namespace yvo;
    auto loaded = load(BaseNode::kContentType, shot.file);
    auto* scene = kind_cast<SceneNode>(dynamic_cast<BaseNode*>(loaded.get()));
    if (!scene) {
      ADD_FAILURE() << shot.file << " is no scene";
      return nullptr;
    }
    for (const char* path : shot.reveal) {
      BaseNode* node = findPath(scene, std::string("Scene/") + path);
      if (!node) {
        ADD_FAILURE() << shot.file << ": no " << path;
        return nullptr;
      }
      node->setVisible(true);
    }
    show(scene, shot.showMs);
    if (shot.dress) shot.dress(*this, scene);
    // Nothing stands over the scene in the picture.
    for (uint32_t i = 0; i < manager->getChildCount(); ++i) {
      yvo::BaseNode* shown = manager->getChild(i);
      EXPECT_TRUE(shown == scene || !shown->isVisible() || manager->isMarkedForRemoval(shown))
          << shot.file << ": " << yvo::NameRegistry::getName(shown->getName()).c_str()
          << " stands above";
    }
    if (keepScene) *keepScene = loaded;
    return shoot(shot.picture);
  }

  // Every probe's pixel against its colour.
  static void expectProbes(yvo::BaseNode* scene, const yvo::CSoftwareImage& frame,
                           const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
      SCOPED_TRACE(probe.node);
      yvo::BaseNode* node = findPath(scene, probe.node);
      ASSERT_NE(node, nullptr);
      const yvo::Vector3d corner = cornerOf(node);
      const float dx = probe.dx < 0.0f ? node->getBounds().x / 2 : probe.dx;
      const float dy = probe.dy < 0.0f ? node->getBounds().y / 2 : probe.dy;
      const yvo::Color pixel = frame.getPixel(static_cast<uint32_t>(corner.x + dx),
                                              static_cast<uint32_t>(corner.y + dy));
      EXPECT_LE(distance(pixel, probe.colour), probe.tolerance) << std::hex << pixel.color;
    }
  }

  // Shows the shot and checks its key pixels.
  void check(const Shot& shot) {
    yvo::RefPointer<yvo::IContent> scene;
    auto frame = present(shot, &scene);
    ASSERT_TRUE(frame);
    expectProbes(dynamic_cast<yvo::BaseNode*>(scene.get()), *frame, shot.probes);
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

  yvo::RefPointer<ShotPlayersDevice> players;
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
