/*
 * Tests the atlas texture collection processor in an in-memory ProcessorsWorld. The fixture stores
 * a PNG sheet and an XML collection that names the sheet and one entry, and each test loads the
 * collection through the content manager. A load must open the sheet once, leave one base path and
 * make its entry findable as an atlas texture by name. A save must write an XML prologue before
 * the root element and list the sheet. Once XML is refused, neither a save nor a new load
 * succeeds.
 */
#include "engine/device/content/CContentProcessorAtlasTextureCollection.h"

#include <gtest/gtest.h>

#include "engine/video/CPngImageWriter.h"
#include "engine/widgets/CAtlasTextureCollection.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

// The UTF-16 text written narrowed to its low bytes.
std::string lowBytes(const std::string& written) {
  // Keeps the bytes at even offsets, so "<\0?\0" becomes "<?"; the i + 1 bound drops a trailing
  // odd byte.
  std::string text;
  for (size_t i = 0; i + 1 < written.size(); i += 2) text += written[i];
  return text;
}

class AtlasCollectionProcessorTest : public ::testing::Test {
 protected:
  AtlasCollectionProcessorTest() {
    const auto png =
        testing_images::encoded(CPngImageWriter(), testing_images::gradientImage(8, 4).get());
    world.files->put("atlases/Sheet0.png", std::string(png.begin(), png.end()));
    // The entry's rectangle "0;0;4;2" points at atlas index 0, the sheet named by the a element,
    // which is looked up in the collection's own folder.
    world.files->put("atlases/ui.xml",
                     "<AtlasTextureCollection><a f=\"Sheet0.png\"/>"
                     "<t n=\"ui/button.png\" i=\"0\" r=\"0;0;4;2\"/></AtlasTextureCollection>");
  }

  ProcessorsWorld world;
};

TEST_F(AtlasCollectionProcessorTest, EntriesAreFoundByNameAfterTheCollectionLoads) {
  auto collection =
      world.load<CAtlasTextureCollection>(kContentTypeAtlasCollection, "atlases/ui.xml");
  ASSERT_TRUE(collection);
  ASSERT_EQ(1u, collection->getAtlasTextureCount());
  // One open shows the sheet was read from atlases/, beside the collection file.
  EXPECT_EQ(1, world.files->openCount("atlases/Sheet0.png"));
  EXPECT_EQ(1u, world.content->getBasePathCount());
  auto button = world.load<CAtlasTexture>(kContentTypeAtlasTexture, "ui/button.png");
  // The lookup by name gives the very object the collection holds, not a second one read from the
  // file.
  EXPECT_EQ(collection->getAtlasTexture(0), button.get());
}

TEST_F(AtlasCollectionProcessorTest, SavesTheImageListAfterAPrologue) {
  auto collection =
      world.load<CAtlasTextureCollection>(kContentTypeAtlasCollection, "atlases/ui.xml");
  ASSERT_TRUE(collection);
  ASSERT_TRUE(
      world.content->save(kContentTypeAtlasCollection, collection.get(), u"out/ui.xml", nullptr));
  const std::string text = lowBytes(world.files->written("out/ui.xml"));
  EXPECT_NE(std::string::npos, text.find("<?xml")) << text;
  // The prologue has to come before the root element's name.
  EXPECT_LT(text.find("<?xml"), text.find("AtlasTextureCollection")) << text;
  EXPECT_NE(std::string::npos, text.find("Sheet0.png")) << text;
}

TEST_F(AtlasCollectionProcessorTest, NothingLoadsOrSavesWithoutXml) {
  auto collection =
      world.load<CAtlasTextureCollection>(kContentTypeAtlasCollection, "atlases/ui.xml");
  ASSERT_TRUE(collection);
  // Set after the first load so that a collection exists to save; from here on both the save and
  // the load of a new file fail.
  world.files->refuseXml = true;
  EXPECT_FALSE(
      world.content->save(kContentTypeAtlasCollection, collection.get(), u"out/ui.xml", nullptr));
  world.files->put("atlases/other.xml", "<AtlasTextureCollection/>");
  EXPECT_FALSE(
      world.load<CAtlasTextureCollection>(kContentTypeAtlasCollection, "atlases/other.xml"));
}

}  // namespace
}  // namespace yvo
