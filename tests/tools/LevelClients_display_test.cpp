// The first level of the built content played by hand and drawn by the OpenGL driver: what a
// player sees of the clients' wishes and dances. Pictures are kept in the preview folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ControlNode.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "tests/support/LevelHarness.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
namespace level_clients {

using testing::LevelHarness;
using testing::SceneShotRig;
using testing::ScriptInput;

std::vector<ScriptInput> serveScript() {
  return testing::levelScript("serve");
}

int32_t channel(uint32_t rgb, int shift) {
  return static_cast<int32_t>((rgb >> shift) & 0xFF);
}

// Whether the pixel is the dance icon's note colour, within a shade.
bool isNoteColour(uint32_t rgb) {
  return std::abs(channel(rgb, 16) - 0xB0) < 40 && std::abs(channel(rgb, 8) - 0x5C) < 40 &&
         std::abs(channel(rgb, 0) - 0xE0) < 40;
}

TEST(LevelClientsDisplay, AWaitingDancersBubbleShowsTheDanceNote) {
  SceneShotRig rig;
  SceneShotRig::registerAllGameClasses();
  rig.open({});
  ASSERT_TRUE(rig.driver);
  LevelHarness harness(YVO_ASSETS_DIR, rig.driver.get());
  // Only the frames kept below are looked at: the others are gathered, one in four drawn.
  harness.drawOneFrameIn(4);
  ASSERT_TRUE(harness.start(1)) << harness.getError();
  const std::vector<ScriptInput> inputs = serveScript();
  // The first client has come in and waits at the door with her wish.
  harness.run(inputs, 1060);
  GClientNode* client = nullptr;
  yvo::ControlNode* characters = harness.getLevel()->getCharactersNode();
  for (uint32_t i = 0; i < characters->getChildCount() && !client; ++i)
    client = yvo::kind_cast<GClientNode>(characters->getChild(i));
  ASSERT_NE(client, nullptr);
  yvo::BaseNode* bubble = client->getIconsNode()->getChild(0);
  auto* note = yvo::kind_cast<yvo::SpriteNode>(
      bubble->findChildByName(yvo::NameRegistry::intern(content::kWishIcon), 1));
  ASSERT_NE(note, nullptr);
  ASSERT_TRUE(harness.drawFrame(rig.driver.get()));
  auto frame = yvo::RefPointer<yvo::CSoftwareImage>::adopt(rig.driver->takeScreenshot());
  ASSERT_TRUE(frame);
  SceneShotRig::keep(frame.get(), "Level1Wish");
  const yvo::BatchQuad& quad = note->getQuad();
  int32_t notePixels = 0, total = 0;
  for (int32_t y = static_cast<int32_t>(quad.vertices[0].y);
       y < static_cast<int32_t>(quad.vertices[2].y); ++y) {
    for (int32_t x = static_cast<int32_t>(quad.vertices[0].x);
         x < static_cast<int32_t>(quad.vertices[2].x); ++x, ++total) {
      if (x < 0 || y < 0 || x >= frame->getWidth() || y >= frame->getHeight()) continue;
      notePixels += isNoteColour(
          frame->getPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)).color & 0xFFFFFFu);
    }
  }
  EXPECT_GT(total, 400);
  EXPECT_GT(notePixels, 40) << "the bubble shows no note";
  // Further on: dancers on their pads, a client paying; kept for a person to look at.
  for (uint32_t at : {9000u, 11000u, 20000u, 30000u}) {
    harness.run(inputs, at);
    ASSERT_TRUE(harness.drawFrame(rig.driver.get()));
    auto later = yvo::RefPointer<yvo::CSoftwareImage>::adopt(rig.driver->takeScreenshot());
    if (later) SceneShotRig::keep(later.get(), "Level1At" + std::to_string(at));
  }
}

}  // namespace level_clients
}  // namespace plimova
