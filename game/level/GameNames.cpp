/*
 * Maps client colour and wish-list filter indexes to names and colour values, and filter names
 * back to indexes. The name tables are built once on first use and indexed by the header's enum
 * values, so their order must match ClientColor and WishListFilter.
 */
#include "game/level/GameNames.h"

#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"

namespace plimova {

namespace {

constexpr int32_t kColorCount = 6;
constexpr int32_t kFilterCount = 5;

const yvo::String* colorNames() {
  static const yvo::String* names =
      new yvo::String[kColorCount]{"Neutral", "Blue", "Red", "Green", "Magenta", "Yellow"};
  return names;
}

const yvo::WString* filterNames() {
  static const yvo::WString* names = new yvo::WString[kFilterCount]{
      yvo::WString(u"Sequental"), yvo::WString(u"Any"), yvo::WString(u"Any1"),
      yvo::WString(u"Any2"), yvo::WString(u"Any3")};
  return names;
}

// Parallel to colorNames: the same index gives a colour's name and its value.
constexpr uint32_t kColorValues[kColorCount] = {0x00FFFFFF, 0xFF0068F5, 0xFFF50000,
                                                0xFF22CD00, 0xFFC200EB, 0xFF00C4D0};

}  // namespace

yvo::String clientColorName(int32_t index) {
  // Negative indexes are as far outside the table as large ones.
  if (index < 0 || index >= kColorCount) return yvo::String();
  return colorNames()[index];
}

uint32_t clientColorValue(int32_t index) {
  if (index < 0 || index >= kColorCount) {
    // The draw covers all six entries.
    index = static_cast<int32_t>(yvo::CEngineServices::getInstance()->getRandom()->nextTwister() %
                                 kColorCount);
  }
  return kColorValues[index];
}

int32_t wishListFilterFromName(const yvo::WString& text) {
  for (int32_t i = 0; i < kFilterCount; ++i) {
    // Needs an exact match with the table's spelling; the first match wins.
    if (filterNames()[i] == text) return i;
  }
  return kWishListFilterSequental;
}

yvo::WString wishListFilterName(int32_t index) {
  if (index < 0 || index >= kFilterCount) return yvo::WString();
  return filterNames()[index];
}

bool isHeroItemKind(int32_t itemKind) {
  return itemKind == 1 || itemKind == 3 || itemKind == 4 || itemKind == 5;
}

}  // namespace plimova
