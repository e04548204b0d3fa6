/*
 * Tests the image loaders registry: its four readers and two writers in order, loading by
 * lower-cased extension first and by content when that fails, packed formats, empty or junk input,
 * saving by file name with an optional JPEG quality, and the instance held by the engine services.
 * A second group checks the readers against files written by other tools: one small PNG of each
 * kind found under /usr/share, compared pixel by pixel with libpng's own decoding, and JPEG files
 * made by cjpeg, compared with what djpeg decodes. Missing files or tools skip those checks
 * instead of failing them.
 */
#include "engine/device/content/CImageLoadersRegistry.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/scene/CEngineServices.h"
#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CJpgaImageWriter.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CZimgImageWriter.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

// Loads through the registry with the log captured instead of printed.
RefPointer<CSoftwareImage> loadQuietly(CImageLoadersRegistry* registry, IReadableFile* file,
                                       std::string* log = nullptr) {
  // Declared outside the lambda so the image outlives the captured call; the result of loadImage
  // is adopted as returned.
  RefPointer<CSoftwareImage> result;
  const std::string text = quietly([&] {
    result = RefPointer<CSoftwareImage>::adopt(registry->loadImage(file, NodeCreationContext()));
  });
  // The log is handed back only when asked for; otherwise it is dropped.
  if (log) *log = text;
  return result;
}

class ImageRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    registry = RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
    // One 6 by 5 image, encoded once as PNG and once as JPEG, serves every test of the fixture.
    image = gradientImage(6, 5);
    png = encoded(CPngImageWriter(), image.get());
    jpeg = encoded(CJpegImageWriter(), image.get());
  }

  RefPointer<CSoftwareImage> load(const Bytes& bytes, const char* name,
                                  std::string* log = nullptr) {
    return loadQuietly(registry.get(), memoryFile(bytes, name).get(), log);
  }

  RefPointer<CImageLoadersRegistry> registry;
  RefPointer<CSoftwareImage> image;
  Bytes png;
  Bytes jpeg;
};

TEST_F(ImageRegistry, ReadersAndWritersInTheirOrder) {
  // Reader i must accept exactly extension i, so the table also fixes the readers' order.
  const char* readerExtensions[] = {"jpg", "jpga", "png", "zimg"};
  ASSERT_EQ(registry->getReaders().size(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    for (uint32_t j = 0; j < 4; ++j)
      EXPECT_EQ(registry->getReaders()[i]->isReadableExtension(WString(readerExtensions[j])),
                i == j);
  }
  ASSERT_EQ(registry->getWriters().size(), 2u);
  // Writers are asked with a whole file name, not a bare extension.
  EXPECT_TRUE(registry->getWriters()[0]->isWritableExtension(WString("a.jpeg")));
  EXPECT_TRUE(registry->getWriters()[1]->isWritableExtension(WString("a.png")));
}

TEST_F(ImageRegistry, LoadsByExtension) {
  RefPointer<CSoftwareImage> fromPng = load(png, "dir/pic.png");
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->getColorFormat(), A8R8G8B8);
  RefPointer<CSoftwareImage> fromJpeg = load(jpeg, "dir\\pic.jpg");
  ASSERT_TRUE(fromJpeg);
  // The PNG keeps its alpha while the JPEG loads without it.
  EXPECT_EQ(fromJpeg->getColorFormat(), R8G8B8);
}

TEST_F(ImageRegistry, UpperCaseExtensionsAreLowered) {
  std::string log;
  ASSERT_TRUE(load(png, "PIC.PNG", &log));
  EXPECT_EQ(log, "");  // found in the extension pass, nothing failed on the way
  ASSERT_TRUE(load(jpeg, "PIC.Jpg", &log));
  EXPECT_EQ(log, "");
  // Without "JFIF" the content pass cannot find it: only the lowered extension does.
  Bytes exif = jpeg;
  std::copy_n("Exif", 4, exif.begin() + 6);
  EXPECT_TRUE(load(exif, "PHOTO.JPG"));
}

TEST_F(ImageRegistry, WrongOrMissingExtensionsLoadByContent) {
  std::string log;
  RefPointer<CSoftwareImage> pngAsJpg = load(png, "pic.jpg", &log);
  ASSERT_TRUE(pngAsJpg);
  EXPECT_EQ(pngAsJpg->getColorFormat(), A8R8G8B8);
  EXPECT_EQ(pixelBytes(pngAsJpg.get()), pixelBytes(image.get()));
  EXPECT_NE(log.find("JPEG FATAL ERROR: "), std::string::npos) << log;  // the JPEG try failed

  RefPointer<CSoftwareImage> jpegAsPng = load(jpeg, "pic.png", &log);
  ASSERT_TRUE(jpegAsPng);
  // Under a .png name the PNG reader is tried first and logs its refusal before the content pass
  // finds the JPEG reader.
  EXPECT_NE(log.find("Not really a png: pic.png"), std::string::npos) << log;

  EXPECT_TRUE(load(png, "noextension"));
  EXPECT_TRUE(load(jpeg, "archive.d/noextension"));
  EXPECT_TRUE(load(jpeg, "pic.jpeg"));  // not a reading extension, but it carries "JFIF"
}

TEST_F(ImageRegistry, JpegWithoutJfifLoadsOnlyByExtension) {
  Bytes exif = jpeg;
  std::copy_n("Exif", 4, exif.begin() + 6);
  EXPECT_TRUE(load(exif, "photo.jpg"));
  // Neither a non-reader extension nor no extension gives the extension pass a reader, and the
  // content pass cannot recognise this file.
  EXPECT_FALSE(load(exif, "photo.jpeg"));
  EXPECT_FALSE(load(exif, "photo"));
}

TEST_F(ImageRegistry, PackedFormatsByExtensionAndByTheirTags) {
  // Two zimg files, one written with kZimgPng in both settings and one with kZimgRaw and
  // kZimgNone, plus a jpga file, all from the same image.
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
  for (const char* name : {"a", "a.png"}) {
    // The kZimgRaw file is still found with no extension or under a .png name, and loads with its
    // full pixels.
    RefPointer<CSoftwareImage> loaded = load(rawZimg, name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(pixelBytes(loaded.get()), pixelBytes(image.get())) << name;
  }
  // The jpga file keeps alpha under its extension in either case, with no extension, and under the
  // zimg name.
  for (const char* name : {"a.jpga", "a.JPGA", "a", "a.zimg"}) {
    RefPointer<CSoftwareImage> loaded = load(jpga, name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(loaded->getColorFormat(), A8R8G8B8) << name;
  }
}

TEST_F(ImageRegistry, TheEngineServicesHoldOne) {
  // The shared registry pointer is used as is, while the image that loadImage returns is adopted.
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
  // A hundred bytes of one value match no reader by extension or by content; empty files fail
  // whether or not they carry an extension.
  EXPECT_FALSE(load(Bytes(100, 0x42), "junk.png"));
  EXPECT_FALSE(load(Bytes(), "empty.jpg"));
  EXPECT_FALSE(load(Bytes(), "empty"));
}

TEST_F(ImageRegistry, SavesByTheFileName) {
  struct Case {
    const char* name;
    bool jpeg;
  };
  for (const Case& c : {Case{"out.png", false}, Case{"OUT.PNG", false}, Case{"out.jpg", true},
                        Case{"out.JPEG", true}}) {
    RefPointer<CVirtualFile> file = writeFile(c.name);
    // The writer is chosen from the name in any case: .png and .PNG write PNG, .jpg and .JPEG
    // write JPEG.
    ASSERT_TRUE(registry->saveImage(image.get(), file.get())) << c.name;
    const Bytes bytes = contents(file.get());
    // Without options the JPEG quality is 100.
    EXPECT_EQ(bytes, c.jpeg ? encoded(CJpegImageWriter(), image.get(), 100) : png) << c.name;
  }
  const int32_t quality = 40;
  RefPointer<CVirtualFile> file = writeFile("low.jpg");
  // The quality is passed by pointer as the save's option.
  ASSERT_TRUE(registry->saveImage(image.get(), file.get(), &quality));
  EXPECT_EQ(contents(file.get()), encoded(CJpegImageWriter(), image.get(), 40));
}

TEST_F(ImageRegistry, SavingFails) {
  RefPointer<CVirtualFile> unknown = writeFile("out.bmp");
  EXPECT_FALSE(registry->saveImage(image.get(), unknown.get()));
  RefPointer<CVirtualFile> zimg = writeFile("out.zimg");
  // Only JPEG and PNG writers exist, so .zimg cannot be saved, though it can be read.
  EXPECT_FALSE(registry->saveImage(image.get(), zimg.get()));
  RefPointer<CVirtualFile> png4444 = writeFile("out.png");
  // The PNG writer refuses an A4R4G4B4 image.
  EXPECT_FALSE(registry->saveImage(gradientImage(2, 2, A4R4G4B4).get(), png4444.get()));
  EXPECT_FALSE(registry->saveImage(image.get(), nullptr));
  EXPECT_FALSE(registry->saveImage(nullptr, png4444.get()));
}

// Files made by other tools: PNG files that the system's packages installed, and JPEG files that
// libjpeg-turbo's own cjpeg writes. They show that the readers agree with these formats as the
// rest of the world writes them, not only with our own writers.

uint32_t bigEndian32(const uint8_t* p) {
  // Example: bytes 00 00 01 02 give 258.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct PngFacts {
  std::string path;
  int32_t depth = 0;
  int32_t colorType = 0;
  bool transparency = false;
};

// The header facts of a PNG file, from the chunks before its image data.
bool readPngFacts(const std::filesystem::path& path, PngFacts& facts) {
  std::ifstream in(path, std::ios::binary);
  // Only the first 16 KiB are read; chunks past that are not seen, and a shorter file leaves size
  // at what was read.
  uint8_t head[16384];
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const size_t size = size_t(in.gcount());
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // 33 bytes is the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data and 4
  // CRC; IHDR's type must sit at 12, right after the first length.
  if (size < 33 || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4))
    return false;
  facts.path = path.string();
  // Offsets follow the IHDR layout: 8 signature, 4 length, 4 type, 4 width, 4 height, so the bit
  // depth is at 24 and the colour type at 25.
  facts.depth = head[24];
  facts.colorType = head[25];
  // The walk needs 8 bytes at each chunk for its length and type, and stops at the first image
  // data or end chunk.
  for (size_t at = 8; at + 8 <= size;) {
    const uint8_t* type = head + at + 4;
    if (!std::memcmp(type, "tRNS", 4)) facts.transparency = true;
    if (!std::memcmp(type, "IDAT", 4) || !std::memcmp(type, "IEND", 4)) break;
    // Each chunk takes 12 bytes beyond its data, for length, type and CRC; IHDR with 13 data bytes
    // moves the walk from 8 to 33.
    at += 12 + size_t(bigEndian32(head + at));
  }
  return true;
}

struct PngKind {
  const char* name;
  std::function<bool(const PngFacts&)> matches;
};

const std::vector<PngKind>& pngKinds() {
  // Each file is tested against every kind, so one file can fill several: a 16-bit grey file
  // matches both grey and 16-bit.
  static const std::vector<PngKind> kinds = {
      {"8-bit RGBA", [](const PngFacts& f) { return f.colorType == 6 && f.depth == 8; }},
      {"palette with transparency",
       [](const PngFacts& f) { return f.colorType == 3 && f.transparency; }},
      {"grey", [](const PngFacts& f) { return f.colorType == 0 || f.colorType == 4; }},
      {"16-bit", [](const PngFacts& f) { return f.depth == 16; }},
  };
  return kinds;
}

// One small installed file of each kind, searched once; an empty path where the machine has none.
const std::vector<std::string>& systemPngs() {
  // Built once, on first call; the walk ends when every kind has a file, on an iteration error, or
  // at the end of the tree.
  static const std::vector<std::string> found = [] {
    std::vector<std::string> paths(pngKinds().size());
    size_t missing = paths.size();
    std::error_code error;
    // Unreadable folders are passed over rather than ending the walk.
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    std::filesystem::recursive_directory_iterator it("/usr/share", options, error), end;
    for (; missing > 0 && !error && it != end; it.increment(error)) {
      if (it->path().extension() != ".png" || !it->is_regular_file(error)) continue;
      const uintmax_t size = it->file_size(error);
      // Files over 512 KiB are left out, so the search keeps to small files.
      if (error || size > 512 * 1024) continue;
      PngFacts facts;
      if (!readPngFacts(it->path(), facts)) continue;
      for (size_t k = 0; k < paths.size(); ++k) {
        // Only still-empty slots are filled, so the first matching file in walk order is kept.
        if (paths[k].empty() && pngKinds()[k].matches(facts)) {
          paths[k] = facts.path;
          --missing;
        }
      }
    }
    return paths;
  }();
  return found;
}

struct ReferencePng {
  int32_t width = 0;
  int32_t height = 0;
  bool alpha = false;
  // One packed A, R, G, B value per pixel, row by row.
  std::vector<uint32_t> argb;
};

// The file decoded by libpng with no transformation but one sample per byte, the colour model
// applied here: what every pixel must load as.
bool decodeReferencePng(const std::string& path, ReferencePng& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Set up before the recovery point and not changed after it.
  std::unique_ptr<std::vector<uint8_t>> pixels(new std::vector<uint8_t>);
  std::unique_ptr<std::vector<png_bytep>> rows(new std::vector<png_bytep>);
  // libpng jumps back here on any error; the read struct, info and file are released, and the
  // unique_ptr vectors are freed on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int colorType = png_get_color_type(png, info);
  // Samples under 8 bits are unpacked to one per byte, so a palette index or a grey sample is read
  // from a single byte.
  if (depth < 8) png_set_packing(png);
  // With interlace handling set, png_read_image returns finished rows even for interlaced files.
  png_set_interlace_handling(png);
  // Updating the info after the transformations makes rowbytes and channels describe the unpacked
  // rows.
  png_read_update_info(png, info);
  const size_t pitch = png_get_rowbytes(png, info);
  const int channels = png_get_channels(png, info);
  pixels->resize(pitch * height);
  for (png_uint_32 y = 0; y < height; ++y) rows->push_back(pixels->data() + y * pitch);
  png_read_image(png, rows->data());

  png_colorp palette = nullptr;
  int paletteSize = 0;
  png_get_PLTE(png, info, &palette, &paletteSize);
  png_bytep transAlpha = nullptr;
  int transCount = 0;
  png_color_16p transColor = nullptr;
  const bool trns = png_get_tRNS(png, info, &transAlpha, &transCount, &transColor) != 0;

  out.width = int32_t(width);
  out.height = int32_t(height);
  // Any tRNS chunk counts as alpha, as do the grey-with-alpha and RGBA colour types.
  out.alpha = colorType == 4 || colorType == 6 || trns;
  out.argb.clear();
  const int bytes = depth == 16 ? 2 : 1;
  // Scales low-depth grey to 8 bits: depth 1 gives 255, depth 2 gives 85, depth 4 gives 17; at 8
  // and 16 bits it is 1.
  const uint32_t scale = depth < 8 ? 255 / ((1u << depth) - 1) : 1;
  for (png_uint_32 y = 0; y < height; ++y)
    for (png_uint_32 x = 0; x < width; ++x) {
      // Example: 16-bit RGBA has 4 channels of 2 bytes, so pixel x starts at byte 8x.
      const uint8_t* p = (*rows)[y] + size_t(x) * channels * bytes;
      // 16-bit samples are big-endian: their 8-bit form is the high byte.
      auto top = [&](int c) { return uint32_t(p[c * bytes]); };
      // The full-depth sample, which is what the tRNS key colour is compared with.
      auto full = [&](int c) {
        return bytes == 2 ? (uint32_t(p[c * 2]) << 8) | p[c * 2 + 1] : uint32_t(p[c]);
      };
      uint32_t a = 255, r = 0, g = 0, b = 0;
      switch (colorType) {
        case 0:
          // A 4-bit grey sample of 9 becomes 9 times 17, that is 153, in each colour channel.
          r = g = b = top(0) * scale;
          if (trns && full(0) == transColor->gray) a = 0;
          break;
        case 2:
          r = top(0), g = top(1), b = top(2);
          if (trns && full(0) == transColor->red && full(1) == transColor->green &&
              full(2) == transColor->blue)
            a = 0;
          break;
        case 3: {
          const int index = p[0];
          // An index beyond the palette leaves the pixel black, and one beyond the tRNS entries
          // keeps alpha at 255.
          if (index < paletteSize) {
            r = palette[index].red, g = palette[index].green, b = palette[index].blue;
          }
          if (trns && index < transCount) a = transAlpha[index];
          break;
        }
        case 4:
          r = g = b = top(0);
          a = top(1);
          break;
        case 6:
          r = top(0), g = top(1), b = top(2), a = top(3);
          break;
      }
      out.argb.push_back((a << 24) | (r << 16) | (g << 8) | b);
    }
  // Finishes reading the chunks after the image data before the structs are destroyed.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

TEST(SystemImageFiles, InstalledPngsLoadWithTheirFormatsAndPixels) {
  RefPointer<CImageLoadersRegistry> registry =
      RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
  for (size_t k = 0; k < pngKinds().size(); ++k) {
    const char* kind = pngKinds()[k].name;
    const std::string& path = systemPngs()[k];
    // A kind with no installed file is reported as skipped and the remaining kinds still run.
    if (path.empty()) {
      std::printf("[ SKIPPED  ] no installed %s PNG under /usr/share\n", kind);
      continue;
    }
    SCOPED_TRACE(std::string(kind) + ": " + path);
    ReferencePng reference;
    ASSERT_TRUE(decodeReferencePng(path, reference));

    RefPointer<CDiskReadableFile> file =
        RefPointer<CDiskReadableFile>::adopt(createDiskReadableFile(WString(path.c_str())));
    ASSERT_TRUE(file);
    std::string log;
    RefPointer<CSoftwareImage> image = loadQuietly(registry.get(), file.get(), &log);
    ASSERT_TRUE(image) << log;
    // The loader must choose alpha exactly when the reference found alpha.
    EXPECT_EQ(image->getColorFormat(), reference.alpha ? A8R8G8B8 : R8G8B8);
    ASSERT_EQ(image->getWidth(), reference.width);
    ASSERT_EQ(image->getHeight(), reference.height);
    int32_t wrong = 0;
    for (int32_t i = 0; i < reference.width * reference.height; ++i) {
      const uint32_t got =
          image->getPixel(uint32_t(i % reference.width), uint32_t(i / reference.width)).color;
      // Every mismatch is counted, but only the first three are reported one by one.
      if (got != reference.argb[size_t(i)] && wrong++ < 3)
        ADD_FAILURE() << "pixel " << i << ": " << std::hex << got << " instead of "
                      << reference.argb[size_t(i)];
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SystemImageFiles, InstalledPngRenamedJpgLoadsByItsContent) {
  // Slot 0 is the 8-bit RGBA kind.
  const std::string& path = systemPngs()[0];
  if (path.empty()) GTEST_SKIP() << "no installed 8-bit RGBA PNG under /usr/share";
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReferencePng reference;
  ASSERT_TRUE(decodeReferencePng(path, reference));
  RefPointer<CImageLoadersRegistry> registry =
      RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
  // A wrong extension, an upper-case one and none must all load the same content; the middle pixel
  // of the top row is compared.
  for (const char* name : {"icon.jpg", "ICON.PNG", "icon"}) {
    RefPointer<CSoftwareImage> image = loadQuietly(registry.get(), memoryFile(bytes, name).get());
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->getColorFormat(), A8R8G8B8) << name;
    ASSERT_EQ(image->getWidth(), reference.width) << name;
    EXPECT_EQ(image->getPixel(uint32_t(reference.width / 2), 0).color,
              reference.argb[size_t(reference.width / 2)])
        << name;
  }
}

// A folder of its own under the system's temporary folder, removed with its files.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yvo-images-XXXXXX").string();
    // mkdtemp replaces the X's in place; on failure the path stays empty, the test asserts against
    // it and the destructor removes nothing.
    if (::mkdtemp(&pattern[0])) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

bool commandWorks(const std::string& command) {
  // Output is discarded; only a zero exit status counts as working.
  return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// Writes a binary PPM (P6) or PGM (P5) of R8G8B8 pixels; the grey form takes the red byte.
void writePnm(const std::string& path, const CSoftwareImage* image, bool grey) {
  std::ofstream out(path, std::ios::binary);
  out << (grey ? "P5\n" : "P6\n") << image->getWidth() << " " << image->getHeight() << "\n255\n";
  const uint8_t* p = static_cast<const uint8_t*>(image->getPixels());
  // Pixels are stepped three bytes at a time, so the image must be R8G8B8.
  for (int32_t i = 0; i < image->getWidth() * image->getHeight(); ++i, p += 3)
    out.write(reinterpret_cast<const char*>(p), grey ? 1 : 3);
}

// The samples of a binary PPM or PGM as R8G8B8 bytes (grey repeated three times).
bool readPnm(const std::string& path, int32_t& width, int32_t& height, Bytes& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int32_t maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Skips the single whitespace byte after the maximum value, where the binary samples begin.
  in.get();
  if (!in || (magic != "P5" && magic != "P6") || maxValue != 255) return false;
  const bool grey = magic == "P5";
  // Example: a 37 by 23 P6 file has 2553 sample bytes, a P5 one 851.
  Bytes samples(size_t(width) * height * (grey ? 1 : 3));
  in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size()));
  if (size_t(in.gcount()) != samples.size()) return false;
  rgb.clear();
  for (size_t i = 0; i < samples.size(); i += grey ? 1 : 3)
    for (int c = 0; c < 3; ++c) rgb.push_back(samples[i + (grey ? 0 : c)]);
  return true;
}

TEST(SystemImageFiles, JpegsWrittenByCjpegLoadAsDjpegDecodesThem) {
  if (!commandWorks("cjpeg -version") || !commandWorks("djpeg -version"))
    GTEST_SKIP() << "cjpeg and djpeg (package libjpeg-turbo-progs) are not installed";
  ScratchFolder folder;
  ASSERT_FALSE(folder.path.empty());
  // Smooth colours, which survive compression and chroma subsampling closely.
  RefPointer<CSoftwareImage> source =
      RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(NodeCreationContext(), R8G8B8, 37, 23));
  // Channels stay in range: red runs 60 to 168, green 90 to 134, blue 120 to 178.
  uint8_t* p = static_cast<uint8_t*>(source->getPixels());
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t x = 0; x < 37; ++x, p += 3) {
      p[0] = uint8_t(60 + 3 * x);
      p[1] = uint8_t(90 + 2 * y);
      p[2] = uint8_t(120 + x + y);
    }
  RefPointer<CImageLoadersRegistry> registry =
      RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
  struct Case {
    const char* name;
    const char* options;
    bool grey;
  };
  // An upper-case extension, a progressive file, and a grey file with no extension that must load
  // by content.
  const Case cases[] = {{"colour.JPG", "-quality 90", false},
                        {"progressive.jpg", "-quality 80 -progressive", false},
                        {"grey", "-quality 90 -grayscale", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = folder.path + "/in.ppm";
    const std::string jpeg = folder.path + "/" + c.name;
    const std::string reference = folder.path + "/reference.pnm";
    // The same input is rewritten for each case, and each case's output overwrites the reference
    // file.
    writePnm(input, source.get(), false);
    ASSERT_TRUE(commandWorks("cjpeg " + std::string(c.options) + " -outfile '" + jpeg + "' '" +
                             input + "'"));
    // Without smoothing djpeg upsamples as the engine does, so the pixels must match exactly.
    ASSERT_TRUE(commandWorks("djpeg -nosmooth -pnm -outfile '" + reference + "' '" + jpeg + "'"));
    int32_t width = 0, height = 0;
    Bytes expected;
    ASSERT_TRUE(readPnm(reference, width, height, expected));

    RefPointer<CDiskReadableFile> file =
        RefPointer<CDiskReadableFile>::adopt(createDiskReadableFile(WString(jpeg.c_str())));
    ASSERT_TRUE(file);
    std::string log;
    RefPointer<CSoftwareImage> image = loadQuietly(registry.get(), file.get(), &log);
    ASSERT_TRUE(image) << log;
    // An empty log means no reader tried and failed on the way.
    EXPECT_EQ(log, "");
    // Even the grey JPEG loads as R8G8B8, matching the reference that readPnm widened to three
    // bytes.
    EXPECT_EQ(image->getColorFormat(), R8G8B8);
    EXPECT_EQ(image->getWidth(), width);
    EXPECT_EQ(image->getHeight(), height);
    EXPECT_EQ(pixelBytes(image.get()), expected);
    // And close to what went in.
    if (!c.grey) {
      EXPECT_LE(maxChannelDifference(source.get(), image.get()), 12);
    }
  }
}

}  // namespace
}  // namespace yvo
