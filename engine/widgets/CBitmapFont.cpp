/*
 * Loads and measures bitmap fonts. readXml clears the font, then fills the texture list, the glyph
 * array, the character-to-glyph map and the pair kerning table from the elements in file order,
 * and finishes by choosing the default glyph and computing the line height. The measuring methods
 * only read those tables, so they see an empty font until a read has run. Glyph widths, margins,
 * global kerning and pair kerning all add up along a line, while line height and vertical spacing
 * add up per line.
 */
#include "engine/widgets/CBitmapFont.h"

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NumberText.h"

namespace yvo {

namespace {

// Measures a character without a glyph in a font that has none.
const BitmapGlyph& glyphOrEmpty(const BitmapGlyph* glyph) {
  static const BitmapGlyph empty;
  return glyph ? *glyph : empty;
}

}  // namespace

CBitmapFont::CBitmapFont(const NodeCreationContext& context) : IFont(context, kShared) {}

void CBitmapFont::getGlyphSize(Vector2d& size, char16_t character, bool bare) const {
  const BitmapGlyph& glyph = glyphOrEmpty(findGlyph(character));
  size = Vector2d(glyph.width, glyph.height);
  // Bare gives the glyph rectangle's size; otherwise the width gains the glyph's margins and the
  // global kerning, and the height stays.
  if (!bare) size.x = size.x + glyph.before.x + glyph.after.x + globalKerning_.x;
}

void CBitmapFont::getTextExtent(Vector2d& size, const char16_t* text, const Vector2d& extra) const {
  // The extra spacing adds to the font's own: along x between glyphs, along y between lines.
  const float kx = globalKerning_.x + extra.x;
  const float ky = globalKerning_.y + extra.y;
  const float lineHeight = lineHeight_;
  // Starts at one line's height, so empty or null text measures 0 wide by the line height.
  size = Vector2d(0.0f, lineHeight);
  float width = 0.0f;
  int32_t glyphs = 0;
  // Closes a line: adds the gap and one more line height, and keeps the widest line so far.
  auto endLine = [&]() {
    size.y = size.y + ky + lineHeight;
    // The spacing after a line's last glyph is not part of the line.
    if (glyphs > 0) width -= kx;
    if (width > size.x) size.x = width;
    width = 0.0f;
    glyphs = 0;
  };
  for (const char16_t* p = text; p && *p; ++p) {
    const char16_t c = *p;
    if (c == u'\r' || c == u'\n') {
      // A \r\n pair counts as one break; a lone \r or a lone \n is one break each.
      if (c == u'\r' && p[1] == u'\n') ++p;
      endLine();
      continue;
    }
    const BitmapGlyph& glyph = glyphOrEmpty(findGlyph(c));
    width = width + glyph.before.x;
    width = width + glyph.width;
    width = width + glyph.after.x;
    // Glyphs 10 wide with 1 before, 1 after and kx 2 take 14 each, so two of them measure 28 minus
    // the trailing 2, which is 26.
    width = width + kx;
    int32_t kerning = 0;
    // Pair kerning with the next character is added, even when that character is a line break.
    if (p[1] != 0 && findPairKerning(c, p[1], &kerning)) width += static_cast<float>(kerning);
    ++glyphs;
  }
  // The last line is closed without adding height.
  if (glyphs > 0) width -= kx;
  if (width > size.x) size.x = width;
}

bool CBitmapFont::readXml(IXmlStreamReader* reader, uint32_t) {
  // Cleared before the reader check, so a false return leaves an empty font.
  clear();
  if (!reader) return false;
  // The end of "Font" does not end the font: its elements are read to the end of the file.
  while (reader->readNext()) {
    if (reader->nodeKind() != XmlNodeKind::Element) continue;
    const WString& tag = reader->tagName();
    if (tag == u"Properties") {
      // Each Properties element gets its own bag, released once its values are applied.
      auto bag =
          RefPointer<CPropertyBag>::adopt(new CPropertyBag(getCreationContext().contentManager));
      bag->readXml(reader);
      loadProperties(*bag);
    } else if (tag == u"Texture") {
      readTexture(*reader);
    } else if (tag == u"c") {
      readGlyph(*reader);
    } else if (tag == u"k") {
      readKerningPair(*reader);
    }
  }
  const auto space = characterMap_.find(u' ');
  // The space's glyph becomes the default; a font without a space uses glyph 0.
  defaultGlyph_ = space.atEnd() ? 0 : space->value;
  updateLineHeight();
  return true;
}

void CBitmapFont::readTexture(IXmlStreamReader& reader) {
  CContentManager* manager = getCreationContext().contentManager;
  IContent* loaded =
      manager ? manager->load(kContentTypeAtlasTexture, reader.attributeText(u"Filename"), true)
              : nullptr;
  // Content of another type is released and treated as missing.
  if (loaded && loaded->getTypeCode() != kContentTypeAtlasTexture) {
    loaded->release();
    loaded = nullptr;
  }
  auto texture = RefPointer<CAtlasTexture>::adopt(static_cast<CAtlasTexture*>(loaded));
  // Text is drawn from the texture alone; the image copy in memory is never read.
  if (texture && texture->getImageTexture() && texture->getImageTexture()->getDriverTexture()) {
    texture->getImageTexture()->getDriverTexture()->releaseSourceImage();
  }
  // Appended even when null, so each glyph's texture index still matches the order of the Texture
  // elements.
  textures_.append(texture);
}

void CBitmapFont::readGlyph(IXmlStreamReader& reader) {
  const WString& character = reader.attributeText(u"c");
  // Only the first character is used; an empty attribute maps code 0.
  const char16_t code = character.size() > 0 ? character[0] : 0;
  BitmapGlyph glyph;
  glyph.textureIndex = reader.attributeInt(u"i", 0);
  float rect[4];
  parseFloat4(reader.attributeText(u"r").c_str(), rect);
  glyph.rect = FloatRect{rect[0], rect[1], rect[2], rect[3]};
  glyph.before = parseVector2d(reader.attributeText(u"b").c_str());
  glyph.after = parseVector2d(reader.attributeText(u"a").c_str());
  // Width and height come from the rectangle: 2,4,12,20 gives 10 by 16.
  glyph.width = glyph.rect.right - glyph.rect.left;
  glyph.height = glyph.rect.bottom - glyph.rect.top;
  // A repeated character keeps its first glyph index; the later glyph is still appended but
  // nothing maps to it.
  characterMap_.findOrInsert(code, static_cast<int32_t>(glyphs_.size()));
  glyphs_.append(glyph);
}

void CBitmapFont::readKerningPair(IXmlStreamReader& reader) {
  const WString& pair = reader.attributeText(u"c");
  // Anything but exactly two characters is skipped.
  if (pair.size() != 2) return;
  const int32_t amount = reader.attributeInt(u"k", 0);
  // A later element for the same pair replaces the amount.
  pairKerning_.findOrInsert(pairKey(pair[0], pair[1]), 0).node->value = amount;
}

bool CBitmapFont::writeXml(IXmlStreamWriter*, uint32_t) {
  return false;
}

void CBitmapFont::clear() {
  textures_.clear();
  glyphs_.clear();
  characterMap_.clear();
  pairKerning_.clear();
  defaultGlyph_ = 0;
  lineHeight_ = 0.0f;
}

void CBitmapFont::updateLineHeight() {
  lineHeight_ = 0.0f;
  for (uint32_t i = 0; i < glyphs_.size(); ++i) {
    const BitmapGlyph& glyph = glyphs_[i];
    const float height = glyph.rect.bottom - glyph.rect.top + glyph.before.y + glyph.after.y;
    // The first glyph sets the value even when negative, and after that the largest wins; a glyph
    // 20 tall with 2 above and 3 below gives 25.
    if (i == 0 || height > lineHeight_) lineHeight_ = height;
  }
}

}  // namespace yvo
