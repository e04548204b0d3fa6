#pragma once

#include <cstdint>
#include <functional>

#include "engine/device/content/CImageTexture.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/WString.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/widgets/IFont.h"

namespace yvo {

// The units that end a line of text.
inline constexpr char16_t kCarriageReturn = 13;
inline constexpr char16_t kLineFeed = 10;

// Horizontal alignment values; any other value aligns left.
enum TextHAlign : int32_t {
  kTextAlignCenter = 2,
  kTextAlignRight = 3,
  kTextAlignJustify = 4,
};

// Vertical alignment values; any other value aligns to the top.
enum TextVAlign : int32_t {
  kTextAlignMiddle = 2,
  kTextAlignBottom = 3,
};

// One laid-out line: its characters without line breaks, and whether CR, LF or CR LF ended it.
struct TextLine {
  WString text;
  bool hardBreak = false;
};

// One drawn character: its material and its corners (top-left, top-right, bottom-right,
// bottom-left) in the text's local space.
using GlyphQuad = BatchQuad;

// An entry of the draw list; entries order by the identity of their quad's material so that
// one material's quads come together.
struct GlyphQuadRef {
  const GlyphQuad* quad = nullptr;

  bool operator<(const GlyphQuadRef& other) const {
    return std::less<const CMaterial*>()(quad->material, other.quad->material);
  }
};

// Cuts a text into lines inside a width (hard breaks, word wrap at spaces and hyphens) and
// turns the lines into one textured quad per character, aligned inside the text's bounds and
// grouped by material for the quad batcher. The text node owns one; nothing is computed per
// frame: the setters that change the layout lay out again, the alignments rebuild only the
// quads, and the bounds take effect at the next layout. Main thread only.
class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The displayed text (dictionary keys already expanded): lines and quads.
  void setText(const WString& text);
  // Keeps one reference (null allowed) and forgets the materials of the old font's textures:
  // lines and quads.
  void setFont(IFont* font);
  // Multiplies every glyph metric: lines and quads.
  void setFontScale(float scale);
  // x added after every glyph, y between lines: lines and quads.
  void setKerning(const Vector2d& kerning);
  void setWordWrap(bool wordWrap);
  // Only the quads: lines laid out under another alignment keep their trimming.
  void setHAlign(int32_t align);
  void setVAlign(int32_t align);
  // The bounds' width and height, used from the next layout on.
  void setSize(float width, float height);
  // Template of the glyph materials; used for materials made from then on.
  void setTextMaterial(const CMaterial& material);
  // Written into every quad now and into the quads built later.
  void setColor(Color color);

  const WString& getText() const { return text_; }
  IFont* getFont() const { return font_.get(); }
  float getFontScale() const { return fontScale_; }
  const Vector2d& getKerning() const { return kerning_; }
  bool getWordWrap() const { return wordWrap_; }
  int32_t getHAlign() const { return hAlign_; }
  int32_t getVAlign() const { return vAlign_; }
  float getWidth() const { return width_; }
  float getHeight() const { return height_; }
  const CMaterial& getTextMaterial() const { return textMaterial_; }
  Color getColor() const { return color_; }

  // Rebuilds the lines from the text; there is always at least one.
  void layoutLines();
  // Rebuilds the quads and the draw list from the lines.
  void buildGlyphQuads();
  // Top of the line after vertical alignment, in whole pixels; an index out of range gives
  // the aligned top of the block.
  float getLineTop(int32_t line) const;
  // Left end of the line after horizontal alignment, in whole pixels.
  float getLineLeft(int32_t line) const;
  // Removes spaces, tabs, CR and LF from both ends.
  static void trimLine(WString& text);

  const Array<TextLine>& getLines() const { return lines_; }
  const Array<GlyphQuad>& getGlyphQuads() const { return quads_; }
  // The quads in drawing order: those of one material contiguous.
  const Array<GlyphQuadRef>& getDrawList() const { return drawList_; }
  // Materials made so far, one per font image texture.
  uint32_t getMaterialCount() const { return materials_.size(); }
  // Points the materials at their images' current driver textures: a new video driver gives
  // every image a new one and frees the old.
  void refreshTextures();

 private:
  // Lines, then quads.
  void layout();
  const CMaterial* materialFor(CImageTexture* imageTexture);

  WString text_;
  RefPointer<IFont> font_;
  float fontScale_ = 1.0f;
  Vector2d kerning_;
  int32_t hAlign_ = 1;
  int32_t vAlign_ = 1;
  bool wordWrap_ = false;
  float width_ = 0.0f;
  float height_ = 0.0f;
  CMaterial textMaterial_;
  Color color_ = Color(0xFFFFFFFFu);

  Array<TextLine> lines_;
  Array<GlyphQuad> quads_;
  Array<GlyphQuadRef> drawList_;
  Map<const CImageTexture*, CMaterial> materials_;
};

}  // namespace yvo
