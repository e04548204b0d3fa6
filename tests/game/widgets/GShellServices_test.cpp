/*
 * Checks the hook through which level code reaches the shell. With nothing installed,
 * GShellServices::get() answers false for debug mode and achievements, ignores music ducking and
 * returns screen points unchanged. After install(&shell), every call goes to the installed object
 * until install(nullptr) brings the defaults back. The recording subclass keeps each achievement
 * update and duck request in call order, so the test can compare the whole sequence afterwards.
 */
#include "game/widgets/GShellServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace plimova {
namespace {

// Services that record what the level asked of the shell.
class RecordingShell : public GShellServices {
 public:
  bool isDebugMode() const override { return true; }
  // Every call is recorded, but only index 13 answers true, so a passed-through result can be told
  // apart from the default's false.
  bool updateAchievement(int32_t index, int32_t value) override {
    updates.push_back({index, value});
    return index == 13;
  }
  void duckMusic(bool restore) override { ducks.push_back(restore); }
  // Halving both coordinates makes a forwarded conversion visibly different from the default
  // identity.
  yvo::Vector2d screenToDesign(const yvo::Vector2d& point) const override {
    return yvo::Vector2d(point.x * 0.5f, point.y * 0.5f);
  }

  std::vector<std::pair<int32_t, int32_t>> updates;
  std::vector<bool> ducks;
};

TEST(GShellServicesTest, WithoutAShellTheDefaultsAnswer) {
  GShellServices& services = GShellServices::get();
  EXPECT_FALSE(services.isDebugMode());
  // Even index 13 is refused here, which shows that no recording shell is in place.
  EXPECT_FALSE(services.updateAchievement(13, 1));
  services.duckMusic(false);
  const yvo::Vector2d point = services.screenToDesign(yvo::Vector2d(640.0f, 480.0f));
  EXPECT_EQ(point, yvo::Vector2d(640.0f, 480.0f));
}

TEST(GShellServicesTest, InstalledServicesAnswerUntilUninstalled) {
  RecordingShell shell;
  GShellServices::install(&shell);
  EXPECT_EQ(&GShellServices::get(), &shell);
  EXPECT_TRUE(GShellServices::get().isDebugMode());
  EXPECT_TRUE(GShellServices::get().updateAchievement(13, 1));
  EXPECT_FALSE(GShellServices::get().updateAchievement(6, 4));
  GShellServices::get().duckMusic(false);
  GShellServices::get().duckMusic(true);
  EXPECT_EQ(GShellServices::get().screenToDesign(yvo::Vector2d(100.0f, 50.0f)),
            yvo::Vector2d(50.0f, 25.0f));
  // Both calls were kept in order, including the refused one for index 6.
  EXPECT_EQ(shell.updates, (std::vector<std::pair<int32_t, int32_t>>{{13, 1}, {6, 4}}));
  EXPECT_EQ(shell.ducks, (std::vector<bool>{false, true}));

  // Uninstalling before the shell on the stack goes out of scope keeps get() from handing out a
  // destroyed object to later tests.
  GShellServices::install(nullptr);
  EXPECT_NE(&GShellServices::get(), &shell);
  EXPECT_FALSE(GShellServices::get().isDebugMode());
}

}  // namespace
}  // namespace plimova
