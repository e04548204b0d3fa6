#include "engine/video/ColorKey.h"

#include <cstddef>
#include <cstdint>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/IDriverTexture.h"
#include "engine/video/PixelWords.h"

namespace yvo {

namespace {

// The texels of the two keyed formats: their size and the bits that make one opaque.
struct Texels32 {
  static constexpr int32_t kBytes = 4;
  static constexpr uint32_t kOpaque = 0xFF000000u;
  static uint32_t load(const uint8_t* p) { return pixel::load32(p); }
  static void store(uint8_t* p, uint32_t value) { pixel::store32(p, value); }
};

struct Texels16 {
  static constexpr int32_t kBytes = 2;
  static constexpr uint32_t kOpaque = 0x8000u;
  static uint32_t load(const uint8_t* p) { return pixel::load16(p); }
  static void store(uint8_t* p, uint32_t value) { pixel::store16(p, value); }
};

// Every texel of every row (pitch / texel size a row) made opaque, then cleared when it equals
// the key. A null key colour takes the texel at the key pixel.
template <typename Texels>
void keyTexels(uint8_t* pixels, int32_t pitch, const Dimension2d& size, const uint32_t* keyColor,
               const Position2d& keyPixel) {
  // The key texel is found in its own row: counted in texture widths it would land in the
  // padding of an earlier row whenever rows are longer than the texture is wide.
  const uint8_t* keyTexel = pixels + static_cast<size_t>(keyPixel.y) * static_cast<size_t>(pitch) +
                            static_cast<size_t>(keyPixel.x) * Texels::kBytes;
  const uint32_t key = (keyColor ? *keyColor : Texels::load(keyTexel)) | Texels::kOpaque;
  const int32_t perRow = pitch / Texels::kBytes;
  for (int32_t y = 0; y < size.height; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int32_t x = 0; x < perRow; ++x) {
      uint8_t* texel = row + static_cast<size_t>(x) * Texels::kBytes;
      const uint32_t value = Texels::load(texel) | Texels::kOpaque;
      Texels::store(texel, value == key ? 0u : value);
    }
  }
}

void applyKey(IDriverTexture* texture, const Color* color, const Position2d* pixel) {
  if (!texture) return;
  const ColorFormat format = texture->getColorFormat();
  if (format != A1R5G5B5 && format != A8R8G8B8) {
    logError("Error: Unsupported texture color format for making color key channel.");
    return;
  }
  const Dimension2d size = texture->getSize();
  // A key pixel outside the texture would be read from beyond its pixels.
  if (pixel &&
      (pixel->x < 0 || pixel->y < 0 || pixel->x >= size.width || pixel->y >= size.height)) {
    logError("Could not make color key channel: the key pixel lies outside the texture.");
    return;
  }
  uint8_t* pixels = static_cast<uint8_t*>(texture->lock(false));
  if (!pixels) {
    logError("Could not lock texture for making color key channel.");
    return;
  }
  const int32_t pitch = texture->getPitch();
  // Rows shorter than the key pixel's column leave nothing to read it from.
  if (pixel && pixel->x >= pitch / (format == A8R8G8B8 ? 4 : 2)) {
    texture->unlock();
    logError("Could not make color key channel: the key pixel lies outside the texture.");
    return;
  }
  const Position2d keyPixel = pixel ? *pixel : Position2d();
  if (format == A8R8G8B8) {
    const uint32_t key = color ? color->color : 0u;
    keyTexels<Texels32>(pixels, pitch, size, color ? &key : nullptr, keyPixel);
  } else {
    const uint32_t key = color ? color->packTo1555() : 0u;
    keyTexels<Texels16>(pixels, pitch, size, color ? &key : nullptr, keyPixel);
  }
  texture->unlock();
}

}  // namespace

void applyColorKey(IDriverTexture* texture, Color key) {
  applyKey(texture, &key, nullptr);
}

void applyColorKeyFromPixel(IDriverTexture* texture, const Position2d& pixel) {
  applyKey(texture, nullptr, &pixel);
}

}  // namespace yvo
