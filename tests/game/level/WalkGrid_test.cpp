#include "game/level/WalkGrid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace plimova {

std::ostream& operator<<(std::ostream& out, const WalkCell& cell) {
  return out << "(" << cell.x << ", " << cell.y << ")";
}

namespace {

using Cells = std::vector<WalkCell>;

Cells cellsOf(const yvo::Array<WalkCell>& path) {
  return Cells(path.begin(), path.end());
}

// The 8 x 6 grid of the path examples, all weights 0.
WalkGrid openGrid() {
  WalkGrid grid;
  grid.resize(8, 6);
  return grid;
}

// The same grid with a wall of weight 200 at x = 3 from y = 0 to 4; only row 5 is free.
WalkGrid wallGrid() {
  WalkGrid grid = openGrid();
  for (int32_t y = 0; y <= 4; ++y) grid.setWeight(3, y, 200);
  return grid;
}

Cells searched(WalkGrid& grid, WalkCell from, WalkCell to, bool diagonal) {
  yvo::Array<WalkCell> path;
  EXPECT_TRUE(grid.search(from, to, diagonal, path));
  return cellsOf(path);
}

Cells smoothed(const WalkGrid& grid, const Cells& cells) {
  yvo::Array<WalkCell> path;
  for (const WalkCell& cell : cells) path.append(cell);
  grid.smooth(path);
  return cellsOf(path);
}

TEST(WalkGridTest, ResizeGivesAnAllZeroGridOfTheSize) {
  WalkGrid grid;
  EXPECT_FALSE(grid.hasWeights());
  grid.resize(52, 39);
  EXPECT_EQ(grid.getWidth(), 52);
  EXPECT_EQ(grid.getHeight(), 39);
  EXPECT_TRUE(grid.hasWeights());
  grid.setWeight(51, 38, 7);
  EXPECT_EQ(grid.getWeight(51, 38), 7u);
  grid.resize(52, 39);
  EXPECT_EQ(grid.getWeight(51, 38), 0u);
  grid.resize(-3, 5);
  EXPECT_EQ(grid.getWidth(), 0);
  EXPECT_FALSE(grid.hasWeights());
}

TEST(WalkGridTest, WeightsKeepTheLowByteAndIgnoreCellsOutside) {
  WalkGrid grid = openGrid();
  grid.setWeight(2, 3, 0x1FF);
  EXPECT_EQ(grid.getWeight(2, 3), 0xFFu);
  grid.setWeight(-1, 0, 9);
  grid.setWeight(8, 0, 9);
  grid.setWeight(0, 6, 9);
  EXPECT_EQ(grid.getWeight(-1, 0), 0u);
  EXPECT_EQ(grid.getWeight(8, 0), 0u);
  EXPECT_EQ(grid.getWeight(7, 5), 0u);
  grid.clearWeights();
  EXPECT_EQ(grid.getWeight(2, 3), 0u);
}

TEST(WalkGridTest, StampingWritesEachEntryAtItsOffsetInsideTheGrid) {
  WalkGrid grid;
  grid.resize(52, 39);
  WalkArea area;
  area.entries.append(WalkArea::makeEntry(-1, 2, 200));
  area.entries.append(0xFF000000u | WalkArea::makeEntry(1, -1, 30));  // top byte ignored
  area.entries.append(WalkArea::makeEntry(-11, 0, 99));               // left of the grid
  area.entries.append(WalkArea::makeEntry(42, 0, 99));                // right of the grid
  area.entries.append(WalkArea::makeEntry(0, 29, 99));                // below the grid
  grid.stamp(area, 10, 10);
  EXPECT_EQ(grid.getWeight(9, 12), 200u);
  EXPECT_EQ(grid.getWeight(11, 9), 30u);
  uint32_t stamped = 0;
  for (int32_t x = 0; x < 52; ++x) {
    for (int32_t y = 0; y < 39; ++y) stamped += grid.getWeight(x, y) != 0 ? 1 : 0;
  }
  EXPECT_EQ(stamped, 2u);
  // A later footprint overwrites an earlier one where they overlap.
  WalkArea later;
  later.entries.append(WalkArea::makeEntry(0, 0, 5));
  grid.stamp(later, 9, 12);
  EXPECT_EQ(grid.getWeight(9, 12), 5u);
}

TEST(WalkGridTest, AreaEntriesPackSignedOffsets) {
  const uint32_t entry = WalkArea::makeEntry(-1, 2, 200);
  EXPECT_EQ(entry, 0x00FF02C8u);
  EXPECT_EQ(WalkArea::entryDx(entry), -1);
  EXPECT_EQ(WalkArea::entryDy(entry), 2);
  EXPECT_EQ(WalkArea::entryWeight(entry), 200u);
  EXPECT_EQ(WalkArea::entryDx(WalkArea::makeEntry(-128, 127, 0)), -128);
  EXPECT_EQ(WalkArea::entryDy(WalkArea::makeEntry(-128, 127, 0)), 127);
}

TEST(WalkGridTest, StepCostIsWeightPlusOneTimesTheDiagonalFactor) {
  struct Case {
    uint32_t weight;
    bool diagonalStep;
    bool diagonalWalking;
    float cost;
  };
  const Case cases[] = {
      {255, false, true, 256.0f},  {255, true, true, 358.4f}, {255, true, false, 2560.0f},
      {255, false, false, 256.0f}, {0, false, false, 1.0f},   {0, true, true, 1.4f},
      {0, true, false, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    EXPECT_FLOAT_EQ(WalkGrid::stepCost(c.weight, c.diagonalStep, c.diagonalWalking), c.cost);
  }
}

TEST(WalkGridTest, HeroWalksTheDiagonalAndSmoothingKeepsTheEnds) {
  WalkGrid grid = openGrid();
  const Cells path = searched(grid, {0, 0}, {3, 3}, true);
  EXPECT_EQ(path, (Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(smoothed(grid, path), (Cells{{0, 0}, {3, 3}}));
}

TEST(WalkGridTest, ClosedCellsAreTheCellsTheSearchTookFromItsHeap) {
  WalkGrid grid = openGrid();
  EXPECT_EQ(grid.countClosedCells(), 0);
  // The start, (1, 1) and (2, 2), whose expansion reaches the goal.
  searched(grid, {0, 0}, {3, 3}, true);
  EXPECT_EQ(grid.countClosedCells(), 3);
  // The next search starts from a clean scratch.
  searched(grid, {0, 0}, {1, 0}, true);
  EXPECT_EQ(grid.countClosedCells(), 1);
}

TEST(WalkGridTest, WorkerWalksAStaircaseOfStraightSteps) {
  WalkGrid grid = openGrid();
  EXPECT_EQ(searched(grid, {0, 0}, {5, 2}, false),
            (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}}));
}

TEST(WalkGridTest, HeroGoesRoundAWallThroughItsGap) {
  WalkGrid grid = wallGrid();
  const Cells path = searched(grid, {0, 2}, {6, 2}, true);
  EXPECT_EQ(path, (Cells{{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 4}, {5, 3}, {6, 2}}));
  EXPECT_EQ(smoothed(grid, path), (Cells{{0, 2}, {3, 5}, {4, 4}, {6, 2}}));
}

TEST(WalkGridTest, WorkerGoesRoundAWallAndTakesTheGoalWhenFirstReached) {
  WalkGrid grid = wallGrid();
  // The goal is reached diagonally from (5, 3) before a cheaper straight step could be found.
  EXPECT_EQ(searched(grid, {0, 2}, {6, 2}, false), (Cells{{0, 2},
                                                          {1, 2},
                                                          {2, 2},
                                                          {2, 3},
                                                          {2, 4},
                                                          {2, 5},
                                                          {3, 5},
                                                          {4, 5},
                                                          {5, 5},
                                                          {5, 4},
                                                          {5, 3},
                                                          {6, 2}}));
}

TEST(WalkGridTest, SmoothingLinesAreBlockedOnlyAboveWeightTen) {
  struct Case {
    uint32_t weight;
    Cells smoothedPath;
  };
  const Case cases[] = {
      {10, {{0, 0}, {4, 2}}},
      {11, {{0, 0}, {2, 2}, {4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    WalkGrid grid = openGrid();
    grid.setWeight(2, 1, c.weight);
    const Cells path = searched(grid, {0, 0}, {4, 2}, true);
    EXPECT_EQ(path.front(), (WalkCell{0, 0}));
    EXPECT_EQ(path.back(), (WalkCell{4, 2}));
    EXPECT_EQ(smoothed(grid, path), c.smoothedPath);
  }
}

TEST(WalkGridTest, LineSamplesEveryWholeStepIncludingBothEnds) {
  WalkGrid grid = openGrid();
  // Along (0, 0) -> (6, 0) the samples fall on x = 0 .. 6; the end cell is sampled too.
  grid.setWeight(6, 0, 11);
  EXPECT_FALSE(grid.isLineClear({0, 0}, {6, 0}));
  EXPECT_TRUE(grid.isLineClear({0, 0}, {5, 0}));
  grid.setWeight(0, 0, 11);
  EXPECT_FALSE(grid.isLineClear({0, 0}, {2, 0}));
}

TEST(WalkGridTest, AdjacentCellsGiveTwoCellsThatSmoothingKeeps) {
  WalkGrid grid = openGrid();
  const Cells path = searched(grid, {2, 2}, {3, 3}, true);
  EXPECT_EQ(path, (Cells{{2, 2}, {3, 3}}));
  EXPECT_EQ(smoothed(grid, path), path);
}

TEST(WalkGridTest, SearchesThatCannotRunFailWithAnEmptyPath) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    WalkCell from;
    WalkCell to;
  };
  const Case cases[] = {
      {"same cell", 8, 6, {2, 2}, {2, 2}},           {"goal at the width", 8, 6, {0, 0}, {8, 0}},
      {"start at the height", 8, 6, {0, 6}, {0, 0}}, {"negative start", 8, 6, {-1, 2}, {3, 3}},
      {"negative goal", 8, 6, {1, 1}, {3, -2}},      {"empty grid", 0, 6, {0, 0}, {1, 1}},
      {"grid without rows", 8, 0, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGrid grid;
    grid.resize(c.width, c.height);
    yvo::Array<WalkCell> path;
    path.append(WalkCell{9, 9});
    EXPECT_FALSE(grid.search(c.from, c.to, true, path));
    EXPECT_TRUE(path.empty());
  }
}

TEST(WalkGridTest, ARepeatedSearchGivesTheSamePath) {
  // The scratch arrays are reused; leftovers of the first search must not leak into the next.
  WalkGrid grid = wallGrid();
  const Cells first = searched(grid, {0, 2}, {6, 2}, false);
  searched(grid, {7, 5}, {0, 0}, true);
  EXPECT_EQ(searched(grid, {0, 2}, {6, 2}, false), first);
}

TEST(WalkGridTest, HeavyCellsAreCrossedWhenNothingElseIsOpen) {
  // No cell is impassable: a full wall is crossed where it costs least.
  WalkGrid grid = openGrid();
  for (int32_t y = 0; y < 6; ++y) grid.setWeight(3, y, y == 4 ? 100 : 255);
  const Cells path = searched(grid, {0, 4}, {6, 4}, false);
  ASSERT_FALSE(path.empty());
  bool crossedAtFour = false;
  for (const WalkCell& cell : path) crossedAtFour |= cell == WalkCell{3, 4};
  EXPECT_TRUE(crossedAtFour);
  EXPECT_EQ(path.back(), (WalkCell{6, 4}));
}

}  // namespace
}  // namespace plimova
