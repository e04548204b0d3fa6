/*
 * Runs the imgpack tool as a separate process and checks what it writes. SetUp makes a temporary
 * folder and writes a 24 x 16 A8R8G8B8 gradient there as PNG. Each test runs the tool through
 * std::system on that file. It then either reads the output back with the engine's image loaders
 * and compares it with the source converted to the expected format, or checks the exit status.
 * TearDown deletes the folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/files/CDiskReadableFile.h"
#include "engine/device/files/CDiskWritableFile.h"
#include "engine/device/content/CImageLoadersRegistry.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/ImageConversion.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

namespace fs = std::filesystem;
using namespace testing_images;

class ImgPack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "yvo-imgpack-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer.
    root = mkdtemp(&pattern[0]);
    // Smooth colours over an alpha ramp, so the JPEG streams stay close to them.
    image = RefPointer<CSoftwareImage>::adopt(
        new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 24, 16));
    uint8_t* p = static_cast<uint8_t*>(image->getPixels());
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 24; ++x, p += 4) {
        // No channel wraps: the highest values are 158, 120, 129 and 224, at x 23 and y 15.
        p[0] = uint8_t(120 + x + y);
        p[1] = uint8_t(90 + 2 * y);
        p[2] = uint8_t(60 + 3 * x);
        p[3] = uint8_t(40 + 8 * x);
      }
    input = (root / "in.png").string();
    RefPointer<CDiskWritableFile> file =
        RefPointer<CDiskWritableFile>::adopt(createDiskWritableFile(WString(input.c_str()), false));
    ASSERT_TRUE(file);
    ASSERT_TRUE(CPngImageWriter().writeImage(file.get(), image.get(), 0));
  }
  void TearDown() override { fs::remove_all(root); }

  // Quotes the tool's path and drops its output. Returns the exit code, or -1 when the process did
  // not exit normally, as when it is killed by a signal.
  int run(const std::string& arguments) {
    const std::string command =
        std::string("'") + YVO_IMGPACK + "' " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  RefPointer<CSoftwareImage> load(const std::string& path) {
    RefPointer<CImageLoadersRegistry> registry =
        RefPointer<CImageLoadersRegistry>::adopt(new CImageLoadersRegistry);
    RefPointer<CDiskReadableFile> file =
        RefPointer<CDiskReadableFile>::adopt(createDiskReadableFile(WString(path.c_str())));
    // Returns null when the file cannot be opened, so the caller's ASSERT_TRUE catches a missing
    // output.
    if (!file) return nullptr;
    return RefPointer<CSoftwareImage>::adopt(
        registry->loadImage(file.get(), NodeCreationContext()));
  }

  fs::path root;
  std::string input;
  RefPointer<CSoftwareImage> image;
};

TEST_F(ImgPack, PackedFilesLoadBackInTheEngine) {
  struct Case {
    const char* output;
    const char* options;
    ColorFormat format;
    int32_t tolerance;
  };
  // Lossless packings must match exactly. JPEG at quality 95 may differ by up to 12 per channel.
  const Case cases[] = {
      {"a.zimg", "zimg", A8R8G8B8, 0},
      {"b.zimg", "zimg --color raw --alpha raw", A8R8G8B8, 0},
      {"c.zimg", "zimg --color png --alpha png --format A4R4G4B4", A4R4G4B4, 0},
      {"d.zimg", "zimg --color jpeg --alpha jpeg --quality 95", A8R8G8B8, 12},
      {"e.zimg", "zimg --color raw --format R5G6B5 --marker", R5G6B5, 0},
      {"f.jpga", "jpga --quality 95", A8R8G8B8, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The first four characters name the kind ("zimg" or "jpga"). The rest keeps its leading space
    // and goes after the two paths, so "zimg --color raw" gives " --color raw".
    const std::string kind(c.options, 4);
    const std::string rest = std::string(c.options).substr(4);
    const std::string output = (root / c.output).string();
    ASSERT_EQ(run(kind + " '" + input + "' '" + output + "'" + rest), 0);
    RefPointer<CSoftwareImage> loaded = load(output);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getColorFormat(), c.format);
    // The marker is expected only when --marker was passed.
    EXPECT_EQ(loaded->getMarker(), std::string(c.options).find("--marker") != std::string::npos);
    // The source is converted to the case's format first, so loss from the narrower format is not
    // counted as a difference.
    RefPointer<CSoftwareImage> expected = convertImage(image.get(), c.format);
    ASSERT_EQ(loaded->getWidth(), 24);
    ASSERT_EQ(loaded->getHeight(), 16);
    EXPECT_LE(maxChannelDifference(expected.get(), loaded.get()), c.tolerance);
  }
}

TEST_F(ImgPack, ExitStatusNamesTheProblem) {
  const std::string out = "'" + (root / "out.zimg").string() + "'";
  const std::string in = "'" + input + "' ";
  // Bad arguments give 1, an unreadable input gives 2 and an unwritable output gives 3.
  EXPECT_EQ(run(""), 1);
  EXPECT_EQ(run("bmp " + in + out), 1);
  EXPECT_EQ(run("zimg " + in + out + " --quality 0"), 1);
  EXPECT_EQ(run("zimg " + in + out + " --format R16F"), 1);
  EXPECT_EQ(run("zimg " + in + out + " --alpha raw --format R8G8B8"), 1);
  EXPECT_EQ(run("jpga " + in + out + " --color raw"), 1);
  EXPECT_EQ(run("zimg '" + (root / "missing.png").string() + "' " + out), 2);
  std::ofstream((root / "junk.png").string()) << "not an image";
  EXPECT_EQ(run("zimg '" + (root / "junk.png").string() + "' " + out), 2);
  EXPECT_EQ(run("zimg " + in + "'" + (root / "no/such/folder/out.zimg").string() + "'"), 3);
  // None of the failing runs may leave an output file behind.
  EXPECT_FALSE(fs::exists(root / "out.zimg"));
}

}  // namespace
}  // namespace yvo
