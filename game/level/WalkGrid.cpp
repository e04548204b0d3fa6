#include "game/level/WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plimova {

void WalkGrid::resize(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // Node numbers never exceed the cell count; the heap is 1-based with one spare entry.
  const size_t nodes = cells == 0 ? 0 : cells + 2;
  weights_.assign(cells, 0);
  state_.assign(cells, kUntouched);
  parent_.assign(cells, 0);
  g_.assign(cells, 0.0f);
  cellNode_.assign(cells, 0);
  heap_.assign(nodes, 0);
  nodeCell_.assign(nodes, 0);
  nodePosition_.assign(nodes, 0);
  f_.assign(nodes, 0.0f);
  h_.assign(nodes, 0.0f);
  heapSize_ = 0;
}

uint32_t WalkGrid::getWeight(int32_t x, int32_t y) const {
  if (!contains(x, y) || !hasWeights()) return 0;
  return weights_[cellIndex(x, y)] & 0xFFu;
}

void WalkGrid::setWeight(int32_t x, int32_t y, uint32_t weight) {
  if (!contains(x, y) || !hasWeights()) return;
  uint16_t& cell = weights_[cellIndex(x, y)];
  cell = static_cast<uint16_t>((cell & 0xFF00u) | (weight & 0xFFu));
}

void WalkGrid::clearWeights() {
  std::fill(weights_.begin(), weights_.end(), 0);
}

void WalkGrid::stamp(const WalkArea& area, int32_t cellX, int32_t cellY) {
  for (uint32_t entry : area.entries) {
    setWeight(cellX + WalkArea::entryDx(entry), cellY + WalkArea::entryDy(entry),
              WalkArea::entryWeight(entry));
  }
}

// The heap.

// The heap functions work on local copies of the array pointers and the size: the node stores
// would otherwise make the compiler reload them after every write.

void WalkGrid::placeInHeap(int32_t position, int32_t node) {
  heap_[position] = node;
  nodePosition_[node] = position;
}

void WalkGrid::siftUp(int32_t position, bool aboveEqual) {
  int32_t* const heap = heap_.data();
  int32_t* const nodePosition = nodePosition_.data();
  const float* const f = f_.data();
  const int32_t node = heap[position];
  const float own = f[node];
  while (position > 1) {
    const int32_t parent = position / 2;
    const float above = f[heap[parent]];
    if (aboveEqual ? !(above >= own) : !(above > own)) break;
    heap[position] = heap[parent];
    nodePosition[heap[position]] = position;
    position = parent;
  }
  heap[position] = node;
  nodePosition[node] = position;
}

// The node that sinks keeps its f, and the better child's f is kept once read: each level then
// waits on one round of loads, not on a chain of them.
void WalkGrid::siftDown(int32_t position) {
  int32_t* const heap = heap_.data();
  int32_t* const nodePosition = nodePosition_.data();
  const float* const f = f_.data();
  const int32_t size = heapSize_;
  const int32_t node = heap[position];
  const float own = f[node];
  for (;;) {
    const int32_t left = position * 2;
    const int32_t right = left + 1;
    if (left > size) break;
    int32_t candidate = position;
    float best = own;
    const float leftF = f[heap[left]];
    if (leftF <= best) {
      candidate = left;
      best = leftF;
    }
    if (right <= size && f[heap[right]] <= best) candidate = right;
    if (candidate == position) break;
    heap[position] = heap[candidate];
    nodePosition[heap[position]] = position;
    position = candidate;
  }
  heap[position] = node;
  nodePosition[node] = position;
}

int32_t WalkGrid::popTop() {
  const int32_t top = heap_[1];
  placeInHeap(1, heap_[heapSize_]);
  --heapSize_;
  if (heapSize_ > 0) siftDown(1);
  return top;
}

// The search.

float WalkGrid::stepCost(uint32_t weight, bool diagonalStep, bool diagonalWalking) {
  const float cost = static_cast<float>((weight & 0xFFu) + 1u);
  if (!diagonalStep) return cost;
  return cost * (diagonalWalking ? kDiagonalFactor : kStaircaseFactor);
}

bool WalkGrid::search(const WalkCell& from, const WalkCell& to, bool diagonal,
                      yvo::Array<WalkCell>& path) {
  path.clear();
  // Negative cells come from points a cell or more outside the level; they fail like any
  // other cell outside the grid.
  if (!hasWeights() || !contains(from.x, from.y) || !contains(to.x, to.y) || from == to) {
    return false;
  }
  std::fill(state_.begin(), state_.end(), kUntouched);
  const int32_t start = cellIndex(from.x, from.y);
  const int32_t goal = cellIndex(to.x, to.y);
  g_[start] = 0.0f;
  nodeCell_[1] = start;
  placeInHeap(1, 1);
  heapSize_ = 1;
  // The start leaves the heap before anything is reached, so the first cell reached takes
  // node 1 again.
  int32_t nodeCount = 0;

  for (;;) {
    const int32_t current = nodeCell_[popTop()];
    state_[current] = kClosed;
    const int32_t cx = current / height_;
    const int32_t cy = current % height_;
    for (int32_t y = cy - 1; y <= cy + 1; ++y) {
      for (int32_t x = cx - 1; x <= cx + 1; ++x) {
        if (!contains(x, y)) continue;
        const int32_t cell = cellIndex(x, y);
        if (state_[cell] == kClosed) continue;
        const float g = g_[current] + stepCost(weights_[cell], x != cx && y != cy, diagonal);
        if (state_[cell] == kOpen) {
          if (!(g_[cell] > g)) continue;
          parent_[cell] = current;
          g_[cell] = g;
          const int32_t node = cellNode_[cell];
          f_[node] = g + h_[node];
          siftUp(nodePosition_[node], false);
          continue;
        }
        const int32_t node = ++nodeCount;
        ++heapSize_;
        nodeCell_[node] = cell;
        cellNode_[cell] = node;
        g_[cell] = g;
        h_[node] = static_cast<float>(std::abs(x - to.x) + std::abs(y - to.y));
        f_[node] = g + h_[node];
        parent_[cell] = current;
        placeInHeap(heapSize_, node);
        siftUp(heapSize_, true);
        state_[cell] = kOpen;
      }
    }
    // The goal counts as found once it is reached, before it would leave the heap.
    if (state_[goal] == kOpen) break;
    if (heapSize_ == 0) return false;
  }

  for (int32_t cell = goal;; cell = parent_[cell]) {
    path.append(WalkCell{cell / height_, cell % height_});
    if (cell == start) break;
  }
  // Collected goal first: turn it to walking order.
  for (uint32_t i = 0, j = path.size() - 1; i < j; ++i, --j) std::swap(path[i], path[j]);
  return true;
}

int32_t WalkGrid::countClosedCells() const {
  return static_cast<int32_t>(std::count(state_.begin(), state_.end(), kClosed));
}

bool WalkGrid::isLineClear(const WalkCell& a, const WalkCell& b) const {
  const float dx = static_cast<float>(b.x - a.x);
  const float dy = static_cast<float>(b.y - a.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0f)) return getWeight(a.x, a.y) <= kLineOfSightWeight;
  const float stepX = dx / length;
  const float stepY = dy / length;
  float px = static_cast<float>(a.x);
  float py = static_cast<float>(a.y);
  // Rounding may carry a sample a hair past either end: keep it on the grid. Clamped as floats,
  // the samples convert safely however far off the grid the ends lie.
  const float lastX = static_cast<float>(width_ - 1);
  const float lastY = static_cast<float>(height_ - 1);
  for (float t = 0.0f; t <= length; t += 1.0f) {
    const int32_t x = static_cast<int32_t>(std::min(std::max(px, 0.0f), lastX));
    const int32_t y = static_cast<int32_t>(std::min(std::max(py, 0.0f), lastY));
    if (getWeight(x, y) > kLineOfSightWeight) return false;
    px += stepX;
    py += stepY;
  }
  return true;
}

void WalkGrid::smooth(yvo::Array<WalkCell>& path) const {
  uint32_t anchor = 0;
  while (anchor + 2 < path.size()) {
    if (isLineClear(path[anchor], path[anchor + 2])) {
      path.erase(anchor + 1);
    } else {
      ++anchor;
    }
  }
}

}  // namespace plimova
