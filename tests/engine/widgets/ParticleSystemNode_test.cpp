#include "engine/widgets/ParticleSystemNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/widgets/PointEmitter.h"
#include "tests/support/EmitterTesting.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;
using test::RecordedCall;
using test::RecordingVideoDriver;
using testing::FakeScene;
using testing::FakeSceneManager;

// An emitter that appends one long-lived particle per run and remembers every run's time,
// so a test sees exactly when the node drove it.
class StepEmitter : public BaseEmitter {
 public:
  explicit StepEmitter(const NodeCreationContext& context, std::vector<uint32_t>* runs)
      : BaseEmitter(context), runs_(runs) {}

  IContent* clone() const override {
    auto* copy = new StepEmitter(getCreationContext(), runs_);
    copy->copyFrom(*this);
    return copy;
  }
  bool OnUpdate(uint32_t elapsed) override {
    runs_->push_back(elapsed);
    Array<Particle>* particles = getParticleArray();
    if (particles && particles->size() < particles->capacity()) {
      Particle particle;
      particle.lifetime = 1000000;
      particle.scale = 1.0f;
      particle.position = getOrigin();
      particles->append(particle);
    }
    return true;
  }

 private:
  std::vector<uint32_t>* runs_;
};

struct ParticleAtlas {
  RefPointer<FakeDriverTexture> driverTexture;
  RefPointer<CImageTexture> image;
  RefPointer<CAtlasTexture> entry;
};

// An atlas entry cut from an image of the given size.
ParticleAtlas makeParticleAtlas(int32_t width, int32_t height, FloatRect uv) {
  ParticleAtlas atlas;
  atlas.driverTexture =
      RefPointer<FakeDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, width, height));
  atlas.driverTexture->imageSize = Dimension2d(width, height);
  atlas.image = RefPointer<CImageTexture>::adopt(
      new CImageTexture(NodeCreationContext(), u"particles.png", atlas.driverTexture.get()));
  atlas.entry = RefPointer<CAtlasTexture>::adopt(
      new CAtlasTexture(NodeCreationContext(), atlas.image.get(), uv, Vector2d(), Vector2d()));
  return atlas;
}

void expectSameMatrix(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual[i], expected[i]) << "element " << i;
}

Particle particleAt(float x, float y, uint32_t lifetime = 1000000) {
  Particle particle;
  particle.position = Vector2d(x, y);
  particle.scale = 1.0f;
  particle.color = Colorf(1.0f, 1.0f, 1.0f, 1.0f);
  particle.lifetime = lifetime;
  return particle;
}

class ParticleSystemNodeTest : public ::testing::Test {
 protected:
  ParticleSystemNodeTest() : atlas(makeParticleAtlas(64, 32, FloatRect{0.25f, 0.0f, 0.75f, 0.5f})) {
    testing::seededSharedRandom();
    context.init(manager.get(), u"scenes/Effects.xml");
  }

  // A point emitter that places every particle on its origin, at the given rate.
  void registerPointEmitter(const char* name, float perSecond, float lifetime) {
    auto emitter = RefPointer<PointEmitter>::adopt(new PointEmitter(context));
    emitter->setName(name);
    emitter->setPpsRange(Vector2d(perSecond, perSecond));
    emitter->setLifeTimeRange(Vector2d(lifetime, lifetime));
    registerEmitter(emitter.get());
  }
  void registerEmitter(BaseEmitter* emitter) {
    NodeCreationContext key;
    key.init(manager.get(), WString(emitter->getName().c_str()));
    ASSERT_TRUE(manager->addCached(key, emitter));
  }
  BaseEmitter* registered(const char* name) const {
    NodeCreationContext key;
    key.init(manager.get(), WString(name));
    return static_cast<BaseEmitter*>(manager->findCached(BaseEmitter::kContentType, key));
  }

  RefPointer<ParticleSystemNode> makeNode() {
    return RefPointer<ParticleSystemNode>::adopt(new ParticleSystemNode(context));
  }
  // A node with the test atlas, shown in the scene.
  RefPointer<ParticleSystemNode> makeShownNode() {
    auto node = makeNode();
    node->setParticleTexture(atlas.entry.get());
    node->setSceneManager(&sceneManager, &scene);
    return node;
  }
  RenderList collect(BaseNode& node) {
    RenderList list;
    node.collectRenderables(list);
    return list;
  }

  RefPointer<CContentManager> manager = RefPointer<CContentManager>::adopt(new CContentManager());
  NodeCreationContext context;
  FakeSceneManager sceneManager;
  FakeScene scene;
  ParticleAtlas atlas;
  std::vector<uint32_t> runs;
};

TEST_F(ParticleSystemNodeTest, IsKindSeventeenWithItsDefaults) {
  auto node = makeNode();
  EXPECT_EQ(node->getTypeId(), 17);
  EXPECT_TRUE(node->isKindOf(17));
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_FALSE(node->isKindOf(3));
  EXPECT_EQ(String(node->getClassName().c_str()), "ParticleSystemNode");
  EXPECT_EQ(String(node->getTypeName().c_str()), "ParticleSystemNode");

  EXPECT_EQ(node->getEmitter(), nullptr);
  EXPECT_EQ(node->getEmitterName(), "");
  EXPECT_EQ(node->getParticleTexture(), nullptr);
  EXPECT_TRUE(node->isEnabled());
  EXPECT_TRUE(node->isEmitterEnabled());
  EXPECT_EQ(node->getPregenTime(), 0);
  EXPECT_EQ(node->getPendingPregenTime(), 0);
  EXPECT_FALSE(node->isGlobal());
  EXPECT_EQ(node->getParticles().size(), 0u);
  EXPECT_EQ(node->getParticles().capacity(), 500u);
  EXPECT_EQ(node->getScheduler(), nullptr);
  EXPECT_EQ(node->getPeriod(), 30u);
  EXPECT_EQ(node->getMeshBuffer().primitiveType, 6);
  EXPECT_EQ(node->getMeshBuffer().getVertexCount(), 0u);

  const CMaterial& m = node->getMaterial();
  EXPECT_EQ(m.materialType, 24);
  EXPECT_EQ(m.getUsedLayers(), 1);
  EXPECT_EQ(m.layers[0].trilinearFilter, 1);
  EXPECT_EQ(m.layers[0].wrapMode, MaterialLayer().wrapMode);
  EXPECT_EQ(m.layers[0].bilinearFilter, MaterialLayer().bilinearFilter);
  EXPECT_EQ(m.gouraudShading, 0);
  EXPECT_EQ(m.lighting, 0);
  EXPECT_EQ(m.zBuffer, 0);
  EXPECT_EQ(m.zWriteEnable, 0);

  auto made = RefPointer<BaseNode>::adopt(
      NodeFactory().createNode(u"ParticleSystemNode", NodeCreationContext()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getTypeId(), 17);
}

TEST_F(ParticleSystemNodeTest, IsNeverHit) {
  auto node = makeShownNode();
  node->getParticles().append(particleAt(10.0f, 10.0f));
  collect(*node);
  node->OnUpdate(30);
  EXPECT_FALSE(node->hitTest(Vector2d(10.0f, 10.0f)));
  EXPECT_FALSE(node->hitTest(Vector2d(50.0f, 50.0f)));  // inside its bounds too
  EXPECT_EQ(node->findNodeAt(Vector2d(10.0f, 10.0f)), nullptr);
}

// The node runs its own clone of the registered emitter, linked to its own particles.
TEST_F(ParticleSystemNodeTest, TakesACloneOfTheNamedEmitter) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  registerPointEmitter("Smoke", 10.0f, 1000.0f);
  auto node = makeNode();
  node->setEmitterName("Sparks");
  BaseEmitter* emitter = node->getEmitter();
  ASSERT_NE(emitter, nullptr);
  EXPECT_NE(emitter, registered("Sparks"));
  EXPECT_NE(kind_cast<PointEmitter>(emitter), nullptr);
  EXPECT_EQ(emitter->getPpsRange(), Vector2d(100.0f, 100.0f));
  EXPECT_EQ(emitter->getParticleArray(), &node->getParticles());
  EXPECT_EQ(emitter->getScheduler(), nullptr);  // the render pass attaches it
  EXPECT_EQ(registered("Sparks")->getParticleArray(), nullptr);
  EXPECT_EQ(node->getEmitterName(), "Sparks");

  // A new name lets the old clone go: detached and unlinked.
  node->setSceneManager(&sceneManager, &scene);
  collect(*node);
  auto old = RefPointer<BaseEmitter>::retain(node->getEmitter());
  ASSERT_EQ(old->getScheduler(), scene.getScheduler());
  node->setEmitterName("Smoke");
  EXPECT_EQ(old->getScheduler(), nullptr);
  EXPECT_EQ(old->getParticleArray(), nullptr);
  EXPECT_EQ(old->getRefCount(), 1);
  EXPECT_EQ(node->getEmitterName(), "Smoke");

  // Unknown names, and a node without a content manager, end up with no emitter and no log.
  node->setEmitterName("Nothing");
  EXPECT_EQ(node->getEmitter(), nullptr);
  EXPECT_EQ(node->getEmitterName(), "");
  auto loose = RefPointer<ParticleSystemNode>::adopt(new ParticleSystemNode(NodeCreationContext()));
  loose->setEmitterName("Sparks");
  EXPECT_EQ(loose->getEmitter(), nullptr);
}

TEST_F(ParticleSystemNodeTest, GlobalEmitterStartsAtTheNodesAbsolutePosition) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  auto node = makeNode();
  node->setPosition(Vector3d(30.0f, 40.0f, 0.0f));
  node->updateAbsoluteTransform();
  node->setEmitterName("Sparks");
  EXPECT_EQ(node->getEmitter()->getOrigin(), Vector2d());
  node->setGlobal(true);
  node->setEmitterName("Sparks");
  EXPECT_EQ(node->getEmitter()->getOrigin(), Vector2d(30.0f, 40.0f));
}

// What each table row does with a value of its own kind and with one of another kind.
TEST_F(ParticleSystemNodeTest, PropertyTableRows) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  auto node = makeNode();
  const PropertyTable& table = node->getPropertyTable();
  auto set = [&](const char* name, const PropertyPointer& value) {
    const int32_t row = table.find(name);
    ASSERT_GE(row, 0) << name;
    table.set(*node, row, value.get());
  };
  auto get = [&](const char* name) { return table.get(*node, table.find(name)); };
  const PropertyPointer other = CPropertyDataVector2d::create(Vector2d(1.0f, 1.0f));

  set("EmitterName", CPropertyDataString::create(String("Sparks")));
  EXPECT_EQ(node->getEmitterName(), "Sparks");
  EXPECT_EQ(get("EmitterName")->toString(), "Sparks");

  set("AtlasTexture", CPropertyDataAtlasTexture::create(atlas.entry.get()));
  EXPECT_EQ(node->getParticleTexture(), atlas.entry.get());
  EXPECT_EQ(kind_cast<CPropertyDataAtlasTexture>(get("AtlasTexture").get())->getValue(),
            atlas.entry.get());
  set("AtlasTexture", other);
  EXPECT_EQ(node->getParticleTexture(), nullptr);

  for (const char* flag : {"Enabled", "EmitterEnabled", "Global"}) {
    SCOPED_TRACE(flag);
    set(flag, CPropertyDataBool::create(true));
    EXPECT_TRUE(kind_cast<CPropertyDataBool>(get(flag).get())->getValue());
    set(flag, other);
    EXPECT_FALSE(kind_cast<CPropertyDataBool>(get(flag).get())->getValue());
  }
  EXPECT_FALSE(node->isEnabled());
  EXPECT_FALSE(node->isEmitterEnabled());
  EXPECT_FALSE(node->isGlobal());

  // The table's setter arms the pre-generation.
  set("PregenTime", CPropertyDataInt::create(600));
  EXPECT_EQ(node->getPregenTime(), 600);
  EXPECT_EQ(node->getPendingPregenTime(), 600);
  EXPECT_EQ(kind_cast<CPropertyDataInt>(get("PregenTime").get())->getValue(), 600);
  set("PregenTime", other);
  EXPECT_EQ(node->getPregenTime(), 0);
  EXPECT_EQ(node->getPendingPregenTime(), 0);
}

TEST_F(ParticleSystemNodeTest, WritesOnlyWhatDiffersFromTheDefaults) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  const char* const own[] = {"EmitterName",    "ParticleTexture", "Enabled",
                             "EmitterEnabled", "PregenTime",      "Global"};
  auto plain = makeNode();
  CPropertyBag defaults;
  plain->getProperties(defaults);
  for (const char* name : own) EXPECT_LT(defaults.indexOf(name), 0) << name;

  auto node = makeNode();
  node->setEmitterName("Sparks");
  node->setParticleTexture(atlas.entry.get());
  node->setEnabled(false);
  node->setEmitterEnabled(false);
  node->setPregenTime(400);
  node->setGlobal(true);
  CPropertyBag bag;
  node->getProperties(bag);
  EXPECT_EQ(bag.getString("EmitterName"), "Sparks");
  EXPECT_EQ(kind_cast<CPropertyDataAtlasTexture>(bag.get("ParticleTexture").get())->getValue(),
            atlas.entry.get());
  EXPECT_LT(bag.indexOf("AtlasTexture"), 0);
  EXPECT_GE(bag.indexOf("Enabled"), 0);
  EXPECT_FALSE(bag.getBool("Enabled"));
  EXPECT_GE(bag.indexOf("EmitterEnabled"), 0);
  EXPECT_FALSE(bag.getBool("EmitterEnabled"));
  EXPECT_EQ(bag.getInt("PregenTime"), 400);
  EXPECT_TRUE(bag.getBool("Global"));

  // Read back: the pre-generation stays unarmed, and the emitter, taken last, already sees
  // "Global".
  auto loaded = makeNode();
  loaded->setPosition(Vector3d(5.0f, 6.0f, 0.0f));
  loaded->updateAbsoluteTransform();
  loaded->setProperties(bag);
  EXPECT_EQ(loaded->getEmitterName(), "Sparks");
  EXPECT_EQ(loaded->getEmitter()->getOrigin(), Vector2d(5.0f, 6.0f));
  EXPECT_EQ(loaded->getParticleTexture(), atlas.entry.get());
  EXPECT_FALSE(loaded->isEnabled());
  EXPECT_FALSE(loaded->isEmitterEnabled());
  EXPECT_EQ(loaded->getPregenTime(), 400);
  EXPECT_EQ(loaded->getPendingPregenTime(), 0);
  EXPECT_TRUE(loaded->isGlobal());

  // A texture value of another kind clears the texture; absent entries keep their values.
  CPropertyBag wrong;
  wrong.addInt("ParticleTexture", 3);
  loaded->setProperties(wrong);
  EXPECT_EQ(loaded->getParticleTexture(), nullptr);
  EXPECT_EQ(loaded->getMaterial().layers[0].texture, nullptr);
  EXPECT_EQ(loaded->getEmitterName(), "Sparks");
  EXPECT_TRUE(loaded->isGlobal());
}

// The first render pass in a scene attaches the update and the emitter, then runs the
// pre-generation as pairs of emitter and node steps of 200 ms.
TEST_F(ParticleSystemNodeTest, PreGenerationRunsInWholeStepsOnFirstShow) {
  const struct {
    int32_t pregen;
    uint32_t pairs;
  } cases[] = {{1000, 5}, {1, 1}, {250, 2}, {200, 1}, {0, 0}, {-400, 0}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.pregen);
    runs.clear();
    auto emitter = RefPointer<StepEmitter>::adopt(new StepEmitter(context, &runs));
    emitter->setName("Step");
    registerEmitter(emitter.get());
    auto node = makeShownNode();
    node->setEmitterName("Step");
    node->setPregenTime(entry.pregen);
    collect(*node);
    EXPECT_EQ(node->getScheduler(), scene.getScheduler());
    EXPECT_EQ(node->getEmitter()->getScheduler(), scene.getScheduler());
    EXPECT_EQ(runs, std::vector<uint32_t>(entry.pairs, 200u));
    EXPECT_EQ(node->getPendingPregenTime(), 0);
    // Each emitter step was followed by a node step: the k-th particle aged (pairs - k) times.
    ASSERT_EQ(node->getParticles().size(), entry.pairs);
    for (uint32_t k = 0; k < entry.pairs; ++k) {
      EXPECT_EQ(node->getParticles()[k].age, 200u * (entry.pairs - k)) << k;
    }
    // Only once.
    collect(*node);
    EXPECT_EQ(runs.size(), entry.pairs);
    manager->clear();
  }
}

// Loading stores "PregenTime" without arming it; every copy of the loaded node arms it.
TEST_F(ParticleSystemNodeTest, LoadedNodeDoesNotPreGenerateButItsCopyDoes) {
  auto emitter = RefPointer<StepEmitter>::adopt(new StepEmitter(context, &runs));
  emitter->setName("Step");
  registerEmitter(emitter.get());
  CPropertyBag bag;
  bag.addAtlasTexture("ParticleTexture", atlas.entry.get());
  bag.addInt("PregenTime", 1000);
  bag.addString("EmitterName", "Step");
  auto loaded = makeNode();
  loaded->setProperties(bag);

  auto copy = RefPointer<BaseNode>::adopt(loaded->clone(nullptr, nullptr));
  auto* system = kind_cast<ParticleSystemNode>(copy.get());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getPendingPregenTime(), 1000);

  loaded->setSceneManager(&sceneManager, &scene);
  collect(*loaded);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(loaded->getParticles().empty());

  copy->setSceneManager(&sceneManager, &scene);
  collect(*copy);
  EXPECT_EQ(runs, std::vector<uint32_t>(5, 200u));
  EXPECT_EQ(system->getParticles().size(), 5u);
}

TEST_F(ParticleSystemNodeTest, RenderEntryOnlyWithTextureImageAndLivingParticles) {
  auto node = makeShownNode();
  node->setPosition(Vector3d(0.0f, 0.0f, 7.0f));
  EXPECT_TRUE(collect(*node).empty());  // no particle yet

  node->getParticles().append(particleAt(1.0f, 1.0f));
  RenderList list = collect(*node);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, node.get());
  EXPECT_FLOAT_EQ(list[0].z, 7.0f);
  EXPECT_EQ(list[0].texture, reinterpret_cast<uintptr_t>(atlas.image.get()));

  node->setVisible(false);
  EXPECT_TRUE(collect(*node).empty());
  node->setVisible(true);

  // An atlas entry without an image draws nothing.
  auto bare = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(NodeCreationContext()));
  node->setParticleTexture(bare.get());
  EXPECT_TRUE(collect(*node).empty());
  node->setParticleTexture(nullptr);
  EXPECT_TRUE(collect(*node).empty());
}

TEST_F(ParticleSystemNodeTest, InvisibleNodeAttachesNothing) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  auto node = makeShownNode();
  node->setEmitterName("Sparks");
  node->setPregenTime(400);
  node->setVisible(false);
  collect(*node);
  EXPECT_EQ(node->getScheduler(), nullptr);
  EXPECT_EQ(node->getEmitter()->getScheduler(), nullptr);
  EXPECT_EQ(node->getPendingPregenTime(), 400);
}

// A dead particle's place is taken by the last one, which is looked at in the same pass.
TEST_F(ParticleSystemNodeTest, DeadParticleIsReplacedByTheLastOne) {
  auto node = makeShownNode();
  Array<Particle>& particles = node->getParticles();
  for (int i = 0; i < 10; ++i) {
    Particle particle = particleAt(static_cast<float>(i), 0.0f, 1000);
    particle.age = static_cast<uint32_t>(100 * i);
    particles.append(particle);
  }
  particles[3].lifetime = 320;  // dies at the next 30 ms step
  particles[9].velocity = Vector2d(100.0f, 0.0f);
  ASSERT_TRUE(node->OnUpdate(30));
  ASSERT_EQ(particles.size(), 9u);
  const float xs[] = {0, 1, 2, 9, 4, 5, 6, 7, 8};
  for (uint32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const uint32_t original = i == 3 ? 9u : i;
    EXPECT_EQ(particles[i].age, 100u * original + 30u);
  }
  EXPECT_FLOAT_EQ(particles[3].position.x, 9.0f + 3.0f);  // stepped once: 100 * 0.03
  for (uint32_t i = 0; i < 9; ++i) {
    if (i != 3) {
      EXPECT_FLOAT_EQ(particles[i].position.x, xs[i]) << i;
    }
  }

  // A chain of deaths at the end empties the array in one pass.
  for (Particle& particle : particles) particle.lifetime = 0;
  EXPECT_TRUE(node->OnUpdate(30));
  EXPECT_TRUE(particles.empty());
  EXPECT_FALSE(node->OnUpdate(30));
}

TEST_F(ParticleSystemNodeTest, UpdateNeedsParticlesAndATexture) {
  auto node = makeNode();
  EXPECT_FALSE(node->OnUpdate(30));
  node->getParticles().append(particleAt(0.0f, 0.0f));
  EXPECT_FALSE(node->OnUpdate(30));
  EXPECT_EQ(node->getParticles()[0].age, 0u);
  node->setParticleTexture(atlas.entry.get());
  EXPECT_TRUE(node->OnUpdate(30));
  EXPECT_EQ(node->getParticles()[0].age, 30u);

  // A texture whose image lost its driver texture still updates, with collapsed quads.
  atlas.image->setDriverTexture(nullptr);
  EXPECT_TRUE(node->OnUpdate(30));
  const Vertex2D* v = node->getMeshBuffer().getVertices();
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_FLOAT_EQ(v[corner].x, 0.0f);
    EXPECT_FLOAT_EQ(v[corner].y, 0.0f);
  }
}

// Quads are the UV rectangle's size in image pixels times the scale, centred on the
// particle, turned by whole degrees (truncated toward zero) and coloured by the particle and
// the node's tint.
TEST_F(ParticleSystemNodeTest, BuildsTurnedScaledColouredQuads) {
  auto node = makeShownNode();
  node->setTintColor(Color(0x80FF8000u));
  collect(*node);  // takes the tint
  const struct {
    float angle;
    int32_t turn;
  } cases[] = {{0.0f, 0}, {359.9f, 359}, {-0.5f, 0}, {45.7f, 45}, {-90.2f, -90}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.angle);
    node->getParticles().clear();
    node->getParticles().reallocate(500);
    Particle particle = particleAt(100.0f, 50.0f);
    particle.scale = 2.0f;
    particle.angle = entry.angle;
    particle.color = Colorf(1.0f, 0.5f, 0.0f, 1.0f);
    node->getParticles().append(particle);
    ASSERT_TRUE(node->OnUpdate(0));

    // The entry is 32 x 16 pixels of the 64 x 32 image; scale 2 gives 64 x 32.
    Vector2d a(-32.0f, -16.0f);
    Vector2d b(32.0f, -16.0f);
    a.rotateDegrees(entry.turn);
    b.rotateDegrees(entry.turn);
    const Vector2d expected[4] = {
        Vector2d(100.0f + a.x, 50.0f + a.y), Vector2d(100.0f + b.x, 50.0f + b.y),
        Vector2d(100.0f - a.x, 50.0f - a.y), Vector2d(100.0f - b.x, 50.0f - b.y)};
    const Vertex2D* v = node->getMeshBuffer().getVertices();
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(v[corner].x, expected[corner].x) << corner;
      EXPECT_EQ(v[corner].y, expected[corner].y) << corner;
      EXPECT_EQ(v[corner].color, Color(0xFFFF7F00u).modulate(Color(0x80FF8000u))) << corner;
      EXPECT_EQ(v[corner].z, 0.0f);
    }
    if (entry.turn == 0) {
      EXPECT_EQ(v[0].x, 68.0f);
      EXPECT_EQ(v[0].y, 34.0f);
      EXPECT_EQ(v[2].x, 132.0f);
      EXPECT_EQ(v[2].y, 66.0f);
    }
  }
}

// Four vertices and two triangles per particle; the buffer grows in whole quads and never
// shrinks, and the primitive count follows the living particles.
TEST_F(ParticleSystemNodeTest, MeshBufferGrowsAndKeepsItsSize) {
  auto node = makeShownNode();
  for (int i = 0; i < 3; ++i) node->getParticles().append(particleAt(0.0f, 0.0f, 100));
  ASSERT_TRUE(node->OnUpdate(30));
  const CMeshBuffer& mesh = node->getMeshBuffer();
  EXPECT_EQ(mesh.getVertexCount(), 12u);
  EXPECT_EQ(mesh.getIndexCount(), 18u);
  EXPECT_EQ(mesh.primitiveCount, 6u);

  node->getParticles().append(particleAt(0.0f, 0.0f, 100));
  node->getParticles().append(particleAt(0.0f, 0.0f, 100));
  ASSERT_TRUE(node->OnUpdate(30));
  EXPECT_EQ(mesh.getVertexCount(), 20u);
  ASSERT_EQ(mesh.getIndexCount(), 30u);
  EXPECT_EQ(mesh.primitiveCount, 10u);
  for (uint32_t q = 0; q < 5; ++q) {
    const uint16_t n = static_cast<uint16_t>(4 * q);
    const uint16_t want[6] = {n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2),
                              n, static_cast<uint16_t>(n + 2), static_cast<uint16_t>(n + 3)};
    for (uint32_t j = 0; j < 6; ++j) EXPECT_EQ(mesh.getIndices()[6 * q + j], want[j]) << q;
  }
  const float us[4] = {0.25f, 0.75f, 0.75f, 0.25f};
  const float vs[4] = {0.0f, 0.0f, 0.5f, 0.5f};
  for (uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(mesh.getVertices()[i].u, us[i % 4]) << i;
    EXPECT_EQ(mesh.getVertices()[i].v, vs[i % 4]) << i;
  }

  // All die: the size stays, nothing is drawn and no render entry is made.
  ASSERT_TRUE(node->OnUpdate(100));
  EXPECT_TRUE(node->getParticles().empty());
  EXPECT_EQ(mesh.getVertexCount(), 20u);
  EXPECT_EQ(mesh.getIndexCount(), 30u);
  EXPECT_EQ(mesh.primitiveCount, 0u);
  EXPECT_FALSE(node->OnUpdate(30));
  EXPECT_EQ(mesh.primitiveCount, 0u);
  EXPECT_TRUE(collect(*node).empty());

  // Fewer particles reuse the buffer.
  node->getParticles().append(particleAt(0.0f, 0.0f, 100));
  ASSERT_TRUE(node->OnUpdate(30));
  EXPECT_EQ(mesh.getVertexCount(), 20u);
  EXPECT_EQ(mesh.primitiveCount, 2u);
}

TEST_F(ParticleSystemNodeTest, NewTextureRewritesTheCoordinatesOfEveryQuad) {
  auto node = makeShownNode();
  for (int i = 0; i < 4; ++i) node->getParticles().append(particleAt(0.0f, 0.0f, 100));
  ASSERT_TRUE(node->OnUpdate(30));
  node->getParticles().clear();  // every quad, not only the living ones

  ParticleAtlas other = makeParticleAtlas(16, 16, FloatRect{0.0f, 0.5f, 0.5f, 1.0f});
  node->setParticleTexture(other.entry.get());
  EXPECT_EQ(node->getMaterial().layers[0].texture, other.driverTexture.get());
  const float us[4] = {0.0f, 0.5f, 0.5f, 0.0f};
  const float vs[4] = {0.5f, 0.5f, 1.0f, 1.0f};
  const CMeshBuffer& mesh = node->getMeshBuffer();
  ASSERT_EQ(mesh.getVertexCount(), 16u);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(mesh.getVertices()[i].u, us[i % 4]) << i;
    EXPECT_EQ(mesh.getVertices()[i].v, vs[i % 4]) << i;
  }

  // Clearing the texture empties the layer, which holds no reference of its own.
  node->setParticleTexture(nullptr);
  EXPECT_EQ(node->getMaterial().layers[0].texture, nullptr);
}

// Local particles move with the node; global ones stay where they were born and new ones
// appear at the node's new place. The emitter is named before the node has its place, as when a
// scene file is read: the first global particles still appear where the node is shown.
TEST_F(ParticleSystemNodeTest, GlobalParticlesStayWhereTheyWereBorn) {
  registerPointEmitter("Dots", 100.0f, 100000.0f);
  for (bool global : {false, true}) {
    SCOPED_TRACE(global);
    auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
    auto node = makeShownNode();
    node->setGlobal(global);
    node->setEmitterName("Dots");
    node->setPosition(Vector3d(200.0f, 100.0f, 5.0f));
    collect(*node);
    scene.run(30);
    ASSERT_EQ(node->getParticles().size(), 3u);
    const Vector2d born = global ? Vector2d(200.0f, 100.0f) : Vector2d();
    EXPECT_EQ(node->getParticles()[0].position, born);

    node->setPosition(Vector3d(300.0f, 150.0f, 5.0f));
    collect(*node);
    scene.run(30);
    ASSERT_EQ(node->getParticles().size(), 6u);
    EXPECT_EQ(node->getParticles()[0].position, born);
    EXPECT_EQ(node->getParticles()[5].position, global ? Vector2d(300.0f, 150.0f) : Vector2d());

    node->draw(driver.get());
    auto transforms = driver->callsOf(RecordedCall::kSetTransform);
    ASSERT_EQ(transforms.size(), 2u);
    Matrix4 world = node->getAbsoluteTransform();
    world[14] = 0.0f;
    expectSameMatrix(transforms[0]->matrix, global ? Matrix4::identity() : world);
    expectSameMatrix(transforms[1]->matrix, Matrix4::identity());
    node.reset();
  }
}

TEST_F(ParticleSystemNodeTest, DrawsEveryParticleInOneCall) {
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  auto node = makeShownNode();
  for (int i = 0; i < 3; ++i) node->getParticles().append(particleAt(10.0f * i, 0.0f));
  ASSERT_TRUE(node->OnUpdate(30));
  CQuadBatcher* batcher = driver->getQuadBatcher();
  ASSERT_NE(batcher, nullptr);
  batcher->begin();

  // A quad batched before the node is drawn first, underneath the particles.
  CMaterial quadMaterial;
  BatchQuad quad;
  quad.material = &quadMaterial;
  batcher->addQuad(quad);
  driver->clearCalls();
  node->draw(driver.get());
  auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->vertexCount, 4u);
  EXPECT_EQ(draws[1]->vertexCount, 12u);
  EXPECT_EQ(batcher->getVertexCount(), 0u);
  batcher->end();

  driver->clearCalls();
  node->draw(driver.get());
  std::vector<RecordedCall::Kind> kinds;
  for (const RecordedCall& call : driver->getCalls()) kinds.push_back(call.kind);
  EXPECT_EQ(kinds, (std::vector<RecordedCall::Kind>{
                       RecordedCall::kSetTransform, RecordedCall::kSetMaterial,
                       RecordedCall::kDrawPrimitives, RecordedCall::kSetTransform}));
  const RecordedCall& material = *driver->callsOf(RecordedCall::kSetMaterial)[0];
  EXPECT_EQ(material.material, node->getMaterial());
  EXPECT_EQ(material.material.layers[0].texture, atlas.driverTexture.get());
  const RecordedCall& drawn = *driver->callsOf(RecordedCall::kDrawPrimitives)[0];
  EXPECT_EQ(drawn.primitiveCount, 6u);
  EXPECT_EQ(drawn.primitiveType, 6);
  EXPECT_EQ(drawn.indexType, kIndex16Bit);
  EXPECT_EQ(drawn.indices.size(), 18u);
  EXPECT_EQ(drawn.vertices.size(), 12u);

  // Without a drawable texture nothing is drawn.
  driver->clearCalls();
  atlas.image->setDriverTexture(nullptr);
  node->draw(driver.get());
  EXPECT_TRUE(driver->getCalls().empty());
}

TEST_F(ParticleSystemNodeTest, SwitchesFreezeOrStopTheEffect) {
  registerPointEmitter("Dots", 100.0f, 100.0f);
  auto node = makeShownNode();
  node->setEmitterName("Dots");
  collect(*node);
  scene.run(30);
  ASSERT_EQ(node->getParticles().size(), 3u);

  // Update off: the particles freeze and are still drawn.
  node->setEnabled(false);
  EXPECT_EQ(node->getScheduler(), nullptr);
  const uint32_t age = node->getParticles()[0].age;
  scene.run(90);
  EXPECT_EQ(node->getParticles()[0].age, age);
  EXPECT_EQ(collect(*node).size(), 1u);
  EXPECT_EQ(node->getScheduler(), nullptr);  // the render pass leaves it off
  node->setEnabled(true);
  EXPECT_EQ(node->getScheduler(), scene.getScheduler());

  // Emitter off: no new particles, the living ones finish.
  node->setEmitterEnabled(false);
  EXPECT_EQ(node->getEmitter()->getScheduler(), nullptr);
  scene.run(300);
  EXPECT_TRUE(node->getParticles().empty());
  EXPECT_EQ(node->getScheduler(), nullptr);  // left the scheduler with its last particle
  EXPECT_TRUE(collect(*node).empty());
  EXPECT_EQ(node->getScheduler(), scene.getScheduler());  // back at the next render pass
  EXPECT_EQ(node->getEmitter()->getScheduler(), nullptr);

  node->setEmitterEnabled(true);
  EXPECT_EQ(node->getEmitter()->getScheduler(), scene.getScheduler());
  scene.run(30);
  EXPECT_FALSE(node->getParticles().empty());
}

TEST_F(ParticleSystemNodeTest, CopyTakesSettingsAndAnEmitterOfItsOwnButNoParticles) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  auto source = makeShownNode();
  source->setEmitterName("Sparks");
  source->setEmitterEnabled(false);
  source->setPregenTime(600);
  source->setGlobal(true);
  source->getParticles().append(particleAt(1.0f, 2.0f));

  auto copy = makeNode();
  copy->copyFrom(*source, nullptr);
  ASSERT_NE(copy->getEmitter(), nullptr);
  EXPECT_NE(copy->getEmitter(), source->getEmitter());
  EXPECT_EQ(copy->getEmitter()->getParticleArray(), &copy->getParticles());
  EXPECT_EQ(source->getEmitter()->getParticleArray(), &source->getParticles());
  EXPECT_EQ(copy->getEmitterName(), "Sparks");
  EXPECT_EQ(copy->getParticleTexture(), atlas.entry.get());
  EXPECT_EQ(copy->getMaterial(), source->getMaterial());
  EXPECT_FALSE(copy->isEmitterEnabled());
  EXPECT_EQ(copy->getPregenTime(), 600);
  EXPECT_EQ(copy->getPendingPregenTime(), 600);
  EXPECT_TRUE(copy->isGlobal());
  EXPECT_TRUE(copy->getParticles().empty());
  EXPECT_EQ(copy->getParticles().capacity(), 500u);

  // A source without an emitter takes the copy's away; another node kind changes nothing of
  // its own.
  auto empty = makeNode();
  copy->copyFrom(*empty, nullptr);
  EXPECT_EQ(copy->getEmitter(), nullptr);
  copy->setPregenTime(5);
  auto plain = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  copy->copyFrom(*plain, nullptr);
  EXPECT_EQ(copy->getPregenTime(), 5);
  // Onto itself nothing is lost.
  source->copyFrom(*source, nullptr);
  EXPECT_EQ(source->getEmitterName(), "Sparks");
}

TEST_F(ParticleSystemNodeTest, CloneUnderAParentIsOwnedByIt) {
  registerPointEmitter("Sparks", 100.0f, 1000.0f);
  auto source = makeNode();
  source->setEmitterName("Sparks");
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(context, nullptr, nullptr));
  BaseNode* copy = source->clone(parent.get(), nullptr);
  ASSERT_EQ(parent->getChildCount(), 1u);
  EXPECT_EQ(parent->getChild(0), copy);
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(kind_cast<ParticleSystemNode>(copy)->getEmitterName(), "Sparks");
}

// Destruction takes the emitter off its scheduler and unlinks it; the scheduler keeps
// running without the node.
TEST_F(ParticleSystemNodeTest, DestroyedNodeLeavesTheScheduler) {
  registerPointEmitter("Dots", 100.0f, 1000.0f);
  auto node = makeShownNode();
  node->setEmitterName("Dots");
  collect(*node);
  scene.run(30);
  auto emitter = RefPointer<BaseEmitter>::retain(node->getEmitter());
  node.reset();
  EXPECT_EQ(emitter->getScheduler(), nullptr);
  EXPECT_EQ(emitter->getParticleArray(), nullptr);
  EXPECT_EQ(emitter->getRefCount(), 1);
  scene.run(90);
}

// 16-bit indices reach 16384 quads: the particles past them are left out, never drawn with
// wrapped indices over the first ones, and the node says so once.
TEST_F(ParticleSystemNodeTest, DrawsTheFirstParticlesOneBufferHoldsAndSaysSoOnce) {
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  auto node = makeShownNode();
  const uint32_t limit = ParticleSystemNode::kMaxDrawnParticles;
  ASSERT_EQ(limit, 16384u);
  struct Case {
    uint32_t count;
    bool logged;
  } cases[] = {{limit, false}, {limit + 1, true}, {limit + 700, false}, {limit - 2, false}};
  ::testing::internal::CaptureStdout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Array<Particle>& particles = node->getParticles();
    particles.clear();
    // Each particle at its own place: particle k sits at (k mod 256, k / 256).
    for (uint32_t k = 0; k < c.count; ++k) {
      particles.append(particleAt(float(k % 256), float(k / 256)));
    }
    ASSERT_TRUE(node->OnUpdate(30));
    const std::string log = ::testing::internal::GetCapturedStdout();
    if (c.logged) {
      EXPECT_EQ(log,
                "WRN: Particle system \"\" holds 16385 particles; only the first 16384 "
                "are drawn\r\n");
    } else {
      EXPECT_EQ(log, "");
    }
    ::testing::internal::CaptureStdout();

    driver->clearCalls();
    node->draw(driver.get());
    const auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
    ASSERT_EQ(draws.size(), 1u);
    const RecordedCall& drawn = *draws[0];
    const uint32_t quads = c.count < limit ? c.count : limit;
    EXPECT_EQ(drawn.primitiveCount, 2 * quads);
    ASSERT_LE(drawn.vertices.size(), 65536u);
    ASSERT_EQ(drawn.indices.size(), 6u * quads);
    // Every drawn quad is its own particle's: its indices name its own four corners, whose
    // middle is the particle's place.
    for (uint32_t q = 0; q < quads; ++q) {
      const uint32_t n = 4 * q;
      const uint32_t want[6] = {n, n + 1, n + 2, n, n + 2, n + 3};
      for (uint32_t j = 0; j < 6; ++j) ASSERT_EQ(drawn.indices[6 * q + j], want[j]) << q;
      const Vertex2D& first = drawn.vertices[n];
      const Vertex2D& opposite = drawn.vertices[n + 2];
      ASSERT_EQ((first.x + opposite.x) * 0.5f, float(q % 256)) << q;
      ASSERT_EQ((first.y + opposite.y) * 0.5f, float(q / 256)) << q;
    }
  }
  ::testing::internal::GetCapturedStdout();
}

TEST_F(ParticleSystemNodeTest, ArrayAtCapacityTakesNoMore) {
  registerPointEmitter("Flood", 100000.0f, 100000.0f);
  auto node = makeShownNode();
  node->setEmitterName("Flood");
  collect(*node);
  scene.run(30);
  EXPECT_EQ(node->getParticles().size(), 500u);
  collect(*node);  // the node's update left the scheduler while nothing lived
  scene.run(30);
  EXPECT_EQ(node->getParticles().size(), 500u);
  EXPECT_EQ(node->getParticles().capacity(), 500u);
  EXPECT_EQ(node->getMeshBuffer().primitiveCount, 1000u);
}

}  // namespace
}  // namespace yvo
