#pragma once

#include <cstdint>

namespace yvo {

// Packed 32-bit ARGB colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
class Color {
 public:
  Color() = default;
  explicit Color(uint32_t argb) : color(argb) {}
  // Packs the low byte of each argument.
  Color(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
      : color(((alpha & 0xFFu) << 24) | ((red & 0xFFu) << 16) | ((green & 0xFFu) << 8) |
              (blue & 0xFFu)) {}

  uint32_t getAlpha() const { return color >> 24; }
  uint32_t getRed() const { return (color >> 16) & 0xFFu; }
  uint32_t getGreen() const { return (color >> 8) & 0xFFu; }
  uint32_t getBlue() const { return color & 0xFFu; }

  // Per channel this * t + other * (1 - t): t = 1 gives this colour, t = 0 the other.
  Color interpolate(Color other, float t) const;

  // Per channel product scaled back to 0..255 (a tint combined with its parent's).
  Color modulate(Color other) const;

  // A1R5G5B5: the top bit of alpha and the top five bits of each colour.
  uint16_t packTo1555() const;

  bool operator==(Color other) const { return color == other.color; }
  bool operator!=(Color other) const { return color != other.color; }

  uint32_t color = 0;
};

// Float colour, each component 0 (none) to 1 (full).
class Colorf {
 public:
  Colorf() = default;
  Colorf(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  static Colorf fromColor(Color color);
  // Each component times 255, truncated; only the low byte of each is kept.
  Color toColor() const;

  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

}  // namespace yvo
