/*
 * Passes the level's and extras' shell requests on to the running application. Debug mode and
 * music ducking go straight through, awards go to its achievements, and 2D points are widened to
 * 3D for the layout conversion.
 */
#include "game/app/GApplicationShellServices.h"

#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"

namespace plimova {

bool GApplicationShellServices::isDebugMode() const {
  return GApplication::isDebugMode();
}

bool GApplicationShellServices::updateAchievement(int32_t index, int32_t value) {
  GAchievements* achievements = application_.getAchievements();
  // False when the application has no achievements or the update fails.
  return achievements && achievements->update(index, value);
}

void GApplicationShellServices::duckMusic(bool restore) {
  application_.duckMusic(restore);
}

yvo::Vector2d GApplicationShellServices::screenToDesign(const yvo::Vector2d& screenPoint) const {
  const yvo::Vector3d design =
      application_.screenToDesign(yvo::Vector3d(screenPoint.x, screenPoint.y, 0.0f));
  return yvo::Vector2d(design.x, design.y);
}

}  // namespace plimova
