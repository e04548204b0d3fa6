// The end-to-end player's reading of a wish bubble, on screens painted here: the built
// content's wish pictures over a bubble's fill, a bubble left blank, no bubble at all.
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
const char* const kIcons = "levels/common/Icons/";

struct Painted {
  const char* picture;  // drawn in the bubble; null for a blank bubble
  bool bubble;
  int32_t offset;       // the picture drawn this many pixels right of its place
  const char* read;
};

class ScreenPlayerTest : public ::testing::TestWithParam<Painted> {};

TEST_P(ScreenPlayerTest, ReadsTheWishFromTheBubble) {
  const Painted& painted = GetParam();
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  RealGame game(1024, 768);
  ScreenPlayer player;
  for (const char* wish : {"Dance", "Water", "Towel", "CheckOut"})
    ASSERT_TRUE(player.addWish(layout, wish, std::string(kIcons) + wish + ".png"));
  ScreenPlayer::Client client;
  client.wish = DesignRect{-24.0f, -219.0f, 48.0f, 48.0f};
  client.bubble = kFill;
  player.setClient(client);
  player.addSeat(ScreenPlayer::Seat{"Pad", false, 420.0f, 474.0f, {"Dance"}, 420.0f, 470.0f});

  std::vector<ScreenColor> screen(1024 * 768, kFloor);
  const int32_t left = 420 - 24, top = 474 - 219;
  if (painted.bubble) {
    for (int32_t y = top - 3; y < top + 52; ++y)
      for (int32_t x = left - 8; x < left + 56; ++x) screen[y * 1024 + x] = kFill;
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
  EXPECT_EQ(player.wishAt(game, screen, "Pad"), painted.read);
}

INSTANTIATE_TEST_SUITE_P(
    Bubbles, ScreenPlayerTest,
    ::testing::Values(Painted{"Dance", true, 0, "Dance"}, Painted{"Water", true, 0, "Water"},
                      Painted{"Towel", true, 0, "Towel"}, Painted{"CheckOut", true, 0, "CheckOut"},
                      // A dancer's mount point may put the picture a few pixels aside.
                      Painted{"CheckOut", true, 2, "CheckOut"},
                      // The fault the run exists for: a bubble with no picture in it.
                      Painted{nullptr, true, 0, "?"},
                      // No bubble: nobody there, or nothing wished.
                      Painted{nullptr, false, 0, ""}, Painted{"Dance", false, 0, ""}));

}  // namespace screen_player_display
}  // namespace plimova
