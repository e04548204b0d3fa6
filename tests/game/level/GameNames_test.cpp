/*
 * Tests the game's name and value lookups: client color names and ARGB values by index, wish-list
 * filter names and their parse back from text, and which item kinds a hero fetches. Each table in
 * the test is checked entry by entry. Indexes outside a table give empty strings, except color
 * values, which come from the engine's shared twister. That random test reseeds the shared
 * generator twice so the expected draws and the function's draws line up; anything else drawing in
 * between would shift them.
 */
#include "game/level/GameNames.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"

namespace plimova {
namespace {

// One row per client color index, pairing the expected name with the expected ARGB value.
struct ColorCase {
  int32_t index;
  const char* name;
  uint32_t argb;
};

const ColorCase kColors[] = {
    {0, "Neutral", 0x00FFFFFF}, {1, "Blue", 0xFF0068F5},    {2, "Red", 0xFFF50000},
    {3, "Green", 0xFF22CD00},   {4, "Magenta", 0xFFC200EB}, {5, "Yellow", 0xFF00C4D0},
};

TEST(GameNamesTest, ClientColorsHaveTheirNamesAndValues) {
  for (const ColorCase& c : kColors) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(clientColorName(c.index), yvo::String(c.name));
    EXPECT_EQ(clientColorValue(c.index), c.argb);
  }
}

TEST(GameNamesTest, ColorNameOutsideTheTableIsEmpty) {
  // Both sides of the table are covered: the first index past the end, a far one, and a negative
  // one.
  for (int32_t index : {6, 100, -1}) {
    EXPECT_EQ(clientColorName(index), yvo::String()) << index;
  }
}

TEST(GameNamesTest, ColorValueOutsideTheTableDrawsFromTheSharedTwister) {
  yvo::CRandom* random = yvo::CEngineServices::getInstance()->getRandom();
  // The same seed replays the draws: each value is the table entry of twister output mod 6.
  random->seed(1234);
  std::vector<uint32_t> expected;
  for (int i = 0; i < 64; ++i) expected.push_back(kColors[random->nextTwister() % 6].argb);
  random->seed(1234);
  std::set<uint32_t> seen;
  for (int i = 0; i < 64; ++i) {
    // Alternating an index above the table with one below it shows both directions draw, one draw
    // per call.
    uint32_t value = clientColorValue(i % 2 ? 6 : -3);
    EXPECT_EQ(value, expected[i]) << i;
    seen.insert(value);
  }
  // Sixty-four draws are enough to reach all six entries, so index 0 is a possible random result
  // too.
  EXPECT_EQ(seen.size(), 6u);  // neutral included
}

TEST(GameNamesTest, WishListFiltersRoundTripByName) {
  const char16_t* names[] = {u"Sequental", u"Any", u"Any1", u"Any2", u"Any3"};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(wishListFilterName(i), yvo::WString(names[i]));
    // The parse must invert the name lookup for every valid index.
    EXPECT_EQ(wishListFilterFromName(yvo::WString(names[i])), i);
  }
}

TEST(GameNamesTest, UnknownFilterTextsAreSequential) {
  // Matching is exact: case and surrounding text count.
  for (const char16_t* text : {u"", u"Sequential", u"any", u"Any4", u"Any1 "}) {
    EXPECT_EQ(wishListFilterFromName(yvo::WString(text)), kWishListFilterSequental);
  }
}

TEST(GameNamesTest, FilterNameOutsideTheTableIsEmpty) {
  for (int32_t index : {5, -1}) {
    EXPECT_EQ(wishListFilterName(index), yvo::WString()) << index;
  }
}

TEST(GameNamesTest, HeroFetchesHandItemsAndClubEffectsOnly) {
  for (int32_t kind = -1; kind <= 8; ++kind) {
    // From -1 through 8, only kinds 1, 3, 4 and 5 are expected to be true, including both
    // neighbours of that range.
    const bool expected = kind == 1 || kind == 3 || kind == 4 || kind == 5;
    EXPECT_EQ(isHeroItemKind(kind), expected) << kind;
  }
}

}  // namespace
}  // namespace plimova
