#pragma once

#include <cstdint>

#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace plimova {

enum ClientColor : int32_t {
  kClientColorNeutral = 0,
  kClientColorBlue = 1,
  kClientColorRed = 2,
  kClientColorGreen = 3,
  kClientColorMagenta = 4,
  kClientColorYellow = 5,
};

enum WishListFilter : int32_t {
  kWishListFilterSequental = 0,
  kWishListFilterAny = 1,
  kWishListFilterAny1 = 2,
  kWishListFilterAny2 = 3,
  kWishListFilterAny3 = 4,
};

// The colour's name; empty outside the table.
yvo::String clientColorName(int32_t index);

// The colour's ARGB value. Outside the table a colour is drawn from the engine's shared
// generator (neutral included).
uint32_t clientColorValue(int32_t index);

// The filter named by the text; the sequential filter when no name matches.
int32_t wishListFilterFromName(const yvo::WString& text);

// The filter's name; empty outside the table.
yvo::WString wishListFilterName(int32_t index);

// Whether the heroine fetches items of this kind herself.
bool isHeroItemKind(int32_t itemKind);

}  // namespace plimova
