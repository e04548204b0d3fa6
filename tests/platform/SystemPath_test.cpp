/*
 * Tests the path helpers: turning engine UTF-16 paths into system bytes, comparing names with
 * ASCII-only case folding, and resolving a path case-insensitively against a real temporary
 * folder. The resolver returns the on-disk spelling and reports whether the whole path was found.
 */
#include "platform/SystemPath.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/TempFolder.h"

namespace yvo {
namespace platform {
namespace {

TEST(SystemPathTest, ConvertsSeparatorsAndRefusesUnusablePaths) {
  // Backslashes become forward slashes, and a trailing separator is kept.
  EXPECT_EQ(toSystemPath(u"a\\b/c\\"), "a/b/c/");
  // U+00E9 becomes its two UTF-8 bytes, while the raw unit 0xFFE9 comes back as the single byte
  // 0xE9.
  EXPECT_EQ(toSystemPath(u"\u00E9\xFFE9"), "\xC3\xA9\xE9");
  EXPECT_EQ(toSystemPath(u""), "");
  // A path with an embedded zero unit is refused as an empty result.
  EXPECT_EQ(toSystemPath(std::u16string_view(u"a\0b", 3)), "");
}

TEST(SystemPathTest, FoldsAsciiOnly) {
  EXPECT_TRUE(equalsIgnoringAsciiCase("File.TXT", "file.txt"));
  EXPECT_FALSE(equalsIgnoringAsciiCase("file.txt", "file.txt2"));
  EXPECT_FALSE(equalsIgnoringAsciiCase("[", "{"));  // not letters: 0x5B and 0x7B differ by 32
  // Bytes above ASCII are never folded, so these two encoded letters stay different.
  EXPECT_FALSE(equalsIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));
}

TEST(SystemPathTest, ResolvesWhatExistsAndKeepsTheRestAsWritten) {
  TempFolder temp;
  ASSERT_TRUE(temp.valid());
  std::filesystem::create_directories(temp.path() + "/Data/Maps");
  std::ofstream(temp.path() + "/Data/Maps/One.map") << "1";

  bool found = false;
  // Each existing part is matched ignoring ASCII case and takes its on-disk spelling, and the
  // doubled slash collapses to one.
  EXPECT_EQ(resolveSystemPath(temp.path() + "/data//MAPS/one.MAP", &found),
            temp.path() + "/Data/Maps/One.map");
  EXPECT_TRUE(found);
  // The existing prefix is resolved, the missing tail is kept as written, and found is false.
  EXPECT_EQ(resolveSystemPath(temp.path() + "/DATA/New/Two.map", &found),
            temp.path() + "/Data/New/Two.map");
  EXPECT_FALSE(found);
  EXPECT_EQ(resolveSystemPath(temp.path() + "/data/maps/", &found), temp.path() + "/Data/Maps/");
  EXPECT_TRUE(found);
  // ".." stays a literal part rather than being collapsed, and the part after it is resolved
  // again.
  EXPECT_EQ(resolveSystemPath(temp.path() + "/data/../DATA/maps", &found),
            temp.path() + "/Data/../Data/Maps");
  EXPECT_TRUE(found);
  EXPECT_EQ(resolveSystemPath("", &found), "");
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
