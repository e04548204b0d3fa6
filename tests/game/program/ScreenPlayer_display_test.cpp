// The end-to-end player's reading of the bubbles, on screens painted here: the built content's
// wish pictures in a wish's bubble or in a request's (the two at one place, told apart by their
// outlines), a bubble left blank, no bubble at all.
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
  player.addSeat(ScreenPlayer::Seat{"Pad", false, 420.0f, 474.0f, {"Dance"}, 420.0f, 470.0f});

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

}  // namespace screen_player_display
}  // namespace plimova
