// The screen as Xvfb keeps it in its framebuffer file, mapped rather than copied: a poll that
// needs a few pixels reads only those, and a whole copy is made only when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"

namespace yvo {
namespace testing {

class ScreenFile {
 public:
  // Maps the XWD file at `path`; valid() is false unless it holds a 32-bit screen of this size.
  ScreenFile(const std::string& path, int32_t width, int32_t height);
  explicit ScreenFile(const RealGame& game);
  ~ScreenFile();
  ScreenFile(const ScreenFile&) = delete;
  ScreenFile& operator=(const ScreenFile&) = delete;

  bool valid() const { return pixels_ != nullptr; }
  // A pixel inside the screen (callers keep to it, as with RealGame::pixel).
  ScreenColor pixel(int32_t x, int32_t y) const;
  // The mean of a rectangle, cut to the screen; {-1, -1, -1} when nothing of it is left.
  ScreenColor mean(int32_t x, int32_t y, int32_t width, int32_t height) const;
  // The whole screen, row after row; false when the file is not valid.
  bool copy(std::vector<ScreenColor>& pixels) const;

 private:
  int32_t width_;
  int32_t height_;
  void* mapped_ = nullptr;
  size_t size_ = 0;
  const unsigned char* pixels_ = nullptr;
  uint32_t bytesPerLine_ = 0;
  // Byte offsets of red, green and blue within a pixel (by the file's byte order).
  int32_t red_ = 2;
  int32_t green_ = 1;
  int32_t blue_ = 0;
};

}  // namespace testing
}  // namespace yvo
