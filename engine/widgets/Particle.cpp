/*
 * Advances one particle by semi-implicit Euler: each rate is scaled by dt and added to its value,
 * e.g. velocity 10 with dt 0.5 moves the position by 5.
 */
#include "engine/widgets/Particle.h"

namespace yvo {

void Particle::step(float dt) {
  velocity.x += acceleration.x * dt;
  velocity.y += acceleration.y * dt;
  position.x += velocity.x * dt;
  position.y += velocity.y * dt;
  angularVelocity += angularAcceleration * dt;
  angle += angularVelocity * dt;
  scale += scaleRate * dt;
  color.r += colorRate.r * dt;
  color.g += colorRate.g * dt;
  color.b += colorRate.b * dt;
  color.a += colorRate.a * dt;
}

}  // namespace yvo
