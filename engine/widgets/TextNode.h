#pragma once

#include <cstdint>

#include "engine/foundation/Vector2d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/CMaterial.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/TextLayout.h"

namespace yvo {

// Shows a wide text in a bitmap font. The text is kept as set (the raw text) and shown after
// the dictionary has replaced its "%key%" references. Lines and glyph quads are prepared by
// the setters, never while drawing; the quads are in the node's own space and drawn through
// the world matrix. Main thread only.
class TextNode : public BaseNode {
  YVO_TYPE(BaseNode, 2)

 public:
  TextNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
           ISceneManager* sceneManager = nullptr);
  ~TextNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // The same text again does nothing.
  void setText(const WString& text);
  // Keeps one reference (null allowed); the same font again does nothing.
  void setFont(IFont* font);
  void setFontScale(float scale);
  // x added after every glyph, y between lines.
  void setKerning(const Vector2d& kerning);
  void setWordWrap(bool wordWrap);
  // 2 centre, 3 right, 4 justify, others left. Only the quads follow: lines trimmed under
  // the old alignment stay as they are.
  void setHAlign(int32_t align);
  // 2 centre, 3 bottom, others top.
  void setVAlign(int32_t align);

  const WString& getText() const { return rawText_; }
  // The raw text with the dictionary's entries in place of its references.
  const WString& getDisplayedText() const { return layout_.getText(); }
  IFont* getFont() const { return layout_.getFont(); }
  float getFontScale() const { return layout_.getFontScale(); }
  const Vector2d& getKerning() const { return layout_.getKerning(); }
  bool getWordWrap() const { return layout_.getWordWrap(); }
  int32_t getHAlign() const { return layout_.getHAlign(); }
  int32_t getVAlign() const { return layout_.getVAlign(); }
  const CMaterial& getTextMaterial() const { return layout_.getTextMaterial(); }
  const TextLayout& getLayout() const { return layout_; }

  // Lines from the displayed text inside the current "Bounds", then quads.
  void layoutLines();
  void buildGlyphQuads();
  float getLineTop(int32_t line) const { return layout_.getLineTop(line); }
  float getLineLeft(int32_t line) const { return layout_.getLineLeft(line); }

  // Edit support. Positions are (line, column) over the laid-out lines and map back to the
  // raw text across the CR, LF or CR LF that ended each line. A position beyond the text
  // changes nothing, but the text is laid out again in every case.
  void insertChar(char16_t character, int32_t line, int32_t column);
  // Removes a CR LF pair as one character.
  void deleteChar(int32_t line, int32_t column);
  // The glyph quad's rectangle; without that quad, the empty rectangle at the first line's
  // left end and top.
  FloatRect getGlyphRect(int32_t index) const;
  // The rectangle of the glyph at the column of the line; column -1 (before the first
  // character) gives the empty rectangle at that line's left end and top.
  FloatRect getCharRect(int32_t line, int32_t column) const;
  // The caret position under a point of the node's space: line and column (-1 before the
  // first character) and the caret index counting one position per line end; -1 without a
  // font, the outputs then untouched.
  int32_t caretFromPoint(const Vector2d& point, int32_t* line, int32_t* column) const;

  // Node operations.
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  void collectRenderables(RenderList& list) override;
  void draw(IVideoDriver* driver, const Rect* clip = nullptr) override;
  bool hitTest(const Vector2d& point) override;
  void updateAbsoluteColor() override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;
  // The dictionary may have changed: expands the raw text again. Not consumed.
  bool OnReservedEvent41(CEvent* event) override;

 private:
  // Expands the raw text into the layout, then lines and quads.
  void expandAndLayout();
  void relayout();
  // Index in the raw text of a (line, column) position.
  int32_t rawIndexOf(int32_t line, int32_t column) const;
  // Index of the line's first glyph quad: the characters of the lines before it.
  int32_t firstQuadOf(int32_t line) const;
  // The sum of (characters + 1) over the lines before the given one.
  int32_t caretBaseOf(int32_t line) const;

  WString rawText_;
  TextLayout layout_;
};

// The node when it is a text node, else null.
TextNode* castToTextNode(BaseNode* node);

}  // namespace yvo
