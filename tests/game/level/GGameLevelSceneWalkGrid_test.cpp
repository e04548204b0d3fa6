/*
 * Checks how GGameLevelScene reads, stamps, searches and saves its walk grid. Each test builds a
 * LevelRig and gives it a wgrid.bin image made with WalkGridBytes, then inspects the level. The
 * image holds a header with cell size, width and height, then a counted reserved list, then
 * counted named areas, each with counted entries. Tests call loadWalkGrid, bindChildren and
 * stampWalkAreas in that order. findPath and searchPath then read whatever grid stamping left. The
 * fixture near the end runs the save path against a real files manager in a temporary working
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/files/CFilesManager.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "tests/game/level/LevelTesting.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::LevelRig;
using testing::nameId;
using testing::WalkGridBytes;
using yvo::testing_images::quietly;

// Exact float equality, so expected path points must match the returned values to the bit.
struct Point {
  float x;
  float y;
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// Lets gtest print a Point as "(x, y)" in failure messages.
std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// Runs findPath between two points and copies the result into a std::vector, so a whole path
// compares in one EXPECT_EQ. The list runs from the destination back to the start, as the
// straight-walk cases show with {121, 59} before {5, 45}.
std::vector<Point> pathOf(GGameLevelScene& level, Point from, Point to, bool diagonal) {
  yvo::Array<yvo::Vector2d> path;
  level.findPath(yvo::Vector2d(from.x, from.y), yvo::Vector2d(to.x, to.y), path, diagonal);
  std::vector<Point> points;
  for (const yvo::Vector2d& p : path) points.push_back({p.x, p.y});
  return points;
}

// Adds every cell weight. A sum of 0 shows nothing was stamped, and a sum equal to one entry's
// weight shows exactly one cell was written.
int32_t weightSum(const WalkGrid& grid) {
  int32_t sum = 0;
  for (int32_t x = 0; x < grid.getWidth(); ++x) {
    for (int32_t y = 0; y < grid.getHeight(); ++y)
      sum += static_cast<int32_t>(grid.getWeight(x, y));
  }
  return sum;
}

// A level never loaded has cell size 0 and no weights, and findPath then gives only the two exact
// end points, destination first.
TEST(GGameLevelSceneWalkGridTest, ANewLevelHasNoGridAndWalksStraight) {
  LevelRig rig;
  EXPECT_EQ(rig.level->getCellSize(), 0);
  EXPECT_FALSE(rig.level->getWalkGrid().hasWeights());
  EXPECT_EQ(pathOf(*rig.level, {5, 45}, {121, 59}, true), (std::vector<Point>{{121, 59}, {5, 45}}));
}

// A failed load still opens the folder path joined with "wgrid.bin". Afterwards the level reports
// a 20-unit cell and a 52 by 39 grid, unlike the cell size 0 of a level never loaded.
TEST(GGameLevelSceneWalkGridTest, AMissingFileLeavesTheDefaultGrid) {
  LevelRig rig;
  EXPECT_FALSE(rig.level->loadWalkGrid(u"levels/setting9/"));
  EXPECT_EQ(rig.files->opened.back(), "levels/setting9/wgrid.bin");
  EXPECT_EQ(rig.level->getCellSize(), 20);
  EXPECT_EQ(rig.level->getWalkGrid().getWidth(), 52);
  EXPECT_EQ(rig.level->getWalkGrid().getHeight(), 39);
}

TEST(GGameLevelSceneWalkGridTest, AFileOfSizesOnlyGivesAnAllZeroGrid) {
  LevelRig rig;
  // Two zero counts after the header: no reserved values and no areas.
  rig.putGrid("levels/setting2/", WalkGridBytes().header(20, 52, 39).i32(0).i32(0).text);
  EXPECT_TRUE(rig.level->loadWalkGrid(u"levels/setting2/"));
  EXPECT_EQ(rig.level->getWalkGrid().getWidth(), 52);
  EXPECT_EQ(rig.level->getWalkGrid().getHeight(), 39);
  EXPECT_EQ(weightSum(rig.level->getWalkGrid()), 0);
  EXPECT_TRUE(rig.level->getWalkAreas().empty());
}

TEST(GGameLevelSceneWalkGridTest, AGridSizeOutOfRangeIsRefusedWithALogLine) {
  LevelRig rig;
  // A width of 300 gets the whole file refused. The file's cell size 16 is not taken either, and
  // the 20 and 52 by 39 values checked below remain.
  rig.putGrid("levels/setting2/", WalkGridBytes().header(16, 300, 39).i32(0).i32(0).text);
  bool loaded = true;
  const std::string log = quietly([&] { loaded = rig.level->loadWalkGrid(u"levels/setting2/"); });
  EXPECT_FALSE(loaded);
  EXPECT_NE(log.find("GGameLevelScene::loadWalkGrid: levels/setting2/wgrid.bin refused, grid size "
                     "out of range"),
            std::string::npos)
      << log;
  EXPECT_EQ(rig.level->getCellSize(), 20);
  EXPECT_EQ(rig.level->getWalkGrid().getWidth(), 52);
  EXPECT_EQ(rig.level->getWalkGrid().getHeight(), 39);
}

TEST(GGameLevelSceneWalkGridTest, ATruncatedFileKeepsWhatWasReadWithALogLine) {
  LevelRig rig;
  // Reserved count 2 with both values present, then an area count of 1 with no area after it. The
  // load still succeeds, keeps the header and both reserved values, and adds no area for the
  // unreadable name.
  rig.putGrid("levels/setting2/",
              WalkGridBytes().header(16, 10, 8).i32(2).i32(7).i32(0x7FFFFFFF).i32(1).text);
  bool loaded = false;
  const std::string log = quietly([&] { loaded = rig.level->loadWalkGrid(u"levels/setting2/"); });
  EXPECT_TRUE(loaded);
  EXPECT_NE(log.find("GGameLevelScene::loadWalkGrid: levels/setting2/wgrid.bin is truncated"),
            std::string::npos)
      << log;
  EXPECT_EQ(rig.level->getCellSize(), 16);
  EXPECT_EQ(rig.level->getWalkGrid().getWidth(), 10);
  EXPECT_EQ(rig.level->getReservedList().size(), 2u);
  EXPECT_TRUE(rig.level->getWalkAreas().empty());
}

TEST(GGameLevelSceneWalkGridTest, EachReadReplacesTheAreasAndReservedList) {
  LevelRig rig;
  // Reserved count 1 with one value, then one area "ReadTwice" with one entry. Reading it twice
  // must not double either list.
  const std::string bytes = WalkGridBytes()
                                .header(20, 8, 6)
                                .i32(1)
                                .i32(4)
                                .i32(1)
                                .name("ReadTwice")
                                .i32(1)
                                .i32(0x101)
                                .text;
  rig.putGrid("levels/setting1/", bytes);
  ASSERT_TRUE(rig.level->loadWalkGrid(u"levels/setting1/"));
  ASSERT_TRUE(rig.level->loadWalkGrid(u"levels/setting1/"));
  EXPECT_EQ(rig.level->getReservedList().size(), 1u);
  ASSERT_EQ(rig.level->getWalkAreas().size(), 1u);
  EXPECT_EQ(rig.level->findWalkArea(nameId("ReadTwice")).entries.size(), 1u);
}

TEST(GGameLevelSceneWalkGridTest, StampingPutsEachLocationsAreaAtItsCell) {
  LevelRig rig;
  // No reserved values and one area with two entries. The second entry's offset of 60 cells lands
  // past the 52-cell width.
  const std::string bytes = WalkGridBytes()
                                .header(20, 52, 39)
                                .i32(0)
                                .i32(1)
                                .name("Stamp_Pad")
                                .i32(2)
                                .i32(WalkArea::makeEntry(-1, 2, 200))
                                .i32(WalkArea::makeEntry(60, 0, 99))  // outside: ignored
                                .text;
  rig.putGrid("levels/setting1/", bytes);
  ASSERT_TRUE(rig.level->loadWalkGrid(u"levels/setting1/"));
  // 205 / 20 and 219 / 20 truncate to cell (10, 10), so the entry offset (-1, 2) writes weight 200
  // at cell (9, 12).
  rig.addLocation(205.0f, 219.0f, "Stamp_Pad");     // cell (10, 10)
  rig.addLocation(500.0f, 500.0f, "Stamp_NoArea");  // gets an empty area
  rig.level->bindChildren();
  rig.level->stampWalkAreas();
  EXPECT_EQ(rig.level->getWalkGrid().getWeight(9, 12), 200u);
  // A sum of exactly 200 shows the off-grid entry wrote nothing.
  EXPECT_EQ(weightSum(rig.level->getWalkGrid()), 200);
  // Two areas: the loaded one plus an empty one made for the location that had none.
  EXPECT_EQ(rig.level->getWalkAreas().size(), 2u);
  EXPECT_TRUE(rig.level->findWalkArea(nameId("Stamp_NoArea")).entries.empty());

  // Restamping starts from a clean grid: a moved location leaves nothing behind.
  rig.level->getLocations()[0]->setPosition(yvo::Vector3d(405.0f, 219.0f, 0.0f));
  rig.level->stampWalkAreas();
  // At x 405 the location sits in cell (20, 10), so the same offset now hits (19, 12) and the old
  // cell reads 0 again.
  EXPECT_EQ(rig.level->getWalkGrid().getWeight(9, 12), 0u);
  EXPECT_EQ(rig.level->getWalkGrid().getWeight(19, 12), 200u);
}

TEST(GGameLevelSceneWalkGridTest, LaterLocationsOverwriteEarlierOnes) {
  LevelRig rig;
  // A 10 by 10 grid of 20-unit cells with no reserved values. Two areas aim their entries at the
  // same cell from neighbouring locations: (2, 2) plus (1, 0), and (3, 2) plus (0, 0).
  const std::string bytes = WalkGridBytes()
                                .header(20, 10, 10)
                                .i32(0)
                                .i32(2)
                                .name("Over_A")
                                .i32(1)
                                .i32(WalkArea::makeEntry(1, 0, 50))
                                .name("Over_B")
                                .i32(1)
                                .i32(WalkArea::makeEntry(0, 0, 7))
                                .text;
  rig.putGrid("levels/setting1/", bytes);
  ASSERT_TRUE(rig.level->loadWalkGrid(u"levels/setting1/"));
  rig.addLocation(40.0f, 40.0f, "Over_A");  // writes (3, 2)
  rig.addLocation(60.0f, 40.0f, "Over_B");  // writes (3, 2) after it
  rig.level->bindChildren();
  rig.level->stampWalkAreas();
  // The result is 7 rather than 50 or 57, so stamping overwrites in location order instead of
  // adding or keeping the larger weight.
  EXPECT_EQ(rig.level->getWalkGrid().getWeight(3, 2), 7u);
}

TEST(GGameLevelSceneWalkGridTest, ACellSizeOfZeroOrBelowStampsNothingAndWalksStraight) {
  // Both a zero and a negative cell size still load. Stamping then writes nothing, and findPath
  // falls back to the straight two-point path.
  for (int32_t cellSize : {0, -20}) {
    SCOPED_TRACE(cellSize);
    LevelRig rig;
    rig.putGrid("levels/setting1/", WalkGridBytes()
                                        .header(cellSize, 8, 6)
                                        .i32(0)
                                        .i32(1)
                                        .name("Zero_Pad")
                                        .i32(1)
                                        .i32(WalkArea::makeEntry(0, 0, 200))
                                        .text);
    ASSERT_TRUE(rig.level->loadWalkGrid(u"levels/setting1/"));
    rig.addLocation(30.0f, 30.0f, "Zero_Pad");
    rig.level->bindChildren();
    rig.level->stampWalkAreas();
    EXPECT_EQ(weightSum(rig.level->getWalkGrid()), 0);
    EXPECT_EQ(pathOf(*rig.level, {5, 45}, {121, 59}, true),
              (std::vector<Point>{{121, 59}, {5, 45}}));
  }
}

TEST(GGameLevelSceneWalkGridTest, PathsRunThroughCellCentresWithExactEnds) {
  LevelRig rig;
  rig.loadWallGrid();
  EXPECT_EQ(rig.level->getWalkGrid().getWeight(3, 4), 200u);
  // The middle points (90, 90) and (70, 110) are cell centres, while the first and last points are
  // the exact requested ones.
  EXPECT_EQ(pathOf(*rig.level, {5, 45}, {121, 59}, true),
            (std::vector<Point>{{121, 59}, {90, 90}, {70, 110}, {5, 45}}));
  // Adjacent cells: only the two exact points.
  EXPECT_EQ(pathOf(*rig.level, {5, 45}, {25, 65}, true), (std::vector<Point>{{25, 65}, {5, 45}}));
}

TEST(GGameLevelSceneWalkGridTest, PathsThatCannotBeFoundAppendNothing) {
  struct Case {
    const char* what;
    Point from;
    Point to;
  };
  // Each case puts one end where findPath gives up: both ends in one cell, or one end in a cell
  // left of, above, right of or below the grid.
  const Case cases[] = {
      {"same cell", {5, 45}, {15, 55}},
      {"a cell left of the grid", {-25, 45}, {121, 59}},
      {"a cell above the grid", {5, 45}, {121, -21}},
      {"beyond the width", {5, 45}, {165, 59}},
      {"beyond the height", {5, 125}, {121, 59}},
  };
  LevelRig rig;
  rig.loadWallGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty result means findPath appended nothing at all, not even the two end points.
    EXPECT_TRUE(pathOf(*rig.level, c.from, c.to, true).empty());
  }
  // Points less than a cell outside truncate into the grid.
  EXPECT_FALSE(pathOf(*rig.level, {-5, 45}, {121, 59}, true).empty());
}

TEST(GGameLevelSceneWalkGridTest, SearchPathSmoothsOnlyWithDiagonalSteps) {
  LevelRig rig;
  rig.loadWallGrid();
  yvo::Array<WalkCell> cells;
  // searchPath takes cell indices. With diagonal steps the route between cells (0, 2) and (6, 2)
  // comes back smoothed to 4 cells; without them all 12 cells walked are kept.
  ASSERT_TRUE(rig.level->searchPath(0, 2, 6, 2, cells, true));
  EXPECT_EQ(cells.size(), 4u);
  ASSERT_TRUE(rig.level->searchPath(0, 2, 6, 2, cells, false));
  EXPECT_EQ(cells.size(), 12u);
  // Start equal to end fails and also empties the output array, which still held the 12 cells of
  // the previous call.
  EXPECT_FALSE(rig.level->searchPath(0, 2, 0, 2, cells, false));
  EXPECT_TRUE(cells.empty());
}

// Runs in a temporary working folder with a real files manager, as the editor's save does.
class WalkGridOnDisk : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name so that separate runs and tests get
  // separate folders. The working folder is switched there because the level is given relative
  // "levels/..." paths and the save writes under "assets/...".
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() /
              ("walk_grid_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "levels" / "setting3");
    std::filesystem::create_directories(folder_ / "assets" / "levels" / "setting3");
    std::filesystem::current_path(folder_);
  }
  // The previous working folder is restored before the removal, so the folder being deleted is no
  // longer the current one.
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Reads the whole file as raw bytes for an exact comparison; a file that cannot be opened gives
  // an empty string.
  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(WalkGridOnDisk, F2WritesTheSettingsFileIntoTheAssetsFolderByteForByte) {
  // Two reserved values, one negative, and an area with two entries, so the round trip covers
  // every section of the image.
  const std::string bytes = WalkGridBytes()
                                .header(20, 52, 39)
                                .i32(2)
                                .i32(11)
                                .i32(-3)
                                .i32(1)
                                .name("Disk_Pad")
                                .i32(2)
                                .i32(WalkArea::makeEntry(-1, 2, 200))
                                .i32(WalkArea::makeEntry(0, 0, 255))
                                .text;
  {
    std::ofstream out(folder_ / "levels" / "setting3" / "wgrid.bin", std::ios::binary);
    out << bytes;
  }
  testing::DebugShell shell;
  auto files = yvo::RefPointer<yvo::CFilesManager>::adopt(new yvo::CFilesManager());
  auto content =
      yvo::RefPointer<yvo::CContentManager>::adopt(new yvo::CContentManager(nullptr, files.get()));
  auto level = yvo::RefPointer<GGameLevelScene>::adopt(
      new GGameLevelScene(yvo::NodeCreationContext(content.get(), -1)));
  auto config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
  // The save builds its path "assets/levels/setting3/" from this index.
  config->settingIndex = 3;
  level->setLevelConfig(config.get());
  ASSERT_TRUE(level->loadWalkGrid(u"levels/setting3/"));

  const std::filesystem::path written = folder_ / "assets" / "levels" / "setting3" / "wgrid.bin";
  // Outside the editor F2 does nothing.
  yvo::testing::sendKeyUp(level.get(), 0x71);
  EXPECT_FALSE(std::filesystem::exists(written));
  shell.debug = true;
  // F1 turns the editor on. The F2 that follows writes the file, yet the key is still reported as
  // not handled.
  yvo::testing::sendKeyUp(level.get(), 0x70);
  EXPECT_FALSE(yvo::testing::sendKeyUp(level.get(), 0x71));
  ASSERT_TRUE(std::filesystem::exists(written));
  // Byte-for-byte equality shows the write puts out exactly the header, reserved list and areas
  // that were read.
  EXPECT_EQ(readFile(written), bytes);
}

TEST_F(WalkGridOnDisk, ASaveThatCannotBeCreatedIsLoggedAndChangesNothing) {
  // With the assets folder gone the save has no folder to create its file in.
  std::filesystem::remove_all(folder_ / "assets");
  auto files = yvo::RefPointer<yvo::CFilesManager>::adopt(new yvo::CFilesManager());
  auto content =
      yvo::RefPointer<yvo::CContentManager>::adopt(new yvo::CContentManager(nullptr, files.get()));
  auto level = yvo::RefPointer<GGameLevelScene>::adopt(
      new GGameLevelScene(yvo::NodeCreationContext(content.get(), -1)));
  // Without a level config the write only logs a line naming writeWalkGrid.
  const std::string noLevel = quietly([&] { level->writeWalkGrid(); });
  EXPECT_NE(noLevel.find("GGameLevelScene::writeWalkGrid"), std::string::npos) << noLevel;
  auto config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
  config->settingIndex = 3;
  level->setLevelConfig(config.get());
  const std::string log = quietly([&] { level->writeWalkGrid(); });
  EXPECT_NE(log.find("GGameLevelScene::writeWalkGrid: cannot create "
                     "assets/levels/setting3/wgrid.bin"),
            std::string::npos)
      << log;
  // The failed save leaves no folders behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "assets"));
}

}  // namespace
}  // namespace plimova
