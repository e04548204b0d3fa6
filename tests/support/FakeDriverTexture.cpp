/*
 * Backs a texture with a zero-filled byte vector of packed rows, and reads or writes single texels
 * byte by byte in little-endian order.
 */
#include "tests/support/FakeDriverTexture.h"

namespace yvo {
namespace test {

FakeDriverTexture::FakeDriverTexture(ColorFormat format, int32_t width, int32_t height)
    : imageSize(width, height),
      format_(format),
      size_(width, height),
      bytesPerTexel_(getColorFormatBits(format) / 8),
      pitch_(width * bytesPerTexel_) {
  // The pitch is width times bytes per texel with no padding; e.g. a 4x2 texture at 32 bits has
  // 16-byte rows and 32 bytes in all.
  pixels.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
}

void* FakeDriverTexture::lock(bool readOnly) {
  ++lockCount;
  lastLockReadOnly = readOnly;
  // Failed locks are still counted but do not set locked_, which getPitch reads.
  if (failLock) return nullptr;
  locked_ = true;
  return pixels.data();
}

uint32_t FakeDriverTexture::texel(int32_t x, int32_t y) const {
  const uint8_t* p = pixels.data() + static_cast<size_t>(y) * pitch_ + x * bytesPerTexel_;
  uint32_t value = 0;
  // Bytes are read from the highest down, so byte 0 ends as the low byte.
  for (int32_t i = bytesPerTexel_ - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

void FakeDriverTexture::setTexel(int32_t x, int32_t y, uint32_t value) {
  uint8_t* p = pixels.data() + static_cast<size_t>(y) * pitch_ + x * bytesPerTexel_;
  for (int32_t i = 0; i < bytesPerTexel_; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace test
}  // namespace yvo
