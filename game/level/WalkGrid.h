#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Array.h"

namespace plimova {

// One cell of the walk grid, in cells from the level's top-left corner.
struct WalkCell {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const WalkCell& other) const { return x == other.x && y == other.y; }
  bool operator!=(const WalkCell& other) const { return !(*this == other); }
};

// The footprint of a kind of location: one 32-bit entry per cell, relative to the location's
// own cell. Bits 0-7 hold the weight, 8-15 the signed y offset, 16-23 the signed x offset;
// bits 24-31 are 0 in entries the editor makes and ignored when stamping.
struct WalkArea {
  static uint32_t makeEntry(int32_t dx, int32_t dy, uint32_t weight) {
    return (static_cast<uint32_t>(dx) & 0xFFu) << 16 | (static_cast<uint32_t>(dy) & 0xFFu) << 8 |
           (weight & 0xFFu);
  }
  static int32_t entryDx(uint32_t entry) { return static_cast<int8_t>((entry >> 16) & 0xFFu); }
  static int32_t entryDy(uint32_t entry) { return static_cast<int8_t>((entry >> 8) & 0xFFu); }
  static uint32_t entryWeight(uint32_t entry) { return entry & 0xFFu; }

  yvo::Array<uint32_t> entries;
};

// The weights of the level's cells and the scratch space of the A* search over them. No cell
// is impassable: entering a cell costs its weight plus one, so footprints are avoided by cost.
// Every array is allocated by resize; a search reuses them and allocates only its result.
// One search runs at a time.
class WalkGrid {
 public:
  static constexpr float kDiagonalFactor = 1.4f;
  // Without diagonal walking a diagonal step still exists, at ten times the cost.
  static constexpr float kStaircaseFactor = 10.0f;
  // A smoothing line is blocked by any cell heavier than this.
  static constexpr uint32_t kLineOfSightWeight = 10;

  // Every weight 0; a negative size counts as 0.
  void resize(int32_t width, int32_t height);

  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }
  bool hasWeights() const { return !weights_.empty(); }
  bool contains(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  // The low byte of the cell; 0 outside the grid.
  uint32_t getWeight(int32_t x, int32_t y) const;
  // Writes the low byte only; cells outside the grid are ignored.
  void setWeight(int32_t x, int32_t y, uint32_t weight);
  // Every weight back to 0, the size kept.
  void clearWeights();
  // Writes each entry's weight into the cell at its offset from the given cell; entries that
  // fall outside the grid are ignored.
  void stamp(const WalkArea& area, int32_t cellX, int32_t cellY);

  // The cost of entering a cell of the weight: weight + 1, times the diagonal factor for a
  // diagonal step (kDiagonalFactor when diagonal walking is allowed, else kStaircaseFactor).
  static float stepCost(uint32_t weight, bool diagonalStep, bool diagonalWalking);

  // Fills path with the cells from the start (front) to the goal (back); diagonal steps cost
  // kDiagonalFactor with the flag and kStaircaseFactor without. False, with an empty path, when
  // a cell lies outside the grid, the grid is empty, or both cells are the same.
  bool search(const WalkCell& from, const WalkCell& to, bool diagonal, yvo::Array<WalkCell>& path);
  // Greedy line of sight from the front: drops every waypoint the straight line from the
  // current anchor can skip. The first and last cells stay.
  void smooth(yvo::Array<WalkCell>& path) const;
  // Whether the sampled line from a to b crosses no cell heavier than kLineOfSightWeight.
  bool isLineClear(const WalkCell& a, const WalkCell& b) const;
  // The cells the last search took from its heap (read from the scratch, so only until the
  // next search).
  int32_t countClosedCells() const;

 private:
  enum : uint8_t { kUntouched = 0, kOpen = 11, kClosed = 12 };

  int32_t cellIndex(int32_t x, int32_t y) const { return x * height_ + y; }
  // The heap keeps each node's position so that decrease-key needs no scan.
  void placeInHeap(int32_t position, int32_t node);
  void siftUp(int32_t position, bool aboveEqual);
  void siftDown(int32_t position);
  int32_t popTop();

  int32_t width_ = 0;
  int32_t height_ = 0;
  // Per cell, column by column ([x][y]).
  std::vector<uint16_t> weights_;
  std::vector<uint8_t> state_;
  std::vector<int32_t> parent_;  // cell index reached from
  std::vector<float> g_;
  std::vector<int32_t> cellNode_;
  // Per node number (1-based) and heap position (1-based).
  std::vector<int32_t> heap_;
  std::vector<int32_t> nodeCell_;
  std::vector<int32_t> nodePosition_;
  std::vector<float> f_;
  std::vector<float> h_;
  int32_t heapSize_ = 0;
};

}  // namespace plimova
