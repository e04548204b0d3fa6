// The four built comics, opened over the map in the headless game as the level results and the
// map open them, and read to their end with the mouse: every page comes in turn, every text of
// it shows, the finished strip shows again with the replay control, and replay starts over.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/content/GContentContract.h"
#include "game/map/GMapScene.h"
#include "game/menus/GComicsScene.h"
#include "tests/game/map/BuiltMapTestRig.h"
#include "tests/support/LevelDriver.h"

namespace plimova {
namespace map_comics_content {

using yvo::BaseNode;

// Far more clicks than any comic has texts: a comic that never ends fails instead of hanging.
constexpr int32_t kClickLimit = 60;
// Frames without a change after which the comic waits for a click: longer than any page's or
// text's arrival or leaving.
constexpr int32_t kSettleFrames = 30;
constexpr int32_t kSettleLimit = 1000;

class MapComicsContentTest : public testing::BuiltMapTest<::testing::TestWithParam<int32_t>> {
 protected:
  // Past the first comic's act: its "NextButton" goes back to the map.
  void preparePlayer(yvo::CProfile& player) override { player.setInt("MaxUnlockedLevelIndex", 12); }

  // A press and release of the left button at a point of the screen, as the window gives them.
  void clickAt(float x, float y) {
    for (auto kind :
         {testing::ScriptInput::kMove, testing::ScriptInput::kDown, testing::ScriptInput::kUp}) {
      testing::ScriptInput input;
      input.kind = kind;
      input.x = static_cast<int32_t>(x);
      input.y = static_cast<int32_t>(y);
      testing::deliverInput(*ui(), input);
      frames(1);
    }
  }

  // The centre of the node on the screen.
  static std::pair<float, float> centreOf(const BaseNode* node) {
    const float* m = node->getAbsoluteTransform().data();
    return {m[12] + node->getBounds().x / 2, m[13] + node->getBounds().y / 2};
  }

  static BaseNode* sceneChild(BaseNode* comic, const char* name) {
    BaseNode* scene = comic->findChildByName(yvo::NameRegistry::intern(yvo::String("Scene")), 1);
    return scene ? scene->findChildByName(yvo::NameRegistry::intern(yvo::String(name)), 1)
                 : nullptr;
  }
};

TEST_P(MapComicsContentTest, ClicksReadTheComicToItsEndAndReplayStartsOver) {
  const int32_t number = GetParam();
  const char* path = content::kComicsScenePaths[number - 1];
  SCOPED_TRACE(path);
  const std::string file(path);
  auto* comic = yvo::kind_cast<GComicsScene>(map_->showModalFromFile(
      yvo::WString(std::u16string(file.begin(), file.end()).c_str()), false, -1, -1));
  ASSERT_NE(comic, nullptr) << path << " does not load as a comic";
  ASSERT_EQ(ui()->getTopScene(), comic);
  const std::vector<BaseNode*> pages = comic->getPages();
  ASSERT_GE(pages.size(), 2u);
  BaseNode* replay = sceneChild(comic, content::kComicReplayButton);
  ASSERT_NE(replay, nullptr);

  // Each click lands on the middle of the page being read; every frame notes what shows.
  std::vector<int32_t> pagesSeen;
  std::set<std::pair<int32_t, BaseNode*>> textsSeen;
  std::vector<size_t> textsOfPage(pages.size(), 0);
  auto note = [&] {
    const int32_t page = comic->getCurrentPage();
    if (page < 0 || page >= static_cast<int32_t>(pages.size())) return;
    if (pagesSeen.empty() || pagesSeen.back() != page) pagesSeen.push_back(page);
    textsOfPage[page] = comic->getParts().size();
    const int32_t part = comic->getCurrentPart();
    if (part >= 0 && part < static_cast<int32_t>(comic->getParts().size()) &&
        comic->getParts()[part]->isVisible())
      textsSeen.insert({page, comic->getParts()[part]});
  };
  // As a reader: until nothing has moved for a while, so every text has come and been read.
  auto settle = [&] {
    int32_t still = 0;
    for (int32_t i = 0; i < kSettleLimit && still < kSettleFrames; ++i) {
      const auto before = std::make_tuple(comic->getCurrentPage(), comic->getCurrentPart(),
                                          comic->isPageAppearing(), comic->isPageDisappearing());
      note();
      frames(1);
      still = before == std::make_tuple(comic->getCurrentPage(), comic->getCurrentPart(),
                                        comic->isPageAppearing(), comic->isPageDisappearing())
                  ? still + 1
                  : 0;
    }
  };
  settle();
  int32_t clicks = 0;
  while (!replay->isVisible() && clicks < kClickLimit) {
    const int32_t page = comic->getCurrentPage();
    ASSERT_GE(page, 0);
    ASSERT_LT(page, static_cast<int32_t>(pages.size()));
    const auto at = centreOf(pages[page]);
    clickAt(at.first, at.second);
    ++clicks;
    settle();
  }
  ASSERT_TRUE(replay->isVisible()) << "the comic is not over after " << clicks << " clicks";

  std::vector<int32_t> inOrder;
  for (size_t i = 0; i < pages.size(); ++i) inOrder.push_back(static_cast<int32_t>(i));
  EXPECT_EQ(pagesSeen, inOrder);
  size_t texts = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_GT(textsOfPage[i], 0u) << "page " << i + 1 << " has no text";
    texts += textsOfPage[i];
  }
  EXPECT_EQ(textsSeen.size(), texts) << "a text never showed";
  // The finished strip shows whole again.
  for (BaseNode* page : pages) EXPECT_TRUE(page->isVisible());

  // Replay, clicked where it stands, starts over from the first page alone.
  const auto at = centreOf(replay);
  clickAt(at.first, at.second);
  EXPECT_FALSE(replay->isVisible());
  EXPECT_EQ(comic->getCurrentPage(), 0);
  EXPECT_TRUE(pages[0]->isVisible());
  for (size_t i = 1; i < pages.size(); ++i) EXPECT_FALSE(pages[i]->isVisible());

  // Continue leaves the comic for the map.
  const auto next = centreOf(sceneChild(comic, content::kComicNextButton));
  clickAt(next.first, next.second);
  frames(kSettleFrames * 3);
  EXPECT_EQ(ui()->getTopScene(), map_);
}

INSTANTIATE_TEST_SUITE_P(Comics, MapComicsContentTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return "Comic" + std::to_string(info.param);
                         });

}  // namespace map_comics_content
}  // namespace plimova
