/*
 * Checks that the emitter factory makes an emitter only for a name registered exactly, and that
 * the context it is given reaches the emitter. A second registration under a taken name keeps the
 * first creator, while a new name works with any plain creator function. The engine services
 * supply a ready factory.
 */
#include "engine/widgets/CEmitterFactory.h"

#include <gtest/gtest.h>

#include "engine/scene/CEngineServices.h"
#include "engine/widgets/PointEmitter.h"
#include "engine/widgets/RectangleEmitter.h"

namespace yvo {
namespace {

// Has the creator signature the factory takes. The name it sets tells its emitters apart from
// those of the built-in creators.
BaseEmitter* makeTaggedPoint(const NodeCreationContext& context) {
  auto* emitter = new PointEmitter(context);
  emitter->setName("tagged");
  return emitter;
}

TEST(CEmitterFactoryTest, CreatesTheRegisteredClassesByExactName) {
  auto factory = RefPointer<CEmitterFactory>::adopt(new CEmitterFactory());
  // Path id 17 is passed in so each created emitter can be checked for it.
  NodeCreationContext context(nullptr, 17);
  struct Case {
    const char16_t* name;
    int32_t typeId;  // -1: nothing made
  };
  // Matching is exact. Other letter case, a trailing space, the base class name and the empty name
  // all make nothing.
  const Case cases[] = {{u"PointEmitter", 1},   {u"RectangleEmitter", 2}, {u"pointemitter", -1},
                        {u"PointEmitter ", -1}, {u"BaseEmitter", -1},     {u"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.name).c_str());
    auto emitter = RefPointer<BaseEmitter>::adopt(factory->create(c.name, context));
    if (c.typeId < 0) {
      EXPECT_EQ(emitter.get(), nullptr);
      continue;
    }
    ASSERT_NE(emitter.get(), nullptr);
    EXPECT_EQ(emitter->getTypeId(), c.typeId);
    // A count of one means the adopting pointer is the emitter's only owner.
    EXPECT_EQ(emitter->getRefCount(), 1);
    EXPECT_EQ(emitter->getCreationContext().pathId, 17);
  }
}

TEST(CEmitterFactoryTest, ANameKeepsItsFirstCreator) {
  auto factory = RefPointer<CEmitterFactory>::adopt(new CEmitterFactory());
  // "RectangleEmitter" already has a creator, so this one is ignored.
  factory->registerCreator(u"RectangleEmitter", &makeTaggedPoint);
  // An empty creation context is enough to create.
  auto kept = RefPointer<BaseEmitter>::adopt(factory->create(u"RectangleEmitter", {}));
  ASSERT_NE(kept.get(), nullptr);
  EXPECT_EQ(kept->getTypeId(), RectangleEmitter::kTypeId);

  factory->registerCreator(u"Tagged", &makeTaggedPoint);
  auto tagged = RefPointer<BaseEmitter>::adopt(factory->create(u"Tagged", {}));
  ASSERT_NE(tagged.get(), nullptr);
  EXPECT_EQ(tagged->getName(), "tagged");
}

TEST(CEmitterFactoryTest, TheEngineServicesHoldOne) {
  // The shared engine services hold a factory that already knows the built-in names.
  CEmitterFactory* factory = CEngineServices::getInstance()->getEmitterFactory();
  ASSERT_NE(factory, nullptr);
  auto emitter = RefPointer<BaseEmitter>::adopt(factory->create(u"PointEmitter", {}));
  EXPECT_NE(emitter.get(), nullptr);
}

}  // namespace
}  // namespace yvo
