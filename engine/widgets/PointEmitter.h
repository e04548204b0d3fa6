#pragma once

#include "engine/widgets/BaseEmitter.h"

namespace yvo {

// Places each particle on a circle of random radius around the origin, at a random whole
// degree.
class PointEmitter : public BaseEmitter {
  YVO_TYPE(BaseEmitter, 1)

 public:
  explicit PointEmitter(const NodeCreationContext& context);

  const char* getClassName() const override { return "PointEmitter"; }

  using BaseEmitter::copyFrom;
  // The base settings, then every own property.
  virtual void copyFrom(const PointEmitter& source);

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;
  IContent* clone() const override;
  bool OnUpdate(uint32_t elapsed) override;

  const Vector2d& getRadiusRange() const { return radiusRange_; }
  void setRadiusRange(const Vector2d& range) { radiusRange_ = range; }
  EmitterParticleSettings& getSettings() { return settings_; }
  const EmitterParticleSettings& getSettings() const { return settings_; }

 protected:
  void initParticle(Particle& particle, CRandom& random) override;

 private:
  Vector2d radiusRange_;
  EmitterParticleSettings settings_;
};

}  // namespace yvo
