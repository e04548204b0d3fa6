#pragma once

#include <cstdint>

#include "game/widgets/GShellServices.h"

namespace plimova {

class GApplication;

// The shell services of a running application: the level and the extras reach the debug
// mode, the awards, music ducking and the layout through these.
class GApplicationShellServices : public GShellServices {
 public:
  explicit GApplicationShellServices(GApplication& application) : application_(application) {}

  bool isDebugMode() const override;
  bool updateAchievement(int32_t index, int32_t value) override;
  void duckMusic(bool restore) override;
  yvo::Vector2d screenToDesign(const yvo::Vector2d& screenPoint) const override;

 private:
  GApplication& application_;
};

}  // namespace plimova
