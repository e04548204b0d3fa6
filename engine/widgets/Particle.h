#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Vector2d.h"

namespace yvo {

// One live particle: written in place by an emitter, then aged, moved and drawn by the
// particle system that owns the array. Twenty-one 32-bit fields, nothing else.
struct Particle {
  Vector2d position;                 // units
  Vector2d velocity;                 // units per second
  Vector2d acceleration;             // units per second squared
  float angle = 0.0f;                // degrees
  float angularVelocity = 0.0f;      // degrees per second
  float angularAcceleration = 0.0f;  // degrees per second squared
  float scale = 0.0f;
  float scaleRate = 0.0f;  // per second
  Colorf color;            // red, green, blue, alpha in 0..1
  Colorf colorRate;        // per second, per component
  uint32_t age = 0;        // milliseconds
  uint32_t lifetime = 0;   // milliseconds

  // Moves the particle on by dt seconds; velocities change first, so the position and the
  // angle take the new ones. Age and lifetime are the owner's to handle.
  void step(float dt);
};

static_assert(sizeof(Particle) == 21 * 4, "a particle is 21 packed 32-bit fields");

}  // namespace yvo
