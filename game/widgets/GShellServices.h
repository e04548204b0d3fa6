#pragma once

#include <cstdint>

#include "engine/foundation/Vector2d.h"

namespace plimova {

// What the level's objects need of the game shell: the developer-mode flag, the awards
// record, music ducking and the screen-to-design mapping. The level and the extras call the
// shell only through this object, so they run without an application; the application
// installs its own services when it starts. The defaults are those of a game without a shell.
class GShellServices {
 public:
  virtual ~GShellServices() = default;

  // True once the developer access code has been typed (walk-grid editor keys and the like).
  virtual bool isDebugMode() const { return false; }
  // Updates one award counter; true when this call unlocked the award.
  virtual bool updateAchievement(int32_t index, int32_t value) {
    (void)index;
    (void)value;
    return false;
  }
  // Fades the music down while a level effect cue plays (restore false) or back (true).
  virtual void duckMusic(bool restore) { (void)restore; }
  // A point of the window in the 1024 x 768 design area.
  virtual yvo::Vector2d screenToDesign(const yvo::Vector2d& screenPoint) const {
    return screenPoint;
  }

  // The installed services, or the defaults when none is installed.
  static GShellServices& get();
  // Installs services (not owned; they must outlive their use); null restores the defaults.
  static void install(GShellServices* services);
};

}  // namespace plimova
