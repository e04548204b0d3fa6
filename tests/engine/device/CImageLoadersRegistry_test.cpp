/*
 * Checks how the image loaders registry picks readers and writers. Loading tries the reader for
 * the file's lowered extension first. When that fails, or no reader takes the extension, it tries
 * the readers on the content in their fixed order. Saving picks a writer from the file name. The
 * fixture encodes one small gradient image as PNG and as JPEG for each test, and load runs
 * loadImage on a named memory file inside quietly, optionally handing back what the failed tries
 * printed.
 */
#include "engine/device/CImageLoadersRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/CEngineServices.h"
#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CJpgaImageWriter.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CZimgImageWriter.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

class ImageRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    registry = RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
    image = gradientImage(6, 5);
    png = encoded(CPngImageWriter(), image.get());
    jpeg = encoded(CJpegImageWriter(), image.get());
  }

  // Gives null when no reader succeeds; log receives the collected output, which shows which tries
  // failed before one worked.
  RefPointer<CSoftwareImage> load(const Bytes& bytes, const char* name,
                                  std::string* log = nullptr) {
    RefPointer<CMemoryReadableFile> file = memoryFile(bytes, name);
    RefPointer<CSoftwareImage> result;
    const std::string text = quietly([&] {
      result =
          RefPointer<CSoftwareImage>::adopt(registry->loadImage(file.get(), NodeCreationContext()));
    });
    if (log) *log = text;
    return result;
  }

  RefPointer<CImageLoadersRegistry> registry;
  RefPointer<CSoftwareImage> image;
  Bytes png;
  Bytes jpeg;
};

// Reader i accepts only the i-th extension of the list, which pins the order jpg, jpga, png, zimg
// that the content pass follows; readers are asked with a bare extension, writers with a whole
// file name.
TEST_F(ImageRegistry, ReadersAndWritersInTheirOrder) {
  const char* readerExtensions[] = {"jpg", "jpga", "png", "zimg"};
  ASSERT_EQ(registry->getReaders().size(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    for (uint32_t j = 0; j < 4; ++j)
      EXPECT_EQ(registry->getReaders()[i]->isReadableExtension(WString(readerExtensions[j])),
                i == j);
  }
  ASSERT_EQ(registry->getWriters().size(), 2u);
  EXPECT_TRUE(registry->getWriters()[0]->isWritableExtension(WString("a.jpeg")));
  EXPECT_TRUE(registry->getWriters()[1]->isWritableExtension(WString("a.png")));
}

// Both separator styles end in a usable extension; PNG decodes to A8R8G8B8 and JPEG, which has no
// alpha, to R8G8B8.
TEST_F(ImageRegistry, LoadsByExtension) {
  RefPointer<CSoftwareImage> fromPng = load(png, "dir/pic.png");
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->getColorFormat(), A8R8G8B8);
  RefPointer<CSoftwareImage> fromJpeg = load(jpeg, "dir\\pic.jpg");
  ASSERT_TRUE(fromJpeg);
  EXPECT_EQ(fromJpeg->getColorFormat(), R8G8B8);
}

TEST_F(ImageRegistry, UpperCaseExtensionsAreLowered) {
  std::string log;
  ASSERT_TRUE(load(png, "PIC.PNG", &log));
  EXPECT_EQ(log, "");  // found in the extension pass, nothing failed on the way
  ASSERT_TRUE(load(jpeg, "PIC.Jpg", &log));
  EXPECT_EQ(log, "");
}

// The named reader is tried first and fails, then the content pass finds the right one; PNG is
// lossless, so the pixels compare byte for byte.
TEST_F(ImageRegistry, WrongOrMissingExtensionsLoadByContent) {
  std::string log;
  RefPointer<CSoftwareImage> pngAsJpg = load(png, "pic.jpg", &log);
  ASSERT_TRUE(pngAsJpg);
  EXPECT_EQ(pngAsJpg->getColorFormat(), A8R8G8B8);
  EXPECT_EQ(pixelBytes(pngAsJpg.get()), pixelBytes(image.get()));
  EXPECT_NE(log.find("JPEG FATAL ERROR: "), std::string::npos) << log;  // the JPEG try failed

  RefPointer<CSoftwareImage> jpegAsPng = load(jpeg, "pic.png", &log);
  ASSERT_TRUE(jpegAsPng);
  EXPECT_NE(log.find("Not really a png: pic.png"), std::string::npos) << log;

  // With no extension, or a dot only in a folder name, loading goes straight to the content pass.
  EXPECT_TRUE(load(png, "noextension"));
  EXPECT_TRUE(load(jpeg, "archive.d/noextension"));
  EXPECT_TRUE(load(jpeg, "pic.jpeg"));  // not a reading extension, but it carries "JFIF"
}

// Overwriting the four bytes at offset 6 replaces the JFIF tag, so the content pass no longer
// takes this JPEG and only the jpg extension reaches its reader.
TEST_F(ImageRegistry, JpegWithoutJfifLoadsOnlyByExtension) {
  Bytes exif = jpeg;
  std::copy_n("Exif", 4, exif.begin() + 6);
  EXPECT_TRUE(load(exif, "photo.jpg"));
  EXPECT_FALSE(load(exif, "photo.jpeg"));
  EXPECT_FALSE(load(exif, "photo"));
}

TEST_F(ImageRegistry, PackedFormatsByExtensionAndByTheirTags) {
  const Bytes zimg = encoded(CZimgImageWriter(kZimgPng, kZimgPng, A8R8G8B8), image.get());
  const Bytes rawZimg = encoded(CZimgImageWriter(kZimgRaw, kZimgNone, A8R8G8B8), image.get());
  const Bytes jpga = encoded(CJpgaImageWriter(), image.get());
  for (const char* name : {"a.zimg", "a.ZIMG"}) {
    RefPointer<CSoftwareImage> loaded = load(zimg, name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(pixelBytes(loaded.get()), pixelBytes(image.get())) << name;
  }
  // By content the PNG reader comes before the "zimg" one, and a PNG colour part starts the
  // file with the PNG signature: without its extension such a file loads as that part alone.
  RefPointer<CSoftwareImage> colorPart = load(zimg, "a");
  ASSERT_TRUE(colorPart);
  EXPECT_EQ(colorPart->getColorFormat(), R8G8B8);
  // A zimg with a raw colour part has no PNG signature up front, so even when named .png it fails
  // the PNG reader and reaches the zimg reader with its full pixels.
  for (const char* name : {"a", "a.png"}) {
    RefPointer<CSoftwareImage> loaded = load(rawZimg, name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(pixelBytes(loaded.get()), pixelBytes(image.get())) << name;
  }
  // The jpga data loads with alpha under its own extension in either case, with none, and even
  // under the zimg extension, where the content pass still reaches the jpga reader.
  for (const char* name : {"a.jpga", "a.JPGA", "a", "a.zimg"}) {
    RefPointer<CSoftwareImage> loaded = load(jpga, name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(loaded->getColorFormat(), A8R8G8B8) << name;
  }
}

TEST_F(ImageRegistry, TheEngineServicesHoldOne) {
  CImageLoadersRegistry* shared = CEngineServices::getInstance()->getImageLoadersRegistry();
  ASSERT_NE(shared, nullptr);
  RefPointer<CMemoryReadableFile> file = memoryFile(png, "shared.png");
  RefPointer<CSoftwareImage> loaded =
      RefPointer<CSoftwareImage>::adopt(shared->loadImage(file.get(), NodeCreationContext()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(pixelBytes(loaded.get()), pixelBytes(image.get()));
  EXPECT_NE(CEngineServices::getInstance()->getSoundLoadersRegistry(), nullptr);
  EXPECT_NE(CEngineServices::getInstance()->getNamedObjectsRegistry(), nullptr);
}

TEST_F(ImageRegistry, NothingToLoad) {
  EXPECT_EQ(registry->loadImage(nullptr, NodeCreationContext()), nullptr);
  EXPECT_FALSE(load(Bytes(100, 0x42), "junk.png"));
  EXPECT_FALSE(load(Bytes(), "empty.jpg"));
  EXPECT_FALSE(load(Bytes(), "empty"));
}

// The writer follows the file name's extension in any case: .png writes exactly the fixture's PNG
// bytes, while .jpg and .jpeg write the JPEG writer's output.
TEST_F(ImageRegistry, SavesByTheFileName) {
  struct Case {
    const char* name;
    bool jpeg;
  };
  for (const Case& c : {Case{"out.png", false}, Case{"OUT.PNG", false}, Case{"out.jpg", true},
                        Case{"out.JPEG", true}}) {
    RefPointer<CVirtualFile> file = writeFile(c.name);
    ASSERT_TRUE(registry->saveImage(image.get(), file.get())) << c.name;
    const Bytes bytes = contents(file.get());
    // Without options the JPEG quality is 100.
    EXPECT_EQ(bytes, c.jpeg ? encoded(CJpegImageWriter(), image.get(), 100) : png) << c.name;
  }
  // Quality is passed by pointer as the options argument; 40 must give the same bytes as the JPEG
  // writer at quality 40.
  const int32_t quality = 40;
  RefPointer<CVirtualFile> file = writeFile("low.jpg");
  ASSERT_TRUE(registry->saveImage(image.get(), file.get(), &quality));
  EXPECT_EQ(contents(file.get()), encoded(CJpegImageWriter(), image.get(), 40));
}

// Saving fails on an extension no writer takes (bmp, and zimg, which only has a reader), on a
// format the PNG writer refuses, and on a null file or image.
TEST_F(ImageRegistry, SavingFails) {
  RefPointer<CVirtualFile> unknown = writeFile("out.bmp");
  EXPECT_FALSE(registry->saveImage(image.get(), unknown.get()));
  RefPointer<CVirtualFile> zimg = writeFile("out.zimg");
  EXPECT_FALSE(registry->saveImage(image.get(), zimg.get()));
  RefPointer<CVirtualFile> png4444 = writeFile("out.png");
  EXPECT_FALSE(registry->saveImage(gradientImage(2, 2, A4R4G4B4).get(), png4444.get()));
  EXPECT_FALSE(registry->saveImage(image.get(), nullptr));
  EXPECT_FALSE(registry->saveImage(nullptr, png4444.get()));
}

}  // namespace
}  // namespace yvo
