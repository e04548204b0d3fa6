// The level's path finder over a 127 x 127 grid with weight-200 footprints, corner to corner,
// for the heroine (diagonal steps, smoothed path) and a worker (diagonal steps ten times
// dearer). The reference is the level's search rule written plainly in standard containers:
// the same heap and its sift order (a new node rises above equal f, a cheaper one only above
// greater f; the left child is taken on equal f, the right one over it on equal f), the goal
// taken once reached, the same smoothing. It must give the identical cells and expand the same
// cells. Two other searches are printed as alternatives, not references: one that breaks ties
// newest-first, and an optimal A* (admissible heuristic, goal taken when it leaves the heap).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
#include "engine/foundation/Array.h"
#include "game/level/WalkGrid.h"

namespace {

using plimova::WalkArea;
using plimova::WalkCell;
using plimova::WalkGrid;

constexpr int32_t kSize = 127;
constexpr int32_t kFootprints = 120;
constexpr int kRounds = 7;
constexpr int kRepetitions = 50;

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

using Cells = std::vector<WalkCell>;

struct Found {
  Cells cells;
  int32_t expanded = 0;
};

int32_t indexOf(int32_t x, int32_t y) {
  return x * kSize + y;
}

// The rule as written, in std::vector: a 1-based heap of node numbers by f with each node's
// heap position kept (the rule's scan finds the same node, as a cell has one node a search).
class PlainRuleSearch {
 public:
  // The arrays are allocated once, as the grid's are; a search clears the cell states only.
  explicit PlainRuleSearch(const WalkGrid& grid)
      : grid_(grid),
        width_(grid.getWidth()),
        height_(grid.getHeight()),
        state_(width_ * height_),
        parent_(width_ * height_),
        g_(width_ * height_),
        cellNode_(width_ * height_),
        heap_(width_ * height_ + 2),
        position_(width_ * height_ + 2),
        nodeCell_(width_ * height_ + 2),
        f_(width_ * height_ + 2),
        h_(width_ * height_ + 2) {}

  Found run(bool diagonal) {
    std::fill(state_.begin(), state_.end(), 0);
    const int32_t start = kFrom.x * height_ + kFrom.y;
    const int32_t goal = kTo.x * height_ + kTo.y;
    Found found;
    g_[start] = 0.0f;
    nodeCell_[1] = start;
    place(1, 1);
    size_ = 1;
    int32_t counter = 0;
    for (;;) {
      const int32_t current = nodeCell_[heap_[1]];
      place(1, heap_[size_]);
      if (--size_ > 0) siftDown(1);
      state_[current] = 12;
      ++found.expanded;
      const int32_t cx = current / height_;
      const int32_t cy = current % height_;
      for (int32_t y = cy - 1; y <= cy + 1; ++y) {
        for (int32_t x = cx - 1; x <= cx + 1; ++x) {
          if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
          const int32_t cell = x * height_ + y;
          if (state_[cell] == 12) continue;
          float step = static_cast<float>(grid_.getWeight(x, y) + 1);
          if (x != cx && y != cy) step *= diagonal ? 1.4f : 10.0f;
          const float g = g_[current] + step;
          if (state_[cell] == 11) {
            if (g_[cell] > g) {
              parent_[cell] = current;
              g_[cell] = g;
              const int32_t node = cellNode_[cell];
              f_[node] = g + h_[node];
              siftUp(position_[node], false);
            }
          } else {
            const int32_t node = ++counter;
            nodeCell_[node] = cell;
            cellNode_[cell] = node;
            g_[cell] = g;
            h_[node] = static_cast<float>(std::abs(x - kTo.x) + std::abs(y - kTo.y));
            f_[node] = g + h_[node];
            parent_[cell] = current;
            place(++size_, node);
            siftUp(size_, true);
            state_[cell] = 11;
          }
        }
      }
      if (state_[goal] == 11) break;
      if (size_ == 0) return found;
    }
    for (int32_t cell = goal; cell != -1; cell = cell == start ? -1 : parent_[cell]) {
      found.cells.insert(found.cells.begin(), WalkCell{cell / height_, cell % height_});
    }
    if (diagonal) smooth(found.cells);
    return found;
  }

 private:
  void place(int32_t position, int32_t node) {
    heap_[position] = node;
    position_[node] = position;
  }
  void siftUp(int32_t v, bool aboveEqual) {
    while (v > 1) {
      const float above = f_[heap_[v / 2]];
      const float own = f_[heap_[v]];
      if (aboveEqual ? !(above >= own) : !(above > own)) break;
      const int32_t node = heap_[v];
      place(v, heap_[v / 2]);
      place(v / 2, node);
      v /= 2;
    }
  }
  void siftDown(int32_t v) {
    for (;;) {
      int32_t candidate = v;
      if (2 * v <= size_ && f_[heap_[2 * v]] <= f_[heap_[v]]) candidate = 2 * v;
      if (2 * v + 1 <= size_ && f_[heap_[2 * v + 1]] <= f_[heap_[candidate]]) {
        candidate = 2 * v + 1;
      }
      if (candidate == v) return;
      const int32_t node = heap_[v];
      place(v, heap_[candidate]);
      place(candidate, node);
      v = candidate;
    }
  }
  bool lineClear(const WalkCell& a, const WalkCell& c) const {
    const float dx = static_cast<float>(c.x - a.x);
    const float dy = static_cast<float>(c.y - a.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    float px = static_cast<float>(a.x);
    float py = static_cast<float>(a.y);
    for (float t = 0.0f; t <= length; t += 1.0f) {
      const int32_t x = std::max(static_cast<int32_t>(px), 0);
      const int32_t y = std::max(static_cast<int32_t>(py), 0);
      if (grid_.getWeight(x, y) > WalkGrid::kLineOfSightWeight) return false;
      px += dx / length;
      py += dy / length;
    }
    return true;
  }
  void smooth(Cells& cells) const {
    size_t anchor = 0;
    while (anchor + 2 < cells.size()) {
      if (lineClear(cells[anchor], cells[anchor + 2])) {
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(anchor) + 1);
      } else {
        ++anchor;
      }
    }
  }

  const WalkGrid& grid_;
  const int32_t width_;
  const int32_t height_;
  std::vector<uint8_t> state_;
  std::vector<int32_t> parent_;
  std::vector<float> g_;
  std::vector<int32_t> cellNode_;
  std::vector<int32_t> heap_;
  std::vector<int32_t> position_;
  std::vector<int32_t> nodeCell_;
  std::vector<float> f_;
  std::vector<float> h_;
  int32_t size_ = 0;
};

// What walking the cells costs by the grid's step costs.
float costOf(const WalkGrid& grid, const Cells& cells, bool diagonal) {
  float cost = 0.0f;
  for (size_t i = 1; i < cells.size(); ++i) {
    const bool diagonalStep = cells[i].x != cells[i - 1].x && cells[i].y != cells[i - 1].y;
    cost += WalkGrid::stepCost(grid.getWeight(cells[i].x, cells[i].y), diagonalStep, diagonal);
  }
  return cost;
}

// A* over a std::priority_queue with lazy deletion. newestFirst: the rule's Manhattan
// heuristic and goal-when-reached, ties going to the node pushed last. Otherwise optimal: an
// admissible heuristic (octile with diagonal walking) and the goal taken when it leaves the
// queue.
Found priorityQueueSearch(const WalkGrid& grid, bool diagonal, bool newestFirst) {
  const int32_t cells = kSize * kSize;
  std::vector<float> g(cells, std::numeric_limits<float>::infinity());
  std::vector<int32_t> parent(cells, -1);
  std::vector<uint8_t> closed(cells, 0);
  const auto heuristic = [&](int32_t x, int32_t y) {
    const float dx = static_cast<float>(std::abs(x - kTo.x));
    const float dy = static_cast<float>(std::abs(y - kTo.y));
    if (newestFirst || !diagonal) return dx + dy;
    return std::max(dx, dy) + (WalkGrid::kDiagonalFactor - 1.0f) * std::min(dx, dy);
  };
  // Smallest f first, then the newest push.
  using Entry = std::tuple<float, int64_t, int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  int64_t pushes = 0;
  const int32_t start = indexOf(kFrom.x, kFrom.y);
  const int32_t goal = indexOf(kTo.x, kTo.y);
  g[start] = 0.0f;
  open.push({heuristic(kFrom.x, kFrom.y), -(pushes++), start});
  Found found;
  bool reached = false;
  while (!open.empty() && !reached) {
    const int32_t current = std::get<2>(open.top());
    open.pop();
    if (closed[current]) continue;
    closed[current] = 1;
    ++found.expanded;
    if (current == goal) {
      reached = true;
      break;
    }
    const int32_t cx = current / kSize;
    const int32_t cy = current % kSize;
    for (int32_t y = cy - 1; y <= cy + 1; ++y) {
      for (int32_t x = cx - 1; x <= cx + 1; ++x) {
        if (!grid.contains(x, y)) continue;
        const int32_t cell = indexOf(x, y);
        if (closed[cell]) continue;
        const float cost =
            g[current] + WalkGrid::stepCost(grid.getWeight(x, y), x != cx && y != cy, diagonal);
        if (cost < g[cell]) {
          g[cell] = cost;
          parent[cell] = current;
          open.push({cost + heuristic(x, y), -(pushes++), cell});
          if (newestFirst && cell == goal) reached = true;
        }
      }
    }
  }
  if (!reached) return found;
  for (int32_t cell = goal; cell != -1; cell = cell == start ? -1 : parent[cell]) {
    found.cells.insert(found.cells.begin(), WalkCell{cell / kSize, cell % kSize});
  }
  return found;
}

std::string costText(const WalkGrid& grid, const Found& found, bool diagonal) {
  char text[64];
  std::snprintf(text, sizeof(text), "cost %.1f, %d expanded", costOf(grid, found.cells, diagonal),
                found.expanded);
  return text;
}

// Ours beside the plain rule; false when they disagree.
bool compare(WalkGrid& grid, bool diagonal, const char* who) {
  yvo::Array<WalkCell> path;
  // The cost is that of the searched cells; the heroine then walks the smoothed ones.
  grid.search(kFrom, kTo, diagonal, path);
  Found ours{Cells(path.begin(), path.end()), grid.countClosedCells()};
  const std::string oursCost = costText(grid, ours, diagonal);
  if (diagonal) grid.smooth(path);
  ours.cells.assign(path.begin(), path.end());

  PlainRuleSearch plain(grid);
  const Found rule = plain.run(diagonal);
  if (rule.cells != ours.cells || rule.expanded != ours.expanded) {
    std::fprintf(stderr,
                 "path_finding_bench: %s: our search and the plain rule differ (%zu cells, %d "
                 "expanded against %zu, %d)\n",
                 who, ours.cells.size(), ours.expanded, rule.cells.size(), rule.expanded);
    return false;
  }
  const std::string measure = std::string("path search, ") + who;
  std::printf("%s: %s, %zu cells walked; identical to the plain rule\n", measure.c_str(),
              oursCost.c_str(), ours.cells.size());
  yvo::bench::printRow(measure + " (" + oursCost + ")",
                       "plain rule in std::vector, identical cells",
                       yvo::bench::runRounds(
                           kRounds, kRepetitions,
                           [&] {
                             grid.search(kFrom, kTo, diagonal, path);
                             if (diagonal) grid.smooth(path);
                           },
                           [&] { plain.run(diagonal); }));

  const struct {
    const char* name;
    bool newestFirst;
  } alternatives[] = {{"alternative: newest-first ties", true}, {"alternative: optimal A*", false}};
  for (const auto& alternative : alternatives) {
    const Found other = priorityQueueSearch(grid, diagonal, alternative.newestFirst);
    const std::string name =
        std::string(alternative.name) + " (" + costText(grid, other, diagonal) + ")";
    yvo::bench::printRow(
        measure, name,
        yvo::bench::runRounds(
            kRounds, kRepetitions, [&] { grid.search(kFrom, kTo, diagonal, path); },
            [&] { priorityQueueSearch(grid, diagonal, alternative.newestFirst); }));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  yvo::bench::takeShortFlag(argc, argv);
  WalkGrid grid = makeGrid();
  bool same = compare(grid, true, "heroine");
  same = compare(grid, false, "worker") && same;
  return same ? 0 : 1;
}
