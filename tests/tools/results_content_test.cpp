#include <gtest/gtest.h>

#include <string>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TabSceneNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GameClassTable.h"
#include "game/content/GContentContract.h"
#include "game/menus/GHelpScene.h"
#include "game/program/GameClassRegistry.h"

namespace plimova {
namespace {

using namespace yvo;

WString resultsPath(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return WString(units.c_str());
}

int32_t resultsName(const char* name) {
  return NameRegistry::intern(String(name));
}

// The built content read the way the game reads it: through the content manager, which
// resolves a scene file's "File" children and resource paths against the including file.
class ResultsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = RefPointer<CFilesManager>::adopt(new CFilesManager());
    ASSERT_NE(files->mountArchive(resultsPath(YVO_ASSETS_DIR), nullptr), nullptr);
    video = RefPointer<CNullDriver>::adopt(new CNullDriver(CDeviceParameters(), files.get()));
    audio = RefPointer<CNullAudioDriver>::adopt(
        new CNullAudioDriver(CDeviceParameters(), nullptr, nullptr));
    processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
        video.get(), audio.get(), files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(video.get(), files.get(), processors.get()));
  }

  RefPointer<BaseNode> loadScene(const char* path) {
    auto loaded = RefPointer<IContent>::adopt(
        content->load(BaseNode::kContentType, resultsPath(path), false));
    return RefPointer<BaseNode>::retain(dynamic_cast<BaseNode*>(loaded.get()));
  }

  RefPointer<CFilesManager> files;
  RefPointer<CNullDriver> video;
  RefPointer<CNullAudioDriver> audio;
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
};

// Each map template lies in a file of its own two folders below the assets' root; the UI
// collection includes it by a path relative to itself, and the template's own font path is
// relative to the template's file.
TEST_F(ResultsContentTest, CollectionReachesTheMapTemplatesThroughTheirFiles) {
  RefPointer<BaseNode> root = loadScene(content::kUiTemplatesPath);
  auto* collection = kind_cast<TemplateCollectionNode>(root.get());
  ASSERT_NE(collection, nullptr);
  for (const char* name :
       {"MapButton", "MapButtonCurrent", "MapTextButton", "MapScooter1", "MapScooter2",
        "MapAirplane", "Human1", "Human6", "MapCar1", "MapCar3"}) {
    SCOPED_TRACE(name);
    BaseNode* tpl = collection->findTemplate(resultsName(name));
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->getParent(), collection);
    EXPECT_GT(tpl->getChildCount(), 0u);
  }
  for (const char* name : {"MapButton", "MapButtonCurrent"}) {
    SCOPED_TRACE(name);
    BaseNode* tpl = collection->findTemplate(resultsName(name));
    ASSERT_NE(tpl, nullptr);
    BaseNode* star = tpl->findChildByName(resultsName("Star"), 1);
    ASSERT_NE(star, nullptr);
    EXPECT_NE(star->getState(resultsName("Appear")), nullptr);
    auto* label = kind_cast<TextNode>(tpl->findChildByName(resultsName("Text"), 1));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getFont(), nullptr) << "the font path resolves against the template's file";
  }
  // The collection's own templates stay beside the included ones.
  EXPECT_NE(collection->findTemplate(resultsName("MessageBox1Button")), nullptr);
}

// The awards list finds an award's hint by its position among "AchievementsNode"'s children
// and the list by its name: both must agree.
TEST_F(ResultsContentTest, AwardNodesStandInTheOrderOfTheirNumbers) {
  RefPointer<BaseNode> root = loadScene(content::kAwardsScenePath);
  ASSERT_TRUE(root);
  BaseNode* scene = root->findChildByName(resultsName("Scene"), 1);
  ASSERT_NE(scene, nullptr);
  BaseNode* awards = scene->findChildByName(resultsName("AchievementsNode"), 1);
  ASSERT_NE(awards, nullptr);
  ASSERT_EQ(awards->getChildCount(), static_cast<uint32_t>(content::kAwardCount));
  BaseNode* hint = scene->findChildByName(resultsName("HintNode"), 1);
  ASSERT_NE(hint, nullptr);
  for (int32_t i = 0; i < content::kAwardCount; ++i) {
    const std::string name = "Achievement_" + std::to_string(i + 1);
    BaseNode* award = awards->getChild(static_cast<uint32_t>(i));
    EXPECT_EQ(award->getName(), resultsName(name.c_str())) << i;
    EXPECT_NE(hint->getState(resultsName(name.c_str())), nullptr) << i;
  }
}

// The result's counters count and its texts show in the medal state the scene is set to: every
// counter and the star play all four, the root and "Scene" too.
TEST_F(ResultsContentTest, LevelResultPlaysEveryMedalStateOnItsCountersAndStar) {
  RefPointer<BaseNode> root = loadScene(content::kLevelCompletedScenePath);
  ASSERT_TRUE(root);
  BaseNode* scene = root->findChildByName(resultsName("Scene"), 1);
  ASSERT_NE(scene, nullptr);
  for (const char* medal : content::kMedalStates) {
    SCOPED_TRACE(medal);
    EXPECT_NE(root->getState(resultsName(medal)), nullptr);
    EXPECT_NE(scene->getState(resultsName(medal)), nullptr);
    for (const char* child : {"Star", "SolveTimeText", "MoneyText", "ServedText", "LostText",
                              "MoneyClientsText", "MoneyColorsText", "MoneyLostText"}) {
      BaseNode* node = scene->findChildByName(resultsName(child), 1);
      ASSERT_NE(node, nullptr) << child;
      EXPECT_NE(node->getState(resultsName(medal)), nullptr) << child;
    }
  }
}

// A lost level offers the map and another try, never a way on; a won one offers all three.
TEST_F(ResultsContentTest, LevelResultOffersNextOnlyForAWonLevel) {
  RefPointer<BaseNode> root = loadScene(content::kLevelCompletedScenePath);
  ASSERT_TRUE(root);
  BaseNode* scene = root->findChildByName(resultsName("Scene"), 1);
  ASSERT_NE(scene, nullptr);
  for (const char* medal : content::kMedalStates) {
    SCOPED_TRACE(medal);
    scene->setState(resultsName(medal));
    const bool won = std::string(medal) != content::kMedalStates[0];
    for (const char* button : {"MapButton", "RestartButton", "NextButton"}) {
      BaseNode* node = scene->findChildByName(resultsName(button), 1);
      ASSERT_NE(node, nullptr) << button;
      EXPECT_EQ(node->isVisible(), won || std::string(button) != "NextButton") << button;
    }
  }
}

// The built help, driven by its own class: it opens on its first page without a way back,
// pages forward through a page for every subject of the game with "ButtonNext", which is gone
// on the last page, and back with "ButtonPrev".
TEST_F(ResultsContentTest, HelpPagesThroughEveryPageWithItsControls) {
  NodeFactory& factory = *CEngineServices::getInstance()->getNodeFactory();
  registerGameClasses(factory, getStartupGameClasses());
  registerGameClasses(factory, getLoadedGameClasses());
  RefPointer<BaseNode> root = loadScene(content::kHelpScenePath);
  auto* help = kind_cast<GHelpScene>(root.get());
  ASSERT_NE(help, nullptr);
  TabSceneNode* tabs = help->getTabScene();
  ButtonNode* prev = help->getButtonPrev();
  ButtonNode* next = help->getButtonNext();
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(prev, nullptr);
  ASSERT_NE(next, nullptr);
  const int32_t pages = tabs->getTabsCount();
  // Clients, wishes, colours, chains, the bin, the shop, staff, machines, music items, medals.
  EXPECT_EQ(pages, 10);
  for (int32_t i = 1; i <= pages; ++i) {
    SCOPED_TRACE(i);
    const std::string tab = "Tab" + std::to_string(i);
    ASSERT_NE(tabs->findChildByName(resultsName(tab.c_str()), 1), nullptr);
    ASSERT_NE(tabs->findChildByName(resultsName((tab + "Button").c_str()), 1), nullptr);
  }
  auto shown = [](const ButtonNode* button) { return button->isVisible() && button->getEnabled(); };

  CEventNodeSceneTransitionBegin arrival(nullptr, help, true);
  EXPECT_TRUE(help->onEvent(&arrival));
  EXPECT_EQ(tabs->getActiveTabIndex(), 0);
  EXPECT_FALSE(shown(prev));
  EXPECT_TRUE(shown(next));
  for (int32_t page = 1; page < pages; ++page) {
    SCOPED_TRACE(page);
    CEventNodeClickFinishedNotify click(next);
    help->onEvent(&click);
    EXPECT_EQ(tabs->getActiveTabIndex(), page);
    EXPECT_TRUE(tabs->getTab(page)->isVisible());
    EXPECT_TRUE(shown(prev));
    EXPECT_EQ(shown(next), page + 1 < pages);
  }
  for (int32_t page = pages - 2; page >= 0; --page) {
    CEventNodeClickFinishedNotify click(prev);
    help->onEvent(&click);
    EXPECT_EQ(tabs->getActiveTabIndex(), page);
  }
  EXPECT_FALSE(shown(prev));
  EXPECT_TRUE(shown(next));
}

}  // namespace
}  // namespace plimova
