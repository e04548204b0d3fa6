#pragma once

#include <cstdint>

namespace yvo {

// Width and height in pixels (screen, textures, render targets).
struct Dimension2d {
  Dimension2d() = default;
  Dimension2d(int32_t width, int32_t height) : width(width), height(height) {}

  bool operator==(const Dimension2d& other) const {
    return width == other.width && height == other.height;
  }
  bool operator!=(const Dimension2d& other) const { return !(*this == other); }

  int32_t width = 0;
  int32_t height = 0;
};

// A point in whole pixels of the 2-D drawing operations.
struct Position2d {
  Position2d() = default;
  Position2d(int32_t x, int32_t y) : x(x), y(y) {}

  bool operator==(const Position2d& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Position2d& other) const { return !(*this == other); }

  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace yvo
