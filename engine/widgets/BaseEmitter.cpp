/*
 * Holds the shared settings and the emission step of particle emitters. Settings arrive through
 * property bags, either directly or from the "Properties" elements of a "ParticleEmitter" XML
 * element, and leave through getProperties. emit turns elapsed time and a drawn rate into a count
 * of new particles, appends them to the linked array up to its free capacity, and has initParticle
 * fill each one. EmitterParticleSettings reads and writes the per-particle ranges and fills
 * velocity, motion and colour rates, using lifeSecondsOf and ratePerSecond.
 */
#include "engine/widgets/BaseEmitter.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/IScheduler.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/CEngineServices.h"

namespace yvo {

namespace {

const WString kPropertiesElement(u"Properties");

}  // namespace

const WString kEmitterElement(u"ParticleEmitter");

// The timed callback is set up with a period of kUpdatePeriod, 30.
BaseEmitter::BaseEmitter(const NodeCreationContext& context)
    : IContent(context), ITimedCallback(kUpdatePeriod) {}

BaseEmitter::~BaseEmitter() = default;

bool BaseEmitter::setScheduler(IScheduler* scheduler) {
  attach(scheduler);
  return true;
}

void BaseEmitter::detachScheduler() {
  attach(nullptr);
}

void BaseEmitter::copyFrom(const BaseEmitter& source) {
  name_ = source.name_;
  ppsRange_ = source.ppsRange_;
  lifeTimeRange_ = source.lifeTimeRange_;
}

void BaseEmitter::getProperties(CPropertyBag& bag) const {
  bag.addString("Name", name_);
  bag.addVector2d("PPSRange", ppsRange_);
  bag.addVector2d("LifeTimeRange", lifeTimeRange_);
}

void BaseEmitter::setProperties(const CPropertyBag& bag) {
  // Name is read as text; the two ranges go through readRange, so an absent range keeps its value.
  if (PropertyPointer value = bag.get("Name")) name_ = getPropertyText(value.get());
  readRange(bag, "PPSRange", ppsRange_);
  readRange(bag, "LifeTimeRange", lifeTimeRange_);
}

IContent* BaseEmitter::clone() const {
  auto* copy = new BaseEmitter(getCreationContext());
  copy->copyFrom(*this);
  return copy;
}

bool BaseEmitter::OnUpdate(uint32_t) {
  return true;
}

bool BaseEmitter::readXml(IXmlStreamReader* reader, int32_t) {
  if (!reader) return false;
  // A self-closing emitter element has no content, so there is nothing more to read.
  if (reader->nodeKind() == XmlNodeKind::Element && reader->tagName() == kEmitterElement &&
      reader->isSelfClosing()) {
    return true;
  }
  // Emitter elements nested inside this one end before it does.
  int32_t depth = 0;
  while (reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::Element) {
      // Each "Properties" element is applied as soon as it is read, so a later one overrides the
      // values of an earlier one.
      if (reader->tagName() == kPropertiesElement) {
        auto bag =
            RefPointer<CPropertyBag>::adopt(new CPropertyBag(getCreationContext().contentManager));
        bag->readXml(reader);
        setProperties(*bag);
      } else if (reader->tagName() == kEmitterElement && !reader->isSelfClosing()) {
        ++depth;
      }
    } else if (kind == XmlNodeKind::ElementEnd && reader->tagName() == kEmitterElement) {
      if (depth == 0) return true;
      --depth;
    }
  }
  // Running out of input before the closing element still counts as success.
  return true;
}

bool BaseEmitter::emit(uint32_t elapsed) {
  if (!particles_) return false;
  // Time is counted in milliseconds and carried over between calls, so short steps add up until a
  // particle is due.
  accumulatedTime_ += static_cast<float>(elapsed);
  CRandom& random = *CEngineServices::getInstance()->getRandom();
  // The rate is drawn again on every call, between the two ends of the PPS range.
  const float rate = random.nextFloatRange(ppsRange_.x, ppsRange_.y);
  // No rate (or a negative one) means an endless interval: nothing is due, the time stays.
  if (!(rate > 0.0f)) return true;
  const float interval = 1000.0f / rate;
  // For example, a rate of 10 gives an interval of 100 ms; with 250 ms accumulated, 2 particles
  // are due and 50 ms is kept for the next call.
  const int32_t due = saturateToInt(accumulatedTime_ / interval);
  if (due <= 0) return true;
  accumulatedTime_ -= interval * static_cast<float>(due);

  // The array's storage is the particle system's: what does not fit is lost.
  const uint32_t room = particles_->capacity() - particles_->size();
  // When fewer slots remain than are due, only that many are appended; the time of the rest has
  // already been taken off.
  const uint32_t count = static_cast<uint32_t>(due) < room ? static_cast<uint32_t>(due) : room;
  for (uint32_t i = 0; i < count; ++i) {
    Particle& particle = particles_->append(Particle());
    initParticle(particle, random);
  }
  return true;
}

void BaseEmitter::initParticle(Particle&, CRandom&) {}

// An absent property leaves the field unchanged; a property of another kind stores a zero vector.
void BaseEmitter::readRange(const CPropertyBag& bag, const char* name, Vector2d& field) {
  PropertyPointer value = bag.get(name);
  if (!value) return;
  const auto* range = kind_cast<CPropertyDataVector2d>(value.get());
  field = range ? range->getValue() : Vector2d();
}

void BaseEmitter::readColor(const CPropertyBag& bag, const char* name, Color& field) {
  PropertyPointer value = bag.get(name);
  if (!value) return;
  const auto* color = kind_cast<CPropertyDataColor>(value.get());
  field = color ? color->getValue() : Color();
}

void BaseEmitter::readFloat(const CPropertyBag& bag, const char* name, float& field) {
  PropertyPointer value = bag.get(name);
  if (!value) return;
  const auto* number = kind_cast<CPropertyDataFloat>(value.get());
  field = number ? number->getValue() : 0.0f;
}

uint32_t BaseEmitter::drawLifetime(CRandom& random) const {
  // The drawn lifetime is truncated to whole milliseconds: a draw of 2500.7 gives 2500, and a
  // negative draw such as -5 gives 0.
  const int32_t lifetime = saturateToInt(random.nextFloatRange(lifeTimeRange_.x, lifeTimeRange_.y));
  return lifetime > 0 ? static_cast<uint32_t>(lifetime) : 0u;
}

// Each name is read independently, so a bag holding only some of these keys changes only those
// fields.
void EmitterParticleSettings::read(const CPropertyBag& bag) {
  BaseEmitter::readRange(bag, "VelocityXRange", velocityXRange);
  BaseEmitter::readRange(bag, "VelocityYRange", velocityYRange);
  BaseEmitter::readRange(bag, "AccelerationXRange", accelerationXRange);
  BaseEmitter::readRange(bag, "AccelerationYRange", accelerationYRange);
  BaseEmitter::readRange(bag, "AngleRange", angleRange);
  BaseEmitter::readRange(bag, "AngVelocityRange", angVelocityRange);
  BaseEmitter::readColor(bag, "ColorStart", colorStart);
  BaseEmitter::readColor(bag, "ColorEnd", colorEnd);
  BaseEmitter::readFloat(bag, "ColorVariation", colorVariation);
  BaseEmitter::readRange(bag, "ScaleRange", scaleRange);
  BaseEmitter::readFloat(bag, "ScaleVariation", scaleVariation);
}

void EmitterParticleSettings::write(CPropertyBag& bag) const {
  bag.addVector2d("VelocityXRange", velocityXRange);
  bag.addVector2d("VelocityYRange", velocityYRange);
  bag.addVector2d("AccelerationXRange", accelerationXRange);
  bag.addVector2d("AccelerationYRange", accelerationYRange);
  bag.addVector2d("AngleRange", angleRange);
  bag.addVector2d("AngVelocityRange", angVelocityRange);
  bag.addColor("ColorStart", colorStart);
  bag.addColor("ColorEnd", colorEnd);
  bag.addFloat("ColorVariation", colorVariation);
  bag.addVector2d("ScaleRange", scaleRange);
  bag.addFloat("ScaleVariation", scaleVariation);
}

void EmitterParticleSettings::fill(Particle& particle, CRandom& random) const {
  particle.velocity.x = random.nextFloatRange(velocityXRange.x, velocityXRange.y);
  particle.velocity.y = random.nextFloatRange(velocityYRange.x, velocityYRange.y);
  particle.acceleration.x = random.nextFloatRange(accelerationXRange.x, accelerationXRange.y);
  particle.acceleration.y = random.nextFloatRange(accelerationYRange.x, accelerationYRange.y);
  particle.angle = random.nextFloatRange(angleRange.x, angleRange.y);
  particle.angularVelocity = random.nextFloatRange(angVelocityRange.x, angVelocityRange.y);
  // Angular acceleration is always reset, since no range is kept for it.
  particle.angularAcceleration = 0.0f;

  // The colour rates depend on the lifetime, which is why it must be set before fill is called.
  const float lifeSeconds = lifeSecondsOf(particle);
  const Colorf start = Colorf::fromColor(colorStart);
  const Colorf end = Colorf::fromColor(colorEnd);
  particle.color = start;
  particle.colorRate.r = ratePerSecond(start.r, end.r, lifeSeconds);
  particle.colorRate.g = ratePerSecond(start.g, end.g, lifeSeconds);
  particle.colorRate.b = ratePerSecond(start.b, end.b, lifeSeconds);
  // For example, an alpha going from 1.0 to 0.0 over a 2000 ms life changes at -0.5 per second.
  particle.colorRate.a = ratePerSecond(start.a, end.a, lifeSeconds);
}

float lifeSecondsOf(const Particle& particle) {
  return static_cast<float>(particle.lifetime) * 0.001f;
}

float ratePerSecond(float start, float end, float lifeSeconds) {
  // A zero life gives a rate of 0, not a division by zero.
  return lifeSeconds != 0.0f ? (end - start) / lifeSeconds : 0.0f;
}

}  // namespace yvo
