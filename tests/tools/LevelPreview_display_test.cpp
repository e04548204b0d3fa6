/*
 * Draws one level preview frame for the whole suite, keeps it, and checks its pixels against
 * colours read from the generators' source tables and against the preview's layout: the floor's
 * shading, the pad rings, the client tints, and the money text's fill and outline. SetUpTestSuite
 * must run first, because every test reads the shared static frame through pixel(). pixel()
 * returns 0 outside the image, so neighbourhood scans near an edge stay in bounds. Colours are
 * compared as 0xRRGGBB, with alpha masked off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/foundation/RefCounted.h"
#include "engine/video/CSoftwareImage.h"
#include "game/level/GameNames.h"
#include "tools/preview/CLevelPreview.h"

namespace plimova {
namespace {

using yvo::CSoftwareImage;
using yvo::RefPointer;
using yvo::Vector2d;

// Reads the whole table file into one string. A table that cannot be opened reads as empty, so a
// search in it then finds nothing.
std::string readSourceTable(const char* name) {
  std::ifstream in(std::string(YVO_ASSETS_SOURCE) + "/tables/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A colour of the generators' tables, as 0xRRGGBB.
uint32_t tableColor(const char* table, const std::string& pattern) {
  const std::string text = readSourceTable(table);
  std::smatch match;
  // 0xFFFFFFFF marks "not found": a parsed six-digit hex value fits in 24 bits, so it can never
  // equal this.
  if (!std::regex_search(text, match, std::regex(pattern))) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(std::stoul(match[1].str(), nullptr, 16));
}

int channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

// The largest difference of any one channel. For example, 0x102030 against 0x152018 gives max(5,
// 0, 24) = 24.
int colorDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    worst = std::max(worst, std::abs(channel(a, shift) - channel(b, shift)));
  return worst;
}

// Whether a shaded pixel is the tint: its channels in the tint's proportions (a light grey
// under a tint keeps them, only darker or lighter).
bool hasTintHue(uint32_t pixel, uint32_t tint) {
  const int top = std::max({channel(pixel, 16), channel(pixel, 8), channel(pixel, 0)});
  const int tintTop = std::max({channel(tint, 16), channel(tint, 8), channel(tint, 0)});
  // A pixel whose brightest channel is below 90 is too dark to judge a hue from, so it never
  // counts as the tint.
  if (top < 90) return false;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double have = channel(pixel, shift) / static_cast<double>(top);
    const double want = channel(tint, shift) / static_cast<double>(tintTop);
    // Each channel is divided by its colour's brightest channel, so brightness drops out. Tint
    // 0x00C4D0 gives (0, 0.94, 1.0), and the darker 0x006268 gives (0, 0.94, 1.0) too and matches.
    // Grey 0x808080 gives (1, 1, 1) and fails on red.
    if (std::fabs(have - want) > 0.12) return false;
  }
  return true;
}

class LevelPreviewDisplayTest : public ::testing::Test {
 protected:
  // If any ASSERT here fails, frame stays null, and every test's SetUp then fails on it instead of
  // reading a missing image.
  static void SetUpTestSuite() {
    preview = new CLevelPreview();
    ASSERT_TRUE(preview->open());
    ASSERT_TRUE(preview->load(YVO_ASSETS_DIR));
    ASSERT_TRUE(preview->drawFrame());
    // Kept in the build folder for a person to look at.
    ASSERT_TRUE(preview->saveScreenshot(YVO_PREVIEW_PNG));
    frame = preview->takeScreenshot();
  }

  static void TearDownTestSuite() {
    // The screenshot is released through its reference count, not deleted.
    if (frame) frame->release();
    frame = nullptr;
    delete preview;
    preview = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->getWidth(), CLevelPreview::kWidth);
    ASSERT_EQ(frame->getHeight(), CLevelPreview::kHeight);
  }

  static uint32_t pixel(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= frame->getWidth() || y >= frame->getHeight()) return 0;
    // Alpha is dropped so that pixels compare directly with 0xRRGGBB table values.
    return frame->getPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)).color & 0xFFFFFFu;
  }

  // Whether some pixel within the radius of the point has the tint's hue.
  static bool tintNear(const Vector2d& point, uint32_t tint, int32_t radius) {
    // Scans a square of side 2·radius+1, which is 25 pixels for radius 2. A single matching pixel
    // is enough.
    const int32_t cx = static_cast<int32_t>(point.x);
    const int32_t cy = static_cast<int32_t>(point.y);
    for (int32_t y = cy - radius; y <= cy + radius; ++y)
      for (int32_t x = cx - radius; x <= cx + radius; ++x)
        if (hasTintHue(pixel(x, y), tint)) return true;
    return false;
  }

  static CLevelPreview* preview;
  static CSoftwareImage* frame;
};

CLevelPreview* LevelPreviewDisplayTest::preview = nullptr;
CSoftwareImage* LevelPreviewDisplayTest::frame = nullptr;

TEST_F(LevelPreviewDisplayTest, FloorShowsTheSettingsFloorColours) {
  // The planks run from the floor colour at the top left to its dark shade at the bottom right.
  const uint32_t light = tableColor("palette.py", R"re("floor": "([0-9A-F]{6})")re");
  const uint32_t dark = tableColor("palette.py", R"re("floor_dark": "([0-9A-F]{6})")re");
  ASSERT_NE(light, 0xFFFFFFFFu);
  ASSERT_NE(dark, 0xFFFFFFFFu);
  // A pixel counts as floor when each channel lies between the light and dark values, widened by 3
  // on each side to allow for shading.
  auto onFloor = [&](uint32_t rgb) {
    for (int shift = 0; shift <= 16; shift += 8) {
      const int low = std::min(channel(light, shift), channel(dark, shift)) - 3;
      const int high = std::max(channel(light, shift), channel(dark, shift)) + 3;
      if (channel(rgb, shift) < low || channel(rgb, shift) > high) return false;
    }
    return true;
  };
  // Empty stretches of floor, top left, middle and bottom right; seams run between planks.
  struct FloorBox {
    int32_t left, top;
  };
  for (const FloorBox& box : {FloorBox{240, 250}, FloorBox{560, 300}, FloorBox{760, 700}}) {
    int32_t on = 0, total = 0;
    for (int32_t y = box.top; y < box.top + 40; ++y)
      for (int32_t x = box.left; x < box.left + 80; ++x, ++total) on += onFloor(pixel(x, y));
    // More than 85% of the 80×40 = 3200 pixels, that is over 2720, must be floor. The seams
    // between planks account for the rest.
    EXPECT_GT(on, total * 85 / 100)
        << box.left << "," << box.top << std::hex << " " << pixel(box.left, box.top);
  }
  // Lighter where the light comes from.
  EXPECT_GT(channel(pixel(250, 255), 16), channel(pixel(790, 705), 16));
  // The wall above is not floor.
  EXPECT_FALSE(onFloor(pixel(600, 150)));
}

TEST_F(LevelPreviewDisplayTest, EveryOwnedPadIsRingedInItsColour) {
  const auto& layout = preview->getLayout();
  // Exactly two pads are required, since 1 - i must name the other pad.
  ASSERT_EQ(layout.padRings.size(), 2u);
  for (size_t i = 0; i < layout.padRings.size(); ++i) {
    const uint32_t tint = clientColorValue(layout.padColors[i]) & 0xFFFFFFu;
    EXPECT_TRUE(tintNear(layout.padRings[i], tint, 2)) << "pad " << i;
    // Not the other pad's colour: each ring is its own.
    const uint32_t other = clientColorValue(layout.padColors[1 - i]) & 0xFFFFFFu;
    EXPECT_FALSE(tintNear(layout.padRings[i], other, 2)) << "pad " << i;
  }
}

TEST_F(LevelPreviewDisplayTest, ClientTopsShowEachOfTheFiveTints) {
  const auto& layout = preview->getLayout();
  ASSERT_EQ(layout.clientTops.size(), 5u);
  // Colours run from 1 to 5, while clientTops is indexed from 0.
  for (int32_t color = 1; color <= 5; ++color) {
    const Vector2d& top = layout.clientTops[color - 1];
    EXPECT_TRUE(tintNear(top, clientColorValue(color) & 0xFFFFFFu, 3)) << "colour " << color;
    for (int32_t other = 1; other <= 5; ++other) {
      if (other == color) continue;
      EXPECT_FALSE(tintNear(top, clientColorValue(other) & 0xFFFFFFu, 3))
          << "colour " << color << " shows " << other;
    }
  }
  // Colour 5 keeps its value and shows as the turquoise that value is.
  EXPECT_EQ(clientColorValue(5), 0xFF00C4D0u);
}

TEST_F(LevelPreviewDisplayTest, MoneyTextIsFilledAndOutlined) {
  const std::string fonts = readSourceTable("fonts.py");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(
      fonts, match, std::regex(R"re(\("Digits28",[^)]*"([0-9A-F]{6})", "([0-9A-F]{6})"\))re")));
  const uint32_t fill = static_cast<uint32_t>(std::stoul(match[1].str(), nullptr, 16));
  const uint32_t outline = static_cast<uint32_t>(std::stoul(match[2].str(), nullptr, 16));
  // moneyText holds the left, top, right and bottom edges, in the order the loops below read them.
  const float* text = preview->getLayout().moneyText;
  int32_t fillCount = 0, outlineCount = 0;
  int32_t fillLeft = 100000, fillRight = -1, outlineLeft = 100000, outlineRight = -1;
  for (int32_t y = static_cast<int32_t>(text[1]); y < static_cast<int32_t>(text[3]); ++y) {
    for (int32_t x = static_cast<int32_t>(text[0]); x < static_cast<int32_t>(text[2]); ++x) {
      // Fill is tested first, so a pixel within 24 of both colours counts only as fill.
      if (colorDistance(pixel(x, y), fill) <= 24) {
        ++fillCount;
        fillLeft = std::min(fillLeft, x);
        fillRight = std::max(fillRight, x);
      } else if (colorDistance(pixel(x, y), outline) <= 24) {
        ++outlineCount;
        outlineLeft = std::min(outlineLeft, x);
        outlineRight = std::max(outlineRight, x);
      }
    }
  }
  EXPECT_GT(fillCount, 60);
  EXPECT_GT(outlineCount, 60);
  // The outline surrounds the fill.
  EXPECT_LT(outlineLeft, fillLeft);
  EXPECT_GT(outlineRight, fillRight);
}

}  // namespace
}  // namespace plimova
