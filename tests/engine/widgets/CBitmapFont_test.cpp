/*
 * Reads bitmap fonts from XML through a content manager over in-memory files, then checks what was
 * parsed: properties, textures, glyphs and kerning pairs. The fixture builds the files, the
 * texture processors and the manager. read() pushes the font's path as the base path so texture
 * file names resolve under "fonts/", and pops it afterwards. The tests query the font after
 * reading: glyph lookup with its fallbacks, kerning, glyph sizes, text extents, property save and
 * load, re-reading, and the references held on textures.
 */
#include "engine/widgets/CBitmapFont.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/String.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeTextureProcessors.h"

namespace yvo {
namespace {

using testing::FakeAtlasTextureProcessor;
using testing::FakeFilesManager;
using testing::FakeImageTextureProcessor;
using testing::TextureProcessorsManager;

// Converts an engine wide string to std::string through String, so expectations can compare it
// with narrow literals.
std::string fontNarrow(const WString& text) {
  return String(text.c_str()).c_str();
}

// A content manager over memory files that makes whole-image atlas textures from "width height"
// image files; fonts are read as the font file "fonts/Main.zfnt".
class BitmapFontTest : public ::testing::Test {
 protected:
  // Each image file's text is its "width height": Main0 is 128 by 64 and Main1 is 32 by 32. The
  // processors are registered before the manager is given them.
  BitmapFontTest() {
    files = RefPointer<FakeFilesManager>::adopt(new FakeFilesManager());
    files->put("fonts/Main0.png", "128 64");
    files->put("fonts/Main1.png", "32 32");
    processors = RefPointer<TextureProcessorsManager>::adopt(new TextureProcessorsManager());
    processors->add(new FakeImageTextureProcessor());
    processors->add(new FakeAtlasTextureProcessor());
    manager = RefPointer<CContentManager>::adopt(
        new CContentManager(nullptr, files.get(), processors.get()));
  }

  // Reads the document from just after its root's start tag, as the font processor does.
  RefPointer<CBitmapFont> read(const std::string& document) {
    NodeCreationContext context;
    context.init(manager.get(), u"fonts/Main.zfnt");
    auto font = RefPointer<CBitmapFont>::adopt(new CBitmapFont(context));
    // The reader starts just after the root's start tag, so readXml sees only the child elements.
    auto reader = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(document));
    // Pushed before reading so "Main0.png" resolves to "fonts/Main0.png". Popped after so every
    // read starts from the same base path.
    manager->pushBasePath(u"fonts/Main.zfnt");
    EXPECT_TRUE(font->readXml(reader.get(), 0));
    manager->popBasePath();
    return font;
  }

  // Wraps bare elements in a Bitmap font root for the shorter tests.
  RefPointer<CBitmapFont> readGlyphs(const std::string& elements) {
    return read("<Font Type=\"Bitmap\">" + elements + "</Font>");
  }

  // The fixture keeps the files and processors alive for as long as the manager made over their
  // pointers.
  RefPointer<FakeFilesManager> files;
  RefPointer<TextureProcessorsManager> processors;
  RefPointer<CContentManager> manager;
};

TEST_F(BitmapFontTest, ReadsPropertiesTexturesAndGlyphs) {
  auto font = read(
      "<Font Type=\"Bitmap\">\n"
      "<Properties><vector2d Name=\"GlobalKerning\" Value=\"1.5;-2\" /></Properties>\n"
      "<Texture Filename=\"Main0.png\"/><Texture Filename=\"Missing.png\"/>"
      "<Texture Filename=\"Main1.png\"/>\n"
      "<c c=\"A\" i=\"2\" r=\"10;20;18;32\" b=\"1;3\" a=\"2;1\"/>\n"
      "<c c=\"Bx\" r=\"0,0,6,10\"/>\n"
      "text is ignored\n"
      "</Font>");

  EXPECT_EQ(Vector2d(1.5f, -2.0f), font->getGlobalKerning());
  // The missing file still takes a slot, so index 1 is null. This keeps a glyph's "i" pointing at
  // the same Texture element it was written against.
  ASSERT_EQ(3u, font->getTextureCount());
  ASSERT_NE(nullptr, font->getTexture(0));
  EXPECT_EQ("fonts/Main0.png", fontNarrow(font->getTexture(0)->getName()));
  EXPECT_EQ(nullptr, font->getTexture(1));
  EXPECT_EQ("fonts/Main1.png", fontNarrow(font->getTexture(2)->getName()));
  // Indices past the end and negative indices both give null rather than failing.
  EXPECT_EQ(nullptr, font->getTexture(3));
  EXPECT_EQ(nullptr, font->getTexture(-1));
  // Fonts never read texels, so their textures drop the image copy.
  for (int32_t index : {0, 2}) {
    // The cast holds only because the fake processors made these driver textures.
    auto* texture = static_cast<test::FakeDriverTexture*>(
        font->getTexture(index)->getImageTexture()->getDriverTexture());
    EXPECT_EQ(1, texture->sourceImageReleases);
  }

  ASSERT_EQ(2u, font->getGlyphCount());
  const BitmapGlyph& a = font->getGlyphs()[0];
  EXPECT_EQ(2, a.textureIndex);
  // The "r" rectangle is left;top;right;bottom. Width is 18 - 10 = 8 and height is 32 - 20 = 12.
  // "b" and "a" set the before and after spacing.
  EXPECT_EQ((FloatRect{10.0f, 20.0f, 18.0f, 32.0f}), a.rect);
  EXPECT_EQ(Vector2d(1.0f, 3.0f), a.before);
  EXPECT_EQ(Vector2d(2.0f, 1.0f), a.after);
  EXPECT_EQ(8.0f, a.width);
  EXPECT_EQ(12.0f, a.height);
  // Only the first unit of "c" names the character.
  EXPECT_EQ(&font->getGlyphs()[1], font->findGlyph(u'B'));
  // A glyph without "i" draws from texture 0.
  EXPECT_EQ(0, font->getGlyphs()[1].textureIndex);
  // The tallest glyph with its spacing: 12 + 3 + 1.
  EXPECT_EQ(16.0f, font->getLineHeight());
}

TEST_F(BitmapFontTest, GlyphNumbersTakeAnySeparatorAndMissingOnesAreZero) {
  struct Case {
    const char* r;
    const char* b;
    FloatRect rect;
    Vector2d before;
  };
  // Any character that is not part of a number separates values. "6e1" is read with its exponent
  // as 60. Values that are missing stay 0.
  const Case cases[] = {
      {"1;2;3;4", "5;6", {1, 2, 3, 4}, {5, 6}},
      {"1, 2 ,3x4", " -5.5 y 6e1", {1, 2, 3, 4}, {-5.5f, 60}},
      {"-1.25", "", {-1.25f, 0, 0, 0}, {0, 0}},
      {"", "7", {0, 0, 0, 0}, {7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    auto font = readGlyphs(std::string("<c c=\"x\" r=\"") + c.r + "\" b=\"" + c.b + "\"/>");
    ASSERT_EQ(1u, font->getGlyphCount());
    const BitmapGlyph& glyph = font->getGlyphs()[0];
    EXPECT_EQ(c.rect, glyph.rect);
    EXPECT_EQ(c.before, glyph.before);
    // With no "a" attribute the after spacing stays zero.
    EXPECT_EQ(Vector2d(), glyph.after);
    // Width and height are derived from the rectangle even when it is partial. "-1.25" alone gives
    // width 0 - (-1.25) = 1.25 and height 0.
    EXPECT_EQ(c.rect.right - c.rect.left, glyph.width);
    EXPECT_EQ(c.rect.bottom - c.rect.top, glyph.height);
  }
}

TEST_F(BitmapFontTest, TheFirstGlyphOfACharacterIsTheOneFound) {
  // All four glyphs are kept in document order, including both for "a".
  auto font = readGlyphs(
      "<c c=\"a\" r=\"0;0;5;5\"/><c c=\"b\" r=\"0;0;6;6\"/><c c=\"a\" r=\"0;0;7;7\"/>"
      "<c c=\"\" r=\"0;0;8;8\"/>");
  ASSERT_EQ(4u, font->getGlyphCount());
  EXPECT_EQ(&font->getGlyphs()[0], font->findGlyph(u'a'));
  // The second "a" glyph is stored with its own width of 7, but lookup never reaches it.
  EXPECT_EQ(7.0f, font->getGlyphs()[2].width);
  // An empty "c" is character 0.
  EXPECT_EQ(&font->getGlyphs()[3], font->findGlyph(0));
}

TEST_F(BitmapFontTest, UnknownCharactersUseTheSpaceGlyphElseTheFirst) {
  auto withSpace = readGlyphs("<c c=\"a\" r=\"0;0;5;5\"/><c c=\" \" r=\"0;0;3;5\"/>");
  // The default glyph is the space glyph when one exists, here index 1; otherwise it is index 0.
  EXPECT_EQ(1, withSpace->getDefaultGlyphIndex());
  // "?" has no glyph, so lookup falls back to the default.
  EXPECT_EQ(&withSpace->getGlyphs()[1], withSpace->findGlyph(u'?'));

  auto withoutSpace = readGlyphs("<c c=\"a\" r=\"0;0;5;5\"/><c c=\"b\" r=\"0;0;3;5\"/>");
  EXPECT_EQ(0, withoutSpace->getDefaultGlyphIndex());
  EXPECT_EQ(&withoutSpace->getGlyphs()[0], withoutSpace->findGlyph(u'?'));
}

TEST_F(BitmapFontTest, OnlyItsOwnCharactersHaveGlyphsThoughOthersDrawTheDefault) {
  auto font = readGlyphs("<c c=\"a\" r=\"0;0;5;5\"/><c c=\" \" r=\"0;0;3;5\"/>");
  // hasGlyph reports only the font's own characters, while findGlyph also returns the default.
  EXPECT_TRUE(font->hasGlyph(u'a'));
  EXPECT_TRUE(font->hasGlyph(u' '));
  EXPECT_FALSE(font->hasGlyph(u'?'));
  EXPECT_NE(nullptr, font->findGlyph(u'?'));  // drawn as the space
}

TEST_F(BitmapFontTest, KerningPairsNeedTwoCharactersAndTheLastAmountWins) {
  // A kerning element counts only with exactly two characters, so "T" and "Tow" are dropped. A
  // missing "k" reads as 0. A repeated pair takes the later amount, so AV ends at -5.
  auto font = readGlyphs(
      "<k c=\"AV\" k=\"-3\"/><k c=\"AV\" k=\"-5\"/><k c=\"T\" k=\"4\"/><k c=\"Tow\" k=\"4\"/>"
      "<k c=\"LT\"/><k c=\"To\" k=\"2.9\"/>");
  struct Case {
    char16_t first;
    char16_t second;
    bool found;
    int32_t amount;
  };
  // Pairs are ordered, so VA is not found. The amount is whole, so "2.9" gives 2.
  const Case cases[] = {
      {u'A', u'V', true, -5}, {u'V', u'A', false, 0}, {u'L', u'T', true, 0},
      {u'T', u'o', true, 2},  {u'T', u'w', false, 0}, {u'T', 0, false, 0},
  };
  for (const Case& c : cases) {
    // Preset to 99 so a found pair is seen to write its amount.
    int32_t amount = 99;
    EXPECT_EQ(c.found, font->findPairKerning(c.first, c.second, &amount))
        << static_cast<char>(c.first) << static_cast<char>(c.second);
    if (c.found) {
      EXPECT_EQ(c.amount, amount);
    }
  }
}

TEST_F(BitmapFontTest, GlyphSizeCountsSpacingOnlyWhenNotBare) {
  auto font = read(
      "<Font Type=\"Bitmap\">"
      "<Properties><vector2d Name=\"GlobalKerning\" Value=\"0.5;9\" /></Properties>"
      "<c c=\"W\" r=\"4;2;14;22\" b=\"1;7\" a=\"2;3\"/></Font>");
  Vector2d size;
  // Bare is just the rectangle: 14 - 4 = 10 wide and 22 - 2 = 20 high.
  font->getGlyphSize(size, u'W', true);
  EXPECT_EQ(Vector2d(10.0f, 20.0f), size);
  font->getGlyphSize(size, u'W', false);
  // Not bare, the width adds before, after and the global kerning x: 10 + 1 + 2 + 0.5 = 13.5. The
  // height stays 20.
  EXPECT_EQ(Vector2d(13.5f, 20.0f), size);
  // Another character is measured with the default glyph.
  font->getGlyphSize(size, u'x', true);
  EXPECT_EQ(Vector2d(10.0f, 20.0f), size);
}

// Glyphs: "a" 10 wide with 1 before and 2 after, "b" 4 wide, space 3 wide; line height 20;
// the pair "ab" kerned by -2, "a" before a line feed by 5; global kerning (1, 4).
TEST_F(BitmapFontTest, TextExtentFollowsLinesKerningAndSpacing) {
  auto font = read(
      "<Font Type=\"Bitmap\">"
      "<Properties><vector2d Name=\"GlobalKerning\" Value=\"1;4\" /></Properties>"
      "<c c=\"a\" r=\"0;0;10;20\" b=\"1;0\" a=\"2;0\"/><c c=\"b\" r=\"0;0;4;12\"/>"
      "<c c=\" \" r=\"0;0;3;1\"/><k c=\"ab\" k=\"-2\"/><k c=\"a&#xA;\" k=\"5\"/></Font>");
  ASSERT_EQ(20.0f, font->getLineHeight());
  struct Case {
    const char16_t* text;
    Vector2d extra;
    Vector2d size;
  };
  // Each line is measured as glyph widths with spacing, plus the global kerning x and the extra x
  // between glyphs. "ba" gives 4 + 1 + 13 = 18. Each break adds the line height plus global y and
  // extra y: "\r\n" with extra (1, 1) gives 20 + 4 + 1 + 20 = 45. "\r\n" is one break, but "\n\r"
  // is two. Empty text is still one line, 20 high.
  const Case cases[] = {
      {u"", {0, 0}, {0, 20}},
      {u"b", {0, 0}, {4, 20}},
      // 13 + 1 + (-2) + 4: the last glyph's kerning is not counted.
      {u"ab", {0, 0}, {16, 20}},
      {u"ba", {0, 0}, {18, 20}},
      {u"ab", {2, 1}, {18, 20}},
      // An unknown character is the space.
      {u"b?b", {0, 0}, {13, 20}},
      // Each line break adds the line spacing and a line.
      {u"ab\r\nb", {0, 0}, {16, 44}},
      {u"b\rab", {0, 0}, {16, 44}},
      {u"b\nb\nab", {0, 0}, {16, 68}},
      {u"b\n\rb", {0, 0}, {4, 68}},
      {u"ab\n", {0, 0}, {16, 44}},
      {u"\r\n", {1, 1}, {0, 45}},
      // The pair of a glyph and the line feed after it still counts.
      {u"a\nb", {0, 0}, {18, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.text).c_str());
    // Preset to -1 so both components must be written by the call.
    Vector2d size(-1.0f, -1.0f);
    font->getTextExtent(size, c.text, c.extra);
    EXPECT_EQ(c.size, size);
  }
}

TEST_F(BitmapFontTest, AFontWithoutGlyphsMeasuresNothing) {
  // The texture is read, but without glyphs lookup has nothing to fall back on.
  auto font = readGlyphs("<Texture Filename=\"Main0.png\"/>");
  EXPECT_EQ(nullptr, font->findGlyph(u'a'));
  EXPECT_EQ(0.0f, font->getLineHeight());
  Vector2d size;
  font->getTextExtent(size, u"abc\nde", Vector2d());
  // Unlike a font with glyphs, where empty text is still one line high, the extent stays 0 by 0
  // even across a line break.
  EXPECT_EQ(Vector2d(0.0f, 0.0f), size);
  font->getGlyphSize(size, u'a', true);
  EXPECT_EQ(Vector2d(), size);
}

TEST_F(BitmapFontTest, GlobalKerningIsWrittenOnlyWhenSet) {
  auto font = readGlyphs("");
  auto empty = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  // An unset global kerning writes no property at all.
  font->saveProperties(*empty);
  EXPECT_EQ(0u, empty->getCount());

  auto set = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  set->addVector2d("GlobalKerning", Vector2d(2.0f, -1.0f));
  font->loadProperties(*set);
  auto saved = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  font->saveProperties(*saved);
  ASSERT_EQ(1u, saved->getCount());
  // Written as text with six decimals, x and y separated by ";".
  EXPECT_EQ("2.000000;-1.000000", fontNarrow(WString(saved->getString("GlobalKerning").c_str())));

  // A bag without the name leaves the kerning; a value of another kind clears it.
  font->loadProperties(*empty);
  EXPECT_EQ(Vector2d(2.0f, -1.0f), font->getGlobalKerning());
  auto wrongKind = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  wrongKind->addInt("GlobalKerning", 3);
  // An int under the name resets the kerning to zero rather than being converted.
  font->loadProperties(*wrongKind);
  EXPECT_EQ(Vector2d(), font->getGlobalKerning());
}

TEST_F(BitmapFontTest, ElementsAfterTheFontEndAreStillRead) {
  // The reader goes on past "</Font>", so the trailing "c" is added too, with a zero rectangle.
  auto font = read("<Font Type=\"Bitmap\"><c c=\"a\" r=\"0;0;1;1\"/></Font><c c=\"b\"/>");
  EXPECT_EQ(2u, font->getGlyphCount());
}

TEST_F(BitmapFontTest, ReadingAgainReplacesEverythingRead) {
  NodeCreationContext context;
  context.init(manager.get(), u"fonts/Main.zfnt");
  auto font = RefPointer<CBitmapFont>::adopt(new CBitmapFont(context));
  // One base path is pushed around both reads.
  manager->pushBasePath(u"fonts/Main.zfnt");
  for (const char* document :
       {"<Font><Texture Filename=\"Main0.png\"/><c c=\"a\" r=\"0;0;9;9\"/><k c=\"ab\" k=\"1\"/>"
        "<c c=\" \"/></Font>",
        "<Font><c c=\"b\" r=\"0;0;2;3\"/></Font>"}) {
    auto reader = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(document));
    // The second document has no textures, no space glyph and no kerning pair.
    font->readXml(reader.get(), 0);
  }
  manager->popBasePath();
  EXPECT_EQ(0u, font->getTextureCount());
  ASSERT_EQ(1u, font->getGlyphCount());
  // "a" is gone, so lookup falls to the default glyph, which is now "b" at index 0.
  EXPECT_EQ(&font->getGlyphs()[0], font->findGlyph(u'a'));
  EXPECT_EQ(0, font->getDefaultGlyphIndex());
  EXPECT_FALSE(font->findPairKerning(u'a', u'b', nullptr));
  // The line height is taken from "b" alone: 3 high with no spacing.
  EXPECT_EQ(3.0f, font->getLineHeight());
}

TEST_F(BitmapFontTest, TheFontHoldsItsTexturesUntilItIsDestroyed) {
  auto font = readGlyphs("<Texture Filename=\"Main0.png\"/>");
  // retain adds a reference, unlike adopt, which takes over one.
  auto texture = RefPointer<CAtlasTexture>::retain(font->getTexture(0));
  // The cache, the font and this test.
  EXPECT_EQ(3, texture->getRefCount());
  // Destroying the font gives up its one reference; the cache's reference remains.
  font = nullptr;
  EXPECT_EQ(2, texture->getRefCount());
}

TEST_F(BitmapFontTest, IsASharedFontThatReadsNothingWithoutAReaderAndWritesNothing) {
  NodeCreationContext context;
  context.init(manager.get(), u"fonts/Main.zfnt");
  auto font = RefPointer<CBitmapFont>::adopt(new CBitmapFont(context));
  // A fixed type code is expected here.
  EXPECT_EQ(1953394534u, font->getTypeCode());
  EXPECT_EQ(IContent::kShared, font->getContentFlags());
  // A null reader is refused with false.
  EXPECT_FALSE(font->readXml(nullptr, 0));
  // writtenText collects whatever the callback writes; the font writes nothing and returns false.
  EXPECT_EQ(std::string(), testing::writtenText(
                               [&](IXmlStreamWriter& w) { EXPECT_FALSE(font->writeXml(&w, 0)); }));
}

}  // namespace
}  // namespace yvo
