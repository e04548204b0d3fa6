#include "game/widgets/SectorAngles.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"

namespace plimova {

namespace {

struct SineTable {
  SineTable() {
    for (int i = 0; i < 360; ++i) {
      values[i] =
          static_cast<float>(std::sin(static_cast<double>(i) * 3.14159265358979323846 / 180.0));
    }
  }
  float values[360];
};

}  // namespace

float sectorSine(float degrees) {
  static const SineTable* table = new SineTable();
  // Angles come from scene files: a huge one must still land inside the table.
  int32_t whole = yvo::saturateToInt(static_cast<double>(degrees)) % 360;
  if (whole < 0) whole += 360;
  return table->values[whole];
}

}  // namespace plimova
