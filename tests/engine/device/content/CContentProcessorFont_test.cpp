/*
 * Tests the bitmap font processor. The fixture stores a 6 by 3 PNG in fonts/, and each test writes
 * an XML font file there and loads it through the content manager. A good font must give its
 * texture, looked up beside the font file, and its glyph, and a second load must return the cached
 * object. A font that is not "Bitmap", has no Font root, is empty, or is read while XML is refused
 * gives nothing, and saving is refused.
 */
#include "engine/device/content/CContentProcessorFont.h"

#include <gtest/gtest.h>

#include "engine/video/CPngImageWriter.h"
#include "engine/widgets/CBitmapFont.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

class FontProcessorTest : public ::testing::Test {
 protected:
  FontProcessorTest() {
    const auto png =
        testing_images::encoded(CPngImageWriter(), testing_images::gradientImage(6, 3).get());
    world.files->put("fonts/Main0.png", std::string(png.begin(), png.end()));
  }

  RefPointer<CBitmapFont> load(const char* path) {
    return world.load<CBitmapFont>(kContentTypeFont, path);
  }

  ProcessorsWorld world;
};

// Texture names resolve against the font file; an image file named there becomes a
// whole-image atlas texture.
TEST_F(FontProcessorTest, ReadsABitmapFontWithItsTextures) {
  world.files->put("fonts/main.zfnt",
                   "<?xml version=\"1.0\"?>\n<Font Type=\"Bitmap\">"
                   "<Texture Filename=\"Main0.png\"/><c c=\"A\" r=\"0;0;4;3\"/></Font>");
  auto font = load("fonts/main.zfnt");
  ASSERT_TRUE(font);
  ASSERT_EQ(1u, font->getTextureCount());
  ASSERT_NE(nullptr, font->getTexture(0));
  // The name "Main0.png" inside the font is resolved to a path under the font's folder.
  EXPECT_EQ("fonts/Main0.png", testing::narrowText(font->getTexture(0)->getName()));
  // The 6-pixel-wide image sits on a driver texture 8 wide, so its right edge is 6 / 8 = 0.75.
  EXPECT_EQ(0.75f, font->getTexture(0)->getUVRect().right);
  EXPECT_EQ(1u, font->getGlyphCount());
  EXPECT_EQ(1u, world.content->getBasePathCount());
  // The second load of the same path returns the cached font object itself.
  EXPECT_EQ(font.get(), load("fonts/main.zfnt").get());
  EXPECT_FALSE(world.content->save(kContentTypeFont, font.get(), u"out.zfnt", nullptr));
}

TEST_F(FontProcessorTest, OnlyBitmapFontsLoad) {
  const char* const texts[] = {
      "<Font Type=\"Vector\"><Texture Filename=\"Main0.png\"/></Font>",
      "<Font><c c=\"A\" r=\"0;0;4;3\"/></Font>",
      "<Fonts Type=\"Bitmap\"/>",
      "",
  };
  int index = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Each case gets a path of its own, f0 to f3, so none of them can be answered from a font
    // cached under an earlier path.
    const std::string path = "fonts/f" + std::to_string(index++) + ".zfnt";
    world.files->put(path, text);
    EXPECT_FALSE(load(path.c_str()));
  }
  // Even a minimal bitmap font fails once XML reading is refused.
  world.files->refuseXml = true;
  world.files->put("fonts/ok.zfnt", "<Font Type=\"Bitmap\"/>");
  EXPECT_FALSE(load("fonts/ok.zfnt"));
}

}  // namespace
}  // namespace yvo
