#pragma once

#include "game/app/GameClassTable.h"

namespace plimova {

// The scenes the application registers before anything is loaded.
GameClassTable getStartupGameClasses();
// The classes the intro's first loading step registers.
GameClassTable getLoadedGameClasses();

}  // namespace plimova
