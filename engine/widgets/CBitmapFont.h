#pragma once

#include <cstdint>

#include "engine/widgets/IFont.h"

namespace yvo {

// The engine's one kind of font, read from a ".zfnt" file: the "Properties" of the font, its
// "Texture" list (atlas texture names, relative to the font file) and one "c" element per
// glyph and "k" per kerning pair.
class CBitmapFont : public IFont {
 public:
  // An empty font, shared when cached.
  explicit CBitmapFont(const NodeCreationContext& context);

  void getGlyphSize(Vector2d& size, char16_t character, bool bare) const override;
  void getTextExtent(Vector2d& size, const char16_t* text, const Vector2d& extra) const override;
  // Reads every element up to the end of the document; the reader stands after the root's
  // start tag. Textures load through the context's content manager, relative to its current
  // base path. The flags are not used.
  bool readXml(IXmlStreamReader* reader, uint32_t flags) override;
  // Bitmap fonts are made by the font tool, never written back: false, nothing written.
  bool writeXml(IXmlStreamWriter* writer, uint32_t flags) override;

  // Releases the textures and forgets every glyph and kerning pair.
  void clear();
  // The tallest glyph with its spacing above and below; 0 without glyphs.
  void updateLineHeight();

 private:
  void readTexture(IXmlStreamReader& reader);
  void readGlyph(IXmlStreamReader& reader);
  void readKerningPair(IXmlStreamReader& reader);
};

}  // namespace yvo
