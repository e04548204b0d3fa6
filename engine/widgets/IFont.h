#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"
#include "engine/widgets/CAtlasTexture.h"

namespace yvo {

class CPropertyBag;
class IXmlStreamReader;
class IXmlStreamWriter;

// One character of a bitmap font: where it sits on which of the font's textures and how it
// moves the pen.
struct BitmapGlyph {
  int32_t textureIndex = 0;
  // Pixels on the whole image of the texture; the atlas entry's own rectangle is not applied.
  FloatRect rect;
  // x moves the pen before the glyph (and so counts in the advance); y places the glyph that
  // far below the line top.
  Vector2d before;
  // x is added to the advance after the glyph; y only counts in the line height.
  Vector2d after;
  float width = 0.0f;
  float height = 0.0f;
};

// A font resource: glyphs cut from atlas textures, per-glyph spacing, pair kerning and a global
// spacing vector. Property values keep fonts by reference and name them by the path of their
// creation context. Read once, then only read from; main thread only.
class IFont : public IContent {
 public:
  static constexpr ContentTypeCode kContentType = 0x746E6F66;  // 'font'

  explicit IFont(const NodeCreationContext& context, uint32_t contentFlags = 0)
      : IContent(context, contentFlags) {}

  ContentTypeCode getTypeCode() const override { return kContentType; }

  // Adds "GlobalKerning" unless it is (0, 0).
  virtual void saveProperties(CPropertyBag& bag) const;
  // Takes "GlobalKerning" when the bag has it ((0, 0) for a value of another kind).
  virtual void loadProperties(const CPropertyBag& bag);
  // The rectangle size of the character's glyph; unless bare, the width also counts the
  // glyph's spacing before and after and the global kerning.
  virtual void getGlyphSize(Vector2d& size, char16_t character, bool bare) const = 0;
  // Width and height of the text up to its terminator, laid out without wrapping, with extra
  // spacing added to the global kerning. CR, LF and CR LF each end a line.
  virtual void getTextExtent(Vector2d& size, const char16_t* text, const Vector2d& extra) const = 0;
  // Reads the body of the font file from the reader. False without a reader.
  virtual bool readXml(IXmlStreamReader* reader, uint32_t flags) = 0;
  // Writes the font back. False when the kind of font cannot be written.
  virtual bool writeXml(IXmlStreamWriter* writer, uint32_t flags) = 0;

  // The glyph of the character, else the default glyph; null only while the font has no glyph.
  const BitmapGlyph* findGlyph(char16_t character) const;
  // True when the font has a glyph of its own for the character (findGlyph falls back to the
  // default glyph).
  bool hasGlyph(char16_t character) const;
  // True and the amount when the pair has a kerning entry.
  bool findPairKerning(char16_t first, char16_t second, int32_t* amount) const;

  const Vector2d& getGlobalKerning() const { return globalKerning_; }
  float getLineHeight() const { return lineHeight_; }
  uint32_t getTextureCount() const { return textures_.size(); }
  // Null for a texture that did not load and for an index out of range.
  CAtlasTexture* getTexture(int32_t index) const;
  uint32_t getGlyphCount() const { return glyphs_.size(); }
  // The glyph records in file order.
  const Array<BitmapGlyph>& getGlyphs() const { return glyphs_; }
  int32_t getDefaultGlyphIndex() const { return defaultGlyph_; }

 protected:
  static uint32_t pairKey(char16_t first, char16_t second) {
    return static_cast<uint32_t>(first) << 16 | second;
  }

  Vector2d globalKerning_;
  float lineHeight_ = 0.0f;
  Array<RefPointer<CAtlasTexture>> textures_;
  Array<BitmapGlyph> glyphs_;
  // Character code to glyph index; the first glyph read for a character keeps the entry.
  Map<uint32_t, int32_t> characterMap_;
  // First character in the high half, so pairs order by first, then second.
  Map<uint32_t, int32_t> pairKerning_;
  int32_t defaultGlyph_ = 0;
};

}  // namespace yvo
