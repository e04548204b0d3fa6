#pragma once

#include "engine/foundation/Vector3d.h"

namespace plimova {

// One pointing arrow of a tutorial hint: where it stands and its turn (z in degrees).
struct GTutorialArrow {
  yvo::Vector3d position;
  yvo::Vector3d rotation;
};

}  // namespace plimova
