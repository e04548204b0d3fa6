// The built map's tutorial as a player who has just won 1.1 meets it in the headless game: what
// each hint's window shows, and what its arrow at the next level draws over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/RenderEntry.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapScene.h"
#include "game/tutorial/GTutorialController.h"
#include "tests/game/map/BuiltMapTestRig.h"

namespace plimova {
namespace map_tutorial_content {

using yvo::BaseNode;

struct Box {
  float left, top, right, bottom;
  bool meets(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// Where the node draws: its absolute placement and its bounds, scaled as it is drawn.
Box drawnBox(const BaseNode* node) {
  const float* m = node->getAbsoluteTransform().data();
  const yvo::Vector3d size = node->getBounds();
  return {m[12], m[13], m[12] + size.x * m[0], m[13] + size.y * m[5]};
}

bool within(const BaseNode* node, const BaseNode* root) {
  for (; node; node = node->getParent())
    if (node == root) return true;
  return false;
}

std::string nameOf(const BaseNode* node) {
  return yvo::NameRegistry::getName(node->getName()).c_str();
}

class MapTutorialContentTest : public testing::BuiltMapTest<> {
 protected:
  void preparePlayer(yvo::CProfile& player) override {
    player.setInt("LevelIndex", 2);
    player.setInt("MaxUnlockedLevelIndex", 1);
    player.setInt("LastCompletedLevelIndex", 1);
  }

  // Runs the map until the tutorial shows the hint, its window come in.
  bool reachHint(int32_t index) {
    GTutorialController* tutorial = map_->getTutorial();
    for (int32_t i = 0; i < 1000 && tutorial && tutorial->getHintIndex() < index; ++i) frames(1);
    frames(25);
    return tutorial && tutorial->getHintIndex() == index;
  }

  // What the map draws, in its order.
  yvo::RenderList drawn() {
    yvo::RenderList list;
    map_->collectRenderables(list);
    yvo::sortRenderEntries(list, true);
    return list;
  }
};

// Each hint's window keeps its left part for the heroine, and she stands there, drawn over the
// window's panel: the part is never an empty frame.
TEST_F(MapTutorialContentTest, EveryHintShowsTheHeroineInTheWindowsLeftPart) {
  GTutorialController* tutorial = map_->getTutorial();
  ASSERT_NE(tutorial, nullptr) << "no map tutorial for a player who has just won 1.1";
  for (int32_t index = 0; index < 2; ++index) {
    SCOPED_TRACE("hint " + std::to_string(index));
    ASSERT_TRUE(reachHint(index));
    BaseNode* window = tutorial->getWindow();
    BaseNode* heroine = tutorial->getHeroine();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(heroine, nullptr);
    ASSERT_NE(tutorial->getWindowText(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(heroine->isVisible());
    const Box frame = drawnBox(window);
    const Box text = drawnBox(tutorial->getWindowText());
    const Box her = drawnBox(heroine);
    // Left of the text, inside the frame, her feet on the panel.
    EXPECT_GE(her.left, frame.left);
    EXPECT_LE(her.right, text.left);
    EXPECT_GT(her.bottom, frame.top);
    EXPECT_LE(her.bottom, frame.bottom);
    const yvo::RenderList list = drawn();
    size_t panel = list.size();
    size_t shown = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      if (panel == list.size() && within(list[i].node, window)) panel = i;
      if (within(list[i].node, heroine)) shown = i;
    }
    ASSERT_LT(panel, list.size()) << "the window is not drawn";
    ASSERT_LT(shown, list.size()) << "the heroine is not drawn";
    EXPECT_GT(shown, panel);
  }
}

// The second hint's arrow points down at 1.2, the level it names. Resting on a level opens that
// level's panel over the row; every panel that reaches the arrow is drawn over it, so the arrow
// never hides the act, the level or the goals.
TEST_F(MapTutorialContentTest, TheArrowPointsAtTheNextLevelAndEveryLevelsPanelCoversIt) {
  GTutorialController* tutorial = map_->getTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(reachHint(1));
  BaseNode* arrows = tutorial->getArrowLayer();
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->getChildCount(), 1u);
  BaseNode* arrow = arrows->getChild(0);
  ASSERT_TRUE(arrow->isVisible());
  ASSERT_GE(arrow->getChildCount(), 1u);
  BaseNode* picture = arrow->getChild(0);
  // Its tip is the arrow's own point: over 1.2, just above its top.
  const auto& buttons = map_->getLevelButtons();
  ASSERT_GE(buttons.size(), 3u);
  const Box next = drawnBox(buttons[1]);
  const Box tip = drawnBox(arrow);
  EXPECT_GT(tip.left, next.left);
  EXPECT_LT(tip.left, next.right);
  EXPECT_LE(tip.top, next.top);
  EXPECT_GE(tip.top, next.top - 40.0f);
  const Box pointer = drawnBox(picture);

  BaseNode* hint = map_->getHintNode();
  ASSERT_NE(hint, nullptr);
  std::vector<bool> reaches(buttons.size(), false);
  for (uint32_t slot = 0; slot < buttons.size(); ++slot) {
    SCOPED_TRACE("the panel of slot " + std::to_string(slot));
    map_->showHint(slot, slot);
    frames(25);
    ASSERT_TRUE(hint->isVisible());
    const yvo::RenderList list = drawn();
    size_t arrowAt = list.size();
    for (size_t i = 0; i < list.size(); ++i)
      if (within(list[i].node, arrow)) arrowAt = i;
    ASSERT_LT(arrowAt, list.size()) << "the arrow is not drawn";
    for (size_t i = 0; i < list.size(); ++i) {
      if (!within(list[i].node, hint) || !drawnBox(list[i].node).meets(pointer)) continue;
      reaches[slot] = true;
      EXPECT_GT(i, arrowAt) << "the arrow is drawn over the panel's " << nameOf(list[i].node);
    }
    map_->hideHint();
    frames(25);
  }
  // Not least 1.2's own, the panel a player resting on the level the arrow names opens.
  EXPECT_TRUE(reaches[1]);
}

}  // namespace map_tutorial_content
}  // namespace plimova
