// The built content and the build itself: the archive, the icon, the cursor, the dictionary's
// characters, the sounds, and builds that repeat byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/CSoundDecoder.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/IVirtualFilesReader.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "game/app/AssetArchivePassword.h"
#include "game/app/GWindowIcon.h"
#include "tests/support/ContentCopy.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {
namespace built_assets {

namespace fs = std::filesystem;
using namespace testing;
using namespace yvo;

// Every entry of the archive, mounted with the game's password, is the folder's file.
TEST(Assets, ArchiveEntriesEqualTheFolder) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  IVirtualFilesReader* zca = manager->mountArchive(WString(YVO_ASSETS_ZCA), kAssetArchivePassword);
  ASSERT_NE(zca, nullptr);
  std::istringstream manifest(readFile(std::string(YVO_ASSETS_DIR) + ".manifest"));
  std::string line;
  int32_t entries = 0;
  while (std::getline(manifest, line)) {
    const std::string path = line.substr(0, line.find(' '));
    auto file = RefPointer<IReadableFile>::adopt(zca->openFile(WString(path.c_str())));
    ASSERT_NE(file, nullptr) << path;
    std::string bytes(static_cast<size_t>(file->getSize()), '\0');
    file->read(&bytes[0], static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(bytes, readFile(fs::path(YVO_ASSETS_DIR) / path)) << path;
    ++entries;
  }
  EXPECT_EQ(entries, zca->getFileCount());
  EXPECT_LT(fs::file_size(YVO_ASSETS_ZCA), 20u * 1024u * 1024u);
}

// The game reads its icon from the folder it runs from, which is the build folder.
// The fonts' licences ship whole: every text a shipped copyright file refers to by its place
// in Debian's common licences lies beside it, and the notice names every file of the folder.
// What the game reads with the archive alone beside it: every file of the content folder, byte
// for byte, through the files manager that mounted the archive as the game mounts it, from a
// working folder where no file of the content lies.
TEST(Assets, EveryFileOfTheFolderReadsTheSameThroughTheMountedArchive) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  ASSERT_NE(manager->mountArchive(WString(YVO_ASSETS_ZCA), kAssetArchivePassword), nullptr);
  TempFolder empty;
  const fs::path before = fs::current_path();
  fs::current_path(empty.root);
  int32_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(YVO_ASSETS_DIR)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().lexically_relative(YVO_ASSETS_DIR).generic_string();
    auto file = RefPointer<IReadableFile>::adopt(manager->openReadFile(WString(path.c_str())));
    if (!file) {
      ADD_FAILURE() << path << " is not in the archive";
      continue;
    }
    std::string bytes(static_cast<size_t>(file->getSize()), '\0');
    if (!bytes.empty()) {
      EXPECT_EQ(file->read(&bytes[0], static_cast<int32_t>(bytes.size())),
                static_cast<int32_t>(bytes.size()))
          << path;
    }
    EXPECT_TRUE(bytes == readFile(entry.path())) << path << " reads otherwise from the archive";
    ++files;
  }
  fs::current_path(before);
  EXPECT_GT(files, 100);
}

TEST(Assets, LicenceTextsTheCopyrightFilesNameShipBesideThem) {
  const fs::path folder = fs::path(YVO_ASSETS_DIR) / "licences";
  const std::string notice = readFile((folder / "README.txt").string());
  const std::regex common("/usr/share/common-licenses/([A-Za-z0-9-]+)");
  int32_t copyrights = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    if (name == "README.txt") continue;
    EXPECT_NE(notice.find(name), std::string::npos) << "not named by the notice";
    if (name.find(".copyright.txt") == std::string::npos) continue;
    ++copyrights;
    const std::string text = readFile(entry.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), common);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(fs::exists(folder / ((*it)[1].str() + ".txt"))) << (*it)[0].str();
    }
  }
  EXPECT_GE(copyrights, 3);
}

TEST(Assets, WindowIconLiesBesideTheGameAndReads) {
  GWindowIcon icon;
  const fs::path beside = fs::path(YVO_ASSETS_DIR).parent_path() / "icon.ico";
  ASSERT_TRUE(icon.readFile(checking::wide(beside.string())));
  EXPECT_EQ(128, icon.getWidth());
  EXPECT_EQ(128, icon.getHeight());
  EXPECT_EQ(readFile(beside), readFile(fs::path(YVO_ASSETS_DIR) / "icon.ico"));
}

TEST(Assets, CursorIsAnArrowWhoseTipIsTheHotSpot) {
  const std::string bytes = readFile(fs::path(YVO_ASSETS_DIR) / "scenes/images/Cursor.png");
  auto* block = new uint8_t[bytes.size()];
  std::copy(bytes.begin(), bytes.end(), block);
  auto file = RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"cursor", true));
  auto image = RefPointer<CSoftwareImage>::adopt(
      CPngImageReader::decodePng(file.get(), NodeCreationContext()));
  ASSERT_TRUE(image);
  EXPECT_EQ(32, image->getWidth());
  EXPECT_EQ(32, image->getHeight());
  // Nothing above or left of the tip (3, 2); the tip itself is drawn.
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      if (x < 2 || y < 1) {
        EXPECT_EQ(0u, image->getPixel(x, y).getAlpha()) << x << ", " << y;
      }
    }
  }
  EXPECT_GT(image->getPixel(3, 3).getAlpha(), 128u);
  EXPECT_GT(image->getPixel(4, 12).getAlpha(), 200u);
}

TEST(Assets, DictionaryReadsEuroAndEAcuteBack) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  auto dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
  IXmlStreamReader* reader = manager->openXmlReaderAt(u"strings/Dictionary.xml");
  ASSERT_NE(reader, nullptr);
  dictionary->load(reader);
  reader->release();
  const WString text = dictionary->getText(String("StudioCafePrices"));
  EXPECT_NE(text.findFirst(u'\u20AC'), -1);
  EXPECT_NE(text.findFirst(u'\u00E9'), -1);
}

struct SoundRow {
  std::string name;
  int32_t lengthMs;
  bool music;
};

// The sound table is the generators' own; its rows give each cue's length.
std::vector<SoundRow> soundTable() {
  const std::string table = readFile(std::string(YVO_ASSETS_SOURCE) + "/tables/sounds.py");
  std::vector<SoundRow> rows;
  const std::regex row(R"re(\("(\w+)", (\d), [0-9.]+, (True|False), (\d+))re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it)
    rows.push_back({(*it)[1], std::stoi((*it)[4]), (*it)[2] == "1"});
  return rows;
}

TEST(Assets, SoundsDecodeWithTheirLengthsAndLevels) {
  auto manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  manager->mountArchive(WString(YVO_ASSETS_DIR), nullptr);
  const auto rows = soundTable();
  ASSERT_GE(rows.size(), 30u);
  for (const SoundRow& row : rows) {
    const std::string path = "sounds/" + row.name + (row.music ? ".ogg" : ".wav");
    auto file = RefPointer<IReadableFile>::adopt(manager->openReadFile(WString(path.c_str())));
    ASSERT_NE(file, nullptr) << path;
    auto decoder = RefPointer<CSoundDecoder>::adopt(
        CEngineServices::getInstance()->getSoundLoadersRegistry()->loadSound(
            file.get(), NodeCreationContext()));
    ASSERT_NE(decoder, nullptr) << path;
    ASSERT_EQ(decoder->getFormatCode(), 3) << path;  // mono 16-bit
    const double expected = row.lengthMs * 0.001 * decoder->getSampleRate();
    EXPECT_NEAR(decoder->getLength(), expected, expected * 0.01) << path;
    std::vector<int16_t> samples(static_cast<size_t>(decoder->getLength()));
    ASSERT_EQ(decoder->readFrames(samples.data(), decoder->getLength()), decoder->getLength())
        << path;
    int32_t peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    if (row.music) {
      const int32_t step = std::abs(samples.back() - samples.front());
      EXPECT_LT(step, 32768 / 100) << "the music loop steps at its seam";
    } else {
      EXPECT_GE(peakDb, -7.0) << path;
      EXPECT_LE(peakDb, -5.0) << path;
    }
  }
}

// With the build's own picture packer, as the build runs the generators.
int runDriver(const fs::path& source, const fs::path& out, std::string& output) {
  const fs::path log = out.string() + ".log";
  const std::string command = "YVO_IMGPACK='" + std::string(YVO_IMGPACK) +
                              "' /usr/bin/python3 -B '" + (source / "build_assets.py").string() +
                              "' --out '" + out.string() + "' --work '" + out.string() +
                              "-work' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  output = readFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two builds into two folders are byte-identical: a build from a copy of the sources into a
// new folder makes the build's own content again, which saves a second build here. Editing a
// level table then rebuilds only the configuration files.
TEST(Assets, BuildsAreIdenticalAndRebuildOnlyWhatChanged) {
  TempFolder temp;
  const fs::path source = temp.root / "src";
  fs::copy(YVO_ASSETS_SOURCE, source, fs::copy_options::recursive);
  std::string first;
  ASSERT_EQ(runDriver(source, temp.root / "a", first), 0) << first;
  EXPECT_EQ(readFile(temp.root / "a.manifest"),
            readFile(std::string(YVO_ASSETS_DIR) + ".manifest"));

  std::ofstream(source / "tables/levels.py", std::ios::app) << "\n# edited\n";
  std::string third;
  ASSERT_EQ(runDriver(source, temp.root / "a", third), 0) << third;
  EXPECT_TRUE(std::regex_search(third, std::regex(R"(configs +[0-9.]+ s)"))) << third;
  for (const char* other : {"atlases", "dictionary", "fonts", "scenes", "sounds", "walkgrid"}) {
    EXPECT_TRUE(std::regex_search(third, std::regex(std::string(other) + " +up to date")))
        << other << "\n"
        << third;
  }
}

}  // namespace built_assets
}  // namespace plimova
