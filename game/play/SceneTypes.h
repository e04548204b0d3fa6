#pragma once

#include <cstdint>

namespace plimova {

// The type ids of the scenes the play's end screens and menu switch to.
inline constexpr int32_t kMainMenuSceneType = 1103;
inline constexpr int32_t kMapSceneType = 1108;
inline constexpr int32_t kLoadingLevelSceneType = 1111;

}  // namespace plimova
