#pragma once

#include "engine/widgets/BaseEmitter.h"

namespace yvo {

// Places each particle in the band between an inner and an outer rectangle centred on the
// origin, on one of the four sides with equal chance; the start scale varies by up to
// "ScaleVariation" either way.
class RectangleEmitter : public BaseEmitter {
  YVO_TYPE(BaseEmitter, 2)

 public:
  explicit RectangleEmitter(const NodeCreationContext& context);

  const char* getClassName() const override { return "RectangleEmitter"; }

  using BaseEmitter::copyFrom;
  // The base settings, then every own property.
  virtual void copyFrom(const RectangleEmitter& source);

  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;
  IContent* clone() const override;
  bool OnUpdate(uint32_t elapsed) override;

  // Half widths (half heights) of the inner and the outer rectangle.
  const Vector2d& getXRange() const { return xRange_; }
  void setXRange(const Vector2d& range) { xRange_ = range; }
  const Vector2d& getYRange() const { return yRange_; }
  void setYRange(const Vector2d& range) { yRange_ = range; }
  EmitterParticleSettings& getSettings() { return settings_; }
  const EmitterParticleSettings& getSettings() const { return settings_; }

 protected:
  void initParticle(Particle& particle, CRandom& random) override;

 private:
  Vector2d xRange_;
  Vector2d yRange_;
  EmitterParticleSettings settings_;
};

}  // namespace yvo
