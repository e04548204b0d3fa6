/*
 * Pins WString's storage as well as its text operations: capacity is the number of units
 * allocated, and used is the text plus its terminator. Construction, copying and append size
 * buffers exactly, assignment keeps a buffer that fits, and appendChar grows in bigger steps.
 * Narrow text widens by sign extension, and edge inputs such as null pointers and negative or
 * oversized indexes are checked throughout.
 */
#include "engine/foundation/WString.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/foundation/String.h"

namespace yvo {
namespace {

std::u16string cText(const WString& s) {
  return std::u16string(s.c_str());
}

void expectShape(const WString& s, const char16_t* expected, uint32_t capacity, uint32_t used) {
  EXPECT_EQ(std::u16string(expected), cText(s));
  EXPECT_EQ(capacity, s.capacity());
  EXPECT_EQ(used, s.used());
}

TEST(WString, ConstructionGivesExactBuffers) {
  expectShape(WString(), u"", 1, 1);
  expectShape(WString(static_cast<const char16_t*>(nullptr)), u"", 1, 1);
  expectShape(WString(static_cast<const char*>(nullptr)), u"", 1, 1);
  expectShape(WString(u"abc"), u"abc", 4, 4);
  expectShape(WString("abc"), u"abc", 4, 4);
  WString source(u"abcdef");
  // The copy below gets 3 units even though the source kept its larger buffer, so copying sizes to
  // the text.
  source = u"ab";
  expectShape(WString(source), u"ab", 3, 3);
  // "-2147483648" is 11 characters, so it takes 12 units with the terminator; a float prints with
  // six decimals.
  expectShape(WString(int32_t{INT_MIN}), u"-2147483648", 12, 12);
  expectShape(WString(uint32_t{UINT_MAX}), u"4294967295", 11, 11);
  expectShape(WString(0.1f), u"0.100000", 9, 9);
}

TEST(WString, WideningSignExtendsAndNarrowingUndoesIt) {
  struct Case {
    unsigned char byte;
    char16_t unit;
  };
  // Bytes from 0x80 up widen to 0xFF80 and up, and String narrows back to the same byte, so every
  // byte survives the round trip.
  const Case cases[] = {{0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0xFF80},
                        {0xE9, 0xFFE9}, {0xFF, 0xFFFF}, {0x01, 0x0001}};
  for (const Case& c : cases) {
    const char narrow[] = {static_cast<char>(c.byte), 0};
    const WString wide(narrow);
    ASSERT_EQ(1u, wide.size());
    EXPECT_EQ(c.unit, wide[0]) << int(c.byte);
    const String back(wide.c_str());
    EXPECT_EQ(static_cast<char>(c.byte), back[0]) << int(c.byte);
  }
}

TEST(WString, AssignmentReusesABufferThatFits) {
  WString s(u"abcdef");
  const char16_t* buffer = s.c_str();
  // "ab" fits in the 7 units of "abcdef", so only used drops, to 3, and the buffer address stays.
  // Ten units need 11 and force an exact new buffer; a null assignment then keeps that buffer
  // while emptying the text.
  s = u"ab";
  expectShape(s, u"ab", 7, 3);
  s = "xyz";
  expectShape(s, u"xyz", 7, 4);
  EXPECT_EQ(buffer, s.c_str());
  s = WString(u"0123456789");
  expectShape(s, u"0123456789", 11, 11);
  s = static_cast<const char16_t*>(nullptr);
  expectShape(s, u"", 11, 1);
  s.assign(static_cast<const char*>(nullptr));
  expectShape(s, u"", 11, 1);
}

TEST(WString, AssignmentFromItselfChangesNothing) {
  WString s(u"abc");
  const WString& same = s;
  s = same;
  expectShape(s, u"abc", 4, 4);
  s = s.c_str();
  expectShape(s, u"abc", 4, 4);
  // A pointer into the string's own buffer, even at offset 2, must give "c" with the capacity
  // unchanged.
  s = s.c_str() + 2;
  expectShape(s, u"c", 4, 2);
}

TEST(WString, AppendGrowsToExactlyTheNeededSize) {
  WString s(u"abc");
  const char16_t* buffer = s.c_str();
  s.append(u"");
  s.append(static_cast<const char16_t*>(nullptr));
  expectShape(s, u"abc", 4, 4);
  EXPECT_EQ(buffer, s.c_str());
  // Each append grows to exactly the text plus its terminator: 5 units for "abcd", and 17 for the
  // 16 units after the numbers.
  s.append(u"d");
  expectShape(s, u"abcd", 5, 5);
  s.append(WString(u"e"));
  s.append(int32_t{-1});
  s.append(uint32_t{2});
  s.append(1.5f);
  expectShape(s, u"abcde-121.500000", 17, 17);
  s.append(s);
  EXPECT_EQ(u"abcde-121.500000abcde-121.500000", cText(s));
  EXPECT_EQ(s.used(), s.capacity());
}

TEST(WString, AppendCharDoublesWhenFull) {
  WString s(u"ab");
  // appendChar grows by more than one unit: capacity 3 becomes 7 here, and the later full buffer
  // of 7 becomes 15.
  s.appendChar(u'c');
  expectShape(s, u"abc", 7, 4);
  s.appendChar(u'd');
  s.appendChar(u'e');
  s.appendChar(u'f');
  expectShape(s, u"abcdef", 7, 7);
  s.appendChar(0xFFE9);
  EXPECT_EQ(15u, s.capacity());
  EXPECT_EQ(8u, s.used());
  EXPECT_EQ(0xFFE9, s[6]);
}

TEST(WString, Concatenation) {
  const WString ab(u"ab");
  EXPECT_EQ(u"abcd", cText(ab + WString(u"cd")));
  EXPECT_EQ(u"abcd", cText(ab + "cd"));
  EXPECT_EQ(u"cdab", cText("cd" + ab));
  EXPECT_EQ(u"x3", cText(u"x" + WString(uint32_t{3})));
  EXPECT_EQ(u"ab", cText(ab + static_cast<const char*>(nullptr)));
  const WString widened = ab + "\xe9";
  EXPECT_EQ(0xFFE9, widened[2]);
}

TEST(WString, Equality) {
  const WString abc(u"abc");
  EXPECT_TRUE(abc == WString(u"abc"));
  EXPECT_FALSE(abc == WString(u"ab"));
  EXPECT_TRUE(abc == u"abc");
  EXPECT_FALSE(abc == u"ab");
  EXPECT_FALSE(abc == u"abcd");
  // A null pointer never compares equal, not even to an empty WString, which does equal u"".
  EXPECT_FALSE(abc == static_cast<const char16_t*>(nullptr));
  EXPECT_FALSE(WString() == static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(WString() == u"");
}

TEST(WString, LessThanComparesUnsignedUnits) {
  struct Case {
    const char16_t* left;
    const char16_t* right;
    bool less;
  };
  // Units compare as unsigned values: 0x80 sorts after 'a' and 0xFFE9 after 0x100, 'B' (0x42)
  // sorts before 'a' (0x61), and a proper prefix comes first.
  const Case cases[] = {
      {u"ab", u"abc", true},   {u"abc", u"ab", false},
      {u"abc", u"abc", false}, {u"", u"a", true},
      {u"a", u"", false},      {u"\u0080", u"a", false},
      {u"a", u"\u0080", true}, {u"\uFFE9", u"\u0100", false},
      {u"B", u"a", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.less, WString(c.left).lessThan(WString(c.right)));
    EXPECT_EQ(c.less, WString(c.left) < WString(c.right));
  }
  std::map<WString, int> paths;
  paths[WString(u"\u0080")] = 1;
  paths[WString(u"a")] = 2;
  EXPECT_EQ(2, paths.begin()->second);
}

TEST(WString, EqualsIgnoreCaseFoldsAsciiOnly) {
  EXPECT_TRUE(WString(u"PNG").equalsIgnoreCase(WString(u"png")));
  EXPECT_TRUE(WString(u"pNg").equalsIgnoreCase(WString(u"PnG")));
  EXPECT_FALSE(WString(u"\u00C0").equalsIgnoreCase(WString(u"\u00E0")));
  EXPECT_FALSE(WString(u"png").equalsIgnoreCase(WString(u"pn")));
  // '[' and '{', like '@' and '`', differ by 0x20 as case pairs do, but they are not letters, so
  // they must not match.
  EXPECT_FALSE(WString(u"[").equalsIgnoreCase(WString(u"{")));
  EXPECT_FALSE(WString(u"@").equalsIgnoreCase(WString(u"`")));
}

TEST(WString, MakeLower) {
  WString s(u"AbZ@[\u00C0\u0130.PNG");
  s.makeLower();
  EXPECT_EQ(u"abz@[\u00C0\u0130.png", cText(s));
}

TEST(WString, SubString) {
  struct Case {
    int32_t index;
    int32_t count;
    const char16_t* result;
  };
  // A negative or out-of-range index gives an empty result, as does a count of 0 or less. A count
  // past the end, even INT_MAX, is cut to the rest, and each result's buffer is exact.
  const Case cases[] = {
      {1, 10, u"bc"}, {3, 1, u""},  {1, 0, u""},         {0, 3, u"abc"},    {-1, 1, u""},
      {1, -5, u""},   {2, 1, u"c"}, {1, INT_MAX, u"bc"}, {INT_MAX, 1, u""},
  };
  const WString abc(u"abc");
  for (const Case& c : cases) {
    const WString sub = abc.subString(c.index, c.count);
    EXPECT_EQ(std::u16string(c.result), cText(sub)) << c.index << ", " << c.count;
    EXPECT_EQ(sub.used(), sub.capacity());
  }
  EXPECT_EQ(u"bc", cText(abc.subStringFrom(1)));
  EXPECT_EQ(u"abc", cText(abc.subStringFrom(0)));
  EXPECT_EQ(u"", cText(abc.subStringFrom(3)));
  EXPECT_EQ(u"", cText(abc.subStringFrom(7)));
  EXPECT_EQ(u"", cText(abc.subStringFrom(-1)));
  EXPECT_EQ(u"", cText(abc.subStringFrom(INT_MIN)));
}

TEST(WString, EraseNeverPassesTheText) {
  struct Case {
    const char16_t* text;
    int32_t index;
    int32_t count;
    const char16_t* result;
  };
  // The erased span is cut at the end of the text, so index 2 with INT_MAX leaves "ab". An index
  // at or past the end, a negative index, or a count below 1 changes nothing.
  const Case cases[] = {
      {u"abcde", 1, 5, u"a"},        {u"abcde", 1, 6, u"a"},      {u"abcde", 1, 1, u"acde"},
      {u"a.png", 1, 5, u"a"},        {u"x\r\ny", 1, 2, u"xy"},    {u"abcde", 0, 5, u""},
      {u"abcde", 5, 5, u"abcde"},    {u"abcde", 6, 1, u"abcde"},  {u"abcde", -1, 1, u"abcde"},
      {u"abcde", 1, 0, u"abcde"},    {u"abcde", 1, -1, u"abcde"}, {u"", 0, 1, u""},
      {u"abcde", 2, INT_MAX, u"ab"},
  };
  for (const Case& c : cases) {
    WString s(c.text);
    s.erase(c.index, c.count);
    EXPECT_EQ(std::u16string(c.result), cText(s)) << c.index << ", " << c.count;
    EXPECT_EQ(WString(c.result).used(), s.used());
  }
}

TEST(WString, Searches) {
  // The path has 16 units, so findFirst(0) finds the terminator at 16. findLast's second argument
  // is the highest index searched, inclusive; -1 or a value past the end searches the whole text.
  const WString path(u"data/img\\a.b.png");
  EXPECT_EQ(4, path.findFirst(u'/'));
  EXPECT_EQ(16, path.findFirst(0));
  EXPECT_EQ(-1, path.findFirst(u'z'));

  EXPECT_EQ(12, path.findLast(u'.'));
  EXPECT_EQ(12, path.findLast(u'.', -1));
  EXPECT_EQ(12, path.findLast(u'.', 99));
  EXPECT_EQ(10, path.findLast(u'.', 11));
  EXPECT_EQ(-1, path.findLast(u'.', 9));
  EXPECT_EQ(0, path.findLast(u'd', 0));
  EXPECT_EQ(-1, WString().findLast(u'a'));

  // findLastOf's second argument is how many units of the set are used: 2 takes both separators
  // and finds the backslash at 8, 1 takes only '/' at 4, and 0 finds nothing. 50 acts as the whole
  // set.
  EXPECT_EQ(8, path.findLastOf(u"/\\", 2));
  EXPECT_EQ(4, path.findLastOf(u"/\\", 1));
  EXPECT_EQ(8, path.findLastOf(u"/\\", 50));
  EXPECT_EQ(-1, path.findLastOf(u"/\\", 0));
  EXPECT_EQ(-1, path.findLastOf(nullptr, 2));
  EXPECT_EQ(-1, path.findLastOf(u"xyz", 3));

  // find takes narrow text and widens it the way construction does, so the byte 0xE9 matches at 1.
  // An empty or null needle, or one longer than the text, gives -1.
  EXPECT_EQ(11, path.find("b.png"));
  EXPECT_EQ(0, path.find("data"));
  EXPECT_EQ(-1, path.find("PNG"));
  EXPECT_EQ(-1, path.find(""));
  EXPECT_EQ(-1, path.find(nullptr));
  EXPECT_EQ(-1, WString(u"ab").find("abc"));
  EXPECT_EQ(1, WString("x\xe9").find("\xe9"));
}

TEST(WString, ReallocateKeepsTheTerminator) {
  WString s(u"abc");
  // Capacity is set exactly and the text is cut to fit along with its terminator: 2 units keep
  // "a", and 0 is raised to 1 for the terminator alone.
  s.reallocate(8);
  expectShape(s, u"abc", 8, 4);
  s.reallocate(2);
  expectShape(s, u"a", 2, 2);
  s.reallocate(0);
  expectShape(s, u"", 1, 1);
}

TEST(WString, SharedEmptyString) {
  EXPECT_EQ(&WString::emptyString(), &WString::emptyString());
  expectShape(WString::emptyString(), u"", 1, 1);
}

}  // namespace
}  // namespace yvo
