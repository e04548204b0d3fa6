#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Vector2d.h"

namespace yvo {
class CSoftwareImage;
}

namespace plimova {

// The first level of the setting as a player would see it when a day is under way: the level
// scene with its locations built from the setting's templates, the heroine at her place, a
// client of each of the five colours in the queue, the owned dance pads ringed in the colours
// the level gives them and a money effect over the floor. Drawn in a real window by the
// OpenGL driver. Game classes not built yet are stood in for by the engine nodes they derive
// from, and the preview dresses them the way those classes will.
class CLevelPreview {
 public:
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;
  // The amount the money effect shows.
  static constexpr char16_t kMoneyText[] = u"+$25";

  // Where the preview put what it shows, in window pixels.
  struct Layout {
    // The middle of each client's top, in the order of the colours 1 to 5.
    std::vector<yvo::Vector2d> clientTops;
    // A point on the ring of each owned pad, with the colour the level gives the pad.
    std::vector<yvo::Vector2d> padRings;
    std::vector<int32_t> padColors;
    // The money text's rectangle: left, top, right, bottom.
    float moneyText[4] = {};
  };

  CLevelPreview();
  ~CLevelPreview();

  // A window of the level's size with the OpenGL driver. False, with a line on stderr, when
  // there is no display or no driver.
  bool open();
  // Mounts the content folder (or archive) and builds the scene of the setting (1 to 4); with
  // decor, every environment upgrade of the club shows as bought. False, with a line on
  // stderr, when a file the preview needs does not load.
  bool load(const std::string& assets, int32_t setting = 1, bool decor = false);
  // Draws one frame and presents it.
  bool drawFrame();
  // The frame last presented, or null; one reference for the caller.
  yvo::CSoftwareImage* takeScreenshot();
  // Writes the frame last presented as a PNG file.
  bool saveScreenshot(const std::string& path);

  const Layout& getLayout() const { return layout_; }

 private:
  struct Impl;
  bool fail(const std::string& message);
  bool buildShowcase();
  void showDecor();

  std::unique_ptr<Impl> impl_;
  Layout layout_;
};

}  // namespace plimova
