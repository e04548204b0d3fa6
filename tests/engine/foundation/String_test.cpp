/*
 * Tests the String class, whose capacity and used counts both include the terminating zero byte.
 * Construction and copies allocate exactly used bytes, assignment reuses a buffer large enough and
 * otherwise reallocates to the exact size, and append grows to exactly what is needed. The cases
 * also fix the edge rules of the index-based operations: out-of-range indexes, non-positive counts
 * and null pointers give empty or unchanged results rather than failing. Comparison treats bytes
 * as signed, and wide text is narrowed by keeping each unit's low byte.
 */
#include "engine/foundation/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace yvo {
namespace {

// Both counts include the terminator, so "abc" has capacity 4 and used 4, and an empty string has
// 1 and 1.
void expectShape(const String& s, const char* text, uint32_t capacity, uint32_t used) {
  EXPECT_STREQ(text, s.c_str());
  EXPECT_EQ(capacity, s.capacity());
  EXPECT_EQ(used, s.used());
}

TEST(String, ConstructionGivesExactBuffers) {
  expectShape(String(), "", 1, 1);
  // Null pointers of either character type give the same one-byte empty string as the default
  // constructor.
  expectShape(String(static_cast<const char*>(nullptr)), "", 1, 1);
  expectShape(String(static_cast<const char16_t*>(nullptr)), "", 1, 1);
  expectShape(String("abc"), "abc", 4, 4);
  expectShape(String(""), "", 1, 1);

  // source keeps its 7-byte buffer after the shorter assignment, with 3 bytes used.
  String source("abcdef");
  source = "ab";
  // A copy takes the source's used count, not its capacity.
  expectShape(String(source), "ab", 3, 3);
}

// Integers are written in decimal with a leading minus; floats get six fraction digits, as in
// 1.500000.
TEST(String, NumbersGiveTheirText) {
  EXPECT_STREQ("0", String(int32_t{0}).c_str());
  EXPECT_STREQ("-2147483648", String(int32_t{INT_MIN}).c_str());
  EXPECT_STREQ("2147483647", String(int32_t{INT_MAX}).c_str());
  EXPECT_STREQ("-17", String(int32_t{-17}).c_str());
  EXPECT_STREQ("4294967295", String(uint32_t{UINT_MAX}).c_str());
  EXPECT_STREQ("0", String(uint32_t{0}).c_str());
  EXPECT_STREQ("1.500000", String(1.5f).c_str());
  EXPECT_STREQ("-2.000000", String(-2.0f).c_str());
  // The float's text takes exactly the bytes of its literal, 9, with no extra room.
  EXPECT_EQ(String("1.500000").used(), String(1.5f).used());
}

TEST(String, NarrowingKeepsTheLowByte) {
  // Each char16_t keeps only its low byte: 0xFFE9 and 0x00E9 both become 0xE9, and 0x0101 becomes
  // 0x01.
  const char16_t wide[] = {u'a', 0xFFE9, 0x0101, 0x00E9, 0};
  const String s(wide);
  ASSERT_EQ(4u, s.size());
  EXPECT_EQ('a', s[0]);
  EXPECT_EQ(static_cast<char>(0xE9), s[1]);
  EXPECT_EQ('\x01', s[2]);
  EXPECT_EQ(static_cast<char>(0xE9), s[3]);
  EXPECT_EQ('\0', s[4]);
  // Indexing past the end reads a zero byte here rather than failing.
  EXPECT_EQ('\0', s[100]);
}

TEST(String, AssignmentReusesABufferThatFits) {
  // The initial buffer is 7 bytes; "ab" and then "xyz" fit, so only used changes and the buffer
  // address stays the same.
  String s("abcdef");
  const char* buffer = s.c_str();
  s = "ab";
  expectShape(s, "ab", 7, 3);
  s = String("xyz");
  expectShape(s, "xyz", 7, 4);
  EXPECT_EQ(buffer, s.c_str());
  // Ten characters need 11 bytes, more than 7, so the buffer is replaced by one of exactly 11.
  s = "abcdefghij";
  expectShape(s, "abcdefghij", 11, 11);
  // Assigning null or a null wide text empties the string but keeps its capacity.
  s = static_cast<const char*>(nullptr);
  expectShape(s, "", 11, 1);
  s = u"wide";
  expectShape(s, "wide", 11, 5);
  s.assign(static_cast<const char16_t*>(nullptr));
  expectShape(s, "", 11, 1);
}

TEST(String, AssignmentFromItselfChangesNothing) {
  String s("abc");
  const String& same = s;
  s = same;
  expectShape(s, "abc", 4, 4);
  s = s.c_str();
  expectShape(s, "abc", 4, 4);
  // A text inside the string's own buffer is copied safely.
  s = s.c_str() + 1;
  expectShape(s, "bc", 4, 3);
}

TEST(String, AppendGrowsToExactlyTheNeededSize) {
  String s("abc");
  const char* buffer = s.c_str();
  // Appending empty or null text leaves both counts and the buffer address unchanged.
  s.append("");
  expectShape(s, "abc", 4, 4);
  s.append(static_cast<const char*>(nullptr));
  expectShape(s, "abc", 4, 4);
  EXPECT_EQ(buffer, s.c_str());
  s.append("d");
  expectShape(s, "abcd", 5, 5);
  s.append(String("ef"));
  expectShape(s, "abcdef", 7, 7);
  // "-12", "34" and "0.500000" add 13 characters to the 6 present, so 19 characters need exactly
  // 20 bytes.
  s.append(int32_t{-12});
  s.append(uint32_t{34});
  s.append(0.5f);
  expectShape(s, "abcdef-12340.500000", 20, 20);

  String roomy("0123456789");
  // roomy keeps its 11-byte buffer with 2 used, so appending two characters fits without moving.
  roomy = "a";
  buffer = roomy.c_str();
  roomy.append("bc");
  expectShape(roomy, "abc", 11, 4);
  EXPECT_EQ(buffer, roomy.c_str());
}

TEST(String, AppendCharKeepsAZeroByte) {
  String s("ab");
  s.appendChar('c');
  expectShape(s, "abc", 4, 4);
  // A zero byte counts as content, so size becomes 5 although c_str reads only "abc"; equality
  // uses the size and fails.
  s.appendChar('\0');
  s.appendChar('d');
  EXPECT_EQ(s.size(), 5u);
  EXPECT_EQ(s[3], '\0');
  EXPECT_EQ(s[4], 'd');
  EXPECT_FALSE(s == String("abc"));
  // Dropping the front moves the zero byte along with the rest.
  s.erase(0, 3);
  EXPECT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], '\0');
  EXPECT_EQ(s[1], 'd');
}

TEST(String, AppendingItselfIsSafe) {
  String s("ab");
  // Appending itself doubles to "abab" in 5 bytes; the next append reads "bab" from the string's
  // own buffer, giving 8 bytes.
  s.append(s);
  expectShape(s, "abab", 5, 5);
  s.append(s.c_str() + 1);
  expectShape(s, "ababbab", 8, 8);
}

TEST(String, Concatenation) {
  const String ab("ab");
  EXPECT_STREQ("abcd", (ab + "cd").c_str());
  EXPECT_STREQ("ab", (ab + static_cast<const char*>(nullptr)).c_str());
  EXPECT_STREQ("cdab", ("cd" + ab).c_str());
  EXPECT_STREQ("abab", (ab + ab).c_str());
  // The wide operand is narrowed, so 0xFF80 becomes the byte 0x80, and the result is exactly 5
  // bytes.
  const char16_t wide[] = {u'x', 0xFF80, 0};
  const String mixed = ab + wide;
  EXPECT_EQ(4u, mixed.size());
  EXPECT_EQ(static_cast<char>(0x80), mixed[3]);
  EXPECT_EQ(5u, mixed.capacity());
}

TEST(String, Equality) {
  const String abc("abc");
  EXPECT_TRUE(abc == String("abc"));
  EXPECT_FALSE(abc == String("ab"));
  EXPECT_FALSE(abc == String("abd"));
  EXPECT_TRUE(abc == "abc");
  EXPECT_FALSE(abc == "ab");
  EXPECT_FALSE(abc == "abcd");
  // A null pointer never compares equal, not even to an empty string, while "" does.
  EXPECT_FALSE(abc == static_cast<const char*>(nullptr));
  EXPECT_FALSE(String() == static_cast<const char*>(nullptr));
  EXPECT_TRUE(String() == "");
  EXPECT_TRUE(abc != "x");
  // Equality ignores the spare capacity.
  String roomy("abcdefgh");
  roomy = "abc";
  EXPECT_TRUE(roomy == abc);
}

TEST(String, OrderComparesSignedBytes) {
  struct Case {
    const char* left;
    const char* right;
    bool less;
  };
  // Bytes compare as signed char, so 0x80 (-128) and 0xFF (-1) sort before 'a' and 0x01; a proper
  // prefix is less; "B" is less than "a".
  const Case cases[] = {
      {"ab", "abc", true}, {"abc", "ab", false},  {"abc", "abc", false},  {"", "a", true},
      {"a", "", false},    {"", "", false},       {"abd", "abc", false},  {"abc", "abd", true},
      {"\x80", "a", true}, {"a", "\x80", false},  {"\xff", "\x01", true}, {"\x80", "\xff", true},
      {"B", "a", true},    {"a\x80", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.less, String(c.left) < String(c.right)) << c.left << " < " << c.right;
  }
}

TEST(String, WorksAsAMapKey) {
  std::map<String, int> names;
  names[String("b")] = 2;
  names[String("a")] = 1;
  // With signed comparison this byte is negative, so it sorts first; assigning "a" again replaces
  // the value, keeping 3 keys.
  names[String("\xe9")] = 3;
  names[String("a")] = 4;
  ASSERT_EQ(3u, names.size());
  auto it = names.begin();
  EXPECT_TRUE(it->first == "\xe9");
  EXPECT_EQ(4, (++it)->second);
}

TEST(String, EqualsN) {
  struct Case {
    const char* string;
    const char* text;
    int32_t count;
    bool equal;
  };
  // Compares at most count characters and stops at a terminator: "abc" against "abcd" differs
  // within 10 but matches within 3, and a count of 0 always matches.
  const Case cases[] = {
      {"abcdef", "abcxyz", 3, true},
      {"abcdef", "abcxyz", 4, false},
      {"abc", "abc", 10, true},
      {"abc", "abcd", 10, false},
      {"abcd", "abc", 10, false},
      {"abc", "abd", 2, true},
      {"", "", 5, true},
      {"abc", "xyz", 0, true},
      {"abc", "abcd", 3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.equal, String(c.string).equalsN(c.text, c.count))
        << c.string << " / " << c.text << " / " << c.count;
  }
  EXPECT_FALSE(String("abc").equalsN(nullptr, 3));
}

TEST(String, SubString) {
  struct Case {
    int32_t index;
    int32_t count;
    const char* result;
  };
  // An index outside the string, including one equal to its length, or a non-positive count gives
  // ""; the count is clamped to what remains, so INT_MAX does not overflow.
  const Case cases[] = {
      {1, 10, "bc"},      {3, 1, ""}, {1, 0, ""},  {0, 3, "abc"}, {0, 2, "ab"},
      {2, 1, "c"},        {4, 1, ""}, {1, -1, ""}, {-1, 2, ""},   {INT_MAX, INT_MAX, ""},
      {1, INT_MAX, "bc"},
  };
  const String abc("abc");
  for (const Case& c : cases) {
    const String sub = abc.subString(c.index, c.count);
    EXPECT_STREQ(c.result, sub.c_str()) << c.index << ", " << c.count;
    // Every substring, even an empty one, is allocated exactly.
    EXPECT_EQ(sub.used(), sub.capacity());
  }
}

TEST(String, EraseKeepsTheTerminator) {
  struct Case {
    const char* text;
    int32_t index;
    int32_t count;
    const char* result;
  };
  // Out-of-range indexes and non-positive counts leave the text as is; counts past the end are
  // clamped; the capacity never shrinks, only used does.
  const Case cases[] = {
      {"abcde", 1, 4, "a"},
      {"abcde", 1, 5, "a"},
      {"abcde", 1, 6, "a"},
      {"abcde", 1, 2, "ade"},
      {"abcde", 0, 5, ""},
      {"abcde", 4, 1, "abcd"},
      {"abcde", 5, 1, "abcde"},
      {"abcde", 9, 3, "abcde"},
      {"abcde", 2, 0, "abcde"},
      {"abcde", 2, -3, "abcde"},
      {"abcde", -1, 2, "abcde"},
      {"abcde", 3, INT_MAX, "abc"},
      {"", 0, 1, ""},
  };
  for (const Case& c : cases) {
    String s(c.text);
    s.erase(c.index, c.count);
    EXPECT_STREQ(c.result, s.c_str()) << c.text << " " << c.index << ", " << c.count;
    EXPECT_EQ(String(c.result).used(), s.used());
    EXPECT_EQ(String(c.text).capacity(), s.capacity());
  }
}

TEST(String, Find) {
  const String s("StaffMasseur");
  // find returns the first match's index, or -1 for no match, an empty or null needle, or a needle
  // longer than the text.
  EXPECT_EQ(5, s.find("Masseur"));
  EXPECT_EQ(0, s.find("Staff"));
  EXPECT_EQ(1, s.find("t"));
  EXPECT_EQ(-1, s.find("Fitness"));
  EXPECT_EQ(-1, s.find(""));
  EXPECT_EQ(-1, s.find(nullptr));
  EXPECT_EQ(-1, s.find("StaffMasseurs"));
  EXPECT_EQ(-1, String().find("a"));
}

TEST(String, Trim) {
  struct Case {
    const char* text;
    const char* result;
  };
  // Only space, tab, carriage return and line feed are trimmed, so vertical tab and form feed
  // stay.
  const Case cases[] = {
      {"\t x y \r\n", "x y"}, {"abc", "abc"}, {"", ""},           {" \t\r\n", ""},
      {"  a", "a"},           {"a  ", "a"},   {"\va\f", "\va\f"},
  };
  for (const Case& c : cases) {
    String s(c.text);
    s.trim();
    EXPECT_STREQ(c.result, s.c_str());
    EXPECT_EQ(String(c.result).used(), s.used());
  }
}

TEST(String, ReallocateKeepsTheTerminator) {
  String s("abc");
  // reallocate sets the capacity to exactly n, cutting the text to n minus 1 characters; 0 behaves
  // like 1.
  s.reallocate(10);
  expectShape(s, "abc", 10, 4);
  s.reallocate(3);
  expectShape(s, "ab", 3, 3);
  s.reallocate(0);
  expectShape(s, "", 1, 1);
}

TEST(String, SharedEmptyString) {
  const String& empty = String::emptyString();
  // Each call returns the same object.
  EXPECT_EQ(&empty, &String::emptyString());
  expectShape(empty, "", 1, 1);
}

}  // namespace
}  // namespace yvo
