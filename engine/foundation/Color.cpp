/*
 * Implements Color's per-channel arithmetic and the conversions between packed and float colours.
 * Each channel result goes through lowByte, which truncates the float to an int and keeps its low
 * eight bits. The four channels are then repacked by the four-argument constructor.
 */
#include "engine/foundation/Color.h"

#include "engine/foundation/MathUtils.h"

namespace yvo {

namespace {

// 1/255 rounded to single precision; slightly above 1/255, so 255 * 255 * k stays 255.
constexpr float kInverse255 = 1.0f / 255.0f;

uint32_t lowByte(float value) {
  return static_cast<uint32_t>(saturateToInt(value)) & 0xFFu;
}

// Blending 255 and 0 at t = 0.5 gives 127.5, which becomes 127.
uint32_t blend(uint32_t self, uint32_t other, float t) {
  return lowByte(static_cast<float>(self) * t + static_cast<float>(other) * (1.0f - t));
}

// For example 128 × 128 × k is 64.25, kept as 64.
uint32_t product(uint32_t self, uint32_t other) {
  return lowByte(static_cast<float>(self) * static_cast<float>(other) * kInverse255);
}

}  // namespace

Color Color::interpolate(Color other, float t) const {
  return Color(blend(getAlpha(), other.getAlpha(), t), blend(getRed(), other.getRed(), t),
               blend(getGreen(), other.getGreen(), t), blend(getBlue(), other.getBlue(), t));
}

Color Color::modulate(Color other) const {
  return Color(product(getAlpha(), other.getAlpha()), product(getRed(), other.getRed()),
               product(getGreen(), other.getGreen()), product(getBlue(), other.getBlue()));
}

// Each shift moves a channel's top bits into place: alpha bit 31 to bit 15, red bits 19-23 to
// 10-14, green 11-15 to 5-9, blue 3-7 to 0-4.
uint16_t Color::packTo1555() const {
  return static_cast<uint16_t>(((color >> 16) & 0x8000u) | ((color >> 9) & 0x7C00u) |
                               ((color >> 6) & 0x03E0u) | ((color >> 3) & 0x001Fu));
}

Colorf Colorf::fromColor(Color color) {
  return Colorf(static_cast<float>(color.getRed()) * kInverse255,
                static_cast<float>(color.getGreen()) * kInverse255,
                static_cast<float>(color.getBlue()) * kInverse255,
                static_cast<float>(color.getAlpha()) * kInverse255);
}

Color Colorf::toColor() const {
  return Color(lowByte(a * 255.0f), lowByte(r * 255.0f), lowByte(g * 255.0f), lowByte(b * 255.0f));
}

}  // namespace yvo
