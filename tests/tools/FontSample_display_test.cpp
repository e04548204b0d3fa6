#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/TextLayout.h"
#include "game/content/GContentContract.h"
#include "tests/support/OpenGLWindowTest.h"

namespace plimova {
namespace {

using namespace yvo;

WString wideOf(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return WString(units.c_str());
}

// Every font of the game, read from the built content with the OpenGL driver's textures, and a
// sample line laid out by the engine's text layout.
class FontSampleDisplayTest : public test::OpenGLWindowTest {
 protected:
  void SetUp() override {
    test::OpenGLWindowTest::SetUp();
    if (HasFatalFailure()) return;
    files = RefPointer<CFilesManager>::adopt(new CFilesManager());
    ASSERT_NE(files->mountArchive(wideOf(YVO_ASSETS_DIR), nullptr), nullptr);
    audio = RefPointer<CNullAudioDriver>::adopt(
        new CNullAudioDriver(CDeviceParameters(), nullptr, nullptr));
    processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
        driver.get(), audio.get(), files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(driver.get(), files.get(), processors.get()));
  }

  void TearDown() override {
    content = nullptr;
    processors = nullptr;
    audio = nullptr;
    files = nullptr;
    test::OpenGLWindowTest::TearDown();
  }

  RefPointer<IFont> load(const char* path) {
    auto loaded =
        RefPointer<IContent>::adopt(content->load(IFont::kContentType, wideOf(path), false));
    return RefPointer<IFont>::retain(dynamic_cast<IFont*>(loaded.get()));
  }

  RefPointer<CFilesManager> files;
  RefPointer<CNullAudioDriver> audio;
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
};

// Accents above capitals, descenders, the euro sign, typographic quotes, dashes and the
// ellipsis; no pair the fonts kern.
const char16_t kSample[] = u"Ég jÅÿ Çq €9 “p” ‘y’ – — … 0123456789";

struct Box {
  float left, top, right, bottom;
};

Box boxOf(const GlyphQuad& quad) {
  Box box{quad.vertices[0].x, quad.vertices[0].y, quad.vertices[0].x, quad.vertices[0].y};
  for (const Vertex2D& v : quad.vertices) {
    box.left = std::min(box.left, v.x);
    box.right = std::max(box.right, v.x);
    box.top = std::min(box.top, v.y);
    box.bottom = std::max(box.bottom, v.y);
  }
  return box;
}

// Lays the sample out on one line and checks every glyph against the line and its neighbour;
// returns the mean blank between neighbouring glyphs (spaces aside).
float checkLine(IFont* font, const char16_t* sample) {
  for (const char16_t* c = sample; *c; ++c) EXPECT_TRUE(font->hasGlyph(*c)) << int(*c);
  TextLayout layout;
  layout.setSize(4000.0f, 200.0f);
  layout.setFont(font);
  layout.setText(WString(sample));
  EXPECT_EQ(layout.getLines().size(), 1u);
  const float lineHeight = font->getLineHeight();
  EXPECT_GT(lineHeight, 0.0f);
  const auto& quads = layout.getGlyphQuads();
  const WString text(sample);
  if (quads.size() != text.size()) {
    ADD_FAILURE() << "one quad a character";
    return 0.0f;
  }
  float lastRight = -1000.0f, blank = 0.0f;
  int32_t neighbours = 0;
  for (uint32_t i = 0; i < quads.size(); ++i) {
    if (text.c_str()[i] == u' ') continue;
    // A quad reaches half a pixel beyond its glyph's rectangle on every side, over the
    // sheet's transparent padding; the glyph itself is the rectangle inside.
    Box glyph = boxOf(quads[i]);
    glyph.left += 0.5f;
    glyph.top += 0.5f;
    glyph.right -= 0.5f;
    glyph.bottom -= 0.5f;
    // "É" above and "g", "j", "q", "p", "y" below stay within the line.
    EXPECT_GE(glyph.top, 0.0f) << "character " << i;
    EXPECT_LE(glyph.bottom, lineHeight) << "character " << i;
    EXPECT_GE(glyph.left, lastRight) << "character " << i << " overlaps the one before";
    if (i > 0 && text.c_str()[i - 1] != u' ') {
      blank += glyph.left - lastRight;
      ++neighbours;
    }
    lastRight = glyph.right;
  }
  return neighbours > 0 ? blank / static_cast<float>(neighbours) : 0.0f;
}

TEST_F(FontSampleDisplayTest, EveryGlyphStaysInItsLineAndOffItsNeighbours) {
  for (const char* path : content::kFontPaths) {
    SCOPED_TRACE(path);
    RefPointer<IFont> font = load(path);
    ASSERT_TRUE(font);
    checkLine(font.get(), kSample);
  }
}

// The pairs the fonts kern come closer, but an outline still never reaches into its neighbour.
TEST_F(FontSampleDisplayTest, KernedPairsKeepOffEachOther) {
  for (const char* path : content::kFontPaths) {
    SCOPED_TRACE(path);
    RefPointer<IFont> font = load(path);
    ASSERT_TRUE(font);
    checkLine(font.get(), u"AVAWAYATLTLVLWLYP.F,P,kykvrvrwryrowoyoVAWAYAT.Y.");
  }
}

// An outlined font spaces its letters as closely as the rule above allows: a letter's outline
// and shadow reach past its source's ink, so a letter's advance grows only where its ink does,
// and neighbours in a word keep no more blank between them than a twentieth of the font's size.
TEST_F(FontSampleDisplayTest, OutlinedLettersStandCloseTogether) {
  struct Outlined {
    const char* path;
    float size;
  };
  for (const Outlined& f :
       {Outlined{"fonts/Ui16.zfnt", 16.0f}, Outlined{"fonts/Ui20.zfnt", 20.0f},
        Outlined{"fonts/Title32.zfnt", 32.0f}, Outlined{"fonts/Title44.zfnt", 44.0f},
        Outlined{"fonts/Digits28.zfnt", 28.0f}}) {
    SCOPED_TRACE(f.path);
    RefPointer<IFont> font = load(f.path);
    ASSERT_TRUE(font);
    EXPECT_LE(checkLine(font.get(), u"Welcometotheclub"), f.size / 20.0f);
  }
}

}  // namespace
}  // namespace plimova
