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

TEST_F(FontSampleDisplayTest, EveryGlyphStaysInItsLineAndOffItsNeighbours) {
  for (const char* path : content::kFontPaths) {
    SCOPED_TRACE(path);
    RefPointer<IFont> font = load(path);
    ASSERT_TRUE(font);
    for (const char16_t* c = kSample; *c; ++c) EXPECT_TRUE(font->hasGlyph(*c)) << int(*c);
    TextLayout layout;
    layout.setSize(4000.0f, 200.0f);
    layout.setFont(font.get());
    layout.setText(WString(kSample));
    ASSERT_EQ(layout.getLines().size(), 1u);
    const float lineHeight = font->getLineHeight();
    ASSERT_GT(lineHeight, 0.0f);
    const auto& quads = layout.getGlyphQuads();
    const WString text(kSample);
    ASSERT_EQ(quads.size(), text.size());
    float lastRight = -1000.0f;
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
      lastRight = glyph.right;
    }
  }
}

}  // namespace
}  // namespace plimova
