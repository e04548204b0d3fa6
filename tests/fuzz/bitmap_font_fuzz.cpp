// Reads arbitrary bytes as a ".zfnt" font file against a content manager that already holds one
// atlas texture, then measures the same bytes taken as wide text, and every character's glyph.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/widgets/CBitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yvo;
  if (size > (1u << 20)) return 0;
  auto manager = RefPointer<CContentManager>::adopt(new CContentManager());
  NodeCreationContext key;
  key.init(manager.get(), u"t.png");
  // The whole texture, from corner 0,0 to 1,1.
  FloatRect whole{0.0f, 0.0f, 1.0f, 1.0f};
  // An atlas texture over no image, cached as t.png, so a font naming that file resolves to it and
  // nothing is loaded.
  auto texture = RefPointer<CAtlasTexture>::adopt(
      new CAtlasTexture(key, nullptr, whole, Vector2d(), Vector2d()));
  manager->addToCacheAs(key, texture.get());

  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new CMemoryReadableFile(block, static_cast<int32_t>(size), u"Font.zfnt", true);
  auto reader = RefPointer<CXmlStreamReader>::adopt(new CXmlStreamReader(file));
  file->release();
  while (reader->readNext() && reader->nodeKind() != XmlNodeKind::Element) {
  }

  NodeCreationContext context;
  context.init(manager.get(), u"Font.zfnt");
  auto font = RefPointer<CBitmapFont>::adopt(new CBitmapFont(context));
  if (!font->readXml(reader.get(), 0)) std::abort();
  // A font that read no glyphs must also report zero line height.
  if (font->getGlyphCount() == 0 && font->getLineHeight() != 0.0f) std::abort();
  for (uint32_t i = 0; i < font->getTextureCount(); ++i) {
    CAtlasTexture* entry = font->getTexture(static_cast<int32_t>(i));
    // The cached texture is the only one the manager has, so any texture the font holds must be
    // that one.
    if (entry && entry != texture.get()) std::abort();
  }

  std::vector<char16_t> text;
  // Byte pairs taken little-endian: bytes 0x41 0x00 give u'A'; an odd last byte is dropped, and a
  // zero is appended to end the text.
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  text.push_back(0);
  Vector2d extent;
  font->getTextExtent(extent, text.data(), Vector2d(0.5f, 1.0f));
  float sum = extent.x + extent.y;
  for (char16_t c : text) {
    Vector2d glyphSize;
    // Odd code units ask with the flag set and even ones without, so both paths run.
    font->getGlyphSize(glyphSize, c, (c & 1) != 0);
    const BitmapGlyph* glyph = font->findGlyph(c);
    // Every character, the closing zero included, must find a glyph exactly when the font has any,
    // so lookups must fall back rather than fail.
    if ((glyph == nullptr) != (font->getGlyphCount() == 0)) std::abort();
    if (glyph) {
      font->getTexture(glyph->textureIndex);
      const float width = glyph->rect.right - glyph->rect.left;
      // The comparison with itself is false only for NaN, so a NaN width is passed over.
      if (width == width && glyph->width != width) std::abort();
    }
    sum += glyphSize.x;
  }
  // Makes the result depend on every measurement so the calls are kept; the fuzzer gets 0 unless
  // the sum lands on that value.
  return sum == 12345.0f ? 1 : 0;
}
