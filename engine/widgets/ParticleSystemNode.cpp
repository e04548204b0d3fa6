/*
 * Runs a particle effect as a scene node. It clones a named emitter from the content manager and
 * hands the clone its particle array. Each timed update ages, moves and removes particles and
 * writes the first kMaxDrawnParticles of them as quads into a mesh buffer that draw submits in one
 * call. Two schedulers drive it: the node's own timed callback while enabled, and the emitter's,
 * which collectRenderables starts once the emitter is enabled. With Global set, particles hold
 * absolute positions and the node's transform is skipped at draw time; otherwise that transform is
 * applied with its z translation cleared.
 */
#include "engine/widgets/ParticleSystemNode.h"

#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/IScheduler.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/SpriteNode.h"

namespace yvo {

namespace {

ParticleSystemNode& systemOf(IPropertyHolder& holder) {
  return static_cast<ParticleSystemNode&>(holder);
}
const ParticleSystemNode& systemOf(const IPropertyHolder& holder) {
  return static_cast<const ParticleSystemNode&>(holder);
}

}  // namespace

ParticleSystemNode::ParticleSystemNode(const NodeCreationContext& context, BaseNode* parent,
                                       ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager),
      ITimedCallback(kUpdatePeriod),
      meshBuffer_(RefPointer<CMeshBuffer>::adopt(new CMeshBuffer())) {
  // The emitter never grows the array: its capacity is the effect's particle limit.
  particles_.reallocate(kMaxParticles);
  initWidgetMaterial(material_, kWidgetMaterialBlend);
  // Unlike sprites, particles keep the default repeat wrap and filter trilinearly.
  material_.layers[0].wrapMode = MaterialLayer().wrapMode;
  material_.layers[0].trilinearFilter = 1;
  meshBuffer_->primitiveType = 6;
}

ParticleSystemNode::~ParticleSystemNode() {
  meshBuffer_.reset();
  // The emitter is detached from the particle array before this node's members go, so it stops
  // writing into the array.
  releaseEmitter();
  particleTexture_.reset();
  // Detaching last stops further OnUpdate calls on a node being destroyed.
  attach(nullptr);
}

const PropertyTable& ParticleSystemNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& ParticleSystemNode::propertyTable() {
  // Every entry goes through a public setter, so property writes have the same scheduler and
  // emitter side effects as direct calls.
  static const PropertyTable* table = PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"EmitterName",
           [](IPropertyHolder& h, const CPropertyData* v) {
             systemOf(h).setEmitterName(getPropertyText(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataString::create(systemOf(h).getEmitterName());
           }},
          {"AtlasTexture",
           [](IPropertyHolder& h, const CPropertyData* v) {
             systemOf(h).setParticleTexture(getPropertyAtlasTexture(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataAtlasTexture::create(systemOf(h).getParticleTexture());
           }},
          {"Enabled",
           [](IPropertyHolder& h, const CPropertyData* v) {
             systemOf(h).setEnabled(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(systemOf(h).isEnabled());
           }},
          {"EmitterEnabled",
           [](IPropertyHolder& h, const CPropertyData* v) {
             systemOf(h).setEmitterEnabled(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(systemOf(h).isEmitterEnabled());
           }},
          {"PregenTime",
           [](IPropertyHolder& h, const CPropertyData* v) {
             systemOf(h).setPregenTime(getPropertyInt(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataInt::create(systemOf(h).getPregenTime());
           }},
          {"Global",
           [](IPropertyHolder& h, const CPropertyData* v) {
             systemOf(h).setGlobal(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(systemOf(h).isGlobal());
           }},
      });
  return *table;
}

uint32_t ParticleSystemNode::drawnParticleCount() const {
  // Caps drawing, not storage: with a cap of N and N+5 live particles, the last five still age but
  // get no quad.
  return particles_.size() < kMaxDrawnParticles ? particles_.size() : kMaxDrawnParticles;
}

IScheduler* ParticleSystemNode::getSceneScheduler() const {
  return getScene() ? getScene()->getScheduler() : nullptr;
}

Vector2d ParticleSystemNode::getAbsolutePosition() const {
  const Matrix4& transform = getAbsoluteTransform();
  // Elements 12 and 13 of the absolute transform are its x and y translation, the node's origin in
  // absolute space.
  return Vector2d(transform[12], transform[13]);
}

void ParticleSystemNode::releaseEmitter() {
  if (!emitter_) return;
  emitter_->detachScheduler();
  emitter_->setParticleArray(nullptr);
  emitter_.reset();
}

void ParticleSystemNode::takeEmitter(BaseEmitter* emitter) {
  // Takes over an already-counted pointer such as a fresh clone; a null pointer simply leaves no
  // emitter.
  emitter_ = RefPointer<BaseEmitter>::adopt(emitter);
  if (emitter_) emitter_->setParticleArray(&particles_);
}

void ParticleSystemNode::setEmitterName(const String& name) {
  // The current emitter is dropped first, so an unknown name or a missing content manager leaves
  // the node with none.
  releaseEmitter();
  CContentManager* manager = getContext().contentManager;
  if (!manager) return;
  NodeCreationContext key;
  key.init(manager, WString(name.c_str()));
  IContent* found = manager->findCached(BaseEmitter::kContentType, key);
  if (!found) return;
  // The node drives its own clone, so its updates never change the registered emitter.
  takeEmitter(static_cast<BaseEmitter*>(static_cast<BaseEmitter*>(found)->clone()));
  // A global emitter starts at the node's current absolute origin.
  if (emitter_ && global_) emitter_->setOrigin(getAbsolutePosition());
}

String ParticleSystemNode::getEmitterName() const {
  return emitter_ ? emitter_->getName() : String();
}

void ParticleSystemNode::setParticleTexture(CAtlasTexture* texture) {
  particleTexture_ = RefPointer<CAtlasTexture>::retain(texture);
  if (!texture) {
    // The layer holds no reference: it must not keep pointing at a texture that may go.
    material_.layers[0].texture = nullptr;
    return;
  }
  // A material without layers gets no texture and no UV update.
  if (material_.getUsedLayers() < 1) return;
  material_.layers[0].texture = driverTextureOf(texture);
  updateTextureCoordinates();
}

void ParticleSystemNode::updateTextureCoordinates() {
  // Rewrites the UVs of every vertex the buffer holds, drawn or not, so a texture change also
  // shows on quads made earlier.
  if (!particleTexture_) return;
  const FloatRect& uv = particleTexture_->getUVRect();
  const float us[4] = {uv.left, uv.right, uv.right, uv.left};
  const float vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
  Vertex2D* vertices = meshBuffer_->getVertices();
  const uint32_t quads = meshBuffer_->getVertexCount() / 4;
  for (uint32_t q = 0; q < quads; ++q) {
    for (uint32_t corner = 0; corner < 4; ++corner) {
      vertices[4 * q + corner].u = us[corner];
      vertices[4 * q + corner].v = vs[corner];
    }
  }
}

void ParticleSystemNode::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    // Outside a scene the scheduler is null; collectRenderables retries the attach later.
    attach(getSceneScheduler());
  } else if (getScheduler()) {
    attach(nullptr);
  }
}

void ParticleSystemNode::setEmitterEnabled(bool enabled) {
  emitterEnabled_ = enabled;
  if (!emitter_) return;
  if (global_) emitter_->setOrigin(getAbsolutePosition());
  if (enabled) {
    // A null scene scheduler leaves the emitter unscheduled until collectRenderables supplies one.
    emitter_->setScheduler(getSceneScheduler());
  } else {
    emitter_->detachScheduler();
  }
}

void ParticleSystemNode::setPregenTime(int32_t milliseconds) {
  pregenTime_ = milliseconds;
  // Arms a fresh pre-generation, which collectRenderables runs when it next starts the emitter.
  pendingPregen_ = milliseconds;
}

void ParticleSystemNode::prepareMeshBuffer() {
  if (!particleTexture_) return;
  const uint32_t count = drawnParticleCount();
  // Only the drawn count of quads is submitted, even when the buffer holds more vertices from an
  // earlier, larger count.
  meshBuffer_->primitiveCount = 2 * count;
  const uint32_t oldVertices = meshBuffer_->getVertexCount();
  const uint32_t oldIndices = meshBuffer_->getIndexCount();
  // The buffer only grows: vertices and indices, once made, are kept.
  if (oldVertices >= 4 * count && oldIndices >= 6 * count) return;

  const FloatRect& uv = particleTexture_->getUVRect();
  const float us[4] = {uv.left, uv.right, uv.right, uv.left};
  const float vs[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
  Array<Vertex2D> vertices;
  if (4 * count > oldVertices) {
    // Rounds up to whole quads; e.g. 3 drawn particles with 4 vertices held need 8 more vertices,
    // which is 2 quads.
    const uint32_t quads = (4 * count - oldVertices + 3) / 4;
    vertices.reallocate(4 * quads);
    for (uint32_t i = 0; i < 4 * quads; ++i) {
      Vertex2D vertex;
      vertex.u = us[i % 4];
      vertex.v = vs[i % 4];
      vertices.append(vertex);
    }
  }
  // The mesh buffer rebases appended indices onto the vertices it held before, so each
  // new quad's indices start at its own first vertex.
  Array<uint16_t> indices;
  if (6 * count > oldIndices) {
    const uint32_t quads = (6 * count - oldIndices + 5) / 6;
    indices.reallocate(6 * quads);
    for (uint32_t q = 0; q < quads; ++q) {
      // Two triangles per quad, (n, n+1, n+2) and (n, n+2, n+3), matching the vertices' corner
      // order.
      const uint16_t n = static_cast<uint16_t>(4 * q);
      for (uint16_t index : {n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2), n,
                             static_cast<uint16_t>(n + 2), static_cast<uint16_t>(n + 3)}) {
        indices.append(index);
      }
    }
  }
  meshBuffer_->append(vertices.data(), vertices.size(), indices.data(), indices.size());
}

bool ParticleSystemNode::OnUpdate(uint32_t elapsed) {
  if (particles_.empty() || !particleTexture_) return false;
  if (emitter_ && global_) emitter_->setOrigin(getAbsolutePosition());
  // elapsed is in milliseconds; e.g. 16 gives dt 0.016 seconds.
  const float dt = static_cast<float>(elapsed) * 0.001f;

  for (uint32_t i = 0; i < particles_.size();) {
    Particle& particle = particles_[i];
    // Age is checked before stepping, so a particle whose lifetime runs out in this update is
    // removed without a final step.
    particle.age += elapsed;
    if (particle.age >= particle.lifetime) {
      // The last particle fills the hole and is looked at next.
      particle = particles_[particles_.size() - 1];
      particles_.erase(particles_.size() - 1);
      continue;
    }
    particle.step(dt);
    ++i;
  }

  // Logged once per node, the first time the live count exceeds the drawing cap.
  if (particles_.size() > kMaxDrawnParticles && !overflowLogged_) {
    overflowLogged_ = true;
    const std::string line = "Particle system \"" + std::string(getEmitterName().c_str()) +
                             "\" holds " + std::to_string(particles_.size()) +
                             " particles; only the first " + std::to_string(kMaxDrawnParticles) +
                             " are drawn";
    CLogWriter::getInstance()->log(line.c_str(), kLogWarning);
  }
  // Grows the buffer to the drawn count before the writes below, so every index 4 * k + corner has
  // a vertex.
  prepareMeshBuffer();

  // An atlas texture may lack a driver texture (a lost device): the quads then collapse
  // rather than the update reading through a null texture.
  float width = 0.0f;
  float height = 0.0f;
  if (IDriverTexture* driverTexture = driverTextureOf(particleTexture_.get())) {
    const Dimension2d size = driverTexture->getImageSize();
    width = static_cast<float>(size.width);
    height = static_cast<float>(size.height);
  }
  const FloatRect& uv = particleTexture_->getUVRect();
  // The quad size is the atlas entry's share of the image in pixels; e.g. a UV width of 0.25 over
  // a 512-pixel image gives 128.
  const float w = (uv.right - uv.left) * width;
  const float h = (uv.bottom - uv.top) * height;
  const Color tint = getAbsoluteColor();
  Vertex2D* vertices = meshBuffer_->getVertices();
  const uint32_t drawn = drawnParticleCount();
  for (uint32_t k = 0; k < drawn; ++k) {
    const Particle& particle = particles_[k];
    const float hw = w * particle.scale * 0.5f;
    const float hh = h * particle.scale * 0.5f;
    const int32_t degrees = saturateToInt(particle.angle);
    Vector2d a(-hw, -hh);
    Vector2d b(hw, -hh);
    a.rotateDegrees(degrees);
    b.rotateDegrees(degrees);
    const Vector2d& p = particle.position;
    // The particle colour is multiplied by the node's absolute colour.
    const Color color = particle.color.toColor().modulate(tint);
    // Only two corners are rotated; the other two are their reflections through the centre, which
    // gives top-left, top-right, bottom-right, bottom-left as in the UV order.
    const Vector2d corners[4] = {Vector2d(p.x + a.x, p.y + a.y), Vector2d(p.x + b.x, p.y + b.y),
                                 Vector2d(p.x - a.x, p.y - a.y), Vector2d(p.x - b.x, p.y - b.y)};
    for (uint32_t corner = 0; corner < 4; ++corner) {
      Vertex2D& vertex = vertices[4 * k + corner];
      vertex.x = corners[corner].x;
      vertex.y = corners[corner].y;
      vertex.color = color;
    }
  }
  return true;
}

BaseNode* ParticleSystemNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<ParticleSystemNode>(parent, sceneManager);
}

const WString& ParticleSystemNode::getClassName() const {
  static const WString* name = new WString(u"ParticleSystemNode");
  return *name;
}

const WString& ParticleSystemNode::getTypeName() const {
  return ParticleSystemNode::getClassName();
}

void ParticleSystemNode::collectRenderables(RenderList& list) {
  // A hidden node skips everything below, including scheduler attachment and pre-generation.
  if (!isVisible()) return;
  BaseNode::collectRenderables(list);
  IScheduler* scheduler = getSceneScheduler();
  // Retries the attach that setEnabled could not make while the node had no scene.
  if (enabled_ && !getScheduler()) attach(scheduler);
  // The node's update refreshes the origin only while particles live, so an emitter that
  // starts (or restarts after every particle died) would otherwise emit where the node was
  // when the emitter was set, often before it had a transform at all.
  if (emitter_ && global_) emitter_->setOrigin(getAbsolutePosition());
  // Starts the emitter when setEmitterEnabled could not, and runs any armed pre-generation only at
  // that start.
  if (emitterEnabled_ && emitter_ && !emitter_->getScheduler()) {
    emitter_->setScheduler(scheduler);
    if (pregenTime_ > 0 && pendingPregen_ > 0) {
      // Whole steps: a remainder still runs a full step.
      do {
        // Each step runs the emitter and then the node's update, so particles emitted in a step
        // are aged and moved in the same step.
        emitter_->OnUpdate(kPregenStep);
        OnUpdate(kPregenStep);
        pendingPregen_ -= kPregenStep;
      } while (pendingPregen_ > 0);
    }
    // Cleared whether or not pre-generation ran, so a later restart does not pre-generate unless
    // setPregenTime or a copy arms it again.
    pendingPregen_ = 0;
  }
  CImageTexture* image = particleTexture_ ? particleTexture_->getImageTexture() : nullptr;
  // Nothing is listed while the effect has no particles or no image texture.
  if (image && !particles_.empty()) {
    list.append(RenderEntry{this, getAbsoluteTransform()[14], reinterpret_cast<uintptr_t>(image)});
  }
}

void ParticleSystemNode::draw(IVideoDriver* driver, const Rect*) {
  IDriverTexture* driverTexture = driverTextureOf(particleTexture_.get());
  if (!driver || !driverTexture) return;
  // Queued batcher quads are flushed first, because this mesh changes the world transform and
  // material.
  if (CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  if (global_) {
    // Global particles already hold absolute positions.
    driver->setTransformMatrix(kTransformWorld, Matrix4::identity());
  } else {
    Matrix4 world = getAbsoluteTransform();
    world[14] = 0.0f;
    driver->setTransformMatrix(kTransformWorld, world);
  }
  // The image texture may have been given a new driver texture since the texture was set.
  material_.layers[0].texture = driverTexture;
  driver->setMaterial(material_);
  driver->drawMeshBuffer(meshBuffer_.get());
  // Restores identity so that later drawing is not placed with this node's transform.
  driver->setTransformMatrix(kTransformWorld, Matrix4::identity());
}

bool ParticleSystemNode::hitTest(const Vector2d&) {
  return false;
}

void ParticleSystemNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const ParticleSystemNode* system = kind_cast<ParticleSystemNode>(&source);
  if (!system || system == this) return;
  releaseEmitter();
  // The copy drives its own clone of the source's emitter.
  if (system->emitter_) takeEmitter(static_cast<BaseEmitter*>(system->emitter_->clone()));
  // The material is copied before setParticleTexture, so the setter writes its texture into the
  // copied layer.
  material_ = system->material_;
  setParticleTexture(system->particleTexture_.get());
  setEnabled(system->enabled_);
  setEmitterEnabled(system->emitterEnabled_);
  pregenTime_ = system->pregenTime_;
  pendingPregen_ = system->pregenTime_;
  global_ = system->global_;
}

void ParticleSystemNode::getProperties(CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  if (emitter_) bag.addString("EmitterName", emitter_->getName());
  if (particleTexture_) bag.addAtlasTexture("ParticleTexture", particleTexture_.get());
  // Enabled and EmitterEnabled are written only when false; the other values only when set.
  if (!enabled_) bag.addBool("Enabled", false);
  if (!emitterEnabled_) bag.addBool("EmitterEnabled", false);
  if (pregenTime_ != 0) bag.addInt("PregenTime", pregenTime_);
  if (global_) bag.addBool("Global", true);
}

void ParticleSystemNode::setProperties(const CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  // Presence is reported apart from the value, so a present property with a null value still
  // reaches its setter.
  auto valueOf = [&bag](const char* name, bool* present) -> PropertyPointer {
    const int32_t index = bag.indexOf(name);
    *present = index >= 0;
    return *present ? bag.getValueAt(static_cast<uint32_t>(index)) : PropertyPointer();
  };
  bool present = false;
  PropertyPointer value = valueOf("ParticleTexture", &present);
  if (present) setParticleTexture(getPropertyAtlasTexture(value.get()));
  value = valueOf("Enabled", &present);
  if (present) setEnabled(getPropertyBool(value.get()));
  value = valueOf("EmitterEnabled", &present);
  if (present) setEmitterEnabled(getPropertyBool(value.get()));
  // Loading stores the time only; copies arm the pre-generation.
  value = valueOf("PregenTime", &present);
  if (present) pregenTime_ = getPropertyInt(value.get());
  value = valueOf("Global", &present);
  if (present) global_ = getPropertyBool(value.get());
  // The emitter name is read after Global, so a global emitter is placed at the node's origin when
  // it is taken.
  value = valueOf("EmitterName", &present);
  if (present) setEmitterName(getPropertyText(value.get()));
}

}  // namespace yvo
