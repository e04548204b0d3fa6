/*
 * Checks the PNG reader in two ways. Images encoded by CPngImageWriter are decoded back and
 * compared pixel by pixel. Files built by libpng itself cover each colour type, bit depth,
 * transparency form and interlacing. Other tests feed short, foreign, truncated, bit-flipped and
 * oversized input and check that decoding gives null and what gets logged. readPng decodes bytes
 * from an in-memory file, and quietly returns the captured log text so messages can be matched.
 */
#include "engine/video/CPngImageReader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/video/CPngImageWriter.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

// A PNG written by libpng itself, so the reader is checked against files we did not write.
struct LibpngFile {
  int width = 0;
  int height = 0;
  // The defaults describe an 8-bit RGB file. The rows must already hold samples packed at
  // bitDepth, because they are handed to libpng unchanged.
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  int interlace = PNG_INTERLACE_NONE;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;  // tRNS of a palette file
  bool greyTransparent = false;        // tRNS of a grey file
  png_uint_16 transparentGrey = 0;
  // One Bytes per image row, in top-to-bottom order; the count must match height.
  std::vector<Bytes> rows;

  // Encodes the description into memory with libpng. Any libpng error jumps back to the setjmp
  // branch, which frees both structs and returns an empty buffer, so callers treat empty output as
  // a rejected description.
  Bytes write() const {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return Bytes();
    }
    // Output goes through a callback that appends each chunk of bytes to out, found through the io
    // pointer. The flush callback does nothing because there is no stream to flush.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
          Bytes* o = static_cast<Bytes*>(png_get_io_ptr(p));
          o->insert(o->end(), data, data + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PLTE and the palette tRNS are set only when given, so non-palette files carry neither.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!paletteAlpha.empty())
      png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
    // A grey tRNS marks every pixel equal to transparentGrey as fully transparent.
    if (greyTransparent) {
      png_color_16 grey = {};
      grey.gray = transparentGrey;
      png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    std::vector<png_bytep> rowPointers;
    // The row pointers alias the storage of rows, a member that stays alive for the whole write.
    // const_cast only matches libpng's non-const row type.
    for (const Bytes& row : rows) rowPointers.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rowPointers.data());
    // PNG_TRANSFORM_IDENTITY writes the rows as given, with no packing, swapping or stripping.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
  }
};

// name is the file name that appears in the reader's log messages. A failed decode gives an empty
// RefPointer.
RefPointer<CSoftwareImage> readPng(const Bytes& bytes, const char* name = "test.png") {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, name);
  return RefPointer<CSoftwareImage>::adopt(
      CPngImageReader::decodePng(file.get(), NodeCreationContext()));
}

Bytes writePng(const CSoftwareImage* image) {
  return encoded(CPngImageWriter(), image, 0);
}

// isReadableExtension takes a bare extension and matches it by case. isReadableFormat needs the
// whole 8-byte signature, so the first 7 bytes alone, or a signature with a changed second byte,
// are refused.
TEST(CPngImageReader, RecognisesExtensionAndSignature) {
  CPngImageReader reader;
  EXPECT_TRUE(reader.isReadableExtension(WString("png")));
  EXPECT_FALSE(reader.isReadableExtension(WString("PNG")));  // the registry lower-cases first
  EXPECT_FALSE(reader.isReadableExtension(WString("jpg")));

  const Bytes png = writePng(gradientImage(2, 2).get());
  EXPECT_TRUE(reader.isReadableFormat(memoryFile(png, "a").get()));
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(Bytes(png.begin(), png.begin() + 7), "a").get()));
  Bytes damaged = png;
  damaged[1] = 'X';
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(damaged, "a").get()));
  EXPECT_FALSE(reader.isReadableFormat(nullptr));
  EXPECT_EQ(reader.readImage(nullptr, NodeCreationContext()), nullptr);
}

// Formats without 8-bit channels come back widened: A1R5G5B5 loads as A8R8G8B8 and R5G6B5 as
// R8G8B8.
TEST(CPngImageReader, RoundTripsEveryWritableFormat) {
  struct Case {
    ColorFormat written;
    ColorFormat loaded;
  };
  const Case cases[] = {
      {A8R8G8B8, A8R8G8B8}, {R8G8B8, R8G8B8}, {A1R5G5B5, A8R8G8B8}, {R5G6B5, R8G8B8}};
  for (const Case& c : cases) {
    RefPointer<CSoftwareImage> image = gradientImage(7, 5, c.written);
    RefPointer<CSoftwareImage> loaded = readPng(writePng(image.get()));
    ASSERT_TRUE(loaded) << c.written;
    EXPECT_EQ(loaded->getColorFormat(), c.loaded);
    EXPECT_EQ(loaded->getWidth(), 7);
    EXPECT_EQ(loaded->getHeight(), 5);
    // The written pixels are the image converted to 8 bits per channel, exactly.
    Bytes expected(loaded->getImageDataSize());
    // The expected bytes are the written image converted from its own format to the loaded one
    // over all 35 = 7 × 5 pixels.
    convertPixels(image->getPixels(), c.written, 35, expected.data(), c.loaded);
    EXPECT_EQ(pixelBytes(loaded.get()), expected) << c.written;
  }
}

TEST(CPngImageReader, LoadsFilesOfEveryColourType) {
  struct Case {
    const char* name;
    LibpngFile file;
    ColorFormat format;
    std::vector<uint32_t> pixels;  // ARGB, row by row
  };
  LibpngFile palette;
  palette.width = 3;
  palette.height = 1;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  palette.paletteAlpha = {0, 128};  // the third entry stays opaque
  palette.rows = {{0, 1, 2}};

  LibpngFile paletteOpaque = palette;
  paletteOpaque.paletteAlpha.clear();
  paletteOpaque.bitDepth = 2;
  paletteOpaque.rows = {{0x18}};  // entries 0, 1, 2 packed two bits each

  LibpngFile grey1;
  grey1.width = 10;
  grey1.height = 1;
  grey1.colorType = PNG_COLOR_TYPE_GRAY;
  grey1.bitDepth = 1;
  // Ten 1-bit pixels need two bytes, so the last six bits of 0x80 are row padding.
  grey1.rows = {{0xA5, 0x80}};  // 1010 0101 10

  LibpngFile greyAlpha;
  greyAlpha.width = 2;
  greyAlpha.height = 1;
  greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  // The samples come in pairs of grey and alpha, so 0x40 with alpha 0x80 reads as 0x80404040.
  greyAlpha.rows = {{0x40, 0x80, 0xC0, 0xFF}};

  LibpngFile greyKey;
  greyKey.width = 2;
  greyKey.height = 1;
  greyKey.colorType = PNG_COLOR_TYPE_GRAY;
  greyKey.greyTransparent = true;
  // Only the pixel equal to 0x10 loses its alpha, reading as 0x00101010. The 0x20 pixel stays
  // opaque.
  greyKey.transparentGrey = 0x10;
  greyKey.rows = {{0x10, 0x20}};

  LibpngFile rgba16;
  rgba16.width = 1;
  rgba16.height = 2;
  rgba16.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  rgba16.bitDepth = 16;
  // Each 16-bit sample keeps its high byte. Red 0x12FF becomes 0x12 and is not rounded to 0x13,
  // and alpha 0x7800 becomes 0x78, so the first pixel is 0x78123456.
  rgba16.rows = {{0x12, 0xFF, 0x34, 0x00, 0x56, 0x00, 0x78, 0x00},
                 {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x01, 0x01}};

  LibpngFile rgb16;
  rgb16.width = 1;
  rgb16.height = 1;
  rgb16.bitDepth = 16;
  // With no alpha channel, the single pixel reads with full alpha as 0xFFABCDEF.
  rgb16.rows = {{0xAB, 0x00, 0xCD, 0x00, 0xEF, 0x00}};

  LibpngFile interlaced;
  interlaced.width = 9;
  interlaced.height = 9;
  // 9 × 9 is large enough that every Adam7 pass holds pixels, so all seven passes must be merged
  // back in place.
  interlaced.interlace = PNG_INTERLACE_ADAM7;
  std::vector<uint32_t> interlacedPixels;
  for (int y = 0; y < 9; ++y) {
    Bytes row;
    for (int x = 0; x < 9; ++x) {
      row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), uint8_t(x + y)});
      // Each pixel gets its RGB bytes and the ARGB value expected back, with full alpha, so row
      // and column mix-ups show.
      interlacedPixels.push_back(0xFF000000u | (x * 20u << 16) | (y * 20u << 8) | uint32_t(x + y));
    }
    interlaced.rows.push_back(row);
  }

  // Files with an alpha channel or a tRNS chunk load as A8R8G8B8; the others load as R8G8B8.
  const Case cases[] = {
      {"palette with transparency", palette, A8R8G8B8, {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
      {"2-bit palette", paletteOpaque, R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
      {"1-bit grey",
       grey1,
       R8G8B8,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
      {"grey with alpha", greyAlpha, A8R8G8B8, {0x80404040, 0xFFC0C0C0}},
      {"grey with a transparent value", greyKey, A8R8G8B8, {0x00101010, 0xFF202020}},
      {"16-bit RGBA", rgba16, A8R8G8B8, {0x78123456, 0x01FF0080}},
      {"16-bit RGB", rgb16, R8G8B8, {0xFFABCDEF}},
      {"interlaced", interlaced, R8G8B8, interlacedPixels},
  };
  for (const Case& c : cases) {
    const Bytes bytes = c.file.write();
    // Empty bytes mean libpng refused the file description itself, not the reader.
    ASSERT_FALSE(bytes.empty()) << c.name;
    RefPointer<CSoftwareImage> image = readPng(bytes);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->getColorFormat(), c.format) << c.name;
    ASSERT_EQ(image->getWidth() * image->getHeight(), int32_t(c.pixels.size())) << c.name;
    for (size_t i = 0; i < c.pixels.size(); ++i) {
      // Expected pixels are listed row-major, so index i maps to x = i % width and y = i / width.
      const uint32_t x = uint32_t(i % size_t(image->getWidth()));
      const uint32_t y = uint32_t(i / size_t(image->getWidth()));
      EXPECT_EQ(image->getPixel(x, y).color, c.pixels[i]) << c.name << " pixel " << i;
    }
  }
}

// Seven bytes cannot hold the signature and give the read error. Sixty-four bytes of 'x' are long
// enough but fail the signature check, which has its own message.
TEST(CPngImageReader, ShortOrForeignFilesLogAndGiveNothing) {
  const Bytes png = writePng(gradientImage(2, 2).get());
  std::string log =
      quietly([&] { EXPECT_FALSE(readPng(Bytes(png.begin(), png.begin() + 7), "short.png")); });
  EXPECT_NE(log.find("ERR: Can't read png file: short.png"), std::string::npos) << log;

  log = quietly([&] { EXPECT_FALSE(readPng(Bytes(64, 'x'), "text.png")); });
  EXPECT_NE(log.find("ERR: Not really a png: text.png"), std::string::npos) << log;
}

TEST(CPngImageReader, TruncatedFilesFailWithoutCrashing) {
  const Bytes png = writePng(gradientImage(40, 30).get());
  // Every cut from byte 8 on keeps the signature whole, so each failure comes from libpng partway
  // through the chunks and carries the fatal-error prefix. A step of 7 samples cut points across
  // all chunks.
  for (size_t cut = 8; cut < png.size(); cut += 7) {
    const std::string log = quietly([&] {
      EXPECT_FALSE(readPng(Bytes(png.begin(), png.begin() + long(cut)))) << "cut at " << cut;
    });
    EXPECT_NE(log.find("ERR: PNG FATAL ERROR: "), std::string::npos) << "cut at " << cut;
  }
}

TEST(CPngImageReader, CorruptDataFailsWithoutCrashing) {
  const Bytes png = writePng(gradientImage(16, 16).get());
  // XOR with 0x5A changes every third byte after the signature, reaching lengths, types, data and
  // CRCs. The outcome is not checked, only that decoding returns.
  for (size_t i = 8; i < png.size(); i += 3) {
    Bytes damaged = png;
    damaged[i] ^= 0x5A;
    quietly([&] { readPng(damaged); });  // any result, but no crash and no leak
  }
}

TEST(CPngImageReader, RefusesImagesBeyondTheSizeLimit) {
  LibpngFile wide;
  wide.width = CSoftwareImage::kMaxSide + 1;
  wide.height = 1;
  wide.colorType = PNG_COLOR_TYPE_GRAY;
  wide.bitDepth = 1;
  // A 1-bit row of width + 7 over 8 bytes gives 2049 bytes, one over the limit that the log
  // reports as 16385.
  wide.rows = {Bytes(size_t(wide.width + 7) / 8, 0)};
  const std::string log = quietly([&] { EXPECT_FALSE(readPng(wide.write(), "wide.png")); });
  EXPECT_NE(log.find("Image size not supported: 16385x1 in wide.png"), std::string::npos) << log;

  // A header claiming a million pixels a side: one line, and no image is attempted.
  Bytes huge = {137, 80, 78, 71, 13, 10, 26, 10};
  // Appends one chunk in the file's layout: big-endian length, four-letter type, data, then a
  // big-endian CRC-32 over type and data, which is length + 4 bytes from start.
  auto chunk = [&huge](const char* type, const Bytes& data) {
    const uint32_t length = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) huge.push_back(uint8_t(length >> shift));
    const size_t start = huge.size();
    huge.insert(huge.end(), type, type + 4);
    huge.insert(huge.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, huge.data() + start, uInt(length + 4)));
    for (int shift = 24; shift >= 0; shift -= 8) huge.push_back(uint8_t(crc >> shift));
  };
  chunk("IHDR", {0, 0x0F, 0x42, 0x40, 0, 0x0F, 0x42, 0x40, 8, 6, 0, 0, 0});
  // An empty IDAT is enough here because refusal must come from the header alone.
  chunk("IDAT", {});
  chunk("IEND", {});
  const std::string hugeLog = quietly([&] { EXPECT_FALSE(readPng(huge, "huge.png")); });
  // Matching the whole log proves that exactly this one CRLF-terminated line is written and no
  // libpng error follows.
  EXPECT_EQ(hugeLog, "ERR: Image size not supported: 1000000x1000000 in huge.png\r\n");
}

}  // namespace
}  // namespace yvo
