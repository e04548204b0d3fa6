/*
 * Tests text helpers that return wide strings: time and number formatting, splitting and joining
 * semicolon-separated name lists, and path operations. Names in lists are ids from
 * NameRegistry::intern, so each test interns the expected names first and compares id sequences.
 * The path helpers accept both slash kinds; the relative-path functions write forward slashes, and
 * the cases show which inputs pass through unchanged. Local helpers turn WString and Array values
 * into standard containers so gtest can compare and print them.
 */
#include "engine/foundation/TextUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"

namespace yvo {
namespace {

// Copies exactly size() code units so results compare directly against char16_t literals.
std::u16string text(const WString& s) {
  return std::u16string(s.c_str(), s.size());
}

std::vector<int32_t> items(const Array<int32_t>& a) {
  return std::vector<int32_t>(a.begin(), a.end());
}

// Builds an Array in argument order by repeated append.
Array<int32_t> arrayOf(std::initializer_list<int32_t> values) {
  Array<int32_t> a;
  for (int32_t v : values) a.append(v);
  return a;
}

TEST(TextUtils, FormatMinutesSeconds) {
  const struct {
    uint32_t ms;
    const char16_t* out;
  } cases[] = {
      {0, u"00:00"},      {65000, u"01:05"},   {3600000, u"00:00"}, {59999, u"00:59"},
      {599999, u"09:59"}, {3599999, u"59:59"}, {3665000, u"01:05"}, {4294967295u, u"02:47"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(formatMinutesSeconds(c.ms)), c.out) << c.ms;
}

TEST(TextUtils, FormatThousands) {
  const struct {
    int32_t value;
    const char16_t* out;
  } cases[] = {
      {0, u"0"},
      {7, u"7"},
      {999, u"999"},
      {1000, u"1,000"},
      {123456, u"123,456"},
      {1234567, u"1,234,567"},
      {-123, u"-123"},
      {-1234, u"-1,234"},
      {-12345, u"-12,345"},
      {-123456, u"-123,456"},
      {INT32_MAX, u"2,147,483,647"},
      {INT32_MIN, u"-2,147,483,648"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(formatThousands(c.value, u',')), c.out) << c.value;
  // The separator may be any char16_t, here a no-break space.
  EXPECT_EQ(text(formatThousands(1234567, u'\u00A0')), u"1\u00A0234\u00A0567");
}

TEST(TextUtils, SplitNameListTrimsAndKeepsOrder) {
  const int32_t a = NameRegistry::intern("a");
  const int32_t b = NameRegistry::intern("b");
  const int32_t c = NameRegistry::intern("c");
  const String list(" a ; b ;;c;");
  EXPECT_EQ(items(splitNameList(list, true)), (std::vector<int32_t>{a, b, c}));
  // " a ; b ;;c;" splits into " a ", " b ", "", "c" and ""; with skipping off, each empty piece
  // becomes -1.
  EXPECT_EQ(items(splitNameList(list, false)), (std::vector<int32_t>{a, b, -1, c, -1}));

  EXPECT_EQ(items(splitNameList(String(""), true)), std::vector<int32_t>{});
  // Even an empty input, or one trimmed to empty, yields one empty piece when empties are kept.
  EXPECT_EQ(items(splitNameList(String(""), false)), std::vector<int32_t>{-1});
  EXPECT_EQ(items(splitNameList(String("\t\r\n"), false)), std::vector<int32_t>{-1});
  // Trimming removes the tab and line ends around a piece but keeps the inner space, so "a b" is a
  // single name.
  EXPECT_EQ(items(splitNameList(String("\ta b\r\n;a b;a"), true)),
            (std::vector<int32_t>{NameRegistry::intern("a b"), NameRegistry::intern("a b"), a}));
  // One separator gives two empty pieces.
  EXPECT_EQ(items(splitNameList(String(";"), false)), (std::vector<int32_t>{-1, -1}));
}

TEST(TextUtils, JoinNameList) {
  const int32_t a = NameRegistry::intern("a");
  const int32_t b = NameRegistry::intern("b");
  const int32_t padded = NameRegistry::intern(" x ");
  EXPECT_EQ(text(joinNameList(arrayOf({a, b}))), u"a;b");
  EXPECT_EQ(text(joinNameList(arrayOf({}))), u"");
  // -1 becomes an empty field and names are written untrimmed, so the padded name keeps its
  // spaces.
  EXPECT_EQ(text(joinNameList(arrayOf({a, -1, padded}))), u"a;; x ");
  // Round trip through the split.
  EXPECT_EQ(items(splitNameList(String("b;a;b"), true)), (std::vector<int32_t>{b, a, b}));
}

TEST(TextUtils, JoinIntList) {
  EXPECT_STREQ(joinIntList(arrayOf({})).c_str(), "");
  EXPECT_STREQ(joinIntList(arrayOf({5})).c_str(), "5");
  // No separator follows the last number.
  EXPECT_STREQ(joinIntList(arrayOf({1, -2, 30, INT32_MIN})).c_str(), "1;-2;30;-2147483648");
}

TEST(TextUtils, PathRoot) {
  const struct {
    const char16_t* path;
    const char16_t* root;
  } cases[] = {
      {u"C:/games/x", u"C"},
      {u"c:", u"c"},
      {u"//server/share/dir", u"//server/share"},
      {u"\\\\server\\share\\dir", u"\\\\server\\share"},
      {u"//server/share", u"//server/share"},
      {u"//server", u"//server"},
      {u"/games", u""},
      {u"games/x", u""},
      {u"x", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(text(getPathRoot(WString(c.path))), c.root) << c.root;
}

TEST(TextUtils, FileDirectoryAndExtension) {
  // The directory keeps everything up to and including the last separator of either kind, and a
  // drive colon counts as one.
  EXPECT_EQ(text(getFileDirectory(WString(u"C:\\games\\x.exe"))), u"C:\\games\\");
  EXPECT_EQ(text(getFileDirectory(WString(u"C:x.exe"))), u"C:");
  EXPECT_EQ(text(getFileDirectory(WString(u"x.exe"))), u"");
  EXPECT_EQ(text(getFileDirectory(WString(u"/x.exe"))), u"");  // separator first: none
  EXPECT_EQ(text(getFileDirectory(WString(u"a/b\\c"))), u"a/b\\");

  const struct {
    const char16_t* path;
    const char16_t* ext;
  } cases[] = {
      {u"a.b/c", u""},     {u"c.tar.gz", u"gz"},  {u"dir/name.", u""}, {u".hidden", u"hidden"},
      {u"d.x\\file", u""}, {u"d\\f.png", u"png"}, {u"", u""},          {u"plain", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(text(getFileExtension(WString(c.path))), c.ext) << c.ext;
}

TEST(TextUtils, RelativePath) {
  const struct {
    const char16_t* base;
    const char16_t* target;
    const char16_t* out;
  } cases[] = {
      {u"C:/data/levels/", u"C:/data/images/a.png", u"../images/a.png"},
      {u"C:/data/levels/", u"D:/x", u"D:/x"},
      {u"", u"a\\b.png", u"a\\b.png"},  // no base: unchanged, separators too
      {u"scenes/menu/Main.zscn", u"scenes/menu/b.png", u"b.png"},
      {u"scenes/menu/Main.zscn", u"scenes/common/a.png", u"../common/a.png"},
      {u"scenes\\menu\\Main.zscn", u"scenes/common\\a.png", u"../common/a.png"},
      {u"a/b/", u"a/b/c/d.png", u"c/d.png"},
      // Nothing in common: every folder of the base is climbed.
      {u"data/levels/", u"images/a.png", u"../../images/a.png"},
      {u"Main.zscn", u"images/a.png", u"images/a.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(getRelativePath(WString(c.base), WString(c.target))), c.out) << c.out;
  }
}

TEST(TextUtils, ResolveRelativePath) {
  const struct {
    const char16_t* base;
    const char16_t* relative;
    const char16_t* out;
  } cases[] = {
      {u"scenes/menu/Main.zscn", u"../common/a.png", u"scenes/common/a.png"},
      {u"scenes/menu/Main.zscn", u"./b.png", u"scenes/menu/b.png"},
      {u"scenes/menu/Main.zscn", u"C:/b.png", u"C:/b.png"},
      {u"scenes/menu/Main.zscn", u"b.png", u"scenes/menu/b.png"},
      {u"scenes\\menu\\Main.zscn", u"..\\.\\x.png", u"scenes/x.png"},
      {u"scenes/menu/Main.zscn", u"../../../x.png", u"x.png"},
      {u"Main.zscn", u"../x.png", u"../x.png"},  // base without a folder
      {u"", u"x.png", u"x.png"},
      {u"a/b.zscn", u"//server/share/x", u"//server/share/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(resolveRelativePath(WString(c.base), WString(c.relative))), c.out) << c.out;
  }
}

TEST(TextUtils, RelativeAndResolvedPathsRoundTrip) {
  const WString base(u"assets/scenes/menu/Main.zscn");
  const WString target(u"assets/images/ui/button.png");
  WString relative = getRelativePath(base, target);
  // Only "assets" is shared, so the base's scenes and menu folders are each climbed once.
  EXPECT_EQ(text(relative), u"../../images/ui/button.png");
  EXPECT_EQ(text(resolveRelativePath(base, relative)), text(target));
}

TEST(TextUtils, AbsolutePath) {
  std::string cwd = std::filesystem::current_path().string();
  std::u16string here(cwd.begin(), cwd.end());  // test folders are plain ASCII
  // Relative input is appended to the current directory with '/'; "." and ".." collapse,
  // backslashes become '/', a trailing separator stays, ".." at the root stays there, and an empty
  // path stays empty.
  EXPECT_EQ(text(getAbsolutePath(WString(u"a/b.png"))), here + u"/a/b.png");
  EXPECT_EQ(text(getAbsolutePath(WString(u"./a\\..\\b/"))), here + u"/b/");
  EXPECT_EQ(text(getAbsolutePath(WString(u"/x/./y/../z"))), u"/x/z");
  EXPECT_EQ(text(getAbsolutePath(WString(u"/../.."))), u"/");
  EXPECT_EQ(text(getAbsolutePath(WString(u""))), u"");
}

}  // namespace
}  // namespace yvo
