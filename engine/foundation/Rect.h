#pragma once

#include <cstdint>

namespace yvo {

// Integer rectangle of the video drivers (view port, scissor box, image source and
// destination, clip). The width is right - left, the height bottom - top.
class Rect {
 public:
  Rect() = default;
  Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  // Differences wrap rather than overflow for extreme edges.
  int32_t getWidth() const {
    return static_cast<int32_t>(static_cast<uint32_t>(right) - static_cast<uint32_t>(left));
  }
  int32_t getHeight() const {
    return static_cast<int32_t>(static_cast<uint32_t>(bottom) - static_cast<uint32_t>(top));
  }

  bool operator==(const Rect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const Rect& other) const { return !(*this == other); }

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace yvo
