/*
 * Tests the particle emitter base and its point and rectangle kinds. It covers type identity and
 * content metadata, default settings, and how OnUpdate turns elapsed milliseconds into particles
 * while carrying the remainder over. It also covers scheduler attachment, property-bag reading and
 * writing, cloning and XML reading. Emission tests seed the shared random first and link the
 * emitter to a particle array with reserved room. The emitter appends to that array, and the test
 * owns and inspects it.
 */
#include "engine/widgets/BaseEmitter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CScheduler.h"
#include "engine/widgets/PointEmitter.h"
#include "engine/widgets/RectangleEmitter.h"
#include "tests/support/EmitterTesting.h"

namespace yvo {
namespace {

using testing::reservedParticles;
using testing::seededSharedRandom;
using testing::utf16ReaderOver;

TEST(BaseEmitterTest, KindsNamesAndContentType) {
  NodeCreationContext context;
  auto base = RefPointer<BaseEmitter>::adopt(new BaseEmitter(context));
  auto point = RefPointer<BaseEmitter>::adopt(new PointEmitter(context));
  auto rectangle = RefPointer<BaseEmitter>::adopt(new RectangleEmitter(context));
  struct Case {
    BaseEmitter* emitter;
    const char* name;
    int32_t id;
  };
  // Each emitter reports its class name as its type name too, has ids 0, 1 and 2, counts as kind 0
  // and as its own id, and starts with one reference after adopt.
  for (const Case& c : {Case{base.get(), "BaseEmitter", 0}, Case{point.get(), "PointEmitter", 1},
                        Case{rectangle.get(), "RectangleEmitter", 2}}) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.emitter->getClassName(), c.name);
    EXPECT_STREQ(c.emitter->getTypeName(), c.name);
    EXPECT_EQ(c.emitter->getTypeId(), c.id);
    EXPECT_TRUE(c.emitter->isKindOf(c.id));
    EXPECT_TRUE(c.emitter->isKindOf(0));
    EXPECT_EQ(c.emitter->getTypeCode(), kContentTypeParticleEmitter);
    EXPECT_EQ(c.emitter->getContentFlags(), 0u);
    // 30 is the default period, the same step length the emission tests below pass to OnUpdate.
    EXPECT_EQ(c.emitter->getPeriod(), 30u);
    EXPECT_EQ(c.emitter->getRefCount(), 1);
  }
  // Point and rectangle both derive from the base but not from each other, so kind_cast between
  // them yields null.
  EXPECT_FALSE(point->isKindOf(2));
  EXPECT_FALSE(rectangle->isKindOf(1));
  EXPECT_EQ(kind_cast<PointEmitter>(rectangle.get()), nullptr);
}

TEST(BaseEmitterTest, DefaultsBeforeAnyProperty) {
  PointEmitter point{NodeCreationContext()};
  EXPECT_TRUE(point.getName().empty());
  EXPECT_EQ(point.getOrigin(), Vector2d(0, 0));
  // By default the emitter emits 10 particles a second, and each lives between 2000 and 3000 ms.
  EXPECT_EQ(point.getPpsRange(), Vector2d(10, 10));
  EXPECT_EQ(point.getLifeTimeRange(), Vector2d(2000, 3000));
  EXPECT_EQ(point.getParticleArray(), nullptr);
  EXPECT_EQ(point.getAccumulatedTime(), 0.0f);
  EXPECT_EQ(point.getRadiusRange(), Vector2d(0, 0));
  const EmitterParticleSettings& s = point.getSettings();
  EXPECT_EQ(s.colorStart, Color(0xFFFFFFFFu));
  EXPECT_EQ(s.colorEnd, Color(0xFFFFFFFFu));
  EXPECT_EQ(s.scaleRange, Vector2d(1, 1));
  EXPECT_EQ(s.velocityXRange, Vector2d(0, 0));
  EXPECT_EQ(s.scaleVariation, 0.0f);
}

// 10 particles a second in 30 ms steps: one is due every 100 ms, and what is left of a step
// carries over to the next.
TEST(BaseEmitterTest, TimeAccumulatesAcrossStepsAndLeftoverCarries) {
  // Seeding the shared random makes the values picked from each range repeat from run to run.
  seededSharedRandom();
  PointEmitter emitter{NodeCreationContext()};
  auto particles = reservedParticles(50);
  emitter.setParticleArray(&particles);
  const struct {
    uint32_t size;
    float accumulated;
  } after[] = {{0, 30}, {0, 60}, {0, 90}, {1, 20}, {1, 50}, {1, 80}, {2, 10}, {2, 40}};
  for (size_t step = 0; step < sizeof(after) / sizeof(after[0]); ++step) {
    SCOPED_TRACE(step + 1);
    // OnUpdate returns true while an array is linked; the scheduler test shows it returns false
    // without one.
    EXPECT_TRUE(emitter.OnUpdate(30));
    EXPECT_EQ(particles.size(), after[step].size);
    EXPECT_FLOAT_EQ(emitter.getAccumulatedTime(), after[step].accumulated);
  }
}

TEST(BaseEmitterTest, ZeroRateEmitsNothingWhileTimeKeepsGrowing) {
  seededSharedRandom();
  PointEmitter emitter{NodeCreationContext()};
  emitter.setPpsRange(Vector2d(0, 0));
  auto particles = reservedParticles(10);
  emitter.setParticleArray(&particles);
  // With no rate, no particle ever takes time away, so a hundred 1000 ms steps leave exactly
  // 100000 pending.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(emitter.OnUpdate(1000));
  EXPECT_EQ(particles.size(), 0u);
  EXPECT_EQ(emitter.getAccumulatedTime(), 100000.0f);
}

// A long step makes every particle it covers at once; those that do not fit are lost with
// their time, and the array's storage stays where it is.
TEST(BaseEmitterTest, LongStepFillsOnlyTheRoomLeftAndConsumesAllItsTime) {
  seededSharedRandom();
  PointEmitter emitter{NodeCreationContext()};
  // At 100 per second a particle costs 10 ms. The array has 500 slots and 480 are filled, leaving
  // room for 20.
  emitter.setPpsRange(Vector2d(100, 100));
  auto particles = reservedParticles(500);
  for (int i = 0; i < 480; ++i) particles.append(Particle());
  const Particle* storage = particles.data();
  emitter.setParticleArray(&particles);

  // The step pays for all 50 due particles, keeps 5 ms, and appends only the 20 that fit. The
  // unchanged capacity and data pointer show the array was not grown.
  EXPECT_TRUE(emitter.OnUpdate(505));  // 50 particles of 10 ms, 5 ms left
  EXPECT_EQ(particles.size(), 500u);
  EXPECT_EQ(particles.capacity(), 500u);
  EXPECT_EQ(particles.data(), storage);
  EXPECT_FLOAT_EQ(emitter.getAccumulatedTime(), 5.0f);

  // 5 + 30 = 35 ms pays for three particles and leaves 5, but the array is full, so none are
  // added.
  EXPECT_TRUE(emitter.OnUpdate(30));  // full: three more are due and lost
  EXPECT_EQ(particles.size(), 500u);
  EXPECT_FLOAT_EQ(emitter.getAccumulatedTime(), 5.0f);
}

TEST(BaseEmitterTest, ANegativeRateEmitsNothing) {
  seededSharedRandom();
  RectangleEmitter emitter{NodeCreationContext()};
  // A negative rate, like a zero one, must add nothing, even over a full second.
  emitter.setPpsRange(Vector2d(-20, -20));
  auto particles = reservedParticles(10);
  emitter.setParticleArray(&particles);
  EXPECT_TRUE(emitter.OnUpdate(1000));
  EXPECT_EQ(particles.size(), 0u);
}

TEST(BaseEmitterTest, TheBaseEmitsNothingEvenWhenLinked) {
  seededSharedRandom();
  // Copying the generator takes a snapshot of its state. Both sides must then produce the same
  // next value, which shows the base emitter drew no random number.
  CRandom before = *CEngineServices::getInstance()->getRandom();
  BaseEmitter emitter{NodeCreationContext()};
  auto particles = reservedParticles(10);
  emitter.setParticleArray(&particles);
  EXPECT_TRUE(emitter.OnUpdate(5000));
  EXPECT_EQ(particles.size(), 0u);
  EXPECT_EQ(CEngineServices::getInstance()->getRandom()->nextUInt(), before.nextUInt());
}

TEST(BaseEmitterTest, WithoutAnArrayTheStepLeavesItsScheduler) {
  auto scheduler = RefPointer<CScheduler>::adopt(new CScheduler());
  auto emitter = RefPointer<PointEmitter>::adopt(new PointEmitter(NodeCreationContext()));
  // Without a linked array OnUpdate returns false. When the scheduler runs the emitter, that false
  // makes it drop the emitter. Afterwards the scheduler pointer is null and the reference count is
  // back to one.
  EXPECT_FALSE(emitter->OnUpdate(30));
  EXPECT_TRUE(emitter->setScheduler(scheduler.get()));
  EXPECT_EQ(emitter->getScheduler(), scheduler.get());
  scheduler->update(30);
  EXPECT_EQ(emitter->getScheduler(), nullptr);
  EXPECT_EQ(emitter->getRefCount(), 1);
}

TEST(BaseEmitterTest, SchedulerMovesAndDetaches) {
  seededSharedRandom();
  auto first = RefPointer<CScheduler>::adopt(new CScheduler());
  auto second = RefPointer<CScheduler>::adopt(new CScheduler());
  auto emitter = RefPointer<PointEmitter>::adopt(new PointEmitter(NodeCreationContext()));
  auto particles = reservedParticles(100);
  emitter->setParticleArray(&particles);

  EXPECT_TRUE(emitter->setScheduler(first.get()));
  // Setting the scheduler it already has succeeds and changes nothing.
  EXPECT_TRUE(emitter->setScheduler(first.get()));  // already there: nothing changes
  // Four 30 ms steps are 120 ms, one particle at the default rate.
  for (int i = 0; i < 4; ++i) first->update(30);
  EXPECT_EQ(particles.size(), 1u);

  EXPECT_TRUE(emitter->setScheduler(second.get()));
  EXPECT_EQ(emitter->getScheduler(), second.get());
  // Moving to the second scheduler removes the emitter from the first, so the first's updates no
  // longer emit.
  for (int i = 0; i < 10; ++i) first->update(30);
  EXPECT_EQ(particles.size(), 1u);  // the old scheduler no longer runs it
  // The 20 ms carried over plus 120 ms pays for another particle, hence more than one.
  for (int i = 0; i < 4; ++i) second->update(30);
  EXPECT_GT(particles.size(), 1u);

  const uint32_t emitted = particles.size();
  // After detaching, the second scheduler's updates leave the count fixed. A second detach and a
  // null scheduler are both accepted.
  emitter->detachScheduler();
  EXPECT_EQ(emitter->getScheduler(), nullptr);
  for (int i = 0; i < 10; ++i) second->update(30);
  EXPECT_EQ(particles.size(), emitted);
  emitter->detachScheduler();  // twice is harmless
  EXPECT_TRUE(emitter->setScheduler(nullptr));
}

TEST(BaseEmitterTest, SetPropertiesKeepsAbsentAndZeroesOtherKinds) {
  BaseEmitter emitter{NodeCreationContext()};
  CPropertyBag bag;
  // Name takes the text of a property of any kind. A float given for the PPSRange vector zeroes
  // it, while the absent LifeTimeRange keeps its default.
  bag.addInt("Name", 42);  // any kind gives its text
  bag.addFloat("PPSRange", 3.0f);
  emitter.setProperties(bag);
  EXPECT_EQ(emitter.getName(), "42");
  EXPECT_EQ(emitter.getPpsRange(), Vector2d(0, 0));
  EXPECT_EQ(emitter.getLifeTimeRange(), Vector2d(2000, 3000));

  CPropertyBag second;
  second.addVector2d("LifeTimeRange", Vector2d(5, 6));
  // A later bag changes only the properties it holds, so the name from the first bag remains.
  emitter.setProperties(second);
  EXPECT_EQ(emitter.getName(), "42");
  EXPECT_EQ(emitter.getLifeTimeRange(), Vector2d(5, 6));
}

TEST(BaseEmitterTest, ConcreteOwnPropertiesReadAndZeroByKind) {
  PointEmitter emitter{NodeCreationContext()};
  CPropertyBag bag;
  bag.addVector2d("RadiusRange", Vector2d(1, 2));
  bag.addVector2d("VelocityXRange", Vector2d(3, 4));
  bag.addVector2d("VelocityYRange", Vector2d(5, 6));
  bag.addVector2d("AccelerationXRange", Vector2d(7, 8));
  bag.addVector2d("AccelerationYRange", Vector2d(9, 10));
  bag.addVector2d("AngleRange", Vector2d(11, 12));
  bag.addVector2d("AngVelocityRange", Vector2d(13, 14));
  bag.addColor("ColorStart", Color(0x11223344u));
  bag.addColor("ColorEnd", Color(0x55667788u));
  bag.addFloat("ColorVariation", 0.5f);
  bag.addVector2d("ScaleRange", Vector2d(2, 3));
  bag.addFloat("ScaleVariation", 0.25f);
  emitter.setProperties(bag);
  const EmitterParticleSettings& s = emitter.getSettings();
  EXPECT_EQ(emitter.getRadiusRange(), Vector2d(1, 2));
  EXPECT_EQ(s.velocityXRange, Vector2d(3, 4));
  EXPECT_EQ(s.velocityYRange, Vector2d(5, 6));
  EXPECT_EQ(s.accelerationXRange, Vector2d(7, 8));
  EXPECT_EQ(s.accelerationYRange, Vector2d(9, 10));
  EXPECT_EQ(s.angleRange, Vector2d(11, 12));
  EXPECT_EQ(s.angVelocityRange, Vector2d(13, 14));
  EXPECT_EQ(s.colorStart, Color(0x11223344u));
  EXPECT_EQ(s.colorEnd, Color(0x55667788u));
  EXPECT_EQ(s.colorVariation, 0.5f);
  EXPECT_EQ(s.scaleRange, Vector2d(2, 3));
  EXPECT_EQ(s.scaleVariation, 0.25f);

  // The property kind decides how a value is read, not its text. A float for a colour, a vector
  // for a float and a string for a vector all zero the field, even the string "1;1".
  CPropertyBag wrong;
  wrong.addFloat("ColorStart", 1.0f);
  wrong.addVector2d("ScaleVariation", Vector2d(1, 1));
  wrong.addString("ScaleRange", "1;1");
  emitter.setProperties(wrong);
  EXPECT_EQ(s.colorStart, Color(0u));
  EXPECT_EQ(s.scaleVariation, 0.0f);
  EXPECT_EQ(s.scaleRange, Vector2d(0, 0));
  EXPECT_EQ(s.colorEnd, Color(0x55667788u));  // absent: unchanged
}

TEST(BaseEmitterTest, WrittenPropertiesReadBackIntoAnEqualEmitter) {
  RectangleEmitter source{NodeCreationContext()};
  source.setName("Sparks");
  source.setPpsRange(Vector2d(4, 8));
  source.setXRange(Vector2d(10, 20));
  source.setYRange(Vector2d(5, 15));
  source.getSettings().colorEnd = Color(0x00FF0000u);
  source.getSettings().scaleVariation = 0.5f;
  CPropertyBag bag;
  // Writing the properties to a bag and reading them into a fresh emitter of the same kind must
  // reproduce every value set here, including the rectangle's own ranges.
  source.getProperties(bag);
  RectangleEmitter copy{NodeCreationContext()};
  copy.setProperties(bag);
  EXPECT_EQ(copy.getName(), "Sparks");
  EXPECT_EQ(copy.getPpsRange(), Vector2d(4, 8));
  EXPECT_EQ(copy.getXRange(), Vector2d(10, 20));
  EXPECT_EQ(copy.getYRange(), Vector2d(5, 15));
  EXPECT_EQ(copy.getSettings().colorEnd, Color(0x00FF0000u));
  EXPECT_EQ(copy.getSettings().scaleVariation, 0.5f);
}

// A clone is a fresh emitter of the same class and context with the prototype's settings;
// what belongs to a run (origin, array link, pending time) stays behind.
TEST(BaseEmitterTest, CloneCopiesSettingsButNotRunState) {
  seededSharedRandom();
  auto manager = RefPointer<CContentManager>::adopt(new CContentManager());
  NodeCreationContext context;
  // The context carries a content manager and a path id, and the clone must share both.
  context.init(manager.get(), u"fx/collection.xml");
  auto prototype = RefPointer<PointEmitter>::adopt(new PointEmitter(context));
  prototype->setName("Smoke");
  prototype->setPpsRange(Vector2d(1, 2));
  prototype->setLifeTimeRange(Vector2d(100, 200));
  prototype->setRadiusRange(Vector2d(3, 4));
  prototype->getSettings().angleRange = Vector2d(5, 6);
  prototype->setOrigin(Vector2d(7, 8));
  auto particles = reservedParticles(10);
  prototype->setParticleArray(&particles);
  // One update builds up pending time, so the checks below can show that the clone does not copy
  // it.
  prototype->OnUpdate(30);
  ASSERT_GT(prototype->getAccumulatedTime(), 0.0f);

  // The clone comes back as IContent with one reference, which adopt takes over.
  auto clone = RefPointer<IContent>::adopt(prototype->clone());
  auto* copy = kind_cast<PointEmitter>(static_cast<BaseEmitter*>(clone.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, prototype.get());
  EXPECT_EQ(clone->getRefCount(), 1);
  EXPECT_EQ(copy->getCreationContext().contentManager, manager.get());
  EXPECT_EQ(copy->getCreationContext().pathId, context.pathId);
  EXPECT_EQ(copy->getName(), "Smoke");
  EXPECT_EQ(copy->getPpsRange(), Vector2d(1, 2));
  EXPECT_EQ(copy->getLifeTimeRange(), Vector2d(100, 200));
  EXPECT_EQ(copy->getRadiusRange(), Vector2d(3, 4));
  EXPECT_EQ(copy->getSettings().angleRange, Vector2d(5, 6));
  EXPECT_EQ(copy->getOrigin(), Vector2d(0, 0));
  EXPECT_EQ(copy->getParticleArray(), nullptr);
  EXPECT_EQ(copy->getAccumulatedTime(), 0.0f);
  EXPECT_EQ(copy->getScheduler(), nullptr);

  // The base copy takes the base settings only.
  RectangleEmitter other{NodeCreationContext()};
  // Copying through a base reference takes base fields such as name and lifetime, but not
  // point-specific settings like angleRange, which keeps its default of zero.
  other.copyFrom(static_cast<const BaseEmitter&>(*prototype));
  EXPECT_EQ(other.getName(), "Smoke");
  EXPECT_EQ(other.getLifeTimeRange(), Vector2d(100, 200));
  EXPECT_EQ(other.getSettings().angleRange, Vector2d(0, 0));

  auto rectangle = RefPointer<RectangleEmitter>::adopt(new RectangleEmitter(context));
  rectangle->setXRange(Vector2d(1, 9));
  auto rectangleClone = RefPointer<IContent>::adopt(rectangle->clone());
  auto* rectangleCopy =
      kind_cast<RectangleEmitter>(static_cast<BaseEmitter*>(rectangleClone.get()));
  ASSERT_NE(rectangleCopy, nullptr);
  EXPECT_EQ(rectangleCopy->getXRange(), Vector2d(1, 9));

  auto base = RefPointer<BaseEmitter>::adopt(new BaseEmitter(context));
  base->setName("Plain");
  auto baseClone = RefPointer<IContent>::adopt(base->clone());
  // Cloning the base class itself still yields type id 0 with the name copied.
  EXPECT_EQ(static_cast<BaseEmitter*>(baseClone.get())->getTypeId(), 0);
  EXPECT_EQ(static_cast<BaseEmitter*>(baseClone.get())->getName(), "Plain");
}

// Every Properties element inside the emitter is applied in document order, including one nested
// in another element. Later values replace earlier ones. Reading stops on the emitter's own end
// tag, so the Properties after it are never read.
TEST(BaseEmitterTest, ReadXmlAppliesEveryPropertiesElementInTurn) {
  const std::string text =
      "<ParticleEmitter Type=\"PointEmitter\">"
      "<Properties><string Name=\"Name\" Value=\"Glow\"/>"
      "<vector2d Name=\"PPSRange\" Value=\"1;2\"/>"
      "<vector2d Name=\"RadiusRange\" Value=\"3;4\"/></Properties>"
      "<Other><Properties><vector2d Name=\"LifeTimeRange\" Value=\"9;9\"/></Properties></Other>"
      "some text"
      "<Properties><vector2d Name=\"PPSRange\" Value=\"5;6\"/></Properties>"
      "</ParticleEmitter>"
      "<Properties><vector2d Name=\"RadiusRange\" Value=\"7;8\"/></Properties>";
  auto reader = RefPointer<CXmlStreamReader>::adopt(utf16ReaderOver(text));
  // The reader starts on the emitter's start element, as when an emitter is read from inside a
  // larger document.
  ASSERT_TRUE(reader->readNext());
  PointEmitter emitter{NodeCreationContext()};
  EXPECT_TRUE(emitter.readXml(reader.get()));
  EXPECT_EQ(reader->nodeKind(), XmlNodeKind::ElementEnd);
  EXPECT_EQ(reader->tagName(), WString(u"ParticleEmitter"));
  EXPECT_EQ(emitter.getName(), "Glow");
  EXPECT_EQ(emitter.getPpsRange(), Vector2d(5, 6));  // the later element wins
  EXPECT_EQ(emitter.getLifeTimeRange(), Vector2d(9, 9));
  EXPECT_EQ(emitter.getRadiusRange(), Vector2d(3, 4));  // nothing read past the end tag
}

TEST(BaseEmitterTest, ReadXmlOfEdgeDocuments) {
  struct Case {
    const char* text;
    bool startOnElement;
    const char* name;
  };
  // The cases are: a self-closing element, which yields empty content and must not read the next
  // emitter; a nested emitter, whose end tag must not end the outer one; a fresh reader; a
  // document cut short, which keeps what was read; and an empty text. All return true.
  const Case cases[] = {
      // Self-closing: no content at all, and the next emitter is not read into this one.
      {"<ParticleEmitter/><ParticleEmitter><Properties><string Name=\"Name\" Value=\"B\"/>"
       "</Properties></ParticleEmitter>",
       true, ""},
      // A nested emitter element ends before this one does.
      {"<ParticleEmitter><ParticleEmitter></ParticleEmitter><Properties>"
       "<string Name=\"Name\" Value=\"Outer\"/></Properties></ParticleEmitter>",
       true, "Outer"},
      // From a fresh reader, as a single-emitter file is read.
      {"<ParticleEmitter Type=\"RectangleEmitter\"><Properties>"
       "<string Name=\"Name\" Value=\"Single\"/></Properties></ParticleEmitter>",
       false, "Single"},
      // Cut short inside the properties: what was read stays.
      {"<ParticleEmitter><Properties><string Name=\"Name\" Value=\"Cut\"/>", true, "Cut"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto reader = RefPointer<CXmlStreamReader>::adopt(utf16ReaderOver(c.text));
    if (c.startOnElement) {
      ASSERT_TRUE(reader->readNext());
    }
    BaseEmitter emitter{NodeCreationContext()};
    EXPECT_TRUE(emitter.readXml(reader.get()));
    EXPECT_EQ(emitter.getName(), c.name);
  }
  BaseEmitter emitter{NodeCreationContext()};
  // A null reader is the only case shown that returns false.
  EXPECT_FALSE(emitter.readXml(nullptr));
}

}  // namespace
}  // namespace yvo
