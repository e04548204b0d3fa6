/*
 * Puts a TextLayout into a scene node. The raw text, as set or edited, is expanded through the
 * engine dictionary before the layout sees it. Every setter first passes the node's current
 * bounds, because the layout's own size change does not lay out again. The editing and caret
 * helpers map between laid-out lines, raw text indexes and glyph quads by summing line lengths.
 * Drawing flushes the quad batcher, sets a pixel-rounded world transform and optional clip planes,
 * submits the material-sorted quads, then restores the transform and planes; properties go through
 * one static table.
 */
#include "engine/widgets/TextNode.h"

#include <cmath>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Rect.h"
#include "engine/scene/CEngineServices.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextLayout.h"

namespace yvo {

namespace {

constexpr uint8_t kClampToBorder = 3;

// A static cast: the holder must be a TextNode.
TextNode& textNodeOf(IPropertyHolder& holder) {
  return static_cast<TextNode&>(holder);
}
const TextNode& textNodeOf(const IPropertyHolder& holder) {
  return static_cast<const TextNode&>(holder);
}

// Null when the value is not font data.
IFont* fontOf(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataFont>(value);
  return data ? data->getValue() : nullptr;
}

// Without a dictionary the text is shown as written.
WString expand(const WString& text) {
  CDictionary* dictionary = CEngineServices::getInstance()->getDictionary();
  return dictionary ? dictionary->expandText(text) : text;
}

// Vertex 0 is the top-left and vertex 2 the bottom-right corner, both already pushed half a pixel
// outward.
FloatRect rectOf(const GlyphQuad& quad) {
  return FloatRect{quad.vertices[0].x, quad.vertices[0].y, quad.vertices[2].x, quad.vertices[2].y};
}

}  // namespace

TextNode::TextNode(const NodeCreationContext& context, BaseNode* parent,
                   ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {
  // The glyph material template is a blended widget material with its first layer clamped to the
  // border, set before any glyph material is made.
  CMaterial material;
  initWidgetMaterial(material, kWidgetMaterialBlend);
  material.layers[0].wrapMode = kClampToBorder;
  layout_.setTextMaterial(material);
  layout_.setColor(getAbsoluteColor());
}

TextNode::~TextNode() = default;

const PropertyTable& TextNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& TextNode::propertyTable() {
  // Built once on first use as an extension of BaseNode's table; each setter goes through the
  // node's own setter, so a change lays out again.
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"Kerning",
           [](IPropertyHolder& h, const CPropertyData* v) {
             textNodeOf(h).setKerning(getPropertyVector2d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector2d::create(textNodeOf(h).getKerning());
           }},
          {"FontScale",
           [](IPropertyHolder& h, const CPropertyData* v) {
             textNodeOf(h).setFontScale(getPropertyFloat(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataFloat::create(textNodeOf(h).getFontScale());
           }},
          {"TextHAlign",
           [](IPropertyHolder& h, const CPropertyData* v) {
             textNodeOf(h).setHAlign(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(textNodeOf(h).getHAlign());
           }},
          {"TextVAlign",
           [](IPropertyHolder& h, const CPropertyData* v) {
             textNodeOf(h).setVAlign(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(textNodeOf(h).getVAlign());
           }},
          {"WordWrap",
           [](IPropertyHolder& h, const CPropertyData* v) {
             textNodeOf(h).setWordWrap(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(textNodeOf(h).getWordWrap());
           }},
          {"Text",
           [](IPropertyHolder& h, const CPropertyData* v) {
             textNodeOf(h).setText(getPropertyWideText(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataStringW::create(textNodeOf(h).getText());
           }},
          {"Font",
           [](IPropertyHolder& h, const CPropertyData* v) { textNodeOf(h).setFont(fontOf(v)); },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataFont::create(textNodeOf(h).getFont());
           }},
      });
  return *table;
}

void TextNode::relayout() {
  // The layout's setSize never lays out, so the current bounds go in before each step that does.
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.layoutLines();
  layout_.buildGlyphQuads();
}

void TextNode::expandAndLayout() {
  layout_.setSize(getBounds().x, getBounds().y);
  // Expansion runs on every call, so dictionary changes show after the next one.
  layout_.setText(expand(rawText_));
}

void TextNode::layoutLines() {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.layoutLines();
}

void TextNode::buildGlyphQuads() {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.buildGlyphQuads();
}

void TextNode::setText(const WString& text) {
  // An equal raw text is not expanded again; OnReservedEvent41 re-expands without this check.
  if (text == rawText_) return;
  rawText_ = text;
  expandAndLayout();
}

void TextNode::setFont(IFont* font) {
  if (font == layout_.getFont()) return;
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setFont(font);
}

void TextNode::setFontScale(float scale) {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setFontScale(scale);
}

void TextNode::setKerning(const Vector2d& kerning) {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setKerning(kerning);
}

void TextNode::setWordWrap(bool wordWrap) {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setWordWrap(wordWrap);
}

void TextNode::setHAlign(int32_t align) {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setHAlign(align);
}

void TextNode::setVAlign(int32_t align) {
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setVAlign(align);
}

bool TextNode::OnReservedEvent41(CEvent*) {
  // Expands the current raw text again and lays out; returns false whatever happened.
  expandAndLayout();
  return false;
}

int32_t TextNode::rawIndexOf(int32_t line, int32_t column) const {
  const Array<TextLine>& lines = layout_.getLines();
  // 64 bits, so adding lengths and column cannot overflow before the range checks.
  int64_t index = 0;
  for (int32_t p = 0; p < line && static_cast<uint32_t>(p) < lines.size(); ++p) {
    index += lines[static_cast<uint32_t>(p)].text.size();
    if (index < rawText_.size() && rawText_[static_cast<uint32_t>(index)] == kCarriageReturn) {
      ++index;
    }
    if (index < rawText_.size() && rawText_[static_cast<uint32_t>(index)] == kLineFeed) ++index;
  }
  index += column;
  // Before the text is -1, anything past its end one past it: the callers change nothing.
  if (index < 0) return -1;
  const int64_t length = rawText_.size();
  return static_cast<int32_t>(index > length ? length + 1 : index);
}

void TextNode::insertChar(char16_t character, int32_t line, int32_t column) {
  const int32_t index = rawIndexOf(line, column);
  const int32_t length = static_cast<int32_t>(rawText_.size());
  // An index equal to the length appends; -1 or length + 1 leaves the text unchanged, yet it is
  // still expanded and laid out again.
  if (index >= 0 && index <= length) {
    WString text = rawText_.subString(0, index);
    text.appendChar(character);
    text.append(rawText_.subStringFrom(index));
    rawText_ = text;
  }
  expandAndLayout();
}

void TextNode::deleteChar(int32_t line, int32_t column) {
  const int32_t index = rawIndexOf(line, column);
  const int32_t length = static_cast<int32_t>(rawText_.size());
  if (index >= 0 && index < length) {
    const uint32_t at = static_cast<uint32_t>(index);
    // A CR followed by LF is removed as one line end.
    const bool pair = rawText_[at] == kCarriageReturn && rawText_[at + 1] == kLineFeed;
    rawText_.erase(index, pair ? 2 : 1);
  }
  expandAndLayout();
}

int32_t TextNode::firstQuadOf(int32_t line) const {
  const Array<TextLine>& lines = layout_.getLines();
  int32_t first = 0;
  for (int32_t p = 0; p < line && static_cast<uint32_t>(p) < lines.size(); ++p) {
    // Quads have no entry for line ends, so a line's first quad is the sum of the earlier lines'
    // lengths.
    first += static_cast<int32_t>(lines[static_cast<uint32_t>(p)].text.size());
  }
  return first;
}

int32_t TextNode::caretBaseOf(int32_t line) const {
  const Array<TextLine>& lines = layout_.getLines();
  int32_t base = 0;
  for (int32_t p = 0; p < line && static_cast<uint32_t>(p) < lines.size(); ++p) {
    base += static_cast<int32_t>(lines[static_cast<uint32_t>(p)].text.size()) + 1;
  }
  return base;
}

FloatRect TextNode::getGlyphRect(int32_t index) const {
  const Array<GlyphQuad>& quads = layout_.getGlyphQuads();
  if (index >= 0 && static_cast<uint32_t>(index) < quads.size()) {
    return rectOf(quads[static_cast<uint32_t>(index)]);
  }
  // An index out of range gives an empty rectangle at the start of the first line.
  const float x = getLineLeft(0);
  const float y = getLineTop(0);
  return FloatRect{x, y, x, y};
}

FloatRect TextNode::getCharRect(int32_t line, int32_t column) const {
  // Quads follow the characters of the lines with nothing for the line ends, so the glyph
  // of a column is counted over the characters alone.
  const Array<TextLine>& lines = layout_.getLines();
  const Array<GlyphQuad>& quads = layout_.getGlyphQuads();
  if (line >= 0 && static_cast<uint32_t>(line) < lines.size() && column >= 0 &&
      static_cast<uint32_t>(column) < lines[static_cast<uint32_t>(line)].text.size()) {
    const uint32_t index = static_cast<uint32_t>(firstQuadOf(line) + column);
    if (index < quads.size()) return rectOf(quads[index]);
  }
  const float x = getLineLeft(line);
  const float y = getLineTop(line);
  return FloatRect{x, y, x, y};
}

int32_t TextNode::caretFromPoint(const Vector2d& point, int32_t* line, int32_t* column) const {
  IFont* font = layout_.getFont();
  if (!font) return -1;
  const Array<TextLine>& lines = layout_.getLines();
  const Array<GlyphQuad>& quads = layout_.getGlyphQuads();
  const int32_t count = static_cast<int32_t>(lines.size());
  const float f = layout_.getFontScale() * font->getLineHeight();
  float position = 0.0f;
  // Without a line height every line sits at the same place: the first one is taken.
  if (f > 0.0f) {
    position = std::trunc((point.y - (getBounds().y - static_cast<float>(count) * f) * 0.5f) / f);
  }
  if (!(position >= 0.0f) || count == 0) {
    *line = 0;
    *column = -1;
    return -1;
  }
  if (position < static_cast<float>(count)) {
    const int32_t at = static_cast<int32_t>(position);
    const uint32_t length = lines[static_cast<uint32_t>(at)].text.size();
    const uint32_t first = static_cast<uint32_t>(firstQuadOf(at));
    int32_t glyphs = 0;
    // Counts glyphs whose horizontal middle lies left of the point, using vertices 0 and 1 as left
    // and right. Example: "ab" at 0–10 and 10–20 with x 12: a's middle 5 counts, b's 15 stops it,
    // giving column 0 and caret base + 1.
    for (uint32_t k = 0; k < length && first + k < quads.size(); ++k) {
      const GlyphQuad& quad = quads[first + k];
      const float left = quad.vertices[0].x;
      const float right = quad.vertices[1].x;
      if (!(left + (right - left) * 0.5f < point.x)) break;
      ++glyphs;
    }
    *line = at;
    *column = glyphs - 1;
    return caretBaseOf(at) + glyphs;
  }
  *line = count - 1;
  *column = static_cast<int32_t>(lines[static_cast<uint32_t>(count - 1)].text.size()) - 1;
  // Below the block, caretBaseOf(count) lies one past the end position of the last line.
  return caretBaseOf(count);
}

BaseNode* TextNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<TextNode>(parent, sceneManager);
}

const WString& TextNode::getClassName() const {
  // Allocated once and never freed, so the returned reference does not dangle.
  static const WString* name = new WString(u"TextNode");
  return *name;
}

void TextNode::collectRenderables(RenderList& list) {
  if (!prepareToCollect()) return;
  // This node's own entry needs a font, raw text and nonzero alpha; the children are collected
  // either way.
  if (getFont() && !rawText_.empty() && getAbsoluteColor().getAlpha() != 0) {
    list.append(RenderEntry{this, getAbsoluteTransform()[14], 0});
  }
  collectChildRenderables(list);
}

void TextNode::draw(IVideoDriver* driver, const Rect* clip) {
  if (!driver) return;
  CQuadBatcher* batcher = driver->getQuadBatcher();
  // Quads already batched are drawn before the world transform changes.
  if (batcher) batcher->flush();
  // Glyphs on whole pixels stay sharp.
  Matrix4 world = getAbsoluteTransform();
  world[12] = std::floor(world[12] + 0.5f);
  world[13] = std::floor(world[13] + 0.5f);
  world[14] = 0.0f;
  driver->setTransformMatrix(kTransformWorld, world);
  if (clip) {
    // The planes act on the glyphs' own space, so the screen rectangle is taken into it.
    static const float kZeros[16] = {};
    Matrix4 inverse(kZeros);
    world.getInverse(inverse);
    Vector2d topLeft(static_cast<float>(clip->left), static_cast<float>(clip->top));
    Vector2d bottomRight(static_cast<float>(clip->right), static_cast<float>(clip->bottom));
    // Both clip corners are taken into local space, and each plane then holds the glyphs on one
    // side of the rectangle.
    inverse.transformPoint2d(topLeft);
    inverse.transformPoint2d(bottomRight);
    driver->setClipPlane(0, ClipPlane{0.0f, 1.0f, 0.0f, -topLeft.y}, true);
    driver->setClipPlane(1, ClipPlane{0.0f, -1.0f, 0.0f, bottomRight.y}, true);
    driver->setClipPlane(2, ClipPlane{1.0f, 0.0f, 0.0f, -topLeft.x}, true);
    driver->setClipPlane(3, ClipPlane{-1.0f, 0.0f, 0.0f, bottomRight.x}, true);
  }
  if (batcher) {
    // Materials point again at their images' current driver textures before their quads are
    // submitted.
    layout_.refreshTextures();
    for (const GlyphQuadRef& entry : layout_.getDrawList()) batcher->addQuad(*entry.quad);
    // Flushed before the transform is reset, so these glyphs are drawn with it.
    batcher->flush();
  }
  driver->setTransformMatrix(kTransformWorld, Matrix4::identity());
  if (clip) {
    // Only the four planes set above are turned off, and only when they were set.
    for (int32_t plane = 0; plane < 4; ++plane) driver->enableClipPlane(plane, false);
  }
}

bool TextNode::hitTest(const Vector2d& point) {
  return isVisible() && isPointInside(point);
}

void TextNode::updateAbsoluteColor() {
  BaseNode::updateAbsoluteColor();
  // Carries the new absolute color into the existing quads without laying out.
  layout_.setColor(getAbsoluteColor());
}

void TextNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const TextNode* text = kind_cast<TextNode>(&source);
  // Copying from itself, or from another kind of node, keeps only the BaseNode part.
  if (!text || text == this) return;
  // The template is set before the font and the layouts, so materials made from here on follow it.
  layout_.setTextMaterial(text->getTextMaterial());
  layout_.setFont(text->getFont());
  layout_.setFontScale(text->getFontScale());
  layout_.setKerning(text->getKerning());
  layout_.setHAlign(text->getHAlign());
  layout_.setVAlign(text->getVAlign());
  layout_.setWordWrap(text->getWordWrap());
  rawText_ = text->rawText_;
  // The source's shown text is taken as it is, not looked up again.
  layout_.setSize(getBounds().x, getBounds().y);
  layout_.setColor(getAbsoluteColor());
  // The last layout, made with this node's bounds and color already in place.
  layout_.setText(text->getDisplayedText());
}

void TextNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  const Vector2d& kerning = getKerning();
  // Only values that differ from the defaults are written.
  if (kerning.x != 0.0f || kerning.y != 0.0f) bag.addVector2d("Kerning", kerning);
  if (getFontScale() != 1.0f) bag.addFloat("FontScale", getFontScale());
  if (getHAlign() != 1) bag.addInt("TextHAlign", getHAlign());
  if (getVAlign() != 1) bag.addInt("TextVAlign", getVAlign());
  if (getWordWrap()) bag.addBool("WordWrap", true);
  if (getFont()) bag.addFont("Font", getFont());
  if (!rawText_.empty()) bag.addStringW("Text", rawText_);
}

void TextNode::setProperties(const CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  // Text comes last, so its expansion and layout run with font and settings already applied; names
  // absent from the bag keep their current values.
  static const char* const kNames[] = {"Kerning",  "FontScale", "TextHAlign", "TextVAlign",
                                       "WordWrap", "Font",      "Text"};
  const PropertyTable& table = propertyTable();
  for (const char* name : kNames) {
    const int32_t index = bag.indexOf(name);
    if (index < 0) continue;
    table.set(*this, table.find(name), bag.getValueAt(static_cast<uint32_t>(index)).get());
  }
}

TextNode* castToTextNode(BaseNode* node) {
  // Null when node is not a TextNode.
  return kind_cast<TextNode>(node);
}

}  // namespace yvo
