/*
 * Tests the Array container: its growth rule, insertion and erasure, when it destroys elements,
 * copying and moving, and its sort with a sorted flag. Helpers turn an array into a vector or tag
 * string for comparison and build arrays of a chosen capacity and size. Counted tracks live
 * instances to catch leaked or doubly destroyed elements. Keyed compares on key alone, so the
 * order of equal keys becomes visible. Shared, wrapped in SharedRef, checks that reference counts
 * survive every operation that moves elements.
 */
#include "engine/foundation/Array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/RefCounted.h"

namespace yvo {
namespace {

// Element that counts the live instances, so drops and leaks show.
struct Counted {
  // Number of Counted objects alive now; the test that uses it resets it to zero first.
  static int live;
  explicit Counted(int v = 0) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  // Assignment copies the value and leaves live unchanged, since no instance is made or ended.
  Counted& operator=(const Counted& other) = default;
  ~Counted() { --live; }
  int value;
};
int Counted::live = 0;

// Sorted by key only; the tag shows where equal keys end up.
struct Keyed {
  char tag;
  int key;
  bool operator<(const Keyed& other) const { return key < other.key; }
};

std::string tags(const Array<Keyed>& array) {
  std::string result;
  for (const Keyed& k : array) result += k.tag;
  return result;
}

std::vector<int> values(const Array<int>& array) {
  return {array.begin(), array.end()};
}

Array<int> filled(uint32_t capacity, uint32_t size) {
  Array<int> array;
  // Reserving first makes filled(n, n) a full array of capacity n, as the growth test asserts.
  array.reallocate(capacity);
  for (uint32_t i = 0; i < size; ++i) array.append(static_cast<int>(i));
  return array;
}

TEST(ArrayTest, NewArrayIsEmptySortedAndUnallocated) {
  Array<int> array;
  EXPECT_EQ(array.size(), 0u);
  EXPECT_EQ(array.capacity(), 0u);
  EXPECT_EQ(array.data(), nullptr);
  EXPECT_FALSE(array.ownsBuffer());
  EXPECT_TRUE(array.isSorted());
}

TEST(ArrayTest, GrowthFollowsTheCapacityRule) {
  struct Case {
    uint32_t capacity;  // full array of this size
    uint32_t grown;
  };
  // The table fits this rule for a full array of capacity n: below 500 the new capacity is the
  // larger of n + 6 and 2n + 1, from 500 it is n + n / 4 + 1. For example 4 gives max(10, 9) = 10,
  // 6 gives max(12, 13) = 13, and 600 gives 600 + 150 + 1 = 751.
  const Case cases[] = {{0, 6},   {4, 10},    {5, 11},    {6, 13},
                        {10, 21}, {499, 999}, {500, 626}, {600, 751}};
  for (const Case& c : cases) {
    Array<int> array = filled(c.capacity, c.capacity);
    ASSERT_EQ(array.capacity(), c.capacity);
    array.append(-1);
    EXPECT_EQ(array.capacity(), c.grown) << "from " << c.capacity;
    EXPECT_EQ(array.size(), c.capacity + 1);
    EXPECT_EQ(array[c.capacity], -1);
  }
}

TEST(ArrayTest, SeventhInsertIntoANewArrayGrowsToThirteen) {
  Array<int> array;
  // The first append grows the empty array to 6, so six appends fill it exactly and the seventh
  // grows 6 to 13.
  for (int i = 0; i < 6; ++i) array.append(i);
  EXPECT_EQ(array.capacity(), 6u);
  array.append(6);
  EXPECT_EQ(array.capacity(), 13u);
  EXPECT_EQ(values(array), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(ArrayTest, InsertPlacesTheElementBeforeTheIndex) {
  Array<int> array;
  array.append(1);
  array.append(2);
  // insert returns a reference to the stored element, and an index equal to size appends.
  int& stored = array.insert(9, 0);
  EXPECT_EQ(&stored, &array[0]);
  EXPECT_EQ(values(array), (std::vector<int>{9, 1, 2}));
  array.insert(7, 2);
  EXPECT_EQ(values(array), (std::vector<int>{9, 1, 7, 2}));
  array.insert(5, array.size());
  EXPECT_EQ(values(array), (std::vector<int>{9, 1, 7, 2, 5}));
}

TEST(ArrayTest, InsertingItsOwnElementSurvivesReallocation) {
  Array<std::string> array;
  for (int i = 0; i < 6; ++i) array.append("element number " + std::to_string(i));
  ASSERT_EQ(array.size(), array.capacity());
  // The array is full, so this insert reallocates while its argument still refers into the old
  // buffer. Afterwards capacity is 13, so the next insert, whose argument array[1] is the old
  // first element, does not reallocate.
  array.insert(array[5], 0);
  array.insert(array[1], array.size());
  EXPECT_EQ(array[0], "element number 5");
  EXPECT_EQ(array[7], "element number 0");
  EXPECT_EQ(array.size(), 8u);
}

TEST(ArrayTest, EraseMovesTheRestDownAndKeepsTheCapacity) {
  Array<int> array = filled(10, 5);
  array.erase(1);
  EXPECT_EQ(values(array), (std::vector<int>{0, 2, 3, 4}));
  array.erase(3);
  EXPECT_EQ(values(array), (std::vector<int>{0, 2, 3}));
  // Erasing shifts later elements down but keeps the buffer of 10.
  EXPECT_EQ(array.capacity(), 10u);
}

TEST(ArrayTest, ElementsAreDestroyedWhenDroppedOrCleared) {
  Counted::live = 0;
  {
    Array<Counted> array;
    for (int i = 0; i < 8; ++i) array.append(Counted(i));
    EXPECT_EQ(Counted::live, 8);
    array.erase(0);
    EXPECT_EQ(Counted::live, 7);
    // After erase(0) the values are 1 to 7; shrinking to 3 keeps 1 to 3 and destroys the four
    // others.
    array.reallocate(3);  // drops four
    EXPECT_EQ(Counted::live, 3);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.capacity(), 3u);
    EXPECT_EQ(array[0].value, 1);
    EXPECT_EQ(array[2].value, 3);
    array.clear();
    EXPECT_EQ(Counted::live, 0);
    // Appending after clear works, and this element is destroyed with the array at the end of the
    // block.
    array.append(Counted(5));
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(ArrayTest, ReallocateToMoreKeepsEverything) {
  Array<int> array = filled(6, 4);
  array.reallocate(20);
  EXPECT_EQ(array.capacity(), 20u);
  EXPECT_EQ(values(array), (std::vector<int>{0, 1, 2, 3}));
  // A reallocated buffer is owned; reallocate(0) then frees it, leaving size 0 and a null buffer.
  EXPECT_TRUE(array.ownsBuffer());
  array.reallocate(0);
  EXPECT_EQ(array.size(), 0u);
  EXPECT_EQ(array.data(), nullptr);
}

TEST(ArrayTest, ClearEmptiesAndMarksSorted) {
  Array<int> array = filled(6, 3);
  // Values 0, 1, 2 are in order, yet the flag is false: isSorted reflects appends and inserts
  // since the last sort or clear, not the contents.
  EXPECT_FALSE(array.isSorted());
  array.clear();
  EXPECT_EQ(array.size(), 0u);
  EXPECT_EQ(array.capacity(), 0u);
  EXPECT_EQ(array.data(), nullptr);
  EXPECT_FALSE(array.ownsBuffer());
  EXPECT_TRUE(array.isSorted());
}

TEST(ArrayTest, AssignmentCopiesCapacitySizeFlagAndElements) {
  Array<std::string> source;
  source.reallocate(8);
  source.append("c");
  source.append("a");
  source.append("b");
  Array<std::string> copy;
  copy.append("old");
  copy = source;
  // The copy takes the source's capacity of 8, not just its size, gets its own buffer and drops
  // its old element; assigning from an empty array leaves a null buffer.
  EXPECT_EQ(copy.capacity(), 8u);
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_FALSE(copy.isSorted());
  EXPECT_NE(copy.data(), source.data());
  EXPECT_EQ(copy[0], "c");
  EXPECT_EQ(copy[2], "b");

  source.sort();
  copy = source;
  EXPECT_TRUE(copy.isSorted());
  EXPECT_EQ(copy[0], "a");

  Array<std::string> unused;
  copy = unused;
  EXPECT_EQ(copy.data(), nullptr);
  EXPECT_EQ(copy.capacity(), 0u);
  EXPECT_EQ(copy.size(), 0u);
}

TEST(ArrayTest, AssignmentFromItselfKeepsTheData) {
  Array<std::string> array;
  array.append("kept");
  array.append("too");
  Array<std::string>& same = array;
  // Source and target share one buffer here, so releasing the target before copying would lose the
  // elements.
  array = same;
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(array[0], "kept");
  EXPECT_EQ(array[1], "too");
}

TEST(ArrayTest, CopyAndMoveConstruction) {
  Array<int> source = filled(6, 3);
  Array<int> copy(source);
  EXPECT_EQ(values(copy), values(source));
  EXPECT_EQ(copy.capacity(), 6u);
  Array<int> moved(std::move(copy));
  EXPECT_EQ(values(moved), (std::vector<int>{0, 1, 2}));
  // The moved-from array is left empty with a null buffer.
  EXPECT_EQ(copy.size(), 0u);
  EXPECT_EQ(copy.data(), nullptr);
}

TEST(ArrayTest, HeapSortOrdersEqualKeysAsItAlwaysHas) {
  Array<Keyed> array;
  for (Keyed k : {Keyed{'a', 2}, Keyed{'b', 1}, Keyed{'c', 2}, Keyed{'d', 1}}) array.append(k);
  array.sort();
  // The sort is not stable, and this exact order of equal keys is pinned: keys a2 b1 c2 d1 give b
  // d c a, and five equal keys give b c d e a.
  EXPECT_EQ(tags(array), "bdca");
  EXPECT_TRUE(array.isSorted());

  Array<Keyed> equal;
  for (char tag : std::string("abcde")) equal.append(Keyed{tag, 7});
  equal.sort();
  EXPECT_EQ(tags(equal), "bcdea");
}

TEST(ArrayTest, HeapSortSortsMixedInput) {
  Array<int> array;
  const int input[] = {5, -3, 9, 0, 9, 12, -3, 7, 1, 100, -50, 4};
  for (int v : input) array.append(v);
  array.sort();
  EXPECT_EQ(values(array), (std::vector<int>{-50, -3, -3, 0, 1, 4, 5, 7, 9, 9, 12, 100}));
}

TEST(ArrayTest, SortRunsOnlyAfterAnInsert) {
  Array<int> array;
  array.append(3);
  array.append(1);
  array.append(2);
  array.sort();
  EXPECT_EQ(values(array), (std::vector<int>{1, 2, 3}));

  // Writes through operator[] keep the sorted flag, so this sort does nothing and 9 stays first;
  // erase keeps the flag too, and only the insert makes sort reorder 9, 2, 5 to 2, 5, 9.
  array[0] = 9;  // not an insert: the array still counts as sorted
  array.sort();
  EXPECT_EQ(values(array), (std::vector<int>{9, 2, 3}));

  array.erase(2);
  EXPECT_TRUE(array.isSorted());
  array.sort();
  EXPECT_EQ(values(array), (std::vector<int>{9, 2}));

  array.insert(5, 2);
  EXPECT_FALSE(array.isSorted());
  array.sort();
  EXPECT_EQ(values(array), (std::vector<int>{2, 5, 9}));
}

// Lists of shared objects (children, handlers) move their elements on every insert, erase,
// sort and reallocation: no reference may be lost or taken twice on the way.
class Shared : public RefCounted {
 public:
  explicit Shared(int v) : value(v) {}
  bool operator<(const Shared& other) const { return value < other.value; }
  int value;
};

struct SharedRef {
  RefPointer<Shared> p;
  bool operator<(const SharedRef& other) const { return *p < *other.p; }
};

TEST(ArrayTest, SharedElementsKeepTheirCountsThroughEveryOperation) {
  RefPointer<Shared> objects[4];
  // adopt takes the new object's first reference, so each count starts at 1, held by objects.
  for (int i = 0; i < 4; ++i) objects[i] = RefPointer<Shared>::adopt(new Shared(3 - i));
  const auto counts = [&objects] {
    std::vector<int> result;
    for (const RefPointer<Shared>& o : objects) result.push_back(o->getRefCount());
    return result;
  };
  {
    Array<SharedRef> array;
    array.reallocate(4);
    for (int i = 0; i < 4; ++i) array.append(SharedRef{objects[i]});
    // The four appends bring each count to 2; this insert into the full array reallocates and adds
    // a third reference to objects[0]; array[2] is objects[1], so the next insert makes its count
    // 3, giving 3, 3, 2, 2.
    array.insert(SharedRef{objects[0]}, 1);  // the same object twice, across a reallocation
    array.insert(array[2], 0);
    EXPECT_EQ(counts(), (std::vector<int>{3, 3, 2, 2}));
    // Sorting by value, where objects[i] has value 3 - i, only moves references, so the counts
    // stay.
    array.sort();
    std::vector<int> order;
    for (const SharedRef& r : array) order.push_back(r.p->value);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 2, 3, 3}));
    EXPECT_EQ(counts(), (std::vector<int>{3, 3, 2, 2}));
    Array<SharedRef> copy;
    // The copy adds one reference per element: objects[0] and objects[1] appear twice, the others
    // once, giving 5, 5, 3, 3.
    copy = array;
    EXPECT_EQ(counts(), (std::vector<int>{5, 5, 3, 3}));
    copy.erase(0);
    // erase(0) drops the copy's objects[3]; shrinking to 2 keeps objects[2] and one objects[1],
    // dropping the other objects[1] and both objects[0], giving 3, 4, 3, 2.
    copy.reallocate(2);
    EXPECT_EQ(counts(), (std::vector<int>{3, 4, 3, 2}));
  }
  // Both arrays are destroyed at the end of the block, returning every count to the 1 held by
  // objects.
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace yvo
