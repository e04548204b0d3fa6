// Where the built content puts things: its scene files read through the engine's own loader
// with the game's node classes, and its pictures decoded by the engine's image readers. Tests
// of the real game take their clicks and expected colours from here, so a moved button or a
// repainted picture moves the test with it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "tests/support/RealGame.h"

namespace yvo {
class BaseNode;
namespace testing {

// A rectangle of the 1024 x 768 design area.
struct DesignRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float centreX() const { return x + width / 2.0f; }
  float centreY() const { return y + height / 2.0f; }
};

class SceneLayout {
 public:
  // The content folder, as the game mounts it ("assets" of the build folder).
  explicit SceneLayout(const std::string& contentFolder);
  ~SceneLayout();
  SceneLayout(const SceneLayout&) = delete;
  SceneLayout& operator=(const SceneLayout&) = delete;

  // Whether the scene file loads into nodes.
  bool loads(const std::string& sceneFile);
  // The nodes the scene file loads into, kept while the layout lives; null when it does not load.
  yvo::BaseNode* scene(const std::string& sceneFile);
  // The design rectangle of the node at "A/B/C" (child names, one level each) of the scene
  // file, as its properties place it; false when the file or a node is missing.
  bool rectOf(const std::string& sceneFile, const std::string& nodePath, DesignRect& rect);
  // The colour the first state of that name in the scene file ends its tint on (its last key
  // frame, "AARRGGBB"), as the screen multiplies what the node draws; false when there is none.
  bool stateEndTint(const std::string& sceneFile, const std::string& state, float& red,
                    float& green, float& blue);
  // The rectangle holding every point ("p" = "x;y") of a map path file: where the walkers of
  // the layer that reads it go. False when the file holds no point.
  bool pathBounds(const std::string& pathFile, DesignRect& rect);
  // Pictures are named by their file ("scenes/images/Game/HudPanel.png") or as an entry of an
  // atlas ("atlases/MainMenu.xml#UI_BtnGreenL_Normal").
  // The mean colour of a rectangle of the picture, in its own pixels; false when it cannot be
  // decoded or the rectangle is not inside it.
  bool imageMean(const std::string& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                 ScreenColor& mean);
  // The picture's pixels, row by row, and which of them are opaque (alpha of at least 200);
  // false when it cannot be decoded.
  bool imagePixels(const std::string& picture, std::vector<ScreenColor>& pixels,
                   std::vector<bool>& opaque, int32_t& width, int32_t& height);
  // The picture a sprite node of a scene file shows, named as above (an atlas entry is found in
  // the content's atlases); false when the node names none or no atlas holds it.
  bool nodePicture(const std::string& sceneFile, const std::string& nodePath, std::string& picture);
  // The picture's size; false when it cannot be decoded.
  bool imageSize(const std::string& picture, int32_t& width, int32_t& height);
  // A sound file of the content decoded through the engine's loaders: 16-bit frames,
  // interleaved; false when it does not decode to 16 bits.
  bool soundFrames(const std::string& file, std::vector<int16_t>& samples, int32_t& channels,
                   int32_t& rate);

 private:
  struct Impl;
  struct Region;
  // The decoded image holding the picture and the picture's place in it.
  bool resolve(const std::string& picture, Region& region);

  std::unique_ptr<Impl> impl_;
};

}  // namespace testing
}  // namespace yvo
