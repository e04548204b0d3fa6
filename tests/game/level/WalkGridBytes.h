#pragma once

#include <cstdint>
#include <string>

namespace plimova {
namespace testing {

// The bytes of a walk grid file, built field by field, little-endian.
class WalkGridBytes {
 public:
  WalkGridBytes& i32(int64_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) text.push_back(static_cast<char>(bits >> shift));
    return *this;
  }
  WalkGridBytes& name(const std::string& name) {
    text.push_back(static_cast<char>(name.size()));
    text += name;
    return *this;
  }
  WalkGridBytes& header(int32_t cellSize, int32_t width, int32_t height) {
    return i32(cellSize).i32(width).i32(height);
  }

  std::string text;
};

}  // namespace testing
}  // namespace plimova
