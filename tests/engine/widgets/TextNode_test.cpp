/*
 * Tests TextNode through a font built in code, whose glyph sizes are exact, so layout positions
 * can be checked as plain numbers. The fixture makes a 256 x 64 fake page, a TextTestFont on it
 * and a node with 200 x 100 bounds. Each test then sets properties and inspects the layout's glyph
 * quads, the property table and bag, the calls a RecordingVideoDriver records, or the edit and
 * caret queries. Text expansion reads the dictionary of the process-wide engine services, which
 * defineText fills and the fixture's destructor empties. A font or text must be set before any
 * quads exist, and a glyph changed afterwards shows only after a setter lays out again.
 */
#include "engine/widgets/TextNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Rect.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/CBitmapFont.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;
using test::RecordedCall;
using test::RecordingVideoDriver;

// Keeps only the low byte of each UTF-16 code unit, enough to compare the ASCII lines these tests
// use.
std::string textNarrow(const WString& text) {
  std::string result;
  for (uint32_t i = 0; i < text.size(); ++i) result += static_cast<char>(text[i]);
  return result;
}

// Letters and digits are 10 wide, the space 6, every glyph 12 high and 2 below the line top,
// lines 16 high; all glyphs on one 256 x 64 texture.
class TextTestFont : public CBitmapFont {
 public:
  // The font's only texture is an atlas spanning the whole page image, so the textureIndex 0 that
  // every glyph carries points at it.
  explicit TextTestFont(IDriverTexture* page) : CBitmapFont(NodeCreationContext()) {
    lineHeight_ = 16.0f;
    // Character 0 takes glyph slot 0, with zero width at the page's left edge.
    addGlyph(0, glyph(0.0f, 0.0f));
    // Each letter starts at 10 times its place in the alphabet, so 'c' covers texture x 20 to 30;
    // capitals and digits reuse the same columns.
    for (char16_t c = u'a'; c <= u'z'; ++c) addGlyph(c, glyph(10.0f, 10.0f * (c - u'a')));
    for (char16_t c = u'A'; c <= u'Z'; ++c) addGlyph(c, glyph(10.0f, 10.0f * (c - u'A')));
    for (char16_t c = u'0'; c <= u'9'; ++c) addGlyph(c, glyph(10.0f, 10.0f * (c - u'0')));
    // The space is narrower, 6 wide, and sits at texture x 240.
    addGlyph(u' ', glyph(6.0f, 240.0f));
    auto image = RefPointer<CImageTexture>::adopt(
        new CImageTexture(NodeCreationContext(), u"fonts/Test.png", page));
    textures_.append(RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
        NodeCreationContext(), image.get(), FloatRect{0, 0, 1, 1}, Vector2d(), Vector2d())));
  }

  // The source rectangle covers page rows 20 to 32, 12 high. The before offset of (0, 2) puts the
  // glyph 2 below its line's top, which is where the 1.5 and 17.5 tops in the rectangle tests come
  // from, after the half-pixel shift.
  static BitmapGlyph glyph(float width, float left) {
    BitmapGlyph g;
    g.textureIndex = 0;
    g.rect = FloatRect{left, 20.0f, left + width, 32.0f};
    g.before = Vector2d(0.0f, 2.0f);
    g.width = width;
    g.height = 12.0f;
    return g;
  }
  // The map entry takes the glyph count before the append, so it is the index the appended glyph
  // gets; the two steps must stay in this order.
  void addGlyph(char16_t character, const BitmapGlyph& g) {
    characterMap_.findOrInsert(character, static_cast<int32_t>(glyphs_.size()));
    glyphs_.append(g);
  }
  // Returns a reference into the font's glyph array, so a test can change a width after a node has
  // laid out and see whether the node picks it up.
  BitmapGlyph& glyphOf(char16_t character) { return glyphs_[characterMap_.find(character)->value]; }
  // Lets a test lay out with a line height of zero, which the caret code must survive.
  void setLineHeight(float height) { lineHeight_ = height; }
};

// Node event 41 has no class of its own in the engine.
struct ReservedEvent41 : CEventNode {
  // Gives this event type id 41 under CEventNode; a TextNode answers that id by expanding its text
  // again from the dictionary.
  YVO_TYPE(CEventNode, 41)
};

class TextNodeTest : public ::testing::Test {
 protected:
  // The page format and size match the 256 x 64 page the font's glyph rectangles assume. The 200 x
  // 100 bounds are the box that alignment and hit tests measure against.
  TextNodeTest() {
    page = RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 256, 64));
    font = RefPointer<TextTestFont>::adopt(new TextTestFont(page.get()));
    node = RefPointer<TextNode>::adopt(new TextNode(NodeCreationContext()));
    node->setBounds(Vector3d(200.0f, 100.0f, 0.0f));
  }
  // The dictionary belongs to the engine services singleton, so keys defined by one test would
  // otherwise still expand in the next.
  ~TextNodeTest() override {
    CDictionary* dictionary = CEngineServices::getInstance()->getDictionary();
    dictionary->clear();
  }

  // Assigns through findOrInsert, so defining a key again replaces its value; the copy test relies
  // on this to change Name after layout.
  static void defineText(const char* key, const char16_t* text) {
    CEngineServices::getInstance()->getDictionary()->findOrInsert(key) = text;
  }

  std::vector<std::string> lineTexts() const {
    std::vector<std::string> texts;
    for (const TextLine& line : node->getLayout().getLines())
      texts.push_back(textNarrow(line.text));
    return texts;
  }
  // Glyph quads start half a pixel left of the glyph's edge, so adding 0.5 turns an 'a' quad at
  // -0.5 back into its layout left of 0.
  std::vector<float> quadLefts() const {
    std::vector<float> lefts;
    for (const GlyphQuad& quad : node->getLayout().getGlyphQuads()) {
      lefts.push_back(quad.vertices[0].x + 0.5f);
    }
    return lefts;
  }

  RefPointer<FakeDriverTexture> page;
  RefPointer<TextTestFont> font;
  RefPointer<TextNode> node;
};

// castToTextNode checks the node's type: it returns the node itself for a TextNode and null for a
// plain BaseNode.
TEST_F(TextNodeTest, NewNodeHasTheDefaultsAndTheClampedWidgetMaterial) {
  EXPECT_EQ(node->getTypeId(), 2);
  EXPECT_TRUE(node->isKindOf(2));
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_FALSE(node->isKindOf(3));
  EXPECT_EQ(node->getClassName(), u"TextNode");
  EXPECT_EQ(castToTextNode(node.get()), node.get());
  auto plain = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  EXPECT_EQ(castToTextNode(plain.get()), nullptr);

  EXPECT_EQ(node->getFont(), nullptr);
  EXPECT_TRUE(node->getText().empty());
  EXPECT_EQ(node->getFontScale(), 1.0f);
  EXPECT_EQ(node->getKerning(), Vector2d());
  EXPECT_EQ(node->getHAlign(), 1);
  EXPECT_EQ(node->getVAlign(), 1);
  EXPECT_FALSE(node->getWordWrap());

  // The text material has one layer with bilinear filtering only, and lighting, Gouraud shading,
  // depth test and depth write all 0, so glyphs draw as flat 2D quads.
  const CMaterial& material = node->getTextMaterial();
  EXPECT_EQ(material.materialType, 24);
  EXPECT_EQ(material.usedLayerCount, 1u);
  EXPECT_EQ(material.layers[0].wrapMode, 3);
  EXPECT_EQ(material.layers[0].bilinearFilter, 1);
  EXPECT_EQ(material.layers[0].trilinearFilter, 0);
  EXPECT_EQ(material.layers[0].anisotropicFilter, 0);
  EXPECT_EQ(material.gouraudShading, 0);
  EXPECT_EQ(material.lighting, 0);
  EXPECT_EQ(material.zBuffer, 0);
  EXPECT_EQ(material.zWriteEnable, 0);
}

TEST_F(TextNodeTest, TableRowsFollowBaseNodeInOrderAndReadBackTheirKinds) {
  const PropertyTable& table = node->getPropertyTable();
  const uint32_t base = BaseNode::propertyTable().size();
  const char* order[] = {"Kerning",  "FontScale", "TextHAlign", "TextVAlign",
                         "WordWrap", "Text",      "Font"};
  // The text node adds exactly seven rows after BaseNode's, so row base + i must be the i-th name
  // in the order array.
  ASSERT_EQ(table.size(), base + 7);
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(table.getEntry(static_cast<int32_t>(base + i))->name, String(order[i]));
  }

  // The font is set directly, because the Font row is read back below and must return this same
  // font.
  node->setFont(font.get());
  table.set(*node, table.find("Kerning"), CPropertyDataVector2d::create(Vector2d(2, 3)).get());
  table.set(*node, table.find("FontScale"), CPropertyDataFloat::create(2.0f).get());
  table.set(*node, table.find("TextHAlign"), CPropertyDataInt::create(3).get());
  table.set(*node, table.find("TextVAlign"), CPropertyDataInt::create(2).get());
  table.set(*node, table.find("WordWrap"), CPropertyDataBool::create(true).get());
  table.set(*node, table.find("Text"), CPropertyDataStringW::create(u"ab").get());
  EXPECT_EQ(
      kind_cast<CPropertyDataVector2d>(table.get(*node, table.find("Kerning")).get())->getValue(),
      Vector2d(2, 3));
  EXPECT_EQ(
      kind_cast<CPropertyDataFloat>(table.get(*node, table.find("FontScale")).get())->getValue(),
      2.0f);
  EXPECT_EQ(
      kind_cast<CPropertyDataInt>(table.get(*node, table.find("TextHAlign")).get())->getValue(), 3);
  EXPECT_EQ(
      kind_cast<CPropertyDataInt>(table.get(*node, table.find("TextVAlign")).get())->getValue(), 2);
  EXPECT_TRUE(
      kind_cast<CPropertyDataBool>(table.get(*node, table.find("WordWrap")).get())->getValue());
  EXPECT_EQ(kind_cast<CPropertyDataStringW>(table.get(*node, table.find("Text")).get())->getValue(),
            u"ab");
  EXPECT_EQ(kind_cast<CPropertyDataFont>(table.get(*node, table.find("Font")).get())->getValue(),
            font.get());

  // A value of another kind gives the zero of the row; "Text" takes any value's wide text.
  const auto wrongKind = CPropertyDataStringW::create(u"7");
  for (const char* name :
       {"Kerning", "FontScale", "TextHAlign", "TextVAlign", "WordWrap", "Font"}) {
    table.set(*node, table.find(name), wrongKind.get());
  }
  EXPECT_EQ(node->getKerning(), Vector2d());
  EXPECT_EQ(node->getFontScale(), 0.0f);
  EXPECT_EQ(node->getHAlign(), 0);
  EXPECT_EQ(node->getVAlign(), 0);
  EXPECT_FALSE(node->getWordWrap());
  EXPECT_EQ(node->getFont(), nullptr);
  table.set(*node, table.find("Text"), CPropertyDataInt::create(42).get());
  EXPECT_EQ(node->getText(), u"42");
  // A null value empties the text rather than leaving the old text in place.
  table.set(*node, table.find("Text"), nullptr);
  EXPECT_TRUE(node->getText().empty());
}

TEST_F(TextNodeTest, BagHoldsOnlyChangedValuesAndRestoresThemIntoAnotherNode) {
  CPropertyBag defaults;
  // Only values that differ from a node's defaults are written to a bag, so a fresh node leaves
  // out all seven text rows.
  node->getProperties(defaults);
  CPropertyBag baseOnly;
  BaseNode(NodeCreationContext(), nullptr, nullptr).getProperties(baseOnly);
  // Bounds differ from the plain node's, nothing of the text node's own is written.
  for (const char* name :
       {"Kerning", "FontScale", "TextHAlign", "TextVAlign", "WordWrap", "Font", "Text"}) {
    // indexOf gives a negative number for a name the bag does not hold.
    EXPECT_LT(defaults.indexOf(name), 0) << name;
  }

  // The key is defined before setText, so the displayed text is expanded at once to "Club!".
  defineText("Title", u"Club");
  node->setFont(font.get());
  node->setKerning(Vector2d(0.0f, 4.0f));
  node->setFontScale(2.0f);
  node->setHAlign(2);
  node->setVAlign(3);
  node->setWordWrap(true);
  node->setText(u"%Title%!");
  CPropertyBag bag;
  node->getProperties(bag);
  for (const char* name :
       {"Kerning", "FontScale", "TextHAlign", "TextVAlign", "WordWrap", "Font", "Text"}) {
    EXPECT_GE(bag.indexOf(name), 0) << name;
  }
  // The raw text is what a file keeps, the shown text is the dictionary's.
  EXPECT_EQ(getPropertyWideText(bag.getValueAt(static_cast<uint32_t>(bag.indexOf("Text"))).get()),
            u"%Title%!");
  EXPECT_EQ(node->getDisplayedText(), u"Club!");

  auto copy = RefPointer<TextNode>::adopt(new TextNode(NodeCreationContext()));
  // The copy expands "%Title%!" itself, which works only because Title is still in the dictionary
  // at this point.
  copy->setProperties(bag);
  EXPECT_EQ(copy->getKerning(), Vector2d(0.0f, 4.0f));
  EXPECT_EQ(copy->getFontScale(), 2.0f);
  EXPECT_EQ(copy->getHAlign(), 2);
  EXPECT_EQ(copy->getVAlign(), 3);
  EXPECT_TRUE(copy->getWordWrap());
  EXPECT_EQ(copy->getFont(), font.get());
  EXPECT_EQ(copy->getText(), u"%Title%!");
  EXPECT_EQ(copy->getDisplayedText(), u"Club!");
  // "Club!" gives five quads even though '!' has no glyph of its own in TextTestFont.
  EXPECT_EQ(copy->getLayout().getGlyphQuads().size(), 5u);
  // Laid out inside the bounds read from the same bag: bottom aligned in 100 at scale 2.
  EXPECT_EQ(copy->getLineTop(0), 100.0f - 32.0f);
}

// Setting the same text again skips the layout. After 'a' is widened to 20, "ab" still has lefts 0
// and 10. The different "ab " lays out again, giving 'a' at 0, 'b' at 20 and the space at 30.
TEST_F(TextNodeTest, SameTextAgainDoesNotLayOutAgain) {
  node->setFont(font.get());
  node->setText(u"ab");
  ASSERT_EQ(quadLefts(), (std::vector<float>{0.0f, 10.0f}));
  // A font change that only a new layout would pick up.
  font->glyphOf(u'a').width = 20.0f;
  node->setText(u"ab");
  EXPECT_EQ(quadLefts(), (std::vector<float>{0.0f, 10.0f}));
  node->setText(u"ab ");
  EXPECT_EQ(quadLefts(), (std::vector<float>{0.0f, 20.0f, 30.0f}));
}

TEST_F(TextNodeTest, MissingKeyShowsBetweenPercentSignsAndEvent41ExpandsAgain) {
  node->setFont(font.get());
  // Score is undefined here, so the placeholder stays in the shown text with its percent signs.
  node->setText(u"%Score% pts");
  EXPECT_EQ(node->getDisplayedText(), u"%Score% pts");

  defineText("Score", u"10");
  auto event = RefPointer<CEvent>::adopt(new ReservedEvent41());
  // Not consumed, so the event goes on to others.
  EXPECT_FALSE(node->onEvent(event.get()));
  EXPECT_EQ(node->getDisplayedText(), u"10 pts");
  EXPECT_EQ(node->getText(), u"%Score% pts");
  // Six quads are one for each character of "10 pts", the space included.
  EXPECT_EQ(node->getLayout().getGlyphQuads().size(), 6u);
}

// The node holds one reference to its font. Setting the same font again adds none, and null or
// destroying the node gives it back.
TEST_F(TextNodeTest, SetFontKeepsOneReferenceAndLaysOut) {
  const int32_t before = font->getRefCount();
  node->setText(u"abc");
  // Without a font there is nothing to lay out, so the text has no quads yet.
  EXPECT_EQ(node->getLayout().getGlyphQuads().size(), 0u);
  node->setFont(font.get());
  EXPECT_EQ(font->getRefCount(), before + 1);
  EXPECT_EQ(node->getLayout().getGlyphQuads().size(), 3u);
  node->setFont(font.get());
  EXPECT_EQ(font->getRefCount(), before + 1);
  node->setFont(nullptr);
  EXPECT_EQ(font->getRefCount(), before);
  // Removing the font clears both the quads and the layout's materials.
  EXPECT_EQ(node->getLayout().getGlyphQuads().size(), 0u);
  EXPECT_EQ(node->getLayout().getMaterialCount(), 0u);

  node->setFont(font.get());
  node = nullptr;
  EXPECT_EQ(font->getRefCount(), before);
}

// A child that always draws, to see whether the call reached it.
class ProbeNode : public BaseNode {
 public:
  explicit ProbeNode(BaseNode* parent) : BaseNode(NodeCreationContext(), parent, nullptr) {}
  // Always appends an entry, with z 0 and texture 0, so the list shows whether the parent's
  // collection walked into its children.
  void collectRenderables(RenderList& list) override { list.append(RenderEntry{this, 0.0f, 0}); }
};

// A text node adds its own entry only with a font, non-empty text and a tint alpha above zero. Its
// children are collected in every case, after the node's own entry when there is one.
TEST_F(TextNodeTest, RenderEntryNeedsFontTextAndAlphaButChildrenAlwaysCollect) {
  struct Case {
    const char* what;
    bool font;
    const char16_t* text;
    uint32_t tint;
    bool entry;
  } cases[] = {
      {"font, text and colour", true, u"ab", 0xFFFFFFFFu, true},
      {"no font", false, u"ab", 0xFFFFFFFFu, false},
      {"empty text", true, u"", 0xFFFFFFFFu, false},
      {"alpha 0", true, u"ab", 0x00FFFFFFu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto parent = RefPointer<TextNode>::adopt(new TextNode(NodeCreationContext()));
    auto child = RefPointer<ProbeNode>::adopt(new ProbeNode(parent.get()));
    parent->setFont(c.font ? font.get() : nullptr);
    parent->setText(c.text);
    parent->setPosition(Vector3d(5.0f, 6.0f, 7.0f));
    // The top byte of the tint is the alpha, so 0x00FFFFFF is fully transparent white.
    parent->setTintColor(Color(c.tint));
    RenderList list;
    parent->collectRenderables(list);
    std::vector<BaseNode*> nodes;
    for (const RenderEntry& entry : list) nodes.push_back(entry.node);
    if (c.entry) {
      ASSERT_EQ(nodes, (std::vector<BaseNode*>{parent.get(), child.get()}));
      // The entry's z is the node's position z, 7 here.
      EXPECT_EQ(list[0].z, 7.0f);
      EXPECT_EQ(list[0].texture, 0u);
    } else {
      EXPECT_EQ(nodes, (std::vector<BaseNode*>{child.get()}));
    }
  }

  node->setFont(font.get());
  node->setText(u"ab");
  // An invisible node adds no entry to the list.
  node->setVisible(false);
  RenderList list;
  node->collectRenderables(list);
  EXPECT_EQ(list.size(), 0u);
}

// A new video driver gives the font's page a new driver texture and frees the old one; the
// text, laid out before, must draw with the new one.
TEST_F(TextNodeTest, DrawsWithThePagesCurrentDriverTextureAfterADriverChange) {
  node->setFont(font.get());
  node->setText(u"ab");
  auto replacement = RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 256, 64));
  // Swaps in a new driver texture on the font's page image, as a driver change would, after the
  // text was laid out.
  font->getTexture(0)->getImageTexture()->setDriverTexture(replacement.get());
  // Drops the test's reference to the old driver texture.
  page.reset();
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  node->draw(driver.get());
  const auto materials = driver->callsOf(RecordedCall::kSetMaterial);
  ASSERT_FALSE(materials.empty());
  // The last material set while drawing uses the replacement, so the texture is read from the page
  // when drawing, not kept from the layout.
  EXPECT_EQ(materials.back()->material.layers[0].texture, replacement.get());
}

TEST_F(TextNodeTest, DrawsAtWholePixelsWithoutLayingOut) {
  node->setFont(font.get());
  node->setText(u"ab");
  // Rounds to a world translation of (11, 20): 10.6 goes up and 20.4 goes down.
  node->setPosition(Vector3d(10.6f, 20.4f, 3.0f));
  node->updateAbsoluteTransform();
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  // Drawing never lays out: a font change shows only after a setter.
  font->glyphOf(u'a').width = 30.0f;
  node->draw(driver.get());

  const auto transforms = driver->callsOf(RecordedCall::kSetTransform);
  ASSERT_GE(transforms.size(), 2u);
  const RecordedCall* world = nullptr;
  // Takes the first world-transform call, the one that places the text, and not the reset to
  // identity.
  for (const RecordedCall* call : transforms) {
    if (call->index == kTransformWorld && !world) world = call;
  }
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->matrix[12], 11.0f);
  EXPECT_EQ(world->matrix[13], 20.0f);
  // The world matrix carries no z translation even though the position z is 3.
  EXPECT_EQ(world->matrix[14], 0.0f);
  EXPECT_TRUE(transforms.back()->matrix.isIdentity());
  EXPECT_EQ(transforms.back()->index, kTransformWorld);

  const auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
  ASSERT_EQ(draws.size(), 1u);
  // Two glyphs of four vertices each.
  ASSERT_EQ(draws[0]->vertices.size(), 8u);
  // Local coordinates, laid out before the font changed: the world matrix places them.
  std::vector<float> lefts = {draws[0]->vertices[0].x, draws[0]->vertices[4].x};
  std::sort(lefts.begin(), lefts.end());
  // 'b' at 9.5 shows the quads still use the 10-wide 'a'. Sorting means the test does not depend
  // on which quad comes first.
  EXPECT_EQ(lefts, (std::vector<float>{-0.5f, 9.5f}));
  EXPECT_EQ(driver->count(RecordedCall::kSetClipPlane), 0u);
  EXPECT_EQ(driver->count(RecordedCall::kEnableClipPlane), 0u);
  // The draw happens between the world matrix and the return to identity.
  size_t worldAt = 0, drawAt = 0, identityAt = 0;
  // Finds the calls by address, since callsOf returns pointers into the list that getCalls holds.
  for (size_t i = 0; i < driver->getCalls().size(); ++i) {
    const RecordedCall& call = driver->getCalls()[i];
    if (&call == world) worldAt = i;
    if (&call == draws[0]) drawAt = i;
    if (&call == transforms.back()) identityAt = i;
  }
  EXPECT_LT(worldAt, drawAt);
  EXPECT_LT(drawAt, identityAt);
}

TEST_F(TextNodeTest, ClipPlanesCutTheTextOutsideTheScreenRectangleAndAreDisabledAfter) {
  node->setFont(font.get());
  node->setText(u"abcdefghij");
  node->setPosition(Vector3d(100.0f, 50.0f, 0.0f));
  node->setScale(Vector3d(2.0f, 2.0f, 1.0f));
  node->updateAbsoluteTransform();
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  // With position (100, 50) and scale 2, screen x 120 to 160 is local (120 - 100) / 2 = 10 to 30,
  // and screen top 40 is local (40 - 50) / 2 = -5.
  const Rect clip(120, 40, 160, 200);
  node->draw(driver.get(), &clip);

  const auto planes = driver->callsOf(RecordedCall::kSetClipPlane);
  ASSERT_EQ(planes.size(), 4u);
  auto visible = [&](float x, float y) {
    for (const RecordedCall* call : planes) {
      const ClipPlane& p = call->plane;
      // A point is inside when a x + b y + d is at least zero for all four planes.
      if (p.a * x + p.b * y + p.d < 0.0f) return false;
    }
    return true;
  };
  // Screen x 120..160 is local 10..30 at scale 2: the second and third glyphs.
  int32_t shown = 0;
  for (const GlyphQuad& quad : node->getLayout().getGlyphQuads()) {
    const float middle = (quad.vertices[0].x + quad.vertices[1].x) * 0.5f;
    if (visible(middle, 8.0f)) ++shown;
  }
  // 'b' covers 10 to 20 and 'c' 20 to 30; their middles, 15 and 25, are the only ones inside.
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(visible(15.0f, 8.0f));
  EXPECT_FALSE(visible(5.0f, 8.0f));
  EXPECT_FALSE(visible(35.0f, 8.0f));
  // y -6 is above the local top of -5 that the clip's top edge maps to.
  EXPECT_FALSE(visible(15.0f, -6.0f));
  for (size_t i = 0; i < planes.size(); ++i) {
    EXPECT_EQ(planes[i]->index, static_cast<int32_t>(i));
    // Setting a plane also enables it, with indices 0 to 3 in order.
    EXPECT_TRUE(planes[i]->flag);
  }

  const auto enables = driver->callsOf(RecordedCall::kEnableClipPlane);
  ASSERT_EQ(enables.size(), 4u);
  for (size_t i = 0; i < enables.size(); ++i) {
    EXPECT_EQ(enables[i]->index, static_cast<int32_t>(i));
    EXPECT_FALSE(enables[i]->flag);
  }
  // Disabling plane 3 is the last call, so nothing drawn afterwards is clipped.
  EXPECT_EQ(&driver->getCalls().back(), enables.back());
}

TEST_F(TextNodeTest, HitTestIsTheVisibleRectangleWithoutGlyphs) {
  node->setFont(font.get());
  node->setText(u"a");
  node->setPosition(Vector3d(10.0f, 10.0f, 0.0f));
  node->updateAbsoluteTransform();
  // (150, 90) is far from the one 'a' glyph at x 10 to 20 but inside the 200 x 100 bounds placed
  // at (10, 10).
  EXPECT_TRUE(node->hitTest(Vector2d(150.0f, 90.0f)));
  // x 5 is left of the node's left edge at 10.
  EXPECT_FALSE(node->hitTest(Vector2d(5.0f, 20.0f)));
  node->setVisible(false);
  EXPECT_FALSE(node->hitTest(Vector2d(150.0f, 90.0f)));
}

TEST_F(TextNodeTest, ColourUpdateReachesEveryQuad) {
  node->setFont(font.get());
  node->setText(u"ab\ncd");
  node->setTintColor(Color(0x80102030u));
  node->updateAbsoluteColor();
  // The newline gives no quad, so "ab\ncd" has four.
  ASSERT_EQ(node->getLayout().getGlyphQuads().size(), 4u);
  for (const GlyphQuad& quad : node->getLayout().getGlyphQuads()) {
    for (const Vertex2D& vertex : quad.vertices) EXPECT_EQ(vertex.color.color, 0x80102030u);
  }
  // Quads built later take the colour too.
  node->setText(u"xyz");
  for (const GlyphQuad& quad : node->getLayout().getGlyphQuads()) {
    EXPECT_EQ(quad.vertices[2].color.color, 0x80102030u);
  }
}

// copyFrom takes the other node's shown text as it is and does not expand it again. So the copy
// shows "Hi Ann" although Name is now Bob, and keeps the raw text for later expansion.
TEST_F(TextNodeTest, CopyTakesTheShownTextAsItIsAndCloneIsIndependent) {
  defineText("Name", u"Ann");
  node->setFont(font.get());
  node->setKerning(Vector2d(1.0f, 2.0f));
  node->setFontScale(0.5f);
  node->setHAlign(3);
  node->setVAlign(2);
  node->setWordWrap(true);
  node->setText(u"Hi %Name%");
  defineText("Name", u"Bob");

  const int32_t references = font->getRefCount();
  auto copy = RefPointer<TextNode>::adopt(new TextNode(NodeCreationContext()));
  copy->copyFrom(*node, nullptr);
  EXPECT_EQ(copy->getText(), u"Hi %Name%");
  EXPECT_EQ(copy->getDisplayedText(), u"Hi Ann");
  EXPECT_EQ(copy->getFont(), font.get());
  // The copy holds its own reference to the shared font.
  EXPECT_EQ(font->getRefCount(), references + 1);
  EXPECT_EQ(copy->getKerning(), Vector2d(1.0f, 2.0f));
  EXPECT_EQ(copy->getFontScale(), 0.5f);
  EXPECT_EQ(copy->getHAlign(), 3);
  EXPECT_EQ(copy->getVAlign(), 2);
  EXPECT_TRUE(copy->getWordWrap());
  EXPECT_EQ(copy->getBounds(), node->getBounds());
  EXPECT_EQ(quadLefts().size(), copy->getLayout().getGlyphQuads().size());
  for (uint32_t i = 0; i < copy->getLayout().getGlyphQuads().size(); ++i) {
    EXPECT_EQ(copy->getLayout().getGlyphQuads()[i].vertices[0].x,
              node->getLayout().getGlyphQuads()[i].vertices[0].x);
  }

  // Copying onto itself keeps everything.
  node->copyFrom(*node, nullptr);
  EXPECT_EQ(node->getDisplayedText(), u"Hi Ann");
  EXPECT_EQ(font->getRefCount(), references + 1);

  // clone returns a new TextNode; changing its text leaves the source's raw text unchanged.
  auto clone = RefPointer<BaseNode>::adopt(node->clone(nullptr, nullptr));
  TextNode* text = castToTextNode(clone.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getDisplayedText(), u"Hi Ann");
  text->setText(u"other");
  EXPECT_EQ(node->getText(), u"Hi %Name%");
}

// The edit field's operations over "ab" CR LF "cd" LF "e".
class TextNodeEditTest : public TextNodeTest {
 protected:
  TextNodeEditTest() {
    node->setFont(font.get());
    // Indices in the raw text are a 0, b 1, CR 2, LF 3, c 4, d 5, LF 6, e 7, eight code units in
    // all.
    node->setText(u"ab\r\ncd\ne");
  }
};

// A column is an offset within its line. An edit at a column past the line's end, or at -1,
// changes nothing. Deleting at the CR removes the whole CR LF pair, joining two lines.
TEST_F(TextNodeEditTest, InsertAndDeleteMapPositionsAcrossLineEnds) {
  struct Case {
    const char* what;
    bool insert;
    int32_t line;
    int32_t column;
    const char16_t* expected;
  } cases[] = {
      {"insert at the front", true, 0, 0, u"Xab\r\ncd\ne"},
      {"insert inside", true, 1, 1, u"ab\r\ncXd\ne"},
      {"insert at the end", true, 2, 1, u"ab\r\ncd\neX"},
      {"insert beyond the end", true, 2, 2, u"ab\r\ncd\ne"},
      {"insert before the text", true, 0, -1, u"ab\r\ncd\ne"},
      {"delete CR LF as one", false, 0, 2, u"abcd\ne"},
      {"delete a lone LF", false, 1, 2, u"ab\r\ncde"},
      {"delete a character", false, 1, 0, u"ab\r\nd\ne"},
      {"delete at the end", false, 2, 1, u"ab\r\ncd\ne"},
      {"delete before the text", false, 0, -1, u"ab\r\ncd\ne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    node->setText(u"ab\r\ncd\ne");
    // The layout runs again even when nothing changes.
    font->glyphOf(u'a').width = 10.0f;
    node->setText(u"ab\r\ncd\ne");
    font->glyphOf(u'a').width = 20.0f;
    if (c.insert) {
      node->insertChar(u'X', c.line, c.column);
    } else {
      node->deleteChar(c.line, c.column);
    }
    EXPECT_EQ(node->getText(), c.expected);
    EXPECT_EQ(node->getDisplayedText(), c.expected);
    // The widened 'a' shows that the text was laid out again.
    bool widened = false;
    for (const GlyphQuad& quad : node->getLayout().getGlyphQuads()) {
      // Each quad reaches half a pixel past both glyph edges, so a 20-wide 'a' measures 21 and a
      // 10-wide one only 11.
      widened = widened || quad.vertices[1].x - quad.vertices[0].x == 21.0f;
    }
    EXPECT_TRUE(widened);
    font->glyphOf(u'a').width = 10.0f;
  }
}

TEST_F(TextNodeEditTest, CharAndGlyphRectanglesFollowTheQuads) {
  // VAlign 2 puts the lines at the bounds' top; with 48 high bounds the three lines fill them.
  node->setBounds(Vector3d(200.0f, 48.0f, 0.0f));
  node->setVAlign(2);
  // Three lines of 16 fill the 48 high bounds exactly: line tops 0, 16, 32.
  const FloatRect first = node->getGlyphRect(0);
  // Glyph 0 is 'a'. Its rectangle is the quad: before offset 2 minus 0.5 gives top 1.5, and 2 + 12
  // + 0.5 gives bottom 14.5.
  EXPECT_EQ(first.left, -0.5f);
  EXPECT_EQ(first.top, 1.5f);
  EXPECT_EQ(first.right, 10.5f);
  EXPECT_EQ(first.bottom, 14.5f);
  // No such glyph: the empty rectangle at the first line's start.
  const FloatRect none = node->getGlyphRect(5);
  EXPECT_EQ(none.left, 0.0f);
  EXPECT_EQ(none.right, 0.0f);
  EXPECT_EQ(none.top, 0.0f);
  EXPECT_EQ(none.bottom, 0.0f);

  struct Case {
    int32_t line;
    int32_t column;
    float left;
    float top;
    float right;
  } cases[] = {
      {0, 1, 9.5f, 1.5f, 20.5f},    // 'b'
      {1, 0, -0.5f, 17.5f, 10.5f},  // 'c', the first glyph of the second line
      {1, 1, 9.5f, 17.5f, 20.5f},   // 'd'
      {2, 0, -0.5f, 33.5f, 10.5f},  // 'e'
      {1, -1, 0.0f, 16.0f, 0.0f},   // before the second line's first character
      {2, 3, 0.0f, 32.0f, 0.0f},    // past the last line's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
    const FloatRect rect = node->getCharRect(c.line, c.column);
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(rect.top, c.top);
    EXPECT_EQ(rect.right, c.right);
  }
}

// Column is the glyph just left of the caret, -1 for the line start. Inside the lines the result
// is the line's base plus column plus one, with bases 0, 3 and 6, each line end counting as one.
// So the right half of 'd' gives 3 + 1 + 1 = 5.
TEST_F(TextNodeEditTest, CaretFromPointFindsLineAndColumn) {
  node->setBounds(Vector3d(200.0f, 48.0f, 0.0f));
  node->setVAlign(2);
  struct Case {
    float x;
    float y;
    int32_t line;
    int32_t column;
    int32_t result;
  } cases[] = {
      {1.0f, 4.0f, 0, -1, 0},     // left half of 'a'
      {6.0f, 4.0f, 0, 0, 1},      // right half of 'a'
      {50.0f, 4.0f, 0, 1, 2},     // right of the line
      {16.0f, 20.0f, 1, 1, 5},    // right half of 'd': base 3 plus two glyphs
      {4.0f, 20.0f, 1, -1, 3},    // the start of the second line
      {6.0f, 40.0f, 2, 0, 7},     // right half of 'e'
      {6.0f, 200.0f, 2, 0, 8},    // below the last line
      {6.0f, -20.0f, 0, -1, -1},  // above the first line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    int32_t line = 99;
    int32_t column = 99;
    EXPECT_EQ(node->caretFromPoint(Vector2d(c.x, c.y), &line, &column), c.result);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.column);
  }

  node->setFont(nullptr);
  int32_t line = 99;
  int32_t column = 98;
  // Without a font the result is -1 and the line and column outputs are left as they were.
  EXPECT_EQ(node->caretFromPoint(Vector2d(6.0f, 4.0f), &line, &column), -1);
  EXPECT_EQ(line, 99);
  EXPECT_EQ(column, 98);
}

TEST_F(TextNodeEditTest, CaretWithoutLineHeightTakesTheFirstLine) {
  // A zero line height leaves no way to divide y by it. The new text makes the node lay out again
  // with that height, and the caret then falls on the first line.
  font->setLineHeight(0.0f);
  node->setFontScale(1.0f);
  node->setText(u"ab");
  int32_t line = 99;
  int32_t column = 99;
  EXPECT_EQ(node->caretFromPoint(Vector2d(6.0f, 4.0f), &line, &column), 1);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);
  // Points no line can hold give the first or the last line, never an undefined number.
  font->setLineHeight(16.0f);
  node->setText(u"cd");
  EXPECT_EQ(node->caretFromPoint(Vector2d(6.0f, std::nanf("")), &line, &column), -1);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(node->caretFromPoint(Vector2d(6.0f, 1e30f), &line, &column), 3);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 1);
}

}  // namespace
}  // namespace yvo
