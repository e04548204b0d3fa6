/*
 * Tests the intro scene's loading sequence, which has four parts. A fixed table of weighted steps
 * runs one step per update once more than 100 ms have gone by. A progress bar follows the
 * completed weight in bounded, 8-pixel-wide increments. The main menu opens only once the bar is
 * full. The fixture starts the whole game with an empty logo list, so the intro comes up soon
 * after start, and then reads the intro's counters or calls runLoadingStep with chosen elapsed
 * times. A driver subclass notes, for each texture width, whether the created texture kept its
 * source image, which shows which atlases hold on to their images. The last suite checks that a
 * node class registered by the first step cannot be used before that step has run.
 */
#include "game/menus/GIntroScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/level/LevelsConfiguration.h"
#include "tests/support/HitTestingOpenGL.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

using testing::ShellTest;

class GIntroSceneTest : public ShellTest {
 protected:
  // Starts the game with no logos, so the intro follows the logos scene's final second.
  void startToIntro(bool withFill = true) {
    // An empty Logos.xml makes the logos scene finish after its closing second, and the intro
    // scene file is written with or without a fill node.
    writeStandardContent();
    writeAsset("logos/Logos.xml", "<Logos/>");
    writeAsset("scenes/IntroScene.zscn", testing::introSceneText(withFill));
    ASSERT_TRUE(start()) << log_;
    // Up to 200 frames are allowed for the intro to reach the top.
    ASSERT_TRUE(runUntilTop(u"GIntroScene", 200));
    intro_ = static_cast<GIntroScene*>(app_->getUiSceneManager()->getTopScene());
  }
  // The bar's width is read from the fill node's bounds x.
  float fillWidth() const { return intro_->getFillNode()->getBounds().x; }

  GIntroScene* intro_ = nullptr;
};

TEST_F(GIntroSceneTest, TheTableHasElevenStepsWeighing280) {
  float total = 0.0f;
  // Adds the weights of all kStepCount entries; the first and last entries are then pinned by
  // function pointer to class registration and to level configurations.
  for (uint32_t i = 0; i < GIntroScene::kStepCount; ++i) total += GIntroScene::getSteps()[i].weight;
  EXPECT_EQ(total, 280.0f);
  EXPECT_EQ(GIntroScene::getSteps()[0].run, &GIntroScene::registerGameClasses);
  EXPECT_EQ(GIntroScene::getSteps()[10].run, &GIntroScene::loadLevelConfigurations);
}

TEST_F(GIntroSceneTest, TheBarGrowsInStepsOfEightAndNeverRunsAhead) {
  startToIntro();
  ASSERT_NE(intro_->getFillNode(), nullptr);
  EXPECT_EQ(intro_->getTotalWeight(), 280.0f);
  float lastShown = intro_->getShownProgress();
  float lastWidth = fillWidth();
  // At most 400 frames are run, and the loop stops as soon as the intro leaves the top.
  for (int32_t i = 0; i < 400 && isTop(u"GIntroScene"); ++i) {
    frames(1);
    if (!isTop(u"GIntroScene")) break;
    const float shown = intro_->getShownProgress();
    EXPECT_LE(shown, intro_->getCompletedWeight());
    // Shown progress may rise by at most 280 / 50 = 5.6 per frame, plus a small allowance for
    // float rounding, so the full 280 takes at least 50 frames.
    EXPECT_LE(shown - lastShown, 280.0f / 50.0f + 0.001f);
    EXPECT_GE(shown, lastShown);
    const float width = fillWidth();
    // The width must always be a whole multiple of 8; at the full 400 that allows 50 widths, one
    // for each 5.6 of weight.
    EXPECT_EQ(std::fmod(width, 8.0f), 0.0f) << width;
    EXPECT_GE(width, lastWidth);
    lastShown = shown;
    lastWidth = width;
  }
  // The menu's root is a plain SceneNode, so that type on top means the intro handed over.
  EXPECT_TRUE(isTop(u"SceneNode")) << "the main menu opened";
  EXPECT_EQ(lastWidth, 400.0f);
  // Every step has run by the time the menu opens.
  EXPECT_EQ(intro_->getStepIndex(), GIntroScene::kStepCount);
}

TEST_F(GIntroSceneTest, StepsRunOnlyAfterMoreThan100Milliseconds) {
  startToIntro();
  const uint32_t first = intro_->getStepIndex();
  // Exactly 100 ms runs no step, and one more ms runs one, so elapsed time builds up across calls
  // until it passes 100.
  intro_->runLoadingStep(100);
  EXPECT_EQ(intro_->getStepIndex(), first);
  intro_->runLoadingStep(1);
  EXPECT_EQ(intro_->getStepIndex(), first + 1);
  // A step that took two seconds: the next update runs the next step at once.
  intro_->runLoadingStep(2000);
  // A single call advances one step only, even when its elapsed time covers many thresholds.
  EXPECT_EQ(intro_->getStepIndex(), first + 2);
}

TEST_F(GIntroSceneTest, WithoutAFillTheStepsStillRunAndTheMenuOpens) {
  startToIntro(false);
  // Without a fill the progress node is still bound, and loading goes on to the menu.
  EXPECT_NE(intro_->getProgressNode(), nullptr);
  EXPECT_EQ(intro_->getFillNode(), nullptr);
  EXPECT_TRUE(runUntilTop(u"SceneNode", 400));
}

TEST_F(GIntroSceneTest, TheMenuOpensOnlyOnceTheBarIsFull) {
  startToIntro();
  while (intro_->getStepIndex() < GIntroScene::kStepCount) intro_->runLoadingStep(101);
  // After every step has run, the shown progress still lags the completed weight, because the bar
  // grows by bounded amounts.
  ASSERT_LT(intro_->getShownProgress(), intro_->getCompletedWeight());
  // Although every step is done, the intro stays on top while the bar is not full.
  intro_->runLoadingStep(101);
  EXPECT_TRUE(isTop(u"GIntroScene"));
  while (intro_->getShownProgress() < intro_->getCompletedWeight()) intro_->runLoadingStep(1);
  // Once the shown progress has caught up, the next update past 100 ms opens the menu and drops
  // the callback scheduler.
  intro_->runLoadingStep(101);
  EXPECT_TRUE(isTop(u"SceneNode"));
  EXPECT_EQ(intro_->getCallbackScheduler(), nullptr);
}

TEST_F(GIntroSceneTest, AMissingMainMenuLeavesTheIntroTryingAgain) {
  startToIntro();
  // Removing the menu's scene file while the intro is on top makes the hand-off fail. The intro
  // stays and keeps its scheduler, and rewriting the file lets the menu open within 20 frames.
  std::filesystem::remove(workFolder() + "/assets/scenes/MainMenuScene.zscn");
  frames(300);
  EXPECT_TRUE(isTop(u"GIntroScene"));
  EXPECT_NE(intro_->getCallbackScheduler(), nullptr);
  writeAsset("scenes/MainMenuScene.zscn", testing::mainMenuSceneText());
  EXPECT_TRUE(runUntilTop(u"SceneNode", 20));
}

TEST_F(GIntroSceneTest, WithoutAPlayerTheLevelConfigurationsStayEmpty) {
  // A configuration with one level is written, but with no active profile the loaded list stays
  // empty.
  writeAsset("levels/common/LevelConfigs.xml", "<LevelConfigs><Level/></LevelConfigs>");
  startToIntro();
  ASSERT_EQ(app_->getDevice()->getProfileManager()->getActiveProfile(), nullptr);
  ASSERT_TRUE(runUntilTop(u"SceneNode", 400));
  EXPECT_EQ(app_->getLevelConfigurations()->levels.size(), 0u);
}

TEST_F(GIntroSceneTest, TheFirstStepRegistersTheGameClasses) {
  startToIntro();
  yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
  while (intro_->getStepIndex() < 1) intro_->runLoadingStep(101);
  // Each of these classes must be registered once step 0 has run.
  for (const char16_t* name : {u"GGameLevelScene", u"GMiniGameBallScene", u"GSectorSpriteNode"}) {
    EXPECT_TRUE(factory->isNodeClassRegistered(name));
  }
}

// The OpenGL stand-in, noting for each texture it makes (by its image's width) whether the
// texture kept its image.
class KeepNotingOpenGL : public testing::HitTestingOpenGL {
 public:
  using HitTestingOpenGL::HitTestingOpenGL;
  // Notes into keptByWidth, keyed by the image's width, whether the new texture still refers to
  // its source image; a later texture of the same width overwrites the entry.
  yvo::IDriverTexture* createTextureFromImage(yvo::CSoftwareImage* image) override {
    yvo::IDriverTexture* texture = HitTestingOpenGL::createTextureFromImage(image);
    if (texture) keptByWidth()[image->getWidth()] = texture->getSourceImage() != nullptr;
    return texture;
  }
  // A function-local static, so the map outlives every driver instance and can be read after the
  // game has run; each test that uses it clears it first.
  static std::map<int32_t, bool>& keptByWidth() {
    static std::map<int32_t, bool> kept;
    return kept;
  }
};

// Matches the driver-creator signature, ignores its last two arguments and builds the recording
// driver.
yvo::IVideoDriver* createKeepNotingOpenGL(const yvo::CDeviceParameters& parameters,
                                          yvo::IFilesManager*, uint32_t) {
  return new KeepNotingOpenGL(parameters);
}

// Builds an atlas file with one entry covering the whole square image; for size 16 its rectangle
// reads "0;0;16;16".
std::string oneEntryAtlas(const char* image, const char* entry, int32_t size) {
  const std::string side = std::to_string(size);
  return std::string("<AtlasTextureCollection><a f=\"") + image + "\"/><t n=\"" + entry +
         "\" i=\"0\" r=\"0;0;" + side + ";" + side + "\" b=\"0;0\" a=\"0;0\"/>" +
         "</AtlasTextureCollection>";
}

// Clients are picked where they are drawn: the characters' textures keep the images the hit
// test reads, while the game's other pictures drop theirs as before.
TEST_F(GIntroSceneTest, CharacterTexturesKeepTheirImagesAndOthersDropThem) {
  // The driver creator is set before start, so the game's video driver is the recording one.
  yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createKeepNotingOpenGL);
  KeepNotingOpenGL::keptByWidth().clear();
  // The two atlases use images of different widths, 16 and 24, so the map can tell their textures
  // apart.
  writePng("atlases/Characters.png", 0xFF336699u, 16);
  writeAsset("atlases/Characters.xml", oneEntryAtlas("Characters.png", "Ch_Test", 16));
  writePng("atlases/Locations.png", 0xFF996633u, 24);
  writeAsset("atlases/Locations.xml", oneEntryAtlas("Locations.png", "Lo_Test", 24));
  startToIntro();
  ASSERT_TRUE(runUntilTop(u"SceneNode", 400));
  std::map<int32_t, bool>& kept = KeepNotingOpenGL::keptByWidth();
  ASSERT_EQ(kept.count(16), 1u);
  ASSERT_EQ(kept.count(24), 1u);
  EXPECT_TRUE(kept[16]);
  // The characters' atlas texture keeps its image, while the locations' texture drops its image.
  EXPECT_FALSE(kept[24]);
  EXPECT_FALSE(kept[8]);  // the logos' cards
}

// Node registrations last for the process; CTest runs every suite in a process of its own, so
// here nothing has run the intro's first step yet.
class GameClassesBeforeIntroTest : public ShellTest {};

// The intro's first step has not run in this process, so its classes should not yet be registered.
TEST_F(GameClassesBeforeIntroTest, ASceneOfALoadedClassDoesNotLoadBeforeTheFirstStep) {
  yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
  // Registrations persist for the whole process, so if the class is already known the test cannot
  // check anything and is skipped.
  if (factory->isNodeClassRegistered(u"GGameLevelScene")) {
    GTEST_SKIP() << "an earlier test of this process ran the intro's first step";
  }
  writeStandardContent();
  writeAsset("scenes/LevelRoot.zscn", "<SceneNode Type=\"GGameLevelScene\"></SceneNode>");
  writeAsset("logos/Logos.xml", "<Logos/>");
  ASSERT_TRUE(start()) << log_;
  auto before = yvo::RefPointer<yvo::IContent>::adopt(
      app_->getContentManager()->load(yvo::kContentTypeSceneNode, u"scenes/LevelRoot.zscn", false));
  // Before the first step the file either fails to load or loads as a node whose type id is not
  // 1141.
  EXPECT_TRUE(!before || static_cast<yvo::BaseNode*>(before.get())->getTypeId() != 1141);
  // The logos and intro scenes load before it.
  ASSERT_TRUE(runUntilTop(u"GIntroScene", 200));
  GIntroScene* intro = static_cast<GIntroScene*>(app_->getUiSceneManager()->getTopScene());
  while (intro->getStepIndex() < 1) intro->runLoadingStep(101);
  // Clearing the content manager makes the next load read the scene file again, now that the first
  // step has registered its classes.
  app_->getContentManager()->clear();
  auto after = yvo::RefPointer<yvo::IContent>::adopt(
      app_->getContentManager()->load(yvo::kContentTypeSceneNode, u"scenes/LevelRoot.zscn", false));
  ASSERT_TRUE(after);
  EXPECT_EQ(static_cast<yvo::BaseNode*>(after.get())->getTypeId(), 1141);
}

}  // namespace
}  // namespace plimova
