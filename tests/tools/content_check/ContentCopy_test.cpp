// The copies the content checks break are hard links to the built content: breaking a copy, with
// or without its second act, must leave every built file as it was.
#include "tests/support/ContentCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace plimova {
namespace content_copy {

namespace fs = std::filesystem;
using namespace testing;

std::map<std::string, std::string> builtFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(YVO_ASSETS_DIR)) {
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(YVO_ASSETS_DIR).generic_string()] =
          readFile(entry.path());
  }
  return files;
}

ino_t inode(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(ContentCopy, BreakingACopyLeavesTheBuiltContentAsItWas) {
  const auto before = builtFiles();
  ASSERT_GT(before.size(), 100u);
  const std::string scene = "scenes/MainMenuScene.zscn";
  {
    ContentCopy copy(true);
    // Unbroken files are the built ones, not copies of them.
    EXPECT_EQ(inode(copy.root / scene), inode(fs::path(YVO_ASSETS_DIR) / scene));
    ASSERT_TRUE(copy.edit(scene, "Value=\"NewGameButton\"", "Value=\"PlayButton\""));
    writeFile(copy.root / "levels/common/LevelConfigs.xml", "broken");
    EXPECT_NE(readFile(copy.root / scene), before.at(scene));
    EXPECT_EQ(readFile(copy.root / "levels/common/LevelConfigs.xml"), "broken");
    // The second act wrote the dictionary, setting 2's atlas and the level files, and linked
    // setting 2's shop icons anew over the built ones.
    EXPECT_TRUE(fs::exists(copy.root / "scenes/images/GameMenu/ShopIcons/DancePad1_s2.png"));
  }
  const auto after = builtFiles();
  EXPECT_EQ(after.size(), before.size());
  for (const auto& file : before) {
    auto found = after.find(file.first);
    ASSERT_NE(found, after.end()) << file.first;
    EXPECT_TRUE(found->second == file.second) << file.first << " was written through a link";
  }
}

}  // namespace content_copy
}  // namespace plimova
