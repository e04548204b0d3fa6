/*
 * Places each new particle of a rectangle emitter in a band around the emitter's origin and
 * carries its ranges and particle settings through cloning and property bags. emit, reached from
 * OnUpdate, calls initParticle once for every particle it spawns. clone creates an emitter with
 * the same creation context and copies the base settings, both half-extent ranges and the particle
 * settings into it.
 */
#include "engine/widgets/RectangleEmitter.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"

namespace yvo {

RectangleEmitter::RectangleEmitter(const NodeCreationContext& context) : BaseEmitter(context) {}

void RectangleEmitter::copyFrom(const RectangleEmitter& source) {
  BaseEmitter::copyFrom(source);
  xRange_ = source.xRange_;
  yRange_ = source.yRange_;
  settings_ = source.settings_;
}

void RectangleEmitter::getProperties(CPropertyBag& bag) const {
  BaseEmitter::getProperties(bag);
  bag.addVector2d("XRange", xRange_);
  bag.addVector2d("YRange", yRange_);
  settings_.write(bag);
}

void RectangleEmitter::setProperties(const CPropertyBag& bag) {
  BaseEmitter::setProperties(bag);
  readRange(bag, "XRange", xRange_);
  readRange(bag, "YRange", yRange_);
  settings_.read(bag);
}

IContent* RectangleEmitter::clone() const {
  auto* copy = new RectangleEmitter(getCreationContext());
  copy->copyFrom(*this);
  return copy;
}

bool RectangleEmitter::OnUpdate(uint32_t elapsed) {
  return emit(elapsed);
}

void RectangleEmitter::initParticle(Particle& particle, CRandom& random) {
  const float xlo = xRange_.x;
  const float xhi = xRange_.y;
  const float ylo = yRange_.x;
  const float yhi = yRange_.y;
  // Each side's band runs along the whole outer extent, so the corners belong to two sides.
  Vector2d offset;
  // The side is picked from nextUInt modulo 4. Cases 0 and 2 use a positive or negative y band
  // spanning the full outer width; cases 1 and 3 use an x band spanning the full outer height.
  // With xRange (10, 20) and yRange (5, 15), case 1 gives x between 10 and 20 and y between -15
  // and 15.
  switch (random.nextUInt() % 4u) {
    case 0:
      offset.x = random.nextFloatRange(-xhi, xhi);
      offset.y = random.nextFloatRange(ylo, yhi);
      break;
    case 1:
      offset.x = random.nextFloatRange(xlo, xhi);
      offset.y = random.nextFloatRange(-yhi, yhi);
      break;
    case 2:
      offset.x = random.nextFloatRange(-xhi, xhi);
      offset.y = random.nextFloatRange(-ylo, -yhi);
      break;
    default:
      offset.x = random.nextFloatRange(-xlo, -xhi);
      offset.y = random.nextFloatRange(-yhi, yhi);
      break;
  }
  particle.age = 0;
  particle.lifetime = drawLifetime(random);
  particle.position.x = getOrigin().x + offset.x;
  particle.position.y = getOrigin().y + offset.y;
  settings_.fill(particle, random);
  const float startScale = settings_.scaleRange.x;
  // The start scale varies around the lower bound: scaleRange.x 1 with variation 0.25 gives 0.75
  // to 1.25. The rate is then worked out from this drawn start toward scaleRange.y over the
  // particle's lifetime.
  particle.scale = random.nextFloatRange(startScale - settings_.scaleVariation,
                                         startScale + settings_.scaleVariation);
  particle.scaleRate =
      ratePerSecond(particle.scale, settings_.scaleRange.y, lifeSecondsOf(particle));
}

}  // namespace yvo
