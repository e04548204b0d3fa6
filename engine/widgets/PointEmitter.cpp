/*
 * Places each new particle of a point emitter around the emitter's origin and carries the
 * emitter's settings through cloning and property bags. The base class drives emission: OnUpdate
 * hands each tick to emit, which calls initParticle once per spawned particle. clone builds a new
 * emitter with the same creation context and copies the base settings, the radius range and the
 * particle settings into it.
 */
#include "engine/widgets/PointEmitter.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/SineTable.h"

namespace yvo {

PointEmitter::PointEmitter(const NodeCreationContext& context) : BaseEmitter(context) {}

void PointEmitter::copyFrom(const PointEmitter& source) {
  BaseEmitter::copyFrom(source);
  radiusRange_ = source.radiusRange_;
  settings_ = source.settings_;
}

void PointEmitter::getProperties(CPropertyBag& bag) const {
  BaseEmitter::getProperties(bag);
  bag.addVector2d("RadiusRange", radiusRange_);
  settings_.write(bag);
}

void PointEmitter::setProperties(const CPropertyBag& bag) {
  BaseEmitter::setProperties(bag);
  readRange(bag, "RadiusRange", radiusRange_);
  settings_.read(bag);
}

IContent* PointEmitter::clone() const {
  auto* copy = new PointEmitter(getCreationContext());
  copy->copyFrom(*this);
  return copy;
}

bool PointEmitter::OnUpdate(uint32_t elapsed) {
  return emit(elapsed);
}

void PointEmitter::initParticle(Particle& particle, CRandom& random) {
  Vector2d offset;
  const float radius = random.nextFloatRange(radiusRange_.x, radiusRange_.y);
  // A radius of zero or below skips the angle draw, so the particle starts on the origin and one
  // random number fewer is drawn.
  if (radius > 0.0f) {
    const uint32_t degrees = random.nextUInt() % 360u;
    // The x offset reads the table entry 90 degrees further on, wrapped at 360: an angle of 300
    // reads entry 30 for x and entry 300 for y.
    offset.x = radius * sineTable[(degrees + 90u) % 360u];
    offset.y = radius * sineTable[degrees];
  }
  particle.age = 0;
  particle.lifetime = drawLifetime(random);
  particle.position.x = getOrigin().x + offset.x;
  particle.position.y = getOrigin().y + offset.y;
  settings_.fill(particle, random);
  // Every particle starts at the lower scale bound; its rate comes from that start, the upper
  // bound and the particle's own lifetime in seconds.
  particle.scale = settings_.scaleRange.x;
  particle.scaleRate =
      ratePerSecond(settings_.scaleRange.x, settings_.scaleRange.y, lifeSecondsOf(particle));
}

}  // namespace yvo
