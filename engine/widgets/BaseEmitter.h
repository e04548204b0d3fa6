#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/String.h"
#include "engine/foundation/TypeId.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IPropertyHolder.h"
#include "engine/widgets/Particle.h"

namespace yvo {

// The element of one emitter in a particle file.
extern const WString kEmitterElement;

class CPropertyBag;
class CRandom;
class IScheduler;
class IXmlStreamReader;

// The recipe of a particle effect: how many particles appear per second and how long they
// live. Registered emitters are prototypes that never run; a particle system runs a clone,
// linked to its particle array and its scene's scheduler, and every run appends the particles
// due since the last one. This base emits nothing. Main thread only.
class BaseEmitter : public IContent, public ITimedCallback, public IPropertySerializable {
  YVO_TYPE_ROOT(0)

 public:
  static constexpr ContentTypeCode kContentType = 0x746D6570;  // 'pemt'
  static constexpr uint32_t kUpdatePeriod = 30;

  explicit BaseEmitter(const NodeCreationContext& context);
  ~BaseEmitter() override;

  virtual const char* getClassName() const { return "BaseEmitter"; }
  const char* getTypeName() const { return getClassName(); }

  // Moves the emission step to another scheduler, or to none. Always true.
  virtual bool setScheduler(IScheduler* scheduler);
  virtual void detachScheduler();
  // Name, rates and lifetimes; never the origin, the array link or the pending time.
  virtual void copyFrom(const BaseEmitter& source);

  void getProperties(CPropertyBag& bag) const override;
  // An absent property keeps its value; a value of another kind stores zero.
  void setProperties(const CPropertyBag& bag) override;

  // A new emitter of the same class and context with the same settings.
  IContent* clone() const override;
  ContentTypeCode getTypeCode() const override { return kContentType; }

  bool OnUpdate(uint32_t elapsed) override;

  // Applies every "Properties" element up to the end of the "ParticleEmitter" element the
  // reader stands on (or the first one it meets). False for a null reader.
  bool readXml(IXmlStreamReader* reader, int32_t flags = 0);

  const String& getName() const { return name_; }
  void setName(const String& name) { name_ = name; }
  const Vector2d& getPpsRange() const { return ppsRange_; }
  void setPpsRange(const Vector2d& range) { ppsRange_ = range; }
  const Vector2d& getLifeTimeRange() const { return lifeTimeRange_; }
  void setLifeTimeRange(const Vector2d& range) { lifeTimeRange_ = range; }

  // Set by the particle system that runs the emitter.
  const Vector2d& getOrigin() const { return origin_; }
  void setOrigin(const Vector2d& origin) { origin_ = origin; }
  // The array new particles go to; the emitter never grows its storage and holds no
  // ownership of it. Null unlinks.
  Array<Particle>* getParticleArray() const { return particles_; }
  void setParticleArray(Array<Particle>* particles) { particles_ = particles; }
  float getAccumulatedTime() const { return accumulatedTime_; }

  // One property of a bag into a field: absent keeps the field, another kind zeroes it.
  static void readRange(const CPropertyBag& bag, const char* name, Vector2d& field);
  static void readColor(const CPropertyBag& bag, const char* name, Color& field);
  static void readFloat(const CPropertyBag& bag, const char* name, float& field);

 protected:
  // The emission step of the concrete emitters: false without an array, else appends the
  // particles due (as many as fit) and fills each with initParticle.
  bool emit(uint32_t elapsed);
  // Fills one new particle whose age is already 0; draws from the shared generator.
  virtual void initParticle(Particle& particle, CRandom& random);

  // The drawn lifetime in ms, truncated; a negative draw gives 0.
  uint32_t drawLifetime(CRandom& random) const;

 private:
  String name_;
  Vector2d origin_;
  Vector2d ppsRange_{10.0f, 10.0f};
  Vector2d lifeTimeRange_{2000.0f, 3000.0f};
  Array<Particle>* particles_ = nullptr;
  float accumulatedTime_ = 0.0f;
};

// What both concrete emitters give every particle besides its place.
struct EmitterParticleSettings {
  Vector2d velocityXRange;
  Vector2d velocityYRange;
  Vector2d accelerationXRange;
  Vector2d accelerationYRange;
  Vector2d angleRange;
  Vector2d angVelocityRange;
  Color colorStart{0xFFFFFFFFu};
  Color colorEnd{0xFFFFFFFFu};
  float colorVariation = 0.0f;
  // Scale at birth and at the end of the life.
  Vector2d scaleRange{1.0f, 1.0f};
  float scaleVariation = 0.0f;

  void read(const CPropertyBag& bag);
  void write(CPropertyBag& bag) const;
  // Velocity, acceleration, angle, angular velocity and colour, drawn in that order;
  // lifetime must already be set. Leaves the scale alone.
  void fill(Particle& particle, CRandom& random) const;
};

// The particle's lifetime in seconds.
float lifeSecondsOf(const Particle& particle);
// The rate of change that takes a value from start to end over the life. A particle without
// a life is gone before it is drawn; it gets no rate rather than an infinite one.
float ratePerSecond(float start, float end, float lifeSeconds);

}  // namespace yvo
