// The end-to-end player's reading of the bubbles, on screens painted here: the built content's
// wish pictures in a wish's bubble or in a request's (the two at one place, told apart by their
// outlines), a bubble left blank, no bubble at all; and of a place's lit frame and stock dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/SceneLayout.h"
#include "tests/support/ScreenPlayer.h"

namespace plimova {
namespace screen_player_display {

using yvo::testing::DesignRect;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;
using yvo::testing::ScreenPlayer;

constexpr ScreenColor kFloor = {183, 131, 83};
constexpr ScreenColor kFill = {250, 250, 250};
constexpr ScreenColor kWishRim = {40, 60, 160};
constexpr ScreenColor kRequestRim = {230, 120, 20};
const char* const kIcons = "levels/common/Icons/";
constexpr int32_t kBubbleWidth = 64;
constexpr int32_t kBubbleHeight = 58;

enum class Drawn { None, Wish, Request };

struct Painted {
  const char* picture;  // drawn in the bubble; null for a blank bubble
  Drawn bubble;
  int32_t offset;  // the picture drawn this many pixels right of its place
  const char* wish;
  const char* request;
};

constexpr ScreenColor kMark = {220, 30, 40};

// A bubble of the fill with a rim of its own colour, 8 px left of and 3 px above the picture;
// with a mark, a badge over its top right corner, inside the picture's rectangle.
ScreenPlayer::Bubble bubbleWithRim(const ScreenColor& rim, bool mark) {
  ScreenPlayer::Bubble bubble;
  bubble.icon = DesignRect{-24.0f, -219.0f, 48.0f, 48.0f};
  bubble.fill = kFill;
  bubble.frame = DesignRect{-32.0f, -222.0f, kBubbleWidth, kBubbleHeight};
  bubble.width = kBubbleWidth;
  bubble.height = kBubbleHeight;
  for (int32_t y = 0; y < kBubbleHeight; ++y) {
    for (int32_t x = 0; x < kBubbleWidth; ++x) {
      const bool edge = x < 3 || y < 3 || x >= kBubbleWidth - 3 || y >= kBubbleHeight - 3;
      const bool badge = mark && x >= 46 && y < 14;
      bubble.pixels.push_back(badge ? kMark : edge ? rim : kFill);
      bubble.opaque.push_back(true);
    }
  }
  return bubble;
}

class ScreenPlayerTest : public ::testing::TestWithParam<Painted> {};

TEST_P(ScreenPlayerTest, ReadsTheWishAndTheRequestFromTheirBubbles) {
  const Painted& painted = GetParam();
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  RealGame game(1024, 768);
  ScreenPlayer player;
  for (const char* wish : {"Dance", "Water", "Towel", "CheckOut"})
    ASSERT_TRUE(player.addWish(layout, wish, std::string(kIcons) + wish + ".png"));
  const ScreenPlayer::Bubble wishBubble = bubbleWithRim(kWishRim, false);
  // The request's bubble bears a mark where a wish's shows its fill.
  const ScreenPlayer::Bubble requestBubble = bubbleWithRim(kRequestRim, true);
  ScreenPlayer::Client client;
  client.wish = wishBubble;
  player.setClient(client);
  player.setRequest(requestBubble);
  ScreenPlayer::Seat pad;
  pad.name = "Pad";
  pad.x = pad.placeX = pad.originX = 420.0f;
  pad.y = 474.0f;
  pad.serves = {"Dance"};
  pad.placeY = 470.0f;
  pad.originY = 480.0f;
  player.addSeat(pad);

  std::vector<ScreenColor> screen(1024 * 768, kFloor);
  const int32_t left = 420 - 24, top = 474 - 219;
  if (painted.bubble != Drawn::None) {
    const ScreenPlayer::Bubble& drawn =
        painted.bubble == Drawn::Request ? requestBubble : wishBubble;
    for (int32_t y = 0; y < kBubbleHeight; ++y) {
      for (int32_t x = 0; x < kBubbleWidth; ++x) {
        const ScreenColor& pixel = drawn.pixels[y * kBubbleWidth + x];
        screen[(top - 3 + y) * 1024 + left - 8 + x] = pixel;
      }
    }
  }
  if (painted.picture) {
    std::vector<ScreenColor> pixels;
    std::vector<bool> opaque;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(layout.imagePixels(std::string(kIcons) + painted.picture + ".png", pixels, opaque,
                                   width, height));
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if (opaque[y * width + x])
          screen[(top + y) * 1024 + left + painted.offset + x] = pixels[y * width + x];
  }
  EXPECT_EQ(player.wishAt(game, screen, "Pad"), painted.wish);
  EXPECT_EQ(player.requestAt(game, screen, "Pad"), painted.request);
}

INSTANTIATE_TEST_SUITE_P(
    Bubbles, ScreenPlayerTest,
    ::testing::Values(
        Painted{"Dance", Drawn::Wish, 0, "Dance", ""},
        Painted{"Water", Drawn::Wish, 0, "Water", ""},
        Painted{"Towel", Drawn::Wish, 0, "Towel", ""},
        Painted{"CheckOut", Drawn::Wish, 0, "CheckOut", ""},
        // A dancer's mount point may put the picture a few pixels aside.
        Painted{"CheckOut", Drawn::Wish, 2, "CheckOut", ""},
        // The same towel asked for during a dance: the outline alone tells the gesture.
        Painted{"Towel", Drawn::Request, 0, "", "Towel"},
        Painted{"Towel", Drawn::Request, 2, "", "Towel"},
        // The fault the run exists for: a bubble with no picture in it.
        Painted{nullptr, Drawn::Wish, 0, "?", ""}, Painted{nullptr, Drawn::Request, 0, "", "?"},
        // No bubble: nobody there, or nothing wished.
        Painted{nullptr, Drawn::None, 0, "", ""}, Painted{"Dance", Drawn::None, 0, "", ""}));

// A place's lit frame and its stock dots, drawn from the built content's pictures at a bar
// whose point stands at (700, 400): the frame round its counter, N dots above it on the wall.
struct Place {
  int32_t frameAlpha;  // the frame drawn at this opacity (0 to 255), 0 for none
  int32_t dots;        // dots drawn from the first
  int32_t covered;     // the first dots this many hidden behind someone's head
  bool lit;
  int32_t stock;
};

constexpr ScreenColor kWall = {236, 228, 214};
constexpr ScreenColor kHair = {40, 30, 30};

class ScreenPlayerPlaceTest : public ::testing::TestWithParam<Place> {};

// Draws the picture's opaque pixels with the top-left corner at (left, top), blended at `alpha`.
void paint(std::vector<ScreenColor>& screen, SceneLayout& layout, const std::string& picture,
           int32_t left, int32_t top, int32_t alpha) {
  std::vector<ScreenColor> pixels;
  std::vector<bool> opaque;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(layout.imagePixels(picture, pixels, opaque, width, height)) << picture;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!opaque[y * width + x]) continue;
      ScreenColor& under = screen[(top + y) * 1024 + left + x];
      const ScreenColor& over = pixels[y * width + x];
      under.red = (over.red * alpha + under.red * (255 - alpha)) / 255;
      under.green = (over.green * alpha + under.green * (255 - alpha)) / 255;
      under.blue = (over.blue * alpha + under.blue * (255 - alpha)) / 255;
    }
  }
}

TEST_P(ScreenPlayerPlaceTest, ReadsALitPlaceAndItsStockDots) {
  const Place& place = GetParam();
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  RealGame game(1024, 768);
  ScreenPlayer player;
  ScreenPlayer::Seat bar;
  bar.name = "Bar";
  bar.x = 740.0f;
  bar.y = 430.0f;
  bar.serves = {"Water"};
  bar.placeX = bar.originX = 700.0f;
  bar.placeY = 390.0f;
  bar.originY = 400.0f;
  player.addSeat(bar);
  ASSERT_TRUE(player.setLit("Bar", DesignRect{-84.0f, -144.0f, 168.0f, 156.0f}));
  ASSERT_TRUE(player.setStock("Bar", DesignRect{-45.0f, -140.0f, 14.0f, 14.0f}, 15.0f, 6));
  ASSERT_TRUE(player.setDot(layout, "atlases/Locations.xml#Loc_CapacityDot"));
  // A queue place is no place: it neither lights nor holds stock.
  EXPECT_FALSE(player.setLit("Nowhere", DesignRect{0.0f, 0.0f, 10.0f, 10.0f}));

  std::vector<ScreenColor> screen(1024 * 768, kFloor);
  for (int32_t y = 240; y < 300; ++y)
    for (int32_t x = 600; x < 800; ++x) screen[y * 1024 + x] = kWall;
  if (place.frameAlpha > 0)
    paint(screen, layout, "atlases/Locations.xml#Loc_DropFrame", 700 - 80, 400 - 136,
          place.frameAlpha);
  for (int32_t i = 0; i < place.dots; ++i)
    paint(screen, layout, "atlases/Locations.xml#Loc_CapacityDot", 700 - 45 + 15 * i, 400 - 140,
          255);
  for (int32_t y = 255; y < 280; ++y)
    for (int32_t x = 650; x < 650 + 15 * place.covered; ++x) screen[y * 1024 + x] = kHair;
  EXPECT_EQ(player.litAt(game, screen, "Bar"), place.lit);
  EXPECT_EQ(player.stockAt(game, screen, "Bar"), place.stock);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ScreenPlayerPlaceTest,
    ::testing::Values(Place{255, 6, 0, true, 6},
                      // The frame's pulse fades it to three quarters.
                      Place{192, 4, 0, true, 4},
                      // Nobody carried, or a place that cannot take her: no frame.
                      Place{0, 1, 0, false, 1},
                      // Empty: it must be refilled.
                      Place{0, 0, 0, false, 0},
                      // A head over the first dot leaves the others counted.
                      Place{0, 6, 1, false, 5}));

}  // namespace screen_player_display
}  // namespace plimova
