/*
 * Reads an icon file into one ARGB image and hands it to the platform window. read parses the
 * directory and tries entries from the largest area down; readImage sends each to readPng or
 * readBitmap by its first bytes. A reader writes pixels_, width_ and height_ only on success, so a
 * failed entry leaves the icon empty for the next try, and applyTo shows what the last successful
 * read left.
 */
#include "game/app/GWindowIcon.h"

#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "platform/File.h"

namespace plimova {

namespace {

// Sizes fixed by the icon format: the 6-byte directory header, each 16-byte directory entry, and
// the 40-byte info header an embedded bitmap starts with.
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Bitmap compressions a 32-bit icon image may carry: plain, or with masks (read as BGRA).
constexpr uint32_t kBitmapRgb = 0;
constexpr uint32_t kBitmapBitFields = 3;
// Files larger than this are not icons.
constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

uint16_t read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Entry {
  uint32_t area;
  uint32_t offset;
  uint32_t size;
};

}  // namespace

bool GWindowIcon::read(const uint8_t* data, size_t size) {
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  if (!data || size < kDirectorySize) return false;
  // The header's first word must be 0 and its type word 1, the icon type; anything else is
  // refused.
  if (read16(data) != 0 || read16(data + 2) != 1) return false;
  const uint32_t count = read16(data + 4);
  if (size < kDirectorySize + count * kEntrySize) return false;
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = data + kDirectorySize + i * kEntrySize;
    // A width or height byte of 0 stands for 256, so a 0/0 entry ranks with area 65536.
    const uint32_t w = e[0] == 0 ? 256 : e[0];
    const uint32_t h = e[1] == 0 ? 256 : e[1];
    const uint32_t bytes = read32(e + 8);
    const uint32_t offset = read32(e + 12);
    // Written as bytes > size - offset so the check cannot overflow; empty or out-of-file entries
    // are dropped, not failed.
    if (offset > size || bytes > size - offset || bytes == 0) continue;
    entries.push_back({w * h, offset, bytes});
  }
  // Largest first; the first listed wins a tie. A damaged image gives way to the next one.
  while (!entries.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
      if (entries[i].area > entries[best].area) best = i;
    }
    // A failed entry is erased and the search repeats: with 16x16, 256x256 and 32x32 entries, a
    // broken 256x256 falls back to 32x32, then 16x16.
    if (readImage(data + entries[best].offset, entries[best].size)) return true;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return false;
}

bool GWindowIcon::readFile(const yvo::WString& path) {
  yvo::platform::File file;
  if (!file.open(std::u16string_view(path.c_str(), path.size()), yvo::platform::FileMode::Read)) {
    return false;
  }
  const int64_t size = file.size();
  // Empty files and those above 16 MiB fail before any allocation; a short read also fails rather
  // than parsing partial data.
  if (size <= 0 || size > kMaxFileSize) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (file.read(bytes.data(), bytes.size()) != bytes.size()) return false;
  return read(bytes.data(), bytes.size());
}

bool GWindowIcon::applyTo(yvo::platform::WindowId window) const {
  if (window == 0 || pixels_.empty()) return false;
  return yvo::platform::windowSystem().setWindowIcon(window, pixels_.data(), width_, height_);
}

bool GWindowIcon::readImage(const uint8_t* data, size_t size) {
  // Any entry without the PNG signature, including one shorter than 8 bytes, goes to the bitmap
  // reader.
  if (size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, 8) == 0) {
    return readPng(data, size);
  }
  return readBitmap(data, size);
}

bool GWindowIcon::readPng(const uint8_t* data, size_t size) {
  // The memory file takes its length as int32_t, so larger sizes are refused before the cast.
  if (size > static_cast<size_t>(INT32_MAX)) return false;
  auto file = yvo::RefPointer<yvo::CMemoryReadableFile>::adopt(new yvo::CMemoryReadableFile(
      const_cast<uint8_t*>(data), static_cast<int32_t>(size), u"icon.png", false));
  auto image = yvo::RefPointer<yvo::CSoftwareImage>::adopt(
      yvo::CPngImageReader::decodePng(file.get(), yvo::NodeCreationContext()));
  if (!image) return false;
  const int32_t w = image->getWidth();
  const int32_t h = image->getHeight();
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      pixels_[static_cast<size_t>(y) * w + x] = image->getPixel(x, y).color;
    }
  }
  width_ = w;
  height_ = h;
  return true;
}

bool GWindowIcon::readBitmap(const uint8_t* data, size_t size) {
  if (size < kBitmapHeaderSize) return false;
  const uint32_t headerSize = read32(data);
  if (headerSize < kBitmapHeaderSize || headerSize > size) return false;
  const int32_t w = static_cast<int32_t>(read32(data + 4));
  // The height counts the colour rows and the mask rows together.
  const int32_t doubled = static_cast<int32_t>(read32(data + 8));
  const uint16_t bits = read16(data + 14);
  const uint32_t compression = read32(data + 16);
  if (bits != 32 || (compression != kBitmapRgb && compression != kBitmapBitFields)) return false;
  // An odd stored height cannot split into colour and mask halves and is refused; 96 gives h = 48.
  if (w <= 0 || doubled <= 0 || doubled % 2 != 0) return false;
  const int32_t h = doubled / 2;
  if (w > kMaxSide || h > kMaxSide) return false;
  size_t colours = headerSize;
  // A bit-fields bitmap with a bare 40-byte header is followed by three 4-byte masks, so pixels
  // start at 52; the masks are not read.
  if (compression == kBitmapBitFields && headerSize == kBitmapHeaderSize) colours += 12;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // Mask rows are 1 bit per pixel padded to 4 bytes: w = 48 gives (48 + 31) / 32 * 4 = 8 bytes per
  // row.
  const size_t maskRowBytes = ((static_cast<size_t>(w) + 31) / 32) * 4;
  if (colours > size || rowBytes * h > size - colours) return false;
  const uint8_t* pixels = data + colours;
  const uint8_t* mask = pixels + rowBytes * h;
  // A truncated mask is not an error: without it every pixel is made opaque below.
  const bool hasMask = maskRowBytes * h <= size - colours - rowBytes * h;

  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool anyAlpha = false;
  for (int32_t row = 0; row < h; ++row) {
    // Bitmap rows run bottom-up.
    const uint8_t* source = pixels + rowBytes * static_cast<size_t>(h - 1 - row);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = source + x * 4;
      const uint32_t argb = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                            static_cast<uint32_t>(p[1]) << 8 | p[0];
      anyAlpha = anyAlpha || p[3] != 0;
      out[static_cast<size_t>(row) * w + x] = argb;
    }
  }
  // Images that leave the alpha bytes empty take their transparency from the mask.
  if (!anyAlpha) {
    for (int32_t row = 0; row < h; ++row) {
      const uint8_t* maskRow =
          hasMask ? mask + maskRowBytes * static_cast<size_t>(h - 1 - row) : nullptr;
      for (int32_t x = 0; x < w; ++x) {
        // Mask bits run most significant first and 1 means transparent: x = 10 reads bit 5 of byte
        // 1.
        const bool transparent = maskRow && ((maskRow[x / 8] >> (7 - x % 8)) & 1) != 0;
        uint32_t& pixel = out[static_cast<size_t>(row) * w + x];
        pixel = transparent ? 0u : (pixel | 0xFF000000u);
      }
    }
  }
  pixels_.swap(out);
  width_ = w;
  height_ = h;
  return true;
}

}  // namespace plimova
