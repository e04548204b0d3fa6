// clang-format off
// First: its unqualified "testing::" must not meet the game's own test namespace.
#include "tests/support/OpenGLContentTest.h"
// clang-format on

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/foundation/Vector3d.h"
#include "engine/widgets/TextNode.h"
#include "game/minigames/GMiniGameRoulScene.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "tests/game/minigames/MiniGameTestRig.h"

namespace plimova {
namespace {

using yvo::RefPointer;
using yvo::Vector3d;

constexpr uint32_t kRoulBackground = 0x000080u;
// The disc: sectors of 200 x 200 at (100, 100), so their centre is (200, 200).
constexpr float kDiscCentre = 200.0f;
// The result text's place, clear of the disc; every glyph is an 8 x 8 block.
constexpr int32_t kInfoLeft = 450;
constexpr int32_t kInfoTop = 40;

// The roulette drawn by the OpenGL driver into a real window: the seeded start angle decides
// where each sector lies, and the result text appears after the click.
class RoulDisplayTest : public yvo::test::OpenGLContentTest {
 protected:
  void SetUp() override {
    OpenGLContentTest::SetUp();
    if (HasFatalFailure()) return;
    putImage("fonts/Blocks.png", 16, 8,
             [](int32_t x, int32_t) { return x < 8 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
    std::string font =
        "<?xml version=\"1.0\"?>\n<Font Type=\"Bitmap\"><Texture Filename=\"Blocks.png\"/>"
        "<c c=\" \" r=\"8;0;16;8\"/>";
    for (char c : std::string("YOUWINLSER!")) {
      font += std::string("<c c=\"") + c + "\" r=\"0;0;8;8\"/>";
    }
    files->put("fonts/Blocks.zfnt", font + "</Font>");
    blocks = loadFont("fonts/Blocks.zfnt");
    ASSERT_NE(blocks.get(), nullptr);

    // Defaults: 20, 40 and 10, since no record is loaded.
    testing::loadMiniGameText<GMiniGameRoulScene>("levels/minigames/roul/MiniGameConfiguration.xml",
                                                  "<MiniGame/>");
    stage = std::make_unique<testing::MiniGameStage>(11);
    game = stage->makeGame<GMiniGameRoulScene>();
    yvo::BaseNode* scene = testing::addNamedNode(game, "Scene");
    testing::addNamedNode(scene, "Fg");
    info = testing::addNamedNode<yvo::TextNode>(scene, "InfoText");
    info->setFont(blocks.get());
    info->setPosition(Vector3d(kInfoLeft, kInfoTop, 0.0f));
    yvo::BaseNode* sectorNode = testing::addNamedNode(scene, "sectorNode");
    sectorNode->setPosition(Vector3d(100.0f, 100.0f, 0.0f));
    for (const char* name : {"c1", "c2", "c3"}) {
      auto* sector = testing::addNamedNode<GEllipseSectorNode>(sectorNode, name);
      sector->setBounds(Vector3d(200.0f, 200.0f, 0.0f));
    }
    game->OnLoaded();
    stage->show(game);
    game->start(GMiniGameStartParams{-1, nullptr});
  }

  void TearDown() override {
    stage.reset();
    blocks = nullptr;
    OpenGLContentTest::TearDown();
  }

  // The pixel 60 units out from the disc's centre at an angle from 12 o'clock, clockwise.
  static uint32_t discPixelAt(int32_t degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const int32_t x = static_cast<int32_t>(std::lround(kDiscCentre + 60.0 * std::sin(radians)));
    const int32_t y = static_cast<int32_t>(std::lround(kDiscCentre - 60.0 * std::cos(radians)));
    return pixelAt(x, y);
  }

  // Pixels of the result area, ten glyphs wide, that are not the background.
  static int32_t infoPixelsLit() {
    int32_t lit = 0;
    for (int32_t y = kInfoTop; y < kInfoTop + 8; ++y) {
      for (int32_t x = kInfoLeft; x < kInfoLeft + 80; ++x) {
        if (pixelAt(x, y) != kRoulBackground) ++lit;
      }
    }
    return lit;
  }

  RefPointer<yvo::IFont> blocks;
  std::unique_ptr<testing::MiniGameStage> stage;
  GMiniGameRoulScene* game = nullptr;
  yvo::TextNode* info = nullptr;
};

TEST_F(RoulDisplayTest, SectorsShowBlueGreenAndRedFromTheStartAngle) {
  drawFrame(game, yvo::Color(0xFF000080u));
  const int32_t start = game->getStartAngle();
  struct Probe {
    const char* label;
    int32_t degrees;
    uint32_t rgb;
  };
  // The middle of each sector: blue from 0 to 20 past the start, green to 40, red the rest.
  const Probe probes[] = {
      {"blue", start + 10, 0x0000FFu},
      {"green", start + 30, 0x00FF00u},
      {"red", start + 200, 0xFF0000u},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.label);
    expectNear(discPixelAt(p.degrees), p.rgb, 8);
  }
  // Outside the disc the background stays.
  EXPECT_EQ(pixelAt(static_cast<int32_t>(kDiscCentre) + 120, static_cast<int32_t>(kDiscCentre)),
            kRoulBackground);
}

TEST_F(RoulDisplayTest, TheClickWritesTheResultWhereTheTextWasBlank) {
  drawFrame(game, yvo::Color(0xFF000080u));
  EXPECT_EQ(infoPixelsLit(), 0);
  struct Case {
    const char* label;
    int32_t needlePastStart;
    int32_t glyphs;  // "YOU WIN!" is eight glyphs, "YOU LOSER!" ten
  };
  const Case cases[] = {{"inside green", 30, 8}, {"on red", 100, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    game->setNeedleAngle(game->getStartAngle() + c.needlePastStart);
    stage->press(game);
    EXPECT_FALSE(game->isSpinning());
    drawFrame(game, yvo::Color(0xFF000080u));
    EXPECT_GT(infoPixelsLit(), 0);
    for (int32_t glyph : {0, 7, 9}) {
      const uint32_t expected = glyph < c.glyphs ? 0xFFFFFFu : kRoulBackground;
      EXPECT_EQ(pixelAt(kInfoLeft + glyph * 8 + 4, kInfoTop + 4), expected) << glyph;
    }
    EXPECT_EQ(pixelAt(kInfoLeft + 3 * 8 + 4, kInfoTop + 4), kRoulBackground);  // the space
  }
}

}  // namespace
}  // namespace plimova
