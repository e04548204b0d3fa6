#include "engine/widgets/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/widgets/CBitmapFont.h"
#include "tests/support/FakeDriverTexture.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;

std::string unitsAsBytes(const WString& text) {
  std::string result;
  for (uint32_t i = 0; i < text.size(); ++i) result += static_cast<char>(text[i]);
  return result;
}

// A bitmap font filled in place: letters, digits and '-' are 10 wide, the space 6, every glyph
// 12 high and 2 below the line top; unknown characters (CR and LF among them) fall back to
// glyph 0, which takes no room unless a test widens it. Lower case and '-' sit on texture 0,
// upper case on texture 1.
class TestFont : public CBitmapFont {
 public:
  TestFont() : CBitmapFont(NodeCreationContext()) {
    lineHeight_ = 16.0f;
    addGlyph(0, glyph(0, 0.0f, 0.0f));
    for (char16_t c = u'a'; c <= u'z'; ++c) addGlyph(c, glyph(0, 10.0f, 10.0f * (c - u'a')));
    for (char16_t c = u'A'; c <= u'Z'; ++c) addGlyph(c, glyph(1, 10.0f, 10.0f * (c - u'A')));
    for (char16_t c = u'0'; c <= u'9'; ++c) addGlyph(c, glyph(0, 10.0f, 10.0f * (c - u'0')));
    addGlyph(u'-', glyph(0, 10.0f, 200.0f));
    addGlyph(u' ', glyph(0, 6.0f, 220.0f));
  }

  static BitmapGlyph glyph(int32_t texture, float width, float left) {
    BitmapGlyph g;
    g.textureIndex = texture;
    g.rect = FloatRect{left, 20.0f, left + width, 32.0f};
    g.before = Vector2d(0.0f, 2.0f);
    g.width = width;
    g.height = 12.0f;
    return g;
  }

  void addGlyph(char16_t character, const BitmapGlyph& g) {
    characterMap_.findOrInsert(character, static_cast<int32_t>(glyphs_.size()));
    glyphs_.append(g);
  }
  BitmapGlyph& glyphOf(char16_t character) { return glyphs_[characterMap_.find(character)->value]; }
  void addTexture(CAtlasTexture* texture) {
    textures_.append(RefPointer<CAtlasTexture>::retain(texture));
  }
  void addPair(char16_t first, char16_t second, int32_t amount) {
    pairKerning_.findOrInsert(pairKey(first, second), amount);
  }
  void setGlobalKerning(const Vector2d& kerning) { globalKerning_ = kerning; }
  void setLineHeight(float height) { lineHeight_ = height; }
};

// An atlas texture over a fake driver texture of the given size (none when null).
RefPointer<CAtlasTexture> atlasOn(IDriverTexture* driverTexture) {
  auto image = RefPointer<CImageTexture>::adopt(
      new CImageTexture(NodeCreationContext(), u"fonts/Main.png", driverTexture));
  return RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
      NodeCreationContext(), image.get(), FloatRect{0, 0, 1, 1}, Vector2d(), Vector2d()));
}

CMaterial textMaterial() {
  CMaterial material;
  material.materialType = 24;
  material.usedLayerCount = 1;
  material.layers[0].wrapMode = 3;
  material.gouraudShading = 0;
  material.lighting = 0;
  material.zBuffer = 0;
  material.zWriteEnable = 0;
  return material;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() {
    page0 = RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 256, 128));
    page1 = RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 64, 32));
    font = RefPointer<TestFont>::adopt(new TestFont());
    font->addTexture(atlasOn(page0.get()).get());
    font->addTexture(atlasOn(page1.get()).get());
    layout.setTextMaterial(textMaterial());
    layout.setFont(font.get());
  }

  std::vector<std::string> lineTexts() const {
    std::vector<std::string> texts;
    for (const TextLine& line : layout.getLines()) texts.push_back(unitsAsBytes(line.text));
    return texts;
  }
  std::vector<bool> lineFlags() const {
    std::vector<bool> flags;
    for (const TextLine& line : layout.getLines()) flags.push_back(line.hardBreak);
    return flags;
  }
  // Left x of each quad's glyph (undoing the half-pixel margin).
  std::vector<float> quadLefts() const {
    std::vector<float> lefts;
    for (const GlyphQuad& quad : layout.getGlyphQuads()) lefts.push_back(quad.vertices[0].x + 0.5f);
    return lefts;
  }

  RefPointer<FakeDriverTexture> page0;
  RefPointer<FakeDriverTexture> page1;
  RefPointer<TestFont> font;
  TextLayout layout;
};

TEST_F(TextLayoutTest, HardBreaksEndLinesWithAndWithoutWordWrap) {
  struct Case {
    const char16_t* text;
    std::vector<std::string> lines;
    std::vector<bool> flags;
  };
  const Case cases[] = {
      {u"one\r\ntwo", {"one", "two"}, {true, false}},
      {u"one\rtwo", {"one", "two"}, {true, false}},
      {u"one\ntwo", {"one", "two"}, {true, false}},
      {u"one\n", {"one", ""}, {true, false}},
      {u"", {""}, {false}},
      {u"a\r\n\r\nb", {"a", "", "b"}, {true, true, false}},
      // LF then CR is two breaks, not one pair.
      {u"\n\r", {"", "", ""}, {true, true, false}},
  };
  layout.setSize(1000.0f, 100.0f);
  for (bool wrap : {false, true}) {
    layout.setWordWrap(wrap);
    for (const Case& c : cases) {
      SCOPED_TRACE(unitsAsBytes(WString(c.text)) + (wrap ? " wrapped" : ""));
      layout.setText(c.text);
      EXPECT_EQ(c.lines, lineTexts());
      EXPECT_EQ(c.flags, lineFlags());
    }
  }
}

TEST_F(TextLayoutTest, WordWrapBreaksAtSpacesAndAfterHyphens) {
  struct Case {
    const char* name;
    const char16_t* text;
    float width;
    std::vector<std::string> lines;
  };
  // Letters are 10 wide, the space 6.
  const Case cases[] = {
      {"the space at the break is dropped", u"hello world", 50.0f, {"hello", "world"}},
      {"a hyphen stays before the break", u"well-known", 60.0f, {"well-", "known"}},
      {"a break keeping one letter is not used",
       u"a verylongword next",
       50.0f,
       {"a verylongword", "next"}},
      {"a leading hyphen is no break", u"-abcdef gh", 40.0f, {"-abcdef", "gh"}},
      {"a leading space keeps nothing", u" abcdefgh", 50.0f, {"", "abcdefgh"}},
      {"a word without a break stays long", u"abcdefghij", 30.0f, {"abcdefghij"}},
      {"the rest is measured again", u"ab cd ef gh", 52.0f, {"ab cd", "ef gh"}},
      // The space after "cd" already passes 50, so the break before it is taken.
      {"a space can overflow", u"ab cd ef gh", 50.0f, {"ab", "cd", "ef gh"}},
      {"exactly the width fits", u"ab cd", 46.0f, {"ab cd"}},
  };
  layout.setWordWrap(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layout.setSize(c.width, 100.0f);
    layout.setText(c.text);
    EXPECT_EQ(c.lines, lineTexts());
    for (bool flag : lineFlags()) EXPECT_FALSE(flag);
  }
}

TEST_F(TextLayoutTest, WordWrapNeedsAFontAndScalesWithIt) {
  layout.setWordWrap(true);
  layout.setSize(50.0f, 100.0f);
  layout.setText(u"hello world");
  ASSERT_EQ(2u, layout.getLines().size());

  // Twice the size: "ab" is 40 wide, "ab cd" 92.
  layout.setFontScale(2.0f);
  layout.setText(u"ab cd");
  EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), lineTexts());
  // Kerning counts after every character: "ab c" is 11 + 11 + 7 + 11 = 40.
  layout.setFontScale(1.0f);
  layout.setKerning(Vector2d(1.0f, 0.0f));
  layout.setSize(39.0f, 100.0f);
  EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), lineTexts());

  layout.setFont(nullptr);
  EXPECT_EQ((std::vector<std::string>{"ab cd"}), lineTexts());
}

TEST_F(TextLayoutTest, AHardBreakMeasuredPastTheWidthMarksOnlyTheLineItEnds) {
  // Line breaks now measure 20 through the fallback glyph.
  font->glyphOf(0).width = 20.0f;
  layout.setWordWrap(true);
  layout.setSize(50.0f, 100.0f);
  // "ab cd" is 46; with the LF it is 66: the break before "cd" is taken, then "cd" with its LF
  // fits and ends its line by the LF.
  layout.setText(u"ab cd\nef");
  EXPECT_EQ((std::vector<std::string>{"ab", "cd", "ef"}), lineTexts());
  EXPECT_EQ((std::vector<bool>{false, true, false}), lineFlags());
}

TEST_F(TextLayoutTest, CentredAndJustifiedLinesAreTrimmedOthersKeepTheirSpaces) {
  struct Case {
    int32_t align;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, {"  ab  ", "\tcd "}},
      {2, {"ab", "cd"}},
      {3, {"  ab  ", "\tcd "}},
      {4, {"ab", "cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    layout.setHAlign(c.align);
    layout.setText(u"  ab  \r\n\tcd ");
    EXPECT_EQ(c.lines, lineTexts());
  }

  // An alignment change rebuilds the quads only: the lines keep the trimming they were laid
  // out with.
  layout.setHAlign(1);
  layout.setText(u" ab ");
  layout.setHAlign(2);
  EXPECT_EQ((std::vector<std::string>{" ab "}), lineTexts());
  EXPECT_EQ(4u, layout.getGlyphQuads().size());
  layout.setText(u" cd ");
  layout.setHAlign(1);
  EXPECT_EQ((std::vector<std::string>{"cd"}), lineTexts());

  WString text(u" \t\r\n");
  TextLayout::trimLine(text);
  EXPECT_TRUE(text.empty());
}

TEST_F(TextLayoutTest, LinesArePlacedVerticallyInWholePixels) {
  struct Case {
    const char* name;
    int32_t align;
    float height;
    float scale;
    float lineTops[3];
    float outOfRange;
  };
  // Line height 16, spacing 1 (global) + 2 (kerning) scaled: step L = 19 at scale 1.
  const Case cases[] = {
      {"top", 1, 100.0f, 1.0f, {0.0f, 19.0f, 38.0f}, 0.0f},
      {"top, other value", 7, 100.0f, 1.0f, {0.0f, 19.0f, 38.0f}, 0.0f},
      // total = 16 + 2 x 19 = 54; offset 23.
      {"centre", 2, 100.0f, 1.0f, {23.0f, 42.0f, 61.0f}, 23.0f},
      // offset 23.5 rounds up for every line.
      {"centre, half pixel", 2, 101.0f, 1.0f, {24.0f, 43.0f, 62.0f}, 24.0f},
      {"bottom", 3, 101.0f, 1.0f, {47.0f, 66.0f, 85.0f}, 47.0f},
      // Scale 1.5: lh 24, L 28.5, total 81; offset 9.5.
      {"centre, scaled", 2, 100.0f, 1.5f, {10.0f, 38.0f, 67.0f}, 10.0f},
  };
  font->setGlobalKerning(Vector2d(0.0f, 1.0f));
  layout.setKerning(Vector2d(0.0f, 2.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layout.setSize(200.0f, c.height);
    layout.setFontScale(c.scale);
    layout.setVAlign(c.align);
    layout.setText(u"ab\ncd\nef");
    for (int32_t line = 0; line < 3; ++line) {
      EXPECT_EQ(c.lineTops[line], layout.getLineTop(line)) << line;
    }
    EXPECT_EQ(c.outOfRange, layout.getLineTop(3));
    EXPECT_EQ(c.outOfRange, layout.getLineTop(-1));

    // Quads step by the unrounded line step from the rounded first top; glyphs sit 2 x scale
    // below it, half a pixel outward.
    const float step = c.scale * 19.0f;
    const Array<GlyphQuad>& quads = layout.getGlyphQuads();
    ASSERT_EQ(6u, quads.size());
    for (uint32_t q = 0; q < 6; ++q) {
      const float top = c.lineTops[0] + static_cast<float>(q / 2) * step + 2.0f * c.scale;
      EXPECT_FLOAT_EQ(top - 0.5f, quads[q].vertices[0].y) << q;
      EXPECT_FLOAT_EQ(top + 12.0f * c.scale + 0.5f, quads[q].vertices[3].y) << q;
    }
  }

  // Without a font only the kerning spaces lines: total = 2 x 4, offset 50 - 8.
  layout.setFont(nullptr);
  layout.setSize(200.0f, 50.0f);
  layout.setFontScale(1.0f);
  layout.setKerning(Vector2d(0.0f, 4.0f));
  layout.setVAlign(3);
  EXPECT_EQ(42.0f, layout.getLineTop(0));
  EXPECT_EQ(46.0f, layout.getLineTop(1));
  EXPECT_TRUE(layout.getGlyphQuads().empty());
}

TEST_F(TextLayoutTest, LinesArePlacedHorizontallyByTheirMeasuredWidth) {
  struct Case {
    const char* name;
    int32_t align;
    float kerning;
    float scale;
    float left;
    float outOfRange;
  };
  // "abc" measures 30, plus (1 global + kerning) between its glyphs.
  const Case cases[] = {
      {"left", 1, 0.0f, 1.0f, 0.0f, 0.0f},
      {"justify starts left", 4, 0.0f, 1.0f, 0.0f, 0.0f},
      // 32 wide: (101 - 32) / 2 = 34.5 rounds up; a line that is not there has no width.
      {"centre", 2, 0.0f, 1.0f, 35.0f, 51.0f},
      {"right", 3, 0.0f, 1.0f, 69.0f, 101.0f},
      // 30 + 2 x 3 = 36: (101 - 36) / 2 = 32.5 rounds up.
      {"centre with kerning", 2, 2.0f, 1.0f, 33.0f, 51.0f},
      {"right scaled", 3, 0.0f, 2.0f, 37.0f, 101.0f},
  };
  font->setGlobalKerning(Vector2d(1.0f, 0.0f));
  layout.setSize(101.0f, 50.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layout.setKerning(Vector2d(c.kerning, 0.0f));
    layout.setFontScale(c.scale);
    layout.setHAlign(c.align);
    layout.setText(u"abc");
    EXPECT_EQ(c.left, layout.getLineLeft(0));
    EXPECT_EQ(c.outOfRange, layout.getLineLeft(5));
    EXPECT_FLOAT_EQ(c.left - 0.5f, layout.getGlyphQuads()[0].vertices[0].x);
  }
}

TEST_F(TextLayoutTest, GlyphQuadsCarryHalfPixelMarginsTexelsKerningAndColour) {
  BitmapGlyph& a = font->glyphOf(u'a');
  a.before = Vector2d(1.0f, 3.0f);
  a.after = Vector2d(2.0f, 0.0f);
  font->setGlobalKerning(Vector2d(1.0f, 0.0f));
  font->addPair(u'a', u'b', -3);
  font->addPair(u'b', u'a', 50);  // never the last character's pair: nothing follows it
  layout.setColor(Color(0x80102030u));
  layout.setKerning(Vector2d(0.5f, 0.0f));
  layout.setFontScale(2.0f);
  layout.setText(u"ab");

  const Array<GlyphQuad>& quads = layout.getGlyphQuads();
  ASSERT_EQ(2u, quads.size());
  // 'a': x = 0 + 2 x 1, top = 0 + 2 x 3, 20 x 24; texture 256 x 128, rect (0, 20)-(10, 32).
  const float aCorners[4][4] = {{1.5f, 5.5f, -0.5f / 256, 19.5f / 128},
                                {22.5f, 5.5f, 10.5f / 256, 19.5f / 128},
                                {22.5f, 30.5f, 10.5f / 256, 32.5f / 128},
                                {1.5f, 30.5f, -0.5f / 256, 32.5f / 128}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Vertex2D& vertex = quads[0].vertices[k];
    EXPECT_FLOAT_EQ(aCorners[k][0], vertex.x);
    EXPECT_FLOAT_EQ(aCorners[k][1], vertex.y);
    EXPECT_FLOAT_EQ(aCorners[k][2], vertex.u);
    EXPECT_FLOAT_EQ(aCorners[k][3], vertex.v);
    EXPECT_EQ(0.0f, vertex.z);
    EXPECT_EQ(Color(0x80102030u), vertex.color);
  }
  // 'b' starts at 2 + 2 x (2 + 10 + 1 + 0.5 - 3) = 23, two below the top, rect (10, 20)-(20, 32).
  EXPECT_FLOAT_EQ(22.5f, quads[1].vertices[0].x);
  EXPECT_FLOAT_EQ(3.5f, quads[1].vertices[0].y);
  EXPECT_FLOAT_EQ(43.5f, quads[1].vertices[2].x);
  EXPECT_FLOAT_EQ(20.5f / 256, quads[1].vertices[2].u);

  // The colour update reaches the quads already built.
  layout.setColor(Color(0xFF00FF00u));
  for (const GlyphQuad& quad : layout.getGlyphQuads()) {
    for (const Vertex2D& vertex : quad.vertices) EXPECT_EQ(Color(0xFF00FF00u), vertex.color);
  }
}

TEST_F(TextLayoutTest, RightAlignedTrailingSpaceStaysOnTheLine) {
  layout.setSize(100.0f, 50.0f);
  layout.setHAlign(3);
  layout.setText(u"ab ");
  // "ab " is 26 wide: the line starts at 74 and 'b' ends the space's width short of 100.
  ASSERT_EQ(3u, layout.getGlyphQuads().size());
  EXPECT_EQ((std::vector<float>{74.0f, 84.0f, 94.0f}), quadLefts());
  EXPECT_FLOAT_EQ(94.5f, layout.getGlyphQuads()[1].vertices[1].x);
}

TEST_F(TextLayoutTest, JustifiedSoftLinesAreWidenedThroughTheirSpaces) {
  layout.setWordWrap(true);
  layout.setSize(79.0f, 200.0f);
  layout.setHAlign(4);
  layout.setText(u"aa bb cc dd ee\nff gg hh");
  ASSERT_EQ((std::vector<std::string>{"aa bb cc", "dd ee", "ff gg hh"}), lineTexts());

  // The soft line is 72 of 79: its spaces get 4 and then the 3 left, from left to right. The
  // line ended by LF and the last line keep their natural spacing.
  const std::vector<float> expected = {0, 10, 20, 30, 40, 50, 59, 69,  // aa bb cc
                                       0, 10, 20, 26, 36,              // dd ee
                                       0, 10, 20, 26, 36, 46, 52, 62};
  EXPECT_EQ(expected, quadLefts());

  // Spaces take whole pixels: 8 free over 2 spaces is 4 each, and the line ends at the edge.
  layout.setSize(80.0f, 200.0f);
  layout.setText(u"aa bb cc dd");
  EXPECT_EQ((std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 0, 10}), quadLefts());
}

TEST_F(TextLayoutTest, AJustifiedLineWiderThanTheBoundsIsNotNarrowed) {
  layout.setWordWrap(true);
  layout.setSize(50.0f, 200.0f);
  layout.setHAlign(4);
  layout.setText(u"a verylongword next");
  ASSERT_EQ((std::vector<std::string>{"a verylongword", "next"}), lineTexts());
  // The words keep their natural places rather than being pulled over each other.
  const std::vector<float> lefts = quadLefts();
  ASSERT_EQ(18u, lefts.size());
  EXPECT_EQ(0.0f, lefts[0]);
  EXPECT_EQ(10.0f, lefts[1]);
  EXPECT_EQ(16.0f, lefts[2]);
  EXPECT_EQ(126.0f, lefts[13]);
}

TEST_F(TextLayoutTest, CharactersWithoutATextureAreSkippedAndTakeNoRoom) {
  auto noDriverTexture = atlasOn(nullptr);
  auto emptyPage = RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 0, 0));
  auto emptyPageAtlas = atlasOn(emptyPage.get());
  font->addTexture(noDriverTexture.get());  // 2
  font->addTexture(nullptr);                // 3: did not load
  font->addTexture(emptyPageAtlas.get());   // 4: a texture of no size
  struct Case {
    const char* name;
    int32_t textureIndex;
  };
  const Case cases[] = {
      {"image texture without a driver texture", 2},
      {"texture that did not load", 3},
      {"texture of no size", 4},
      {"index past the textures", 9},
      {"negative index", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    font->glyphOf(u'x').textureIndex = c.textureIndex;
    layout.setText(u"axb");
    EXPECT_EQ((std::vector<float>{0.0f, 10.0f}), quadLefts());
  }

  // A font without any glyph draws nothing.
  auto bare = RefPointer<TestFont>::adopt(new TestFont());
  bare->clear();
  layout.setFont(bare.get());
  layout.setText(u"ab");
  EXPECT_TRUE(layout.getGlyphQuads().empty());
  EXPECT_EQ(1u, layout.getLines().size());
}

TEST_F(TextLayoutTest, QuadsOfOneFontTextureShareAMaterialAndDrawTogether) {
  layout.setText(u"aAbBcC");
  ASSERT_EQ(6u, layout.getGlyphQuads().size());
  EXPECT_EQ(2u, layout.getMaterialCount());

  const Array<GlyphQuadRef>& drawList = layout.getDrawList();
  ASSERT_EQ(6u, drawList.size());
  EXPECT_TRUE(drawList.isSorted());
  // Every quad once, its material changing once along the list.
  std::vector<const GlyphQuad*> seen;
  int32_t changes = 0;
  for (uint32_t i = 0; i < drawList.size(); ++i) {
    seen.push_back(drawList[i].quad);
    if (i > 0 && drawList[i].quad->material != drawList[i - 1].quad->material) ++changes;
  }
  EXPECT_EQ(1, changes);
  for (const GlyphQuad& quad : layout.getGlyphQuads()) {
    EXPECT_EQ(1, std::count(seen.begin(), seen.end(), &quad));
  }

  // Each material is the text material on its font texture.
  const Array<GlyphQuad>& quads = layout.getGlyphQuads();
  EXPECT_EQ(quads[0].material, quads[2].material);
  EXPECT_NE(quads[0].material, quads[1].material);
  CMaterial expected0 = textMaterial();
  expected0.layers[0].texture = page0.get();
  CMaterial expected1 = textMaterial();
  expected1.layers[0].texture = page1.get();
  EXPECT_TRUE(expected0 == *quads[0].material);
  EXPECT_TRUE(expected1 == *quads[1].material);

  // Another font forgets the old font's materials.
  auto other = RefPointer<TestFont>::adopt(new TestFont());
  other->addTexture(atlasOn(page1.get()).get());
  layout.setFont(other.get());
  EXPECT_EQ(1u, layout.getMaterialCount());
  EXPECT_EQ(3u, layout.getGlyphQuads().size());
  CMaterial expectedOther = textMaterial();
  expectedOther.layers[0].texture = page1.get();
  EXPECT_TRUE(expectedOther == *layout.getGlyphQuads()[0].material);
}

TEST_F(TextLayoutTest, TheLayoutHoldsItsFontAlive) {
  auto held = RefPointer<TestFont>::adopt(new TestFont());
  held->addTexture(atlasOn(page0.get()).get());
  const int32_t before = held->getRefCount();
  layout.setFont(held.get());
  EXPECT_EQ(before + 1, held->getRefCount());
  layout.setFont(font.get());
  EXPECT_EQ(before, held->getRefCount());
}

}  // namespace
}  // namespace yvo
