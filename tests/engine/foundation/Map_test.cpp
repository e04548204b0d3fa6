/*
 * Tests Map, an ordered map kept as a red-black tree whose nodes expose key, value, parent, left,
 * right and red. Entries go in through findOrInsert, which returns the node and whether it was
 * new. find returns an iterator whose atEnd marks a miss, and range-for visits nodes in key order.
 * The helpers walk the tree from getRoot to check the red-black rules and the height directly, so
 * the tests catch a broken balance and not only wrong results. The tests also fix each key order:
 * integers compare as unsigned, keys with lessThan use it, pointers compare by address, and the
 * engine's texts use their own orders.
 */
#include "engine/foundation/Map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {
namespace {

// Collects keys in iteration order, which should be ascending by the map's comparison.
template <typename K, typename V>
std::vector<K> keys(const Map<K, V>& map) {
  std::vector<K> result;
  for (const auto& node : map) result.push_back(node.key);
  return result;
}

// Checks the red-black rules and the links; returns the black height, or -1 when broken.
template <typename Node>
int checkSubtree(const Node* node, const Node* parent) {
  // An empty child counts as one black leaf, so a black node with no children reports 2.
  if (!node) return 1;
  // A wrong parent link fails even when the shape is right.
  if (node->parent != parent) return -1;
  if (node->red && ((node->left && node->left->red) || (node->right && node->right->red))) {
    return -1;
  }
  int left = checkSubtree(node->left, node);
  int right = checkSubtree(node->right, node);
  // A -1 from either side propagates up, and unequal black heights on the two sides also fail.
  if (left < 0 || left != right) return -1;
  return left + (node->red ? 0 : 1);
}

template <typename Node>
int height(const Node* node) {
  // Counts nodes on the longest path; a valid red-black tree of n nodes is at most 2 * log2(n + 1)
  // high.
  return node ? 1 + std::max(height(node->left), height(node->right)) : 0;
}

template <typename K, typename V>
void expectValidTree(const Map<K, V>& map) {
  const auto* root = map.getRoot();
  if (root) {
    EXPECT_FALSE(root->red);
  }
  // The cast gives nullptr the node pointer type, so the root is checked to have no parent; any
  // result above 0 means no rule was broken.
  EXPECT_GT(checkSubtree(root, decltype(root)(nullptr)), 0);
}

// The live count goes up for each construction or copy and down for each destruction, which shows
// whether clear and the destructor destroy every stored value.
struct CountedValue {
  static int live;
  CountedValue() { ++live; }
  CountedValue(const CountedValue&) { ++live; }
  ~CountedValue() { --live; }
};
int CountedValue::live = 0;

// A wide-text-like key whose lessThan disagrees with operator<: the map must use lessThan.
struct LessThanKey {
  int v;
  bool operator==(const LessThanKey& o) const { return v == o.v; }
  bool operator<(const LessThanKey& o) const { return v < o.v; }
  bool lessThan(const LessThanKey& o) const { return v > o.v; }
};

TEST(MapTest, IntegerKeysCompareUnsigned) {
  Map<int32_t, int> map;
  for (int32_t k : {-1, 2, 1}) map.findOrInsert(k, k * 10);
  // As unsigned, -1 is 0xFFFFFFFF and sorts after 2. In the wider set, INT32_MIN is 0x80000000,
  // which sorts above INT32_MAX and below -1.
  EXPECT_EQ(keys(map), (std::vector<int32_t>{1, 2, -1}));

  Map<int32_t, int> wide;
  for (int32_t k : {INT32_MIN, -1, 0, INT32_MAX, 5}) wide.findOrInsert(k, 0);
  EXPECT_EQ(keys(wide), (std::vector<int32_t>{0, 5, INT32_MAX, INT32_MIN, -1}));
}

TEST(MapTest, FindOrInsertKeepsTheStoredValue) {
  Map<int32_t, std::string> map;
  auto first = map.findOrInsert(7, "first");
  EXPECT_TRUE(first.inserted);
  EXPECT_EQ(first.node->value, "first");
  // The second value is ignored: the existing node comes back unchanged and inserted is false.
  auto again = map.findOrInsert(7, "second");
  EXPECT_FALSE(again.inserted);
  EXPECT_EQ(again.node, first.node);
  EXPECT_EQ(again.node->value, "first");
  EXPECT_EQ(map.size(), 1u);
}

TEST(MapTest, FindReportsPresentAndAbsentKeys) {
  Map<int32_t, int> map;
  EXPECT_TRUE(map.find(1).atEnd());
  // The keys are 0, 3, ..., 147, so 30 holds 10, 147 holds 49, and 31 and -1 are absent.
  for (int32_t k = 0; k < 50; ++k) map.findOrInsert(k * 3, k);
  auto it = map.find(30);
  ASSERT_FALSE(it.atEnd());
  EXPECT_EQ(it->value, 10);
  // The value is writable through the iterator, and the change is seen by a later find.
  it->value = 99;
  EXPECT_EQ(map.find(30)->value, 99);
  EXPECT_TRUE(map.find(31).atEnd());
  EXPECT_TRUE(map.find(-1).atEnd());
  const Map<int32_t, int>& constMap = map;
  EXPECT_EQ(constMap.find(147)->value, 49);
}

TEST(MapTest, AscendingInsertsStayBalanced) {
  Map<int32_t, int> map;
  for (int32_t k = 1; k <= 1000; ++k) {
    EXPECT_TRUE(map.findOrInsert(k, k).inserted);
  }
  EXPECT_EQ(map.size(), 1000u);
  // 2 * log2(1001) is about 19.9, so a height of 19 is the most allowed.
  EXPECT_LE(height(map.getRoot()), 2 * std::log2(1001.0));
  expectValidTree(map);
  std::vector<int32_t> expected(1000);
  for (int32_t k = 0; k < 1000; ++k) expected[k] = k + 1;
  EXPECT_EQ(keys(map), expected);
}

TEST(MapTest, ScatteredInsertsStayValidAndOrdered) {
  Map<uint32_t, int> map;
  std::vector<uint32_t> inserted;
  uint32_t x = 12345;
  for (int i = 0; i < 2000; ++i) {
    // A fixed seed with a fixed recurrence makes the run repeat. Keys are below 5000, so some of
    // the 2000 draws repeat a key; those come back with inserted false and stay out of the
    // expected list.
    x = x * 1103515245u + 12345u;
    uint32_t key = (x >> 8) % 5000;
    if (map.findOrInsert(key, i).inserted) inserted.push_back(key);
  }
  std::sort(inserted.begin(), inserted.end());
  EXPECT_EQ(keys(map), inserted);
  EXPECT_EQ(map.size(), inserted.size());
  expectValidTree(map);
  // Descending inserts exercise the mirrored rotations.
  Map<int32_t, int> down;
  for (int32_t k = 500; k > 0; --k) down.findOrInsert(k, k);
  expectValidTree(down);
  EXPECT_LE(height(down.getRoot()), 2 * std::log2(501.0));
}

TEST(MapTest, TextAndPointerKeys) {
  Map<std::string, int> text;
  for (const char* k : {"b", "a", "B", " a", "ab"}) text.findOrInsert(k, 0);
  // std::string compares bytes, so space sorts before 'B', 'B' before 'a', and "a" is a prefix of
  // "ab", which sorts before "b".
  EXPECT_EQ(keys(text), (std::vector<std::string>{" a", "B", "a", "ab", "b"}));

  Map<LessThanKey, int> custom;
  for (int v : {1, 3, 2}) custom.findOrInsert(LessThanKey{v}, v);
  std::vector<int> order;
  for (const auto& node : custom) order.push_back(node.value);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));

  int cells[3];
  Map<int*, int> pointers;
  for (int i : {2, 0, 1}) pointers.findOrInsert(&cells[i], i);
  // Pointer keys sort by address, and array elements have ascending addresses.
  EXPECT_EQ(keys(pointers), (std::vector<int*>{&cells[0], &cells[1], &cells[2]}));
}

// The engine's texts order narrow bytes as signed and wide units as unsigned; tables
// keyed by text (the name registry among them) rely on exactly these orders.
TEST(MapTest, EngineTextKeysUseTheirOwnOrders) {
  Map<String, int> narrow;
  // The empty text sorts first. Because narrow bytes compare as signed, a text that starts with a
  // byte of 0x80 or more sorts before every ASCII text, and 0x7F, the largest positive byte, sorts
  // last.
  for (const char* k : {"a", "\xE9t\xE9", "B", "ab", "", "\x7F"}) narrow.findOrInsert(k, 0);
  std::vector<std::string> narrowOrder;
  for (const auto& node : narrow) narrowOrder.push_back(node.key.c_str());
  EXPECT_EQ(narrowOrder, (std::vector<std::string>{"", "\xE9t\xE9", "B", "a", "ab", "\x7F"}));
  EXPECT_FALSE(narrow.find("\xE9t\xE9").atEnd());
  // A text built from the same bytes as a stored key finds that key rather than adding a new one.
  EXPECT_FALSE(narrow.findOrInsert("ab", 1).inserted);

  Map<WString, int> wide;
  for (const char16_t* k : {u"\u00E9", u"a", u"\uFF80", u"B"}) wide.findOrInsert(k, 0);
  std::vector<std::u16string> wideOrder;
  for (const auto& node : wide) wideOrder.push_back(node.key.c_str());
  // As unsigned 16-bit units: 0x42 < 0x61 < 0xE9 < 0xFF80. If the units were compared as signed,
  // 0xFF80 would sort first.
  EXPECT_EQ(wideOrder, (std::vector<std::u16string>{u"B", u"a", u"\u00E9", u"\uFF80"}));
}

TEST(MapTest, ClearDeletesEveryNodeAndTheMapIsReusable) {
  CountedValue::live = 0;
  {
    Map<int32_t, CountedValue> map;
    // 37 and 101 share no factor, so k * 37 mod 101 is distinct for k = 0..99 and all 100 keys are
    // new. The temporaries die at the end of each statement, so live counts only the stored
    // copies.
    for (int32_t k = 0; k < 100; ++k) map.findOrInsert((k * 37) % 101, CountedValue());
    EXPECT_EQ(CountedValue::live, 100);
    map.clear();
    EXPECT_EQ(CountedValue::live, 0);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.getRoot(), nullptr);
    // The iterators of an emptied map are equal, so iterating it does nothing.
    EXPECT_TRUE(map.begin() == map.end());
    map.findOrInsert(1, CountedValue());
    map.findOrInsert(2, CountedValue());
    EXPECT_EQ(CountedValue::live, 2);
  }
  // The map's destructor releases the two values inserted after clear.
  EXPECT_EQ(CountedValue::live, 0);
}

}  // namespace
}  // namespace yvo
