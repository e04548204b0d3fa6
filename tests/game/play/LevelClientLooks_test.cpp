// How the clients of the built first level look while it is played by hand: their wishes and
// their dances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ControlNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace client_looks {

using testing::LevelHarness;
using testing::ScriptInput;

constexpr uint32_t kDayLimitMs = 600000;

int32_t name(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

std::string text(int32_t id) {
  return yvo::NameRegistry::getName(id).c_str();
}

std::vector<ScriptInput> serveScript() {
  return testing::levelScript("serve");
}

std::vector<GClientNode*> clientsOf(GGameLevelScene* level) {
  std::vector<GClientNode*> clients;
  yvo::ControlNode* characters = level->getCharactersNode();
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    if (auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i))) {
      clients.push_back(client);
    }
  }
  return clients;
}

bool shownOnScreen(const yvo::BaseNode* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// The screen rectangle the sprite's quad covers: left, top, right, bottom.
struct Region {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool operator==(const Region& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

Region drawnRegion(yvo::SpriteNode* sprite) {
  const yvo::BatchQuad& quad = sprite->getQuad();
  Region region{quad.vertices[0].x, quad.vertices[0].y, quad.vertices[0].x, quad.vertices[0].y};
  for (const yvo::Vertex2D& v : quad.vertices) {
    region.left = std::min(region.left, v.x);
    region.top = std::min(region.top, v.y);
    region.right = std::max(region.right, v.x);
    region.bottom = std::max(region.bottom, v.y);
  }
  return region;
}

bool isDance(int32_t state) {
  for (const char* dance : {"Dance1", "Dance2", "Dance3"}) {
    if (state == name(dance)) return true;
  }
  return false;
}

TEST(LevelClientLooks, ADancersFigureMovesWhileSheDances) {
  const std::vector<ScriptInput> inputs = serveScript();
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(1)) << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  GClientNode* dancer = nullptr;
  while (!dancer && !harness.run(inputs, harness.getTime() + LevelHarness::kStep) &&
         harness.getTime() < kDayLimitMs) {
    for (GClientNode* client : clientsOf(level)) {
      if (isDance(client->getStartedState())) dancer = client;
    }
  }
  ASSERT_NE(dancer, nullptr) << "nobody danced";
  const int32_t dance = dancer->getStartedState();
  auto* figure = yvo::kind_cast<yvo::SpriteNode>(dancer->findChildByName(name("Figure"), 1));
  ASSERT_NE(figure, nullptr);
  // Half a second of her dance, a frame every step: her figure is drawn in several places.
  std::vector<Region> regions;
  for (int32_t frame = 0; frame < 25; ++frame) {
    harness.run(inputs, harness.getTime() + LevelHarness::kStep);
    ASSERT_EQ(dancer->getStartedState(), dance) << "at frame " << frame;
    Region region = drawnRegion(figure);
    bool seen = false;
    for (const Region& earlier : regions) seen |= earlier == region;
    if (!seen) regions.push_back(region);
  }
  EXPECT_GE(regions.size(), 5u) << text(dance) << " leaves her figure where it stands";
  // She dances on her spot: every drawn place stays over her feet.
  const float feetX = dancer->getAbsoluteTransform()[12];
  const float feetY = dancer->getAbsoluteTransform()[13];
  for (const Region& region : regions) {
    EXPECT_LT(region.left, feetX);
    EXPECT_GT(region.right, feetX);
    EXPECT_NEAR(region.bottom, feetY, 20.0f);
  }
}

// A heart that changes puffs out a copy of itself that fades and leaves: no copy stays drawn
// beside the client's hearts (five did, one per heart, from the moment she came in).
TEST(LevelClientLooks, AChangedHeartsCopyFadesAndLeaves) {
  const std::vector<ScriptInput> inputs = serveScript();
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(1)) << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  const int32_t effect = name("Heart051Effect");
  // Per client: when first seen, the most copies at once, the fewest a second after that.
  struct Seen {
    uint32_t since = 0;
    int32_t most = 0;
    int32_t fewestLater = 100;
  };
  std::map<GClientNode*, Seen> seen;
  while (!harness.run(inputs, harness.getTime() + LevelHarness::kStep) &&
         harness.getTime() < kDayLimitMs) {
    for (GClientNode* client : clientsOf(level)) {
      yvo::BaseNode* hearts = client->getHeartsNode();
      if (!hearts) continue;
      int32_t copies = 0;
      for (uint32_t i = 0; i < hearts->getChildCount(); ++i) {
        copies += hearts->getChild(i)->getName() == effect ? 1 : 0;
      }
      auto found = seen.find(client);
      if (found == seen.end()) found = seen.emplace(client, Seen{harness.getTime()}).first;
      found->second.most = std::max(found->second.most, copies);
      if (harness.getTime() > found->second.since + 1000) {
        found->second.fewestLater = std::min(found->second.fewestLater, copies);
      }
    }
  }
  ASSERT_FALSE(seen.empty());
  for (const auto& [client, record] : seen) {
    EXPECT_LE(record.most, 6);
    if (record.fewestLater != 100) {
      EXPECT_EQ(record.fewestLater, 0);
    }
  }
}

// Every item bubble a client shows while the first level is served carries the picture of the
// item it stands for, drawn over the bubble.
TEST(LevelClientLooks, EveryWishBubbleShowsItsResourcesIcon) {
  const std::vector<ScriptInput> inputs = serveScript();
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(1)) << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  int32_t checked = 0;
  while (!harness.run(inputs, harness.getTime() + LevelHarness::kStep) &&
         harness.getTime() < kDayLimitMs) {
    for (GClientNode* client : clientsOf(level)) {
      yvo::BaseNode* icons = client->getIconsNode();
      ASSERT_NE(icons, nullptr);
      ClientWishList* wish = client->getCurrentWish();
      for (uint32_t i = 0; i < static_cast<uint32_t>(content::kWishItemIcons); ++i) {
        yvo::BaseNode* bubble = i < icons->getChildCount() ? icons->getChild(i) : nullptr;
        ASSERT_NE(bubble, nullptr);
        if (!shownOnScreen(bubble)) continue;
        SCOPED_TRACE(text(client->getName()) + " bubble " + std::to_string(i) + " at " +
                     std::to_string(harness.getTime()) + " ms");
        auto* picture =
            yvo::kind_cast<yvo::SpriteNode>(bubble->findChildByName(name(content::kWishIcon), 1));
        ASSERT_NE(picture, nullptr) << "a bubble without a picture";
        EXPECT_TRUE(shownOnScreen(picture));
        // Deeper is drawn later: the picture lies over its bubble, never under it.
        EXPECT_GT(picture->getAbsoluteTransform()[14], bubble->getAbsoluteTransform()[14]);
        const yvo::CAtlasTexture* texture = picture->getAtlasTexture();
        ASSERT_NE(texture, nullptr);
        // Before a pick the bubbles stand for the wish's items in order.
        if (client->getChosenItem() == -1 && wish && i < wish->children.size()) {
          ResourceConfig* resource =
              level->getObjectConfigurations()->findResource(wish->children[i]->name);
          ASSERT_NE(resource, nullptr);
          std::string expected = std::string(content::kItemIconsFolder) +
                                 yvo::String(resource->iconName.c_str()).c_str() + ".png";
          EXPECT_EQ(std::string(yvo::String(texture->getName().c_str()).c_str()), expected);
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace client_looks
}  // namespace plimova
