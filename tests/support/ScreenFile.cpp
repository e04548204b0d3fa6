/*
 * Maps the XWD framebuffer file that Xvfb keeps for the screen, read-only and shared, checks its
 * header against the expected size and 32-bit depth, and reads pixels straight from the mapping.
 * The constructor sets pixels_, bytesPerLine_ and the channel offsets, and valid() reports whether
 * it got that far. pixel, mean and copy only read through those fields. Because the mapping is
 * shared and kept until destruction, later reads see what Xvfb has written since.
 */
#include "tests/support/ScreenFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace yvo {
namespace testing {

namespace {

// Header fields are read most significant byte first: the bytes 00 00 04 00 give 1024.
uint32_t bigEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The XWD header's fields this reader needs, at their byte offsets.
constexpr size_t kHeaderSize = 0;
constexpr size_t kWidth = 16;
constexpr size_t kHeight = 20;
constexpr size_t kByteOrder = 28;
constexpr size_t kBitsPerPixel = 44;
constexpr size_t kBytesPerLine = 48;
constexpr size_t kColours = 76;
// The file must hold at least this many bytes before any header field is read.
constexpr size_t kFieldsEnd = 100;

}  // namespace

ScreenFile::ScreenFile(const RealGame& game)
    : ScreenFile(game.root() + "/fb/Xvfb_screen0", game.width(), game.height()) {}

ScreenFile::ScreenFile(const std::string& path, int32_t width, int32_t height)
    : width_(width), height_(height) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  struct stat status;
  // A file shorter than the header's fields is never mapped, so valid() stays false.
  if (::fstat(file, &status) == 0 && status.st_size >= static_cast<off_t>(kFieldsEnd)) {
    size_ = static_cast<size_t>(status.st_size);
    mapped_ = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file, 0);
    if (mapped_ == MAP_FAILED) mapped_ = nullptr;
  }
  ::close(file);
  if (!mapped_) return;
  const auto* data = static_cast<const unsigned char*>(mapped_);
  // The header's own fields say where the pixels start: its size, then the colour map.
  const uint64_t start = static_cast<uint64_t>(bigEndian32(data + kHeaderSize)) +
                         static_cast<uint64_t>(bigEndian32(data + kColours)) * 12u;
  const uint32_t bytesPerLine = bigEndian32(data + kBytesPerLine);
  // The sums are 64-bit so that a large header value cannot wrap past the size check. A header of
  // 100 bytes with 256 colours puts the pixels at 100 + 256 * 12 = 3172.
  if (bigEndian32(data + kBitsPerPixel) != 32 ||
      static_cast<int32_t>(bigEndian32(data + kWidth)) != width_ ||
      static_cast<int32_t>(bigEndian32(data + kHeight)) != height_ || width_ <= 0 || height_ <= 0 ||
      bytesPerLine < static_cast<uint32_t>(width_) * 4u ||
      start + static_cast<uint64_t>(bytesPerLine) * static_cast<uint64_t>(height_) > size_) {
    return;
  }
  pixels_ = data + start;
  bytesPerLine_ = bytesPerLine;
  // 0: least significant byte first (blue, green, red, pad); otherwise pad, red, green, blue.
  if (bigEndian32(data + kByteOrder) != 0) {
    // The defaults 2, 1, 0 suit byte order 0; any other order moves the channels here.
    red_ = 1;
    green_ = 2;
    blue_ = 3;
  }
}

ScreenFile::~ScreenFile() {
  if (mapped_) ::munmap(mapped_, size_);
}

ScreenColor ScreenFile::pixel(int32_t x, int32_t y) const {
  // No bounds check here: x and y must lie inside the screen.
  const unsigned char* p = pixels_ + static_cast<size_t>(y) * bytesPerLine_ + x * 4;
  return {p[red_], p[green_], p[blue_]};
}

ScreenColor ScreenFile::mean(int32_t x, int32_t y, int32_t width, int32_t height) const {
  // A rectangle running past the screen's edge is cut: x 1000 with width 50 on a 1024-wide screen
  // keeps a width of 24.
  x = std::clamp(x, 0, width_);
  y = std::clamp(y, 0, height_);
  width = std::min(width, width_ - x);
  height = std::min(height, height_ - y);
  if (!valid() || width <= 0 || height <= 0) return {-1, -1, -1};
  int64_t r = 0, g = 0, b = 0;
  for (int32_t j = y; j < y + height; ++j) {
    for (int32_t i = x; i < x + width; ++i) {
      const ScreenColor c = pixel(i, j);
      r += c.red;
      g += c.green;
      b += c.blue;
    }
  }
  const int64_t n = static_cast<int64_t>(width) * height;
  // Integer division truncates each channel's mean.
  return {static_cast<int32_t>(r / n), static_cast<int32_t>(g / n), static_cast<int32_t>(b / n)};
}

bool ScreenFile::copy(std::vector<ScreenColor>& pixels) const {
  if (!valid()) return false;
  pixels.resize(static_cast<size_t>(width_) * height_);
  // Read every few milliseconds while a day is served: the fields are copied out so that the
  // loop does not read them again after each pixel it writes.
  const int32_t red = red_, green = green_, blue = blue_, width = width_;
  ScreenColor* out = pixels.data();
  for (int32_t y = 0; y < height_; ++y) {
    // Each row restarts at its own offset, which skips any padding beyond width * 4 bytes.
    const unsigned char* p = pixels_ + static_cast<size_t>(y) * bytesPerLine_;
    for (int32_t x = 0; x < width; ++x, p += 4, ++out) {
      out->red = p[red];
      out->green = p[green];
      out->blue = p[blue];
    }
  }
  return true;
}

}  // namespace testing
}  // namespace yvo
