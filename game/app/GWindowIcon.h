#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/WString.h"
#include "platform/WindowSystem.h"

namespace plimova {

// The window icon, read from an ".ico" file: the largest of its images that is a PNG stream or
// a 32-bit bitmap, as 0xAARRGGBB words, rows top-down.
class GWindowIcon {
 public:
  // Largest side accepted for one image.
  static constexpr int32_t kMaxSide = 1024;

  // False (and the icon left empty) when no image of the file can be read.
  bool read(const uint8_t* data, size_t size);
  // The file at a path; false when it is missing or holds no readable image.
  bool readFile(const yvo::WString& path);
  // Gives the window this icon; false when there is none or the window refused it.
  bool applyTo(yvo::platform::WindowId window) const;

  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }
  const std::vector<uint32_t>& getPixels() const { return pixels_; }

 private:
  bool readImage(const uint8_t* data, size_t size);
  bool readPng(const uint8_t* data, size_t size);
  bool readBitmap(const uint8_t* data, size_t size);

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace plimova
