/*
 * Checks that the glyphs of every shown text node lie inside their face less its rim, inside the
 * screen and inside each clipping ancestor, and that no two texts overlap. collectTexts walks the
 * tree, including template content and list cells. lineRectsOf turns each laid-out line into a
 * screen rectangle. faceOf picks a text's face, and rectOf gives that face's drawn rectangle.
 * check gathers all of these into faults, and describe prints the faults one per line. The node
 * tree must hold the transforms and colours of a drawn frame.
 */
#include "tests/support/TextBoxCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/NineGridSpriteNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"

namespace yvo {
namespace testing {

namespace {

// Glyph quads reach half a pixel past the glyph, so filtering never cuts an edge.
constexpr float kSlack = 0.5f;

// Infinite bounds, inverted, so that the first include yields exactly the rectangle included.
// isEmpty holds for this rectangle.
FloatRect emptyRect() {
  const float inf = std::numeric_limits<float>::infinity();
  return FloatRect{inf, inf, -inf, -inf};
}

bool isEmpty(const FloatRect& rect) {
  return !(rect.right > rect.left) || !(rect.bottom > rect.top);
}

void include(FloatRect& into, const FloatRect& rect) {
  into.left = std::min(into.left, rect.left);
  into.top = std::min(into.top, rect.top);
  into.right = std::max(into.right, rect.right);
  into.bottom = std::max(into.bottom, rect.bottom);
}

// The inner rectangle may reach kSlack past each edge of the outer one, the half-pixel margin of
// the glyph quads.
bool holds(const FloatRect& outer, const FloatRect& inner) {
  return inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack &&
         inner.right <= outer.right + kSlack && inner.bottom <= outer.bottom + kSlack;
}

// Glyphs that merely touch (their half-pixel margins) do not cover each other.
bool covers(const FloatRect& a, const FloatRect& b) {
  const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Each glyph carries kSlack on both sides, so an overlap of up to 1 px is only margins touching.
  // An overlap of 1.2 px counts as covering.
  return width > 2.0f * kSlack && height > 2.0f * kSlack;
}

bool holdsPoint(const FloatRect& rect, float x, float y) {
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

FloatRect transformed(const Matrix4& matrix, const FloatRect& local) {
  FloatRect result = emptyRect();
  const float xs[2] = {local.left, local.right};
  const float ys[2] = {local.top, local.bottom};
  for (float x : xs) {
    for (float y : ys) {
      Vector3d corner(x, y, 0.0f);
      matrix.transformPoint(corner);
      include(result, FloatRect{corner.x, corner.y, corner.x, corner.y});
    }
  }
  return result;
}

FloatRect boundsRectOf(BaseNode* node) {
  const Vector3d& bounds = node->getBounds();
  return transformed(node->getAbsoluteTransform(), FloatRect{0.0f, 0.0f, bounds.x, bounds.y});
}

// Shown on the frame: itself and every node above it visible, and not faded out entirely.
bool isShown(BaseNode* node) {
  // Only the node's own absolute alpha is checked here, while visibility is checked on every
  // ancestor up to the top.
  if (node->getAbsoluteColor().getAlpha() == 0) return false;
  for (BaseNode* up = node; up; up = up->getParent()) {
    if (!up->isVisible()) return false;
  }
  return true;
}

float depthOf(const BaseNode* node) {
  // Element 14 of the absolute transform stands for depth here. faceOf skips a candidate with a
  // greater value than the text's.
  return node->getAbsoluteTransform()[14];
}

bool isDrawnFace(BaseNode* node) {
  if (!isShown(node)) return false;
  if (auto* sprite = kind_cast<SpriteNode>(node)) return sprite->getAtlasTexture() != nullptr;
  if (auto* panel = kind_cast<NineGridSpriteNode>(node)) return panel->getAtlasTexture() != nullptr;
  return false;
}

// Paths are relative to root: root's own name is left out, and root itself gives an empty path.
std::string pathOf(const BaseNode* node, const BaseNode* root) {
  std::string path;
  for (; node && node != root; node = node->getParent()) {
    const std::string name = NameRegistry::getName(node->getName()).c_str();
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

std::string narrow(const WString& text) {
  std::string result;
  for (uint32_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    result += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return result;
}

void collectTexts(BaseNode* node, std::vector<TextNode*>& texts) {
  // A hidden node hides its whole subtree, including template content and cells. A text node's
  // children are still searched.
  if (!node->isVisible()) return;
  if (TextNode* text = castToTextNode(node)) texts.push_back(text);
  // A control's template content and a list's cells hang under it without being among its
  // children.
  if (auto* control = kind_cast<ControlNode>(node)) {
    if (ControlNode* content = control->getTemplateRoot()) collectTexts(content, texts);
  }
  if (auto* list = kind_cast<ListNode>(node)) {
    for (int32_t i = 0; i < list->getCellCount(); ++i) {
      if (BaseNode* cell = list->getCell(i)) collectTexts(cell, texts);
    }
  }
  for (uint32_t i = 0; i < node->getChildCount(); ++i) collectTexts(node->getChild(i), texts);
}

}  // namespace

TextBoxCheck::TextBoxCheck(float screenWidth, float screenHeight, float rim)
    : width_(screenWidth), height_(screenHeight), rim_(rim) {}

std::vector<FloatRect> TextBoxCheck::lineRectsOf(TextNode* text) {
  std::vector<FloatRect> lines;
  // Drawn on whole pixels, as the node draws itself.
  Matrix4 world = text->getAbsoluteTransform();
  // floor(x + 0.5) rounds half up: 10.5 goes to 11, and 10.49 goes to 10.
  world[12] = std::floor(world[12] + 0.5f);
  world[13] = std::floor(world[13] + 0.5f);
  const auto& laidOut = text->getLayout().getLines();
  for (uint32_t line = 0; line < laidOut.size(); ++line) {
    FloatRect rect = emptyRect();
    const WString& characters = laidOut[line].text;
    for (uint32_t column = 0; column < characters.size(); ++column) {
      const char16_t c = characters[column];
      // Spaces, tabs and no-break spaces draw nothing, so they do not widen the line.
      if (c == u' ' || c == u'\t' || c == 0xA0) continue;
      const FloatRect glyph = text->getCharRect(int32_t(line), int32_t(column));
      if (isEmpty(glyph)) continue;
      include(rect, transformed(world, glyph));
    }
    // Lines that draw no glyph are dropped, so an index into the result need not be the layout
    // line's index.
    if (!isEmpty(rect)) lines.push_back(rect);
  }
  return lines;
}

bool TextBoxCheck::glyphRectOf(TextNode* text, FloatRect& rect) {
  rect = emptyRect();
  for (const FloatRect& line : lineRectsOf(text)) include(rect, line);
  return !isEmpty(rect);
}

FloatRect TextBoxCheck::rectOf(BaseNode* face) {
  if (auto* sprite = kind_cast<SpriteNode>(face)) {
    FloatRect rect = emptyRect();
    for (const auto& vertex : sprite->getQuad().vertices) {
      include(rect, FloatRect{vertex.x, vertex.y, vertex.x, vertex.y});
    }
    return rect;
  }
  return boundsRectOf(face);
}

BaseNode* TextBoxCheck::faceOf(TextNode* text) {
  // The nearest button ancestor wins without regard to its visibility, its depth or where the text
  // sits.
  for (BaseNode* up = text->getParent(); up; up = up->getParent()) {
    if (kind_cast<ButtonNode>(up)) return up;
  }
  const Vector3d& bounds = text->getBounds();
  float x = 0.0f, y = 0.0f;
  FloatRect glyphs;
  // The point to cover is the centre of the node's own bounds when they have area, else the centre
  // of its glyphs. A text with neither has no face.
  if (bounds.x > 0.0f && bounds.y > 0.0f) {
    const FloatRect own = boundsRectOf(text);
    x = (own.left + own.right) / 2.0f;
    y = (own.top + own.bottom) / 2.0f;
  } else if (glyphRectOf(text, glyphs)) {
    x = (glyphs.left + glyphs.right) / 2.0f;
    y = (glyphs.top + glyphs.bottom) / 2.0f;
  } else {
    return nullptr;
  }
  const float depth = depthOf(text);
  BaseNode* way = text;
  // At each level the siblings of the path are tried first, and the level node itself only when
  // none qualifies. The smallest qualifying area wins, and the first level with any match ends the
  // search.
  for (BaseNode* level = text->getParent(); level; way = level, level = level->getParent()) {
    BaseNode* best = nullptr;
    float bestArea = std::numeric_limits<float>::infinity();
    auto consider = [&](BaseNode* candidate) {
      if (!isDrawnFace(candidate) || depthOf(candidate) > depth) return;
      const FloatRect rect = rectOf(candidate);
      if (!holdsPoint(rect, x, y)) return;
      const float area = (rect.right - rect.left) * (rect.bottom - rect.top);
      if (area < bestArea) {
        best = candidate;
        bestArea = area;
      }
    };
    for (uint32_t i = 0; i < level->getChildCount(); ++i) {
      if (level->getChild(i) != way) consider(level->getChild(i));
    }
    if (best) return best;
    consider(level);
    if (best) return best;
  }
  return nullptr;
}

std::vector<TextBoxFault> TextBoxCheck::check(BaseNode* root) const {
  std::vector<TextBoxFault> faults;
  std::vector<TextNode*> texts;
  collectTexts(root, texts);
  struct Drawn {
    TextNode* node;
    std::string path;
    std::string shown;
    std::vector<FloatRect> lines;
  };
  std::vector<Drawn> drawn;
  for (TextNode* text : texts) {
    // Texts without a font, or with no drawn glyph line, get no checks and take no part in the
    // overlap pass.
    if (!isShown(text) || !text->getFont()) continue;
    Drawn entry{text, pathOf(text, root), narrow(text->getDisplayedText()), lineRectsOf(text)};
    if (entry.lines.empty()) continue;
    FloatRect glyphs = emptyRect();
    for (const FloatRect& line : entry.lines) include(glyphs, line);
    auto require = [&](const std::string& box, const FloatRect& rect) {
      if (!holds(rect, glyphs))
        faults.push_back(TextBoxFault{entry.path, entry.shown, box, glyphs, rect});
    };
    if (BaseNode* face = faceOf(text)) {
      FloatRect inside = rectOf(face);
      // The rim is taken off each side: a face spanning 0 to 100 with a rim of 8 leaves 8 to 92,
      // and with the slack the glyphs may reach 7.5 to 92.5.
      inside.left += rim_;
      inside.top += rim_;
      inside.right -= rim_;
      inside.bottom -= rim_;
      require(pathOf(face, root) + " less its rim", inside);
    }
    // A face that hangs off the screen takes its letters with it.
    require("the screen", FloatRect{0.0f, 0.0f, width_, height_});
    // The walk stops at root's parent, so root itself is checked when it clips.
    for (BaseNode* up = text->getParent(); up && up != root->getParent(); up = up->getParent()) {
      if (up->isChildrenClipped()) require(pathOf(up, root) + " (clips)", boundsRectOf(up));
    }
    drawn.push_back(std::move(entry));
  }
  // Each pair of texts is compared once, after all the box faults. Only the first line of i that
  // covers some line of j is reported, and the break then moves on to the next pair.
  for (size_t i = 0; i < drawn.size(); ++i) {
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      for (const FloatRect& a : drawn[i].lines) {
        const auto hit = std::find_if(drawn[j].lines.begin(), drawn[j].lines.end(),
                                      [&](const FloatRect& b) { return covers(a, b); });
        if (hit == drawn[j].lines.end()) continue;
        faults.push_back(TextBoxFault{drawn[i].path, drawn[i].shown, drawn[j].path, a, *hit, true});
        break;
      }
    }
  }
  return faults;
}

// This returns an empty string when there are no faults.
std::string TextBoxCheck::describe(const std::string& screen,
                                   const std::vector<TextBoxFault>& faults) {
  std::string lines;
  char buffer[160];
  // Every rectangle is formatted into the shared buffer and copied out at once, so one call's text
  // is not overwritten by the next.
  auto rect = [&](const FloatRect& r) {
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)-(%.1f, %.1f)", r.left, r.top, r.right,
                  r.bottom);
    return std::string(buffer);
  };
  for (const TextBoxFault& fault : faults) {
    lines += screen + ": " + fault.text + " \"" + fault.shown + "\" " + rect(fault.glyphs) +
             (fault.overlap ? " runs over " : " leaves ") + fault.box + " " + rect(fault.boxRect) +
             "\n";
  }
  return lines;
}

}  // namespace testing
}  // namespace yvo
