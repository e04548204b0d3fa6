#pragma once

#include <cstdint>
#include <vector>

#include "engine/video/IDriverTexture.h"

namespace yvo {
namespace test {

// A texture in plain memory: lockable (unless told to fail), packed rows, counts its locks.
class FakeDriverTexture : public IDriverTexture {
 public:
  FakeDriverTexture(ColorFormat format, int32_t width, int32_t height);

  std::vector<uint8_t> pixels;
  bool failLock = false;
  int32_t lockCount = 0;
  int32_t unlockCount = 0;
  bool lastLockReadOnly = false;
  // The image size differs from the texture size when a test sets it.
  Dimension2d imageSize;
  int32_t sourceImageReleases = 0;

  void* lock(bool readOnly) override;
  void unlock() override { ++unlockCount; }
  Dimension2d getImageSize() const override { return imageSize; }
  Dimension2d getSize() const override { return size_; }
  int32_t getDriverType() const override { return 0; }
  ColorFormat getColorFormat() const override { return format_; }
  int32_t getPitch() const override { return locked_ ? pitch_ : 0; }
  bool hasMipMaps() const override { return false; }
  void regenerateMipMapLevels() override {}
  bool isRenderTarget() const override { return false; }
  CSoftwareImage* getSourceImage() const override { return nullptr; }
  void releaseSourceImage() override { ++sourceImageReleases; }
  bool isFrameBufferObject() const override { return false; }
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}

  // Little-endian 16- or 32-bit texel at (x, y).
  uint32_t texel(int32_t x, int32_t y) const;
  void setTexel(int32_t x, int32_t y, uint32_t value);

 private:
  ColorFormat format_;
  Dimension2d size_;
  int32_t bytesPerTexel_;
  int32_t pitch_;
  bool locked_ = false;
};

}  // namespace test
}  // namespace yvo
