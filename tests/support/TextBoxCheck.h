// Whether every text of a shown screen stays in its box: the glyphs a visible text node draws
// must lie on the screen, inside the face it belongs to (see TextBoxCheck::faceOf) less the
// face's rim, and inside every group above it that clips; and no two texts of the screen may
// put glyphs over each other. Reads the node tree as the last drawn frame left it
// (absolute transforms and colours up to date), so run it after drawing.
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/CAtlasTexture.h"

namespace yvo {
class BaseNode;
class TextNode;

namespace testing {

struct TextBoxFault {
  // From the screen's root, "/" between names.
  std::string text;
  // What it shows, non-ASCII units as '?'.
  std::string shown;
  // What the glyphs must stay inside (a face, the screen, a clipping group) or the other text
  // they run over, and that thing's rectangle.
  std::string box;
  FloatRect glyphs;
  FloatRect boxRect;
  bool overlap = false;
};

class TextBoxCheck {
 public:
  // A face's outline, edge and rounded ends: letters there touch the rim or run off it.
  static constexpr float kFaceRim = 8.0f;

  // The screen's size in pixels: every text stays on it, also one that sits on no face.
  TextBoxCheck(float screenWidth, float screenHeight, float rim = kFaceRim);

  // Every fault of the subtree under root, in tree order.
  std::vector<TextBoxFault> check(BaseNode* root) const;
  // One line per fault, naming the screen, the node paths and both rectangles.
  static std::string describe(const std::string& screen, const std::vector<TextBoxFault>& faults);

  // The face a text belongs to, null when it sits on none (the screen is its box):
  // - inside a button, the nearest button above it: the label is the button's;
  // - else the panel it sits on: going up from the text one level at a time, the smallest
  //   drawn sprite or nine-grid panel at that level (a sibling of the way up, or the parent
  //   itself) that lies at or below the text's depth and holds the centre of the text's
  //   bounds. The nearest level wins, so a caption's own backing beats the page behind it.
  static BaseNode* faceOf(TextNode* text);
  // The screen rectangle of a face as drawn: a sprite's quad, else the node's bounds.
  static FloatRect rectOf(BaseNode* face);
  // The rectangle the text's drawn glyphs cover on the screen (spaces draw nothing); false
  // when it draws none.
  static bool glyphRectOf(TextNode* text, FloatRect& rect);

 private:
  // The glyph rectangles of each drawn line, on the screen.
  static std::vector<FloatRect> lineRectsOf(TextNode* text);

  float width_;
  float height_;
  float rim_;
};

}  // namespace testing
}  // namespace yvo
