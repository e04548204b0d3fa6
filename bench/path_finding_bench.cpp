// The level's path finder beside a textbook A* (std::priority_queue, admissible heuristic) and
// a plain breadth-first search, all over the same 127 x 127 grid with weight-200 footprints,
// corner to corner, in the same run. The heroine's search allows diagonal steps and smooths
// its path; a worker's makes diagonal steps ten times dearer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "engine/foundation/Array.h"
#include "game/level/WalkGrid.h"

namespace {

using plimova::WalkArea;
using plimova::WalkCell;
using plimova::WalkGrid;

constexpr int32_t kSize = 127;
constexpr int32_t kFootprints = 120;

// The same footprints every run: 4 x 3 blocks of weight 200 at xorshift positions.
WalkGrid makeGrid() {
  WalkGrid grid;
  grid.resize(kSize, kSize);
  WalkArea block;
  for (int32_t dx = 0; dx < 4; ++dx) {
    for (int32_t dy = 0; dy < 3; ++dy) block.entries.append(WalkArea::makeEntry(dx, dy, 200));
  }
  uint32_t x = 2463534242u;
  for (int32_t i = 0; i < kFootprints; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    grid.stamp(block, static_cast<int32_t>(x % (kSize - 8)) + 4,
               static_cast<int32_t>((x >> 8) % (kSize - 8)) + 4);
  }
  return grid;
}

const WalkCell kFrom{0, 0};
const WalkCell kTo{kSize - 1, kSize - 1};

// Textbook A*: lazy deletion from a binary heap, closed set, heuristic that never
// overestimates (octile distance with diagonal steps, Manhattan without).
float textbookAStar(const WalkGrid& grid, bool diagonal) {
  const int32_t cells = kSize * kSize;
  std::vector<float> g(cells, std::numeric_limits<float>::infinity());
  std::vector<bool> closed(cells, false);
  auto heuristic = [diagonal](int32_t x, int32_t y) {
    const float dx = static_cast<float>(std::abs(x - kTo.x));
    const float dy = static_cast<float>(std::abs(y - kTo.y));
    if (!diagonal) return dx + dy;
    return std::max(dx, dy) + (WalkGrid::kDiagonalFactor - 1.0f) * std::min(dx, dy);
  };
  using Entry = std::pair<float, int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int32_t start = kFrom.x * kSize + kFrom.y;
  const int32_t goal = kTo.x * kSize + kTo.y;
  g[start] = 0.0f;
  open.push({heuristic(kFrom.x, kFrom.y), start});
  while (!open.empty()) {
    const int32_t current = open.top().second;
    open.pop();
    if (closed[current]) continue;
    if (current == goal) return g[current];
    closed[current] = true;
    const int32_t cx = current / kSize;
    const int32_t cy = current % kSize;
    for (int32_t y = cy - 1; y <= cy + 1; ++y) {
      for (int32_t x = cx - 1; x <= cx + 1; ++x) {
        if (!grid.contains(x, y)) continue;
        const int32_t cell = x * kSize + y;
        if (closed[cell]) continue;
        const float cost =
            g[current] + WalkGrid::stepCost(grid.getWeight(x, y), x != cx && y != cy, diagonal);
        if (cost < g[cell]) {
          g[cell] = cost;
          open.push({cost + heuristic(x, y), cell});
        }
      }
    }
  }
  return -1.0f;
}

// Breadth-first over the eight neighbours, weights ignored: the cheapest possible search of
// the same graph.
int32_t breadthFirst(const WalkGrid& grid) {
  std::vector<int32_t> steps(kSize * kSize, -1);
  std::queue<int32_t> frontier;
  const int32_t start = kFrom.x * kSize + kFrom.y;
  const int32_t goal = kTo.x * kSize + kTo.y;
  steps[start] = 0;
  frontier.push(start);
  while (!frontier.empty()) {
    const int32_t current = frontier.front();
    frontier.pop();
    if (current == goal) return steps[current];
    const int32_t cx = current / kSize;
    const int32_t cy = current % kSize;
    for (int32_t y = cy - 1; y <= cy + 1; ++y) {
      for (int32_t x = cx - 1; x <= cx + 1; ++x) {
        if (!grid.contains(x, y)) continue;
        const int32_t cell = x * kSize + y;
        if (steps[cell] != -1) continue;
        steps[cell] = steps[current] + 1;
        frontier.push(cell);
      }
    }
  }
  return -1;
}

void runWalkGrid(benchmark::State& state, bool diagonal) {
  WalkGrid grid = makeGrid();
  yvo::Array<WalkCell> path;
  for (auto _ : state) {
    grid.search(kFrom, kTo, diagonal, path);
    if (diagonal) grid.smooth(path);
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["cells"] = static_cast<double>(path.size());
}

void BM_WalkGridHero(benchmark::State& state) {
  runWalkGrid(state, true);
}
BENCHMARK(BM_WalkGridHero);

void BM_TextbookAStarHero(benchmark::State& state) {
  const WalkGrid grid = makeGrid();
  float cost = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(cost = textbookAStar(grid, true));
  state.counters["cost"] = cost;
}
BENCHMARK(BM_TextbookAStarHero);

void BM_WalkGridWorker(benchmark::State& state) {
  runWalkGrid(state, false);
}
BENCHMARK(BM_WalkGridWorker);

void BM_TextbookAStarWorker(benchmark::State& state) {
  const WalkGrid grid = makeGrid();
  float cost = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(cost = textbookAStar(grid, false));
  state.counters["cost"] = cost;
}
BENCHMARK(BM_TextbookAStarWorker);

void BM_BreadthFirst(benchmark::State& state) {
  const WalkGrid grid = makeGrid();
  int32_t steps = 0;
  for (auto _ : state) benchmark::DoNotOptimize(steps = breadthFirst(grid));
  state.counters["steps"] = steps;
}
BENCHMARK(BM_BreadthFirst);

}  // namespace

BENCHMARK_MAIN();
