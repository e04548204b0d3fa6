#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/CMaterial.h"
#include "engine/widgets/BaseEmitter.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CMeshBuffer.h"
#include "engine/widgets/Particle.h"

namespace yvo {

class IScheduler;

// Shows one particle effect: runs its own clone of a named emitter into a particle array it
// owns, ages and moves the particles on its scene's scheduler, and draws them all as rotated,
// scaled, coloured quads of one atlas texture in a single mesh-buffer draw. Particles live in
// the node's space, or in world space with "Global" so they stay where they were born.
// Main thread only.
class ParticleSystemNode : public BaseNode, public ITimedCallback {
  YVO_TYPE(BaseNode, 17)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;
  static constexpr uint32_t kMaxParticles = 500;
  // One mesh buffer's 16-bit indices reach this many quads; particles past them are not drawn.
  static constexpr uint32_t kMaxDrawnParticles = CMeshBuffer::kMaxVertices / 4;
  // Pre-generation runs in whole steps of this many milliseconds.
  static constexpr int32_t kPregenStep = 200;

  ParticleSystemNode(const NodeCreationContext& context, BaseNode* parent = nullptr,
                     ISceneManager* sceneManager = nullptr);
  ~ParticleSystemNode() override;

  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // Drops the current emitter and takes a clone of the one registered under the name with
  // the content manager of the node's context; an unknown name leaves the node without one.
  // The clone is put on a scheduler by the next render pass.
  void setEmitterName(const String& name);
  // The emitter's name, empty without an emitter.
  String getEmitterName() const;
  BaseEmitter* getEmitter() const { return emitter_.get(); }

  void setParticleTexture(CAtlasTexture* texture);
  CAtlasTexture* getParticleTexture() const { return particleTexture_.get(); }
  // Gives every quad of the mesh buffer the texture's UV rectangle.
  void updateTextureCoordinates();

  // On: the update joins the scene's scheduler; off: it leaves its scheduler (the particles
  // freeze but are still drawn).
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // On: the emitter joins the scene's scheduler; off: it leaves it, and the living particles
  // finish their lives.
  void setEmitterEnabled(bool enabled);
  bool isEmitterEnabled() const { return emitterEnabled_; }
  // Arms the pre-generation as well.
  void setPregenTime(int32_t milliseconds);
  int32_t getPregenTime() const { return pregenTime_; }
  int32_t getPendingPregenTime() const { return pendingPregen_; }
  void setGlobal(bool global) { global_ = global; }
  bool isGlobal() const { return global_; }

  const Array<Particle>& getParticles() const { return particles_; }
  // For the owner's own bookkeeping and for tests that place particles directly.
  Array<Particle>& getParticles() { return particles_; }
  const CMaterial& getMaterial() const { return material_; }
  const CMeshBuffer& getMeshBuffer() const { return *meshBuffer_; }

  // Sizes the mesh buffer for the living particles, at most kMaxDrawnParticles of them; it
  // never shrinks.
  void prepareMeshBuffer();

  // Ages, moves and rebuilds the particles; false (leave the scheduler) while none lives or
  // there is no texture.
  bool OnUpdate(uint32_t elapsed) override;

  // Node operations.
  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  using BaseNode::clone;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;
  void collectRenderables(RenderList& list) override;
  void draw(IVideoDriver* driver, const Rect* clip = nullptr) override;
  // A particle system is never hit.
  bool hitTest(const Vector2d& point) override;
  void copyFrom(const BaseNode& source, ISceneManager* sceneManager) override;
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

 private:
  IScheduler* getSceneScheduler() const;
  uint32_t drawnParticleCount() const;
  Vector2d getAbsolutePosition() const;
  void releaseEmitter();
  // Links a fresh emitter to this node's particles.
  void takeEmitter(BaseEmitter* emitter);

  RefPointer<BaseEmitter> emitter_;
  RefPointer<CAtlasTexture> particleTexture_;
  bool enabled_ = true;
  bool emitterEnabled_ = true;
  int32_t pregenTime_ = 0;
  int32_t pendingPregen_ = 0;
  bool global_ = false;
  Array<Particle> particles_;
  CMaterial material_;
  RefPointer<CMeshBuffer> meshBuffer_;
  // Particles past what one buffer draws are reported once, not on every update.
  bool overflowLogged_ = false;
};

}  // namespace yvo
