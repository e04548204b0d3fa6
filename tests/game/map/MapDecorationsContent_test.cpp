// The built map, opened in the headless game: its balloons, gulls, waves and jumping rows come
// alive through the game's own loaders and classes, and stay off what the player clicks and
// reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/RenderEntry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/map/GBaloonNode.h"
#include "game/map/GCarNode.h"
#include "game/map/GCircularBirdNode.h"
#include "game/map/GCircularMovableNode.h"
#include "game/map/GJumpingRowNode.h"
#include "game/map/GMapScene.h"
#include "game/map/GPathMovableNode.h"
#include "game/map/GWaveNode.h"
#include "tests/game/map/BuiltMapTestRig.h"

namespace plimova {
namespace map_decorations_content {

using yvo::BaseNode;

int32_t idOf(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

BaseNode* child(BaseNode* node, const char* name) {
  return node ? node->findChildByName(idOf(name), 1) : nullptr;
}

template <typename Node>
std::vector<Node*> allOf(BaseNode* root) {
  std::vector<Node*> found;
  std::function<void(BaseNode*)> walk = [&](BaseNode* node) {
    if (auto* kind = yvo::kind_cast<Node>(node)) found.push_back(kind);
    for (uint32_t i = 0; i < node->getChildCount(); ++i) walk(node->getChild(i));
  };
  if (root) walk(root);
  return found;
}

bool hittable(BaseNode* root) {
  if (root->canBeHit()) return true;
  for (uint32_t i = 0; i < root->getChildCount(); ++i)
    if (hittable(root->getChild(i))) return true;
  return false;
}

struct Box {
  float left, top, right, bottom;
  bool meets(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

std::string text(const Box& b) {
  return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ") - (" +
         std::to_string(b.right) + ", " + std::to_string(b.bottom) + ")";
}

float absoluteX(const BaseNode* n) {
  return n->getAbsoluteTransform()[12];
}
float absoluteY(const BaseNode* n) {
  return n->getAbsoluteTransform()[13];
}
float absoluteZ(const BaseNode* n) {
  return n->getAbsoluteTransform()[14];
}

// A control's rectangle on the map.
Box boxOf(const BaseNode* n) {
  const yvo::Vector3d size = n->getBounds();
  return {absoluteX(n), absoluteY(n), absoluteX(n) + size.x, absoluteY(n) + size.y};
}

class MapDecorationsContentTest : public testing::BuiltMapTest<> {
 protected:
  void SetUp() override {
    BuiltMapTest::SetUp();
    if (HasFatalFailure()) return;
    scene_ = child(map_, "Scene");
    ASSERT_NE(scene_, nullptr);
  }

  // What a balloon must never cross: every button, the hint wherever a level button shows it,
  // and the corridor the results star flies down to the row.
  std::vector<std::pair<std::string, Box>> keepOut() const {
    std::vector<std::pair<std::string, Box>> boxes;
    BaseNode* row = child(scene_, "LevelButtons");
    BaseNode* acts = child(scene_, "ActButtons");
    for (BaseNode* group : {row, acts}) {
      for (uint32_t i = 0; group && i < group->getChildCount(); ++i)
        boxes.push_back({"button", boxOf(group->getChild(i))});
    }
    for (const char* name : {"PlayButton", "BackButton"})
      boxes.push_back({name, boxOf(child(scene_, name))});
    BaseNode* panel = child(child(scene_, "Hint"), "Panel");
    for (uint32_t i = 0; row && panel && i < row->getChildCount(); ++i) {
      const BaseNode* button = row->getChild(i);
      const float x = absoluteX(button) + panel->getPosition().x;
      const float y = absoluteY(button) + panel->getPosition().y;
      boxes.push_back({"hint", {x, y, x + 220.0f, y + 150.0f}});
    }
    boxes.push_back({"star's flight", {180.0f, 80.0f, 890.0f, 712.0f}});
    return boxes;
  }

  BaseNode* scene_ = nullptr;
};

TEST_F(MapDecorationsContentTest, EachDecorationClassIsOnTheMapAndNoneTakesAClick) {
  BaseNode* bg = child(scene_, "Bg");
  const auto balloons = allOf<GBaloonNode>(bg);
  const auto birds = allOf<GCircularBirdNode>(bg);
  const auto waves = allOf<GWaveNode>(bg);
  const auto rows = allOf<GJumpingRowNode>(bg);
  EXPECT_GE(balloons.size(), 2u);
  EXPECT_GE(birds.size(), 2u);
  EXPECT_GE(waves.size(), 4u);
  EXPECT_GE(rows.size(), 1u);
  std::vector<BaseNode*> all(balloons.begin(), balloons.end());
  all.insert(all.end(), birds.begin(), birds.end());
  all.insert(all.end(), waves.begin(), waves.end());
  all.insert(all.end(), rows.begin(), rows.end());
  for (BaseNode* node : all) {
    EXPECT_FALSE(hittable(node)) << yvo::NameRegistry::getName(node->getName()).c_str();
  }
  for (GBaloonNode* b : balloons) {
    // A life long enough to be seen, fading out at its end, short enough to keep its depth
    // (a hundredth per millisecond left) under the map's next layer.
    EXPECT_GT(b->lifeTime, b->disappearTime);
    EXPECT_GT(b->disappearTime, 0);
    EXPECT_LT(b->lifeTime, 40000);
    EXPECT_LT(b->yVelocityRange.x, 0.0f);
    EXPECT_LT(b->yVelocityRange.y, 0.0f);
  }
  for (GWaveNode* w : waves) {
    // A wave without a life stays transparent; one shorter than its two fades never shows whole.
    EXPECT_GT(w->lifeTime, 2600);
    ASSERT_NE(w->getWave(), nullptr);
    EXPECT_NE(w->getWave()->getState(idOf("Normal")), nullptr);
  }
  for (GJumpingRowNode* r : rows) {
    EXPECT_GE(r->getJumpers().size(), 2u);
    // Hops go up and come down within a few dozen units.
    EXPECT_LT(r->velocityYRange.x, 0.0f);
    EXPECT_GT(r->accelYRange.x, 0.0f);
    const float v = std::max(-r->velocityYRange.x, -r->velocityYRange.y);
    EXPECT_LT(v * v / (2.0f * std::min(r->accelYRange.x, r->accelYRange.y)), 40.0f);
    for (uint32_t i = 0; i < r->getJumpers().size(); ++i) {
      BaseNode* jumper = r->getJumpers()[i].node.get();
      bool acts = false;
      for (uint32_t c = 0; c < jumper->getChildCount(); ++c)
        acts = acts || jumper->getChild(c)->getState(idOf("Action")) != nullptr;
      EXPECT_TRUE(acts) << "a jumper of the row plays no \"Action\"";
    }
  }
}

TEST_F(MapDecorationsContentTest, ACircularMoverInTheSceneFileSailsItsChild) {
  std::ifstream file(std::string(YVO_ASSETS_DIR) + "/scenes/MapScene.zscn", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  EXPECT_NE(bytes.str().find("GCircularMovableNode"), std::string::npos);
  const auto movers = allOf<GCircularMovableNode>(child(scene_, "Bg"));
  ASSERT_FALSE(movers.empty());
  for (GCircularMovableNode* mover : movers) {
    EXPECT_FALSE(hittable(mover));
    BaseNode* movable = mover->getMovable();
    ASSERT_NE(movable, nullptr) << "the mover found no child of its name";
    const yvo::Vector3d before = movable->getPosition();
    frames(25, 20);
    const yvo::Vector3d after = movable->getPosition();
    EXPECT_TRUE(before.x != after.x || before.y != after.y)
        << "the child stood at (" << before.x << ", " << before.y << ") half a second on";
    // On the sea, under the level buttons.
    EXPECT_GE(absoluteY(movable), 600.0f);
    EXPECT_LT(absoluteZ(movable), 10.0f);
  }
}

TEST_F(MapDecorationsContentTest, GullsFlyTheirTemplateTurningAndFlapping) {
  const auto birds = allOf<GCircularBirdNode>(child(scene_, "Bg"));
  ASSERT_FALSE(birds.empty());
  std::vector<yvo::Vector3d> before;
  for (GCircularBirdNode* b : birds) {
    ASSERT_NE(b->getBird(), nullptr) << "no bird made from its template";
    before.push_back(b->getBird()->getPosition());
  }
  // Long enough for every gull to turn and to flap at least once (every 4 to 7 s).
  std::vector<bool> flapped(birds.size(), false);
  for (int32_t step = 0; step < 400; ++step) {
    frames(1, 20);
    for (size_t i = 0; i < birds.size(); ++i) {
      const yvo::NodeState* state = birds[i]->getBird()->getCurrentState();
      const std::string name =
          state ? yvo::NameRegistry::getName(state->getNameId()).c_str() : std::string();
      if (name.size() > 5 && name.compare(name.size() - 5, 5, "_Flap") == 0) flapped[i] = true;
    }
  }
  for (size_t i = 0; i < birds.size(); ++i) {
    BaseNode* bird = birds[i]->getBird();
    EXPECT_NE(bird->getPosition().x, before[i].x);
    EXPECT_NE(bird->getCurrentState(), nullptr) << "the gull never took a direction";
    EXPECT_TRUE(flapped[i]) << "gull " << i << " never flapped";
    // Drawn under the level buttons, which stand at depth 10.
    EXPECT_LT(absoluteZ(bird), 10.0f);
  }
}

TEST_F(MapDecorationsContentTest, WavesFadeInAndRowsHopUnderTheButtons) {
  BaseNode* bg = child(scene_, "Bg");
  const auto waves = allOf<GWaveNode>(bg);
  const auto rows = allOf<GJumpingRowNode>(bg);
  ASSERT_FALSE(waves.empty());
  ASSERT_FALSE(rows.empty());
  std::vector<bool> hopped(rows.size(), false);
  for (int32_t step = 0; step < 300; ++step) {
    frames(1, 20);
    for (size_t r = 0; r < rows.size(); ++r) {
      const auto& jumpers = rows[r]->getJumpers();
      for (uint32_t i = 0; i < jumpers.size(); ++i)
        hopped[r] = hopped[r] || jumpers[i].node->getPosition().y < -1.0f;
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_TRUE(hopped[r]) << "row " << r << " never hopped in 6 s";
    EXPECT_LT(absoluteZ(rows[r]), 10.0f);
  }
  // Six seconds in, every wave has faded in (its last fade-in tick comes just before the end of
  // the fade) and still lies on the sea, under the buttons.
  for (GWaveNode* w : allOf<GWaveNode>(bg)) {
    EXPECT_GE(w->getTintColor().getAlpha(), 240u);
    EXPECT_LT(absoluteZ(w), 10.0f);
    EXPECT_GE(absoluteX(w), 0.0f);
    EXPECT_LE(absoluteX(w), 1024.0f);
    EXPECT_GE(absoluteY(w), 560.0f) << "a wave off the sea";
  }
  EXPECT_EQ(allOf<GWaveNode>(bg).size(), waves.size());
}

TEST_F(MapDecorationsContentTest, BalloonsRiseClearOfTheButtonsTheHintAndTheStarThenGo) {
  BaseNode* bg = child(scene_, "Bg");
  const auto balloons = allOf<GBaloonNode>(bg);
  ASSERT_FALSE(balloons.empty());
  const auto boxes = keepOut();
  std::vector<float> startY;
  for (GBaloonNode* b : balloons) startY.push_back(absoluteY(b));
  bool risen = false;
  // Their whole lives, at the map's own pace; a balloon is about 20 by 34 units at its largest.
  for (int32_t step = 0; step < 1300 && !allOf<GBaloonNode>(bg).empty(); ++step) {
    frames(1, 30);
    const auto alive = allOf<GBaloonNode>(bg);
    for (size_t i = 0; i < alive.size(); ++i) {
      const float x = absoluteX(alive[i]);
      const float y = absoluteY(alive[i]);
      const Box balloon{x - 10.0f, y - 10.0f, x + 10.0f, y + 24.0f};
      for (const auto& box : boxes) {
        ASSERT_FALSE(balloon.meets(box.second)) << "a balloon at " << text(balloon) << " over the "
                                                << box.first << " " << text(box.second);
      }
      // Over every walker (depth = map y) and under the tutorial window.
      EXPECT_GT(absoluteZ(alive[i]), 560.0f);
      EXPECT_LT(absoluteZ(alive[i]), 1000.0f);
    }
    if (step == 200) {
      for (size_t i = 0; i < balloons.size(); ++i)
        risen = risen || absoluteY(balloons[i]) < startY[i] - 20.0f;
    }
  }
  EXPECT_TRUE(risen);
  EXPECT_TRUE(allOf<GBaloonNode>(bg).empty()) << "balloons outlived their lives";
}

bool within(const BaseNode* node, const BaseNode* root) {
  for (; node; node = node->getParent())
    if (node == root) return true;
  return false;
}

TEST_F(MapDecorationsContentTest, WalkersAreDrawnUnderTheButtonsTheHintAndTheStar) {
  BaseNode* bg = child(scene_, "Bg");
  BaseNode* hint = child(scene_, "Hint");
  BaseNode* effects = child(scene_, "Effects");
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(effects, nullptr);
  std::vector<const BaseNode*> controls;
  for (const char* name : {"LevelButtons", "ActButtons", "PlayButton", "BackButton"})
    controls.push_back(child(scene_, name));
  controls.push_back(hint);
  std::vector<BaseNode*> walkers;
  for (int32_t step = 0; step < 200; ++step) {
    frames(1, 30);
    // As a hovered level button shows it, over the streets below the row.
    hint->setVisible(true);
    walkers.clear();
    for (GPathMovableNode* w : allOf<GPathMovableNode>(bg)) walkers.push_back(w);
    for (GCarNode* c : allOf<GCarNode>(bg)) walkers.push_back(c);
    // What the map's manager draws, in its order.
    yvo::RenderList list;
    map_->collectRenderables(list);
    yvo::sortRenderEntries(list, true);
    size_t firstControl = list.size();
    for (size_t i = 0; i < list.size() && firstControl == list.size(); ++i) {
      for (const BaseNode* control : controls)
        if (within(list[i].node, control)) firstControl = i;
    }
    ASSERT_LT(firstControl, list.size()) << "no button drawn";
    // The star flies in "Effects", over the buttons.
    ASSERT_GT(absoluteZ(effects), list[firstControl].z);
    for (size_t i = firstControl; i < list.size(); ++i) {
      for (BaseNode* walker : walkers) {
        // An entry draws a walker when it is the walker, a part of it, or a group holding it.
        const bool drawsIt = within(list[i].node, walker) || within(walker, list[i].node);
        ASSERT_FALSE(drawsIt) << "a walker at " << absoluteX(walker) << ", " << absoluteY(walker)
                              << " drawn after a control, at depth " << list[i].z;
      }
    }
  }
  EXPECT_GE(walkers.size(), 10u) << "the streets are empty";
}

}  // namespace map_decorations_content
}  // namespace plimova
