/*
 * Tests reading and writing an atlas texture collection. In its XML, the a entries name image
 * files that load relative to the collection's own path. Each t entry cuts a named atlas texture
 * from one image using a pixel rectangle, which is turned into texture coordinates by that image's
 * size. The fixture keeps image sizes as text in memory files, which a fake image processor turns
 * into textures. read() sets up a creation context and a base path around readXml. Named entries
 * go into the content manager's cache, where the first collection to use a name keeps it and the
 * entries outlive their collection. Writing lists the images with their indexes, followed by the
 * packing records, sorted.
 */
#include "engine/widgets/CAtlasTextureCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/String.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/FakeTextureProcessors.h"

namespace yvo {
namespace {

using testing::FakeFilesManager;
using testing::FakeImageTextureProcessor;
using testing::TextureProcessorsManager;

// Converts a wide name to a narrow std::string so it can be compared with plain literals.
std::string narrow(const WString& text) {
  return String(text.c_str()).c_str();
}

// A content manager over memory files whose image textures are made from "width height"
// texts; two packed images of 256 x 128 pixels (on a 256 x 256 texture) and 100 x 50.
class AtlasCollectionTest : public ::testing::Test {
 protected:
  // Each image file holds size text for the fake processor; the two sizes used are described in
  // the comment above.
  AtlasCollectionTest() {
    files = RefPointer<FakeFilesManager>::adopt(new FakeFilesManager());
    files->put("atlases/Sheet0.png", "256 128 256 256");
    files->put("atlases/Sheet1.png", "100 50");
    processors = RefPointer<TextureProcessorsManager>::adopt(new TextureProcessorsManager());
    // A raw pointer to the processor, which is owned by processors; tests use it to see which
    // files were loaded and to force failures.
    images = processors->add(new FakeImageTextureProcessor());
    // The content manager reads from the fake files and builds textures through the fake
    // processors.
    manager = RefPointer<CContentManager>::adopt(
        new CContentManager(nullptr, files.get(), processors.get()));
  }

  // Reads the document as the collection file at the path, as its processor does.
  RefPointer<CAtlasTextureCollection> read(const std::string& body,
                                           const char16_t* path = u"atlases/Sheet.xml") {
    // The context ties the collection to the manager and to its own path.
    NodeCreationContext context;
    context.init(manager.get(), path);
    auto collection =
        RefPointer<CAtlasTextureCollection>::adopt(new CAtlasTextureCollection(context));
    auto reader = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(body));
    // The base path is pushed so that a name like Sheet0.png resolves to atlases/Sheet0.png; it is
    // popped once the read is done.
    manager->pushBasePath(path);
    EXPECT_TRUE(collection->readXml(reader.get(), 0));
    manager->popBasePath();
    return collection;
  }

  // The cached atlas texture of that name, with a reference of the caller's.
  RefPointer<CAtlasTexture> byName(const char16_t* name) {
    // adopt takes the reference returned by load; the result is null when nothing is cached under
    // the name.
    return RefPointer<CAtlasTexture>::adopt(
        static_cast<CAtlasTexture*>(manager->load(kContentTypeAtlasTexture, name, false)));
  }

  RefPointer<FakeFilesManager> files;
  RefPointer<TextureProcessorsManager> processors;
  FakeImageTextureProcessor* images;
  RefPointer<CContentManager> manager;
};

TEST_F(AtlasCollectionTest, EntriesCutTheirImagesAndAreFoundByName) {
  auto collection = read(
      "<AtlasTextureCollection>\n"
      "<a f=\"Sheet0.png\"/><a f=\"Sheet1.png\"/>\n"
      "<t n=\"ui/button.png\" i=\"0\" r=\"64;32;128;96\" b=\"2;3\" a=\"4;5\"/>\n"
      "<t n=\"ui/icon.png\" i=\"1\" r=\"10,5,60,45\"/>\n"
      "</AtlasTextureCollection>");

  // Images are loaded in document order, under the collection's directory.
  EXPECT_EQ(std::vector<std::string>({"atlases/Sheet0.png", "atlases/Sheet1.png"}),
            images->loadedFiles);
  ASSERT_EQ(2u, collection->getImageFiles().size());
  // The stored file names stay as written, relative to the collection.
  EXPECT_TRUE(collection->getImageFiles()[0] == u"Sheet0.png");
  ASSERT_EQ(2u, collection->getAtlasTextureCount());

  CAtlasTexture* button = collection->getAtlasTexture(0);
  EXPECT_EQ("ui/button.png", narrow(button->getName()));
  EXPECT_EQ(collection->getImages()[0].get(), button->getImageTexture());
  // Texture coordinates follow the image's size, not the larger texture's.
  EXPECT_EQ((FloatRect{0.25f, 0.25f, 0.5f, 0.75f}), button->getUVRect());
  // The b and a attributes give the before and after vectors.
  EXPECT_EQ(Vector2d(2.0f, 3.0f), button->getBefore());
  EXPECT_EQ(Vector2d(4.0f, 5.0f), button->getAfter());

  CAtlasTexture* icon = collection->getAtlasTexture(1);
  // Commas separate values as well as semicolons: 10/100 = 0.1, 5/50 = 0.1, 60/100 = 0.6, 45/50 =
  // 0.9. Without b and a, both vectors are zero.
  EXPECT_EQ((FloatRect{0.1f, 0.1f, 0.6f, 0.9f}), icon->getUVRect());
  EXPECT_EQ(Vector2d(), icon->getBefore());
  EXPECT_EQ(Vector2d(), icon->getAfter());

  EXPECT_EQ(button, byName(u"ui/button.png").get());
  EXPECT_EQ(icon, byName(u"ui/icon.png").get());
  // An index past the last entry gives null.
  EXPECT_EQ(nullptr, collection->getAtlasTexture(2));
}

TEST_F(AtlasCollectionTest, RectanglesAreTruncatedAndInvertedOnesTakeTheWholeImage) {
  struct Case {
    const char* rect;
    FloatRect uv;  // on the 100 x 50 image
  };
  // With no i attribute, each entry uses image 0, here 100 x 50. Values are truncated toward zero,
  // so 1.9;2.9;10.5;20 becomes 1,2,10,20 and gives 0.01, 0.04, 0.1, 0.4. Any non-number character
  // separates values. A right below the left or a bottom above the top takes the whole image,
  // while equal edges give an empty rectangle.
  const Case cases[] = {
      {"1.9;2.9;10.5;20", {0.01f, 0.04f, 0.1f, 0.4f}},
      {"-1.9 0 50 25", {-0.01f, 0.0f, 0.5f, 0.5f}},
      {"x20y10z+30w40", {0.2f, 0.2f, 0.3f, 0.8f}},
      {"20;10;10;40", {0.0f, 0.0f, 1.0f, 1.0f}},  // right below left
      {"10;40;20;10", {0.0f, 0.0f, 1.0f, 1.0f}},  // bottom above top
      {"5;5", {0.0f, 0.0f, 1.0f, 1.0f}},          // missing values are 0
      {"", {0.0f, 0.0f, 0.0f, 0.0f}},
      {"20;10;20;10", {0.2f, 0.2f, 0.2f, 0.2f}},  // empty but not inverted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect);
    // The r prefix keeps the name non-empty even for the empty rectangle, because an entry with an
    // empty name is skipped.
    const std::string name = std::string("r") + c.rect;
    auto collection = read("<AtlasTextureCollection><a f=\"Sheet1.png\"/><t n=\"" + name +
                           "\" r=\"" + c.rect + "\"/></AtlasTextureCollection>");
    ASSERT_EQ(1u, collection->getAtlasTextureCount());
    const FloatRect uv = collection->getAtlasTexture(0)->getUVRect();
    EXPECT_FLOAT_EQ(c.uv.left, uv.left);
    EXPECT_FLOAT_EQ(c.uv.top, uv.top);
    EXPECT_FLOAT_EQ(c.uv.right, uv.right);
    EXPECT_FLOAT_EQ(c.uv.bottom, uv.bottom);
  }
}

TEST_F(AtlasCollectionTest, EntriesWithoutNameOrImageAreSkipped) {
  files->put("atlases/Blank.png", "none");
  auto collection = read(
      "<AtlasTextureCollection>\n"
      "<a f=\"Sheet0.png\"/><a f=\"Missing.png\"/><a f=\"Blank.png\"/>\n"
      "<t n=\"\" r=\"0;0;8;8\"/>\n"
      "<t n=\"past\" i=\"3\" r=\"0;0;8;8\"/>\n"
      "<t n=\"negative\" i=\"-1\" r=\"0;0;8;8\"/>\n"
      "<t n=\"missing\" i=\"1\" r=\"0;0;8;8\"/>\n"
      "<t n=\"blank\" i=\"2\" r=\"0;0;8;8\"/>\n"
      "<t n=\"kept\" i=\"0\" r=\"0;0;8;8\"/>\n"
      "</AtlasTextureCollection>");

  // Only kept survives. The others are skipped for an empty name, an index past the three images,
  // a negative index, a missing file, and an image that cannot be used.
  ASSERT_EQ(1u, collection->getAtlasTextureCount());
  EXPECT_EQ("kept", narrow(collection->getAtlasTexture(0)->getName()));
  // The image list keeps one slot for every a entry, with null where a load failed, so later
  // indexes still line up.
  ASSERT_EQ(3u, collection->getImages().size());
  EXPECT_EQ(nullptr, collection->getImages()[1].get());
  for (const char16_t* name : {u"past", u"negative", u"missing", u"blank"}) {
    EXPECT_EQ(nullptr, byName(name).get());
  }
  // The missing image was asked for again by its entry.
  EXPECT_EQ(2, std::count(files->opened.begin(), files->opened.end(), "atlases/Missing.png"));
}

TEST_F(AtlasCollectionTest, AnEntryLoadsItsImageAgainWhenTheFirstLoadFailed) {
  // The first load fails, leaving slot 0 null, but the entry's own second load succeeds.
  images->failuresLeft = 1;
  auto collection = read(
      "<AtlasTextureCollection><a f=\"Sheet1.png\"/>"
      "<t n=\"second try\" r=\"0;0;50;25\"/></AtlasTextureCollection>");

  EXPECT_EQ(nullptr, collection->getImages()[0].get());
  ASSERT_EQ(1u, collection->getAtlasTextureCount());
  CImageTexture* image = collection->getAtlasTexture(0)->getImageTexture();
  ASSERT_NE(nullptr, image);
  EXPECT_EQ("atlases/Sheet1.png", narrow(image->getFileName()));
  // 0;0;50;25 on the 100 x 50 image gives 50/100 = 0.5 and 25/50 = 0.5.
  EXPECT_EQ((FloatRect{0.0f, 0.0f, 0.5f, 0.5f}), collection->getAtlasTexture(0)->getUVRect());
}

TEST_F(AtlasCollectionTest, TheFirstCollectionToNameAnEntryKeepsIt) {
  auto first = read(
      "<AtlasTextureCollection><a f=\"Sheet0.png\"/>"
      "<t n=\"shared\" r=\"0;0;8;8\"/></AtlasTextureCollection>",
      u"atlases/First.xml");
  auto second = read(
      "<AtlasTextureCollection><a f=\"Sheet1.png\"/>"
      "<t n=\"shared\" r=\"0;0;10;10\"/></AtlasTextureCollection>",
      u"atlases/Second.xml");

  // The second collection keeps its own entry, but the cache returns the first one.
  ASSERT_EQ(1u, second->getAtlasTextureCount());
  EXPECT_NE(first->getAtlasTexture(0), second->getAtlasTexture(0));
  EXPECT_EQ(first->getAtlasTexture(0), byName(u"shared").get());
}

TEST_F(AtlasCollectionTest, CachedEntriesOutliveTheirCollection) {
  auto collection = read(
      "<AtlasTextureCollection><a f=\"Sheet0.png\"/>"
      "<t n=\"stays\" r=\"0;0;8;8\"/></AtlasTextureCollection>");
  // Dropping the collection's reference leaves the cached entry, its image and that image's driver
  // texture all alive.
  collection = nullptr;

  auto entry = byName(u"stays");
  ASSERT_NE(nullptr, entry.get());
  ASSERT_NE(nullptr, entry->getImageTexture());
  EXPECT_NE(nullptr, entry->getImageTexture()->getDriverTexture());
}

TEST_F(AtlasCollectionTest, ReadingStopsAtTheEndOfTheCollection) {
  // The t and a elements after the end tag must not be read into the collection.
  const std::string text =
      "<AtlasTextureCollection><a f=\"Sheet0.png\"/><t n=\"inside\" r=\"0;0;8;8\"/>"
      "</AtlasTextureCollection><t n=\"after\" r=\"0;0;8;8\"/><a f=\"Sheet1.png\"/>";
  NodeCreationContext context;
  context.init(manager.get(), u"atlases/Sheet.xml");
  auto collection =
      RefPointer<CAtlasTextureCollection>::adopt(new CAtlasTextureCollection(context));
  auto reader = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(text));
  manager->pushBasePath(u"atlases/Sheet.xml");
  ASSERT_TRUE(collection->readXml(reader.get(), 0));
  manager->popBasePath();

  EXPECT_EQ(1u, collection->getAtlasTextureCount());
  EXPECT_EQ(1u, collection->getImageFiles().size());
  EXPECT_EQ(nullptr, byName(u"after").get());
  // The reader is left on the end tag, so the caller can go on after it.
  EXPECT_EQ(XmlNodeKind::ElementEnd, reader->nodeKind());
}

TEST_F(AtlasCollectionTest, ReadsNothingWithoutAReaderOrAContentManager) {
  auto orphan = RefPointer<CAtlasTextureCollection>::adopt(
      new CAtlasTextureCollection(NodeCreationContext()));
  auto reader = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(
      "<AtlasTextureCollection><a f=\"Sheet0.png\"/></AtlasTextureCollection>"));
  // A default context has no content manager, so readXml returns false and loads nothing.
  EXPECT_FALSE(orphan->readXml(reader.get(), 0));
  EXPECT_EQ(0u, orphan->getImageFiles().size());
  EXPECT_TRUE(images->loadedFiles.empty());

  NodeCreationContext context;
  context.init(manager.get(), u"atlases/Sheet.xml");
  auto collection =
      RefPointer<CAtlasTextureCollection>::adopt(new CAtlasTextureCollection(context));
  // A null reader also returns false.
  EXPECT_FALSE(collection->readXml(nullptr, 0));
}

TEST_F(AtlasCollectionTest, ReadingAgainStartsFromAnEmptyCollection) {
  NodeCreationContext context;
  context.init(manager.get(), u"atlases/Sheet.xml");
  auto collection =
      RefPointer<CAtlasTextureCollection>::adopt(new CAtlasTextureCollection(context));
  manager->pushBasePath(u"atlases/Sheet.xml");
  auto first = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(
      "<AtlasTextureCollection><a f=\"Sheet0.png\"/></AtlasTextureCollection>"));
  collection->readXml(first.get(), 0);
  // Index 0 of the second read is its own first image, the 100 x 50 one.
  auto second = RefPointer<CXmlStreamReader>::adopt(testing::readerOnFirstElement(
      "<AtlasTextureCollection><a f=\"Sheet1.png\"/><t n=\"again\" r=\"0;0;50;25\"/>"
      "</AtlasTextureCollection>"));
  // The second read clears the first read's images and entries before filling them again.
  collection->readXml(second.get(), 0);
  manager->popBasePath();

  ASSERT_EQ(1u, collection->getImages().size());
  ASSERT_EQ(1u, collection->getAtlasTextureCount());
  EXPECT_EQ((FloatRect{0.0f, 0.0f, 0.5f, 0.5f}), collection->getAtlasTexture(0)->getUVRect());
}

TEST_F(AtlasCollectionTest, WritesTheImagesAndTheSortedPackingRecords) {
  auto collection = read(
      "<AtlasTextureCollection><a f=\"Sheet0.png\" /><a f=\"Sheet1.png\" />"
      "<t n=\"x\" r=\"0;0;8;8\" /></AtlasTextureCollection>");
  // Reading t entries does not fill the packing records.
  EXPECT_EQ(0u, collection->getPackingRecords().size());
  // The output uses tab indentation and CRLF line ends, adds an Index attribute to each image, and
  // puts a blank line between the images and the records.
  EXPECT_EQ(
      "<AtlasTextureCollection>\r\n"
      "\t<a Index=\"0\" f=\"Sheet0.png\" />\r\n"
      "\t<a Index=\"1\" f=\"Sheet1.png\" />\r\n"
      "\r\n"
      "</AtlasTextureCollection>\r\n",
      testing::writtenText([&](IXmlStreamWriter& w) { EXPECT_TRUE(collection->writeXml(&w, 0)); }));

  Array<AtlasPackingRecord>& records = collection->getPackingRecords();
  // Records are sorted by image index, then by name in character-code order, so b at index 0 comes
  // first, followed by B, a and b at index 1.
  records.append({"b", 1, 0, 0, 4, 4});
  records.append({"b", 0, 1, 2, 3, 4});
  records.append({"a", 1, -5, 6, 7, 8});
  records.append({"B", 1, 9, 9, 9, 9});
  EXPECT_EQ(
      "<AtlasTextureCollection>\r\n"
      "\t<a Index=\"0\" f=\"Sheet0.png\" />\r\n"
      "\t<a Index=\"1\" f=\"Sheet1.png\" />\r\n"
      "\r\n"
      "\t<t n=\"b\" i=\"0\" r=\"1,2,3,4\" />\r\n"
      "\t<t n=\"B\" i=\"1\" r=\"9,9,9,9\" />\r\n"
      "\t<t n=\"a\" i=\"1\" r=\"-5,6,7,8\" />\r\n"
      "\t<t n=\"b\" i=\"1\" r=\"0,0,4,4\" />\r\n"
      "</AtlasTextureCollection>\r\n",
      testing::writtenText([&](IXmlStreamWriter& w) { collection->writeXml(&w, 0); }));
  // writeXml sorts the record array in place, not only in its output.
  EXPECT_TRUE(records.isSorted());
  // A null writer makes writeXml return false.
  EXPECT_FALSE(collection->writeXml(nullptr, 0));
}

}  // namespace
}  // namespace yvo
