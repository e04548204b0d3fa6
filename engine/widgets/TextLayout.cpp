/*
 * Lays text out in two passes. layoutLines cuts text_ into lines_ at CR, LF or CR LF; when word
 * wrap is on and a font is set, it also goes back to the last space or hyphen once the measured
 * width passes width_. buildGlyphQuads then walks lines_, emits one quad per drawable character at
 * the aligned line tops and lefts, and builds a draw list sorted by material. Setters that change
 * measurement run both passes, the alignment setters only the second, and setSize neither.
 * Materials are cached per font image texture and the quads point at them, so a font change drops
 * quads, draw list and cache together.
 */
#include "engine/widgets/TextLayout.h"

#include <cmath>

#include "engine/video/IDriverTexture.h"

namespace yvo {

namespace {

constexpr char16_t kSpace = 32;
constexpr char16_t kHyphen = 45;
constexpr char16_t kTab = 9;

bool isTrimmed(char16_t c) {
  return c == kSpace || c == kTab || c == kCarriageReturn || c == kLineFeed;
}

}  // namespace

// Starts with one empty line, so lines_ is never empty, as layoutLines also keeps it.
TextLayout::TextLayout() {
  lines_.append(TextLine());
}

TextLayout::~TextLayout() = default;

void TextLayout::setText(const WString& text) {
  text_ = text;
  layout();
}

void TextLayout::setFont(IFont* font) {
  // The same font changes nothing, and its cached materials stay valid.
  if (font == font_.get()) return;
  font_ = RefPointer<IFont>::retain(font);
  // The quads point at the materials about to go.
  quads_.clear();
  drawList_.clear();
  materials_.clear();
  layout();
}

void TextLayout::setFontScale(float scale) {
  fontScale_ = scale;
  layout();
}

void TextLayout::setKerning(const Vector2d& kerning) {
  kerning_ = kerning;
  layout();
}

void TextLayout::setWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  layout();
}

void TextLayout::setHAlign(int32_t align) {
  hAlign_ = align;
  buildGlyphQuads();
}

void TextLayout::setVAlign(int32_t align) {
  vAlign_ = align;
  buildGlyphQuads();
}

// Nothing is laid out here; callers push the size before the call that lays out, as TextNode does.
void TextLayout::setSize(float width, float height) {
  width_ = width;
  height_ = height;
}

void TextLayout::setTextMaterial(const CMaterial& material) {
  textMaterial_ = material;
}

void TextLayout::setColor(Color color) {
  color_ = color;
  // Only vertex colors change, so positions, the draw list and its pointers into quads_ stay as
  // they are.
  for (GlyphQuad& quad : quads_) {
    for (Vertex2D& vertex : quad.vertices) vertex.color = color;
  }
}

void TextLayout::layout() {
  layoutLines();
  buildGlyphQuads();
}

void TextLayout::layoutLines() {
  lines_.clear();
  lines_.append(TextLine());
  // Without a font nothing can be measured, so word wrap falls back to splitting at hard breaks
  // only.
  const bool measure = wordWrap_ && font_;
  const float scale = fontScale_;
  float lineWidth = 0.0f;
  // Where the remembered break is and how many characters of the line it keeps (-1: none).
  uint32_t breakPosition = 0;
  int32_t breakKeeps = -1;
  // Each new line forgets the remembered break: a break is only taken inside the line that saw it.
  auto startLine = [&]() {
    lines_.append(TextLine());
    lineWidth = 0.0f;
    breakKeeps = -1;
  };

  const uint32_t length = text_.size();
  for (uint32_t i = 0; i < length; ++i) {
    char16_t c = text_[i];
    bool hardBreak = false;
    // A CR followed by LF is consumed as one break by stepping i past the LF.
    if (c == kCarriageReturn) {
      hardBreak = true;
      if (i + 1 < length && text_[i + 1] == kLineFeed) {
        ++i;
        c = kLineFeed;
      }
    } else if (c == kLineFeed) {
      hardBreak = true;
    }
    const uint32_t current = lines_.size() - 1;

    if (!measure) {
      if (hardBreak) {
        lines_[current].hardBreak = true;
        startLine();
      } else {
        lines_[current].text.appendChar(c);
      }
      continue;
    }

    Vector2d glyphSize;
    font_->getGlyphSize(glyphSize, c, false);
    // The break character itself is measured too, so a CR or LF can push a line over the width
    // before it ends it.
    lineWidth = lineWidth + scale * (kerning_.x + glyphSize.x);
    // Keeping exactly one character would leave a lone letter or hyphen behind.
    if (lineWidth > width_ && breakKeeps >= 0 && breakKeeps != 1) {
      // Example: width 45, glyphs 10 wide, text "ab cd": the space at index 2 keeps 2 characters;
      // at d the width is 50 while the line holds "ab c", so it is cut to "ab", i returns to 2 and
      // the loop's ++i restarts "cd" on the next line.
      WString& text = lines_[current].text;
      text.erase(breakKeeps, static_cast<int32_t>(text.size()) - breakKeeps);
      // The rest after the break is measured again on the new line; a hard break met on the
      // way ends that line, not this one.
      i = breakPosition;
      startLine();
      continue;
    }
    if (hardBreak) {
      lines_[current].hardBreak = true;
      startLine();
      continue;
    }
    // A space is dropped from the line it breaks, since the kept count excludes it; a hyphen stays
    // at the end of its line.
    if (c == kSpace) {
      breakPosition = i;
      breakKeeps = static_cast<int32_t>(lines_[current].text.size());
    } else if (c == kHyphen) {
      breakPosition = i;
      breakKeeps = static_cast<int32_t>(lines_[current].text.size()) + 1;
    }
    lines_[current].text.appendChar(c);
  }

  // Trimming runs only once all breaks are placed, and only for centred and justified text.
  if (hAlign_ == kTextAlignCenter || hAlign_ == kTextAlignJustify) {
    for (TextLine& line : lines_) trimLine(line.text);
  }
}

void TextLayout::trimLine(WString& text) {
  int32_t end = static_cast<int32_t>(text.size());
  while (end > 0 && isTrimmed(text[static_cast<uint32_t>(end - 1)])) --end;
  text.erase(end, static_cast<int32_t>(text.size()) - end);
  int32_t start = 0;
  while (start < end && isTrimmed(text[static_cast<uint32_t>(start)])) ++start;
  text.erase(0, start);
}

float TextLayout::getLineTop(int32_t line) const {
  float lineHeight = 0.0f;
  float spacing = kerning_.y;
  if (font_) {
    lineHeight = fontScale_ * font_->getLineHeight();
    spacing = fontScale_ * (font_->getGlobalKerning().y + kerning_.y);
  }
  float offset = 0.0f;
  if (vAlign_ == kTextAlignMiddle || vAlign_ == kTextAlignBottom) {
    const uint32_t count = lines_.size();
    const float total = count <= 1
                            ? lineHeight
                            : lineHeight + (lineHeight + spacing) * static_cast<float>(count - 1);
    offset = vAlign_ == kTextAlignMiddle ? (height_ - total) * 0.5f : height_ - total;
  }
  if (line >= 0 && static_cast<uint32_t>(line) < lines_.size()) {
    // floor(v + 0.5) rounds to the nearest whole pixel, halves upward.
    return std::floor(offset + static_cast<float>(line) * (lineHeight + spacing) + 0.5f);
  }
  return std::floor(offset + 0.5f);
}

float TextLayout::getLineLeft(int32_t line) const {
  const bool aligned = hAlign_ == kTextAlignCenter || hAlign_ == kTextAlignRight;
  float lineWidth = 0.0f;
  // Left and justified lines start at 0, so only centred and right lines are measured; the extent
  // already includes kerning_.x and is scaled afterwards.
  if (aligned && font_ && line >= 0 && static_cast<uint32_t>(line) < lines_.size()) {
    Vector2d extent;
    font_->getTextExtent(extent, lines_[static_cast<uint32_t>(line)].text.c_str(), kerning_);
    lineWidth = fontScale_ * extent.x;
  }
  float offset = 0.0f;
  if (hAlign_ == kTextAlignCenter) {
    offset = (width_ - lineWidth) * 0.5f;
  } else if (hAlign_ == kTextAlignRight) {
    offset = width_ - lineWidth;
  }
  return std::floor(offset + 0.5f);
}

const CMaterial* TextLayout::materialFor(CImageTexture* imageTexture) {
  auto found = materials_.findOrInsert(imageTexture, textMaterial_);
  CMaterial& material = found.node->value;
  // A new entry, or one whose first layer has no texture, starts again from the current template;
  // an existing one keeps its settings and only gets its texture renewed.
  if (found.inserted || material.getUsedLayers() == 0 || !material.layers[0].texture) {
    material = textMaterial_;
  }
  material.layers[0].texture = imageTexture->getDriverTexture();
  return &material;
}

void TextLayout::refreshTextures() {
  for (auto it = materials_.begin(); !it.atEnd(); ++it) {
    CMaterial& material = it->value;
    // Materials without layers are left alone; the key is the image texture the material was made
    // for.
    if (material.getUsedLayers() > 0) material.layers[0].texture = it->key->getDriverTexture();
  }
}

void TextLayout::buildGlyphQuads() {
  quads_.clear();
  drawList_.clear();
  // Without a font the layout keeps its lines but has no quads, so nothing is drawn.
  if (!font_) return;

  const float scale = fontScale_;
  const Vector2d& globalKerning = font_->getGlobalKerning();
  // The same step getLineTop puts between line tops, so later lines follow the first line's
  // aligned position.
  const float lineStep = scale * (font_->getLineHeight() + globalKerning.y + kerning_.y);
  float y = getLineTop(0);
  Array<float> justify;

  for (uint32_t t = 0; t < lines_.size(); ++t) {
    const TextLine& line = lines_[t];
    const uint32_t length = line.text.size();
    float x = getLineLeft(static_cast<int32_t>(t));

    justify.clear();
    // The last line, and any line ended by a hard break, is not justified.
    if (hAlign_ == kTextAlignJustify && t + 1 < lines_.size() && !line.hardBreak) {
      uint32_t spaces = 0;
      for (uint32_t k = 0; k < length; ++k) spaces += line.text[k] == kSpace ? 1 : 0;
      Vector2d extent;
      font_->getTextExtent(extent, line.text.c_str(), Vector2d());
      float free = width_ - scale * extent.x;
      // A line already as wide as the bounds (a word longer than the width) is left as it is:
      // negative amounts would pull its words over each other.
      if (spaces > 0 && free > 0.0f) {
        // Free width is shared among the spaces in rounded steps, and the step that overshoots is
        // cut back. Example: free 11, two spaces: each is 6; the first leaves 5, the second leaves
        // -1 and becomes 5, so the amounts sum to 11.
        const float each = std::floor(free / static_cast<float>(spaces) + 0.5f);
        for (uint32_t n = 0; n < spaces; ++n) {
          justify.append(each);
          free = free - each;
          if (free <= 0.0f) {
            justify[justify.size() - 1] += free;
            break;
          }
        }
      }
    }
    uint32_t nextAmount = 0;

    for (uint32_t k = 0; k < length; ++k) {
      const char16_t c = line.text[k];
      const BitmapGlyph* glyph = font_->findGlyph(c);
      // Characters with no glyph or no usable texture get no quad, so from there on quad indices
      // fall behind character indices.
      if (!glyph) continue;
      CAtlasTexture* texture = font_->getTexture(glyph->textureIndex);
      CImageTexture* imageTexture = texture ? texture->getImageTexture() : nullptr;
      IDriverTexture* driverTexture = imageTexture ? imageTexture->getDriverTexture() : nullptr;
      if (!driverTexture) continue;
      const Dimension2d textureSize = driverTexture->getSize();
      // Texture coordinates of an empty texture would be infinite.
      if (textureSize.width <= 0 || textureSize.height <= 0) continue;
      const float tw = static_cast<float>(textureSize.width);
      const float th = static_cast<float>(textureSize.height);

      GlyphQuad quad;
      quad.material = materialFor(imageTexture);
      // Half a texel and half a pixel outward, so glyph edges are not cut by filtering.
      const float uLeft = (glyph->rect.left - 0.5f) / tw;
      const float vTop = (glyph->rect.top - 0.5f) / th;
      const float uRight = (glyph->rect.right + 0.5f) / tw;
      const float vBottom = (glyph->rect.bottom + 0.5f) / th;
      // before offsets the quad from the pen; the pen moves on only by the advance below.
      x = x + scale * glyph->before.x;
      const float top = y + scale * glyph->before.y;
      const float right = x + scale * glyph->width;
      const float bottom = top + scale * glyph->height;
      const float corners[4][4] = {{x - 0.5f, top - 0.5f, uLeft, vTop},
                                   {right + 0.5f, top - 0.5f, uRight, vTop},
                                   {right + 0.5f, bottom + 0.5f, uRight, vBottom},
                                   {x - 0.5f, bottom + 0.5f, uLeft, vBottom}};
      for (int corner = 0; corner < 4; ++corner) {
        Vertex2D& vertex = quad.vertices[corner];
        vertex.x = corners[corner][0];
        vertex.y = corners[corner][1];
        vertex.z = 0.0f;
        vertex.color = color_;
        vertex.u = corners[corner][2];
        vertex.v = corners[corner][3];
      }

      int32_t pairKerning = 0;
      if (k + 1 < length) font_->findPairKerning(c, line.text[k + 1], &pairKerning);
      // The advance is glyph width plus after, the font's and this layout's x kerning and the pair
      // kerning with the next character of the same line, all scaled.
      x = x + scale * (glyph->after.x + glyph->width + globalKerning.x + kerning_.x +
                       static_cast<float>(pairKerning));
      if (c == kSpace && hAlign_ == kTextAlignJustify && nextAmount < justify.size()) {
        // Justify amounts are already in pixels and are not scaled.
        x = x + justify[nextAmount++];
      }
      quads_.append(quad);
    }
    y = y + lineStep;
  }

  // The draw list holds pointers into quads_, so it is filled only once quads_ is complete and is
  // cleared whenever quads_ is.
  drawList_.reallocate(quads_.size());
  for (const GlyphQuad& quad : quads_) drawList_.append(GlyphQuadRef{&quad});
  // Sorting keeps each material's quads together in the list.
  drawList_.sort();
}

}  // namespace yvo
