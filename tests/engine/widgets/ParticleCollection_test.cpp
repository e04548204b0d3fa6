/*
 * Tests how a particle collection reads emitters from XML, keeps each named one and registers it
 * in the content manager's cache under its name. The fixture's read() binds every collection to
 * one shared manager and feeds it text through a UTF-16 reader, while registered() looks the same
 * cache up by name. A name the cache already holds is not registered again. Unknown, unnamed or
 * misplaced emitters and unreadable text leave no trace. A collection without a content manager
 * reads nothing.
 */
#include "engine/widgets/ParticleCollection.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/widgets/PointEmitter.h"
#include "engine/widgets/RectangleEmitter.h"
#include "tests/support/EmitterTesting.h"

namespace yvo {
namespace {

using testing::utf16ReaderOver;

// Two emitters of different classes. The second has two Properties blocks that both set PPSRange,
// so a test can check which block wins; it sets ColorEnd but not ColorStart.
const char kTwoEmitters[] =
    "<?xml version=\"1.0\"?>\n"
    "<ParticleCollection>\n"
    " <ParticleEmitter Type=\"PointEmitter\">\n"
    "  <Properties>\n"
    "   <string Name=\"Name\" Value=\"Fizz\"/>\n"
    "   <vector2d Name=\"RadiusRange\" Value=\"2;6\"/>\n"
    "  </Properties>\n"
    " </ParticleEmitter>\n"
    " <ParticleEmitter Type=\"RectangleEmitter\">\n"
    "  <Properties>\n"
    "   <string Name=\"Name\" Value=\"Confetti\"/>\n"
    "   <vector2d Name=\"PPSRange\" Value=\"30;40\"/>\n"
    "   <vector2d Name=\"XRange\" Value=\"10;50\"/>\n"
    "   <color Name=\"ColorEnd\" Value=\"00FF8000\"/>\n"
    "  </Properties>\n"
    "  <Properties><vector2d Name=\"PPSRange\" Value=\"5;6\"/></Properties>\n"
    " </ParticleEmitter>\n"
    "</ParticleCollection>\n";

// Every test starts with a fresh manager, so nothing registered in one test is seen by another.
class ParticleCollectionTest : public ::testing::Test {
 protected:
  // The context ties the collection to the fixture's manager; without that the collection
  // registers nothing (see the orphan case below). The returned pointer holds the only reference,
  // so a caller that drops it releases the collection.
  RefPointer<ParticleCollection> read(const std::string& text) {
    NodeCreationContext context;
    context.init(manager.get(), u"scenes/ParticleCollection.xml");
    auto collection = RefPointer<ParticleCollection>::adopt(new ParticleCollection(context));
    auto reader = RefPointer<CXmlStreamReader>::adopt(utf16ReaderOver(text));
    collection->readXml(reader.get());
    return collection;
  }

  // Builds a key from the name alone and asks the cache for a particle emitter under it. It gives
  // nullptr when nothing is registered, which the absence checks rely on.
  BaseEmitter* registered(const char16_t* name) const {
    NodeCreationContext key;
    key.init(manager.get(), name);
    return static_cast<BaseEmitter*>(manager->findCached(kContentTypeParticleEmitter, key));
  }

  RefPointer<CContentManager> manager = RefPointer<CContentManager>::adopt(new CContentManager());
};

TEST_F(ParticleCollectionTest, ContentKind) {
  // A default context carries no content manager, which is enough for these plain queries.
  ParticleCollection collection{NodeCreationContext()};
  EXPECT_EQ(collection.getTypeCode(), kContentTypeParticleCollection);
  // The collection itself is never cached; only the emitters it reads are.
  EXPECT_EQ(collection.getContentFlags(), IContent::kNeverCached);
  EXPECT_EQ(collection.clone(), nullptr);
  EXPECT_EQ(collection.getEmitterCount(), 0u);
}

// Each named emitter is kept by the collection and registered with the content manager,
// where a particle system finds it by name and runs a clone of it.
TEST_F(ParticleCollectionTest, RegistersEveryNamedEmitter) {
  auto collection = read(kTwoEmitters);
  ASSERT_EQ(collection->getEmitterCount(), 2u);
  BaseEmitter* fizz = collection->findEmitter("Fizz");
  BaseEmitter* confetti = collection->findEmitter("Confetti");
  ASSERT_NE(fizz, nullptr);
  ASSERT_NE(confetti, nullptr);
  EXPECT_EQ(registered(u"Fizz"), fizz);
  EXPECT_EQ(registered(u"Confetti"), confetti);
  EXPECT_EQ(fizz->getRefCount(), 2);  // the collection's and the cache's
  EXPECT_EQ(fizz->getCreationContext().contentManager, manager.get());

  auto* point = kind_cast<PointEmitter>(fizz);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->getRadiusRange(), Vector2d(2, 6));

  // The clone is adopted so this test owns it, which is how a particle system would use the
  // registered emitter.
  auto clone = RefPointer<IContent>::adopt(registered(u"Confetti")->clone());
  auto* rectangle = kind_cast<RectangleEmitter>(static_cast<BaseEmitter*>(clone.get()));
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(rectangle->getXRange(), Vector2d(10, 50));
  EXPECT_EQ(rectangle->getPpsRange(), Vector2d(5, 6));  // the later properties win
  EXPECT_EQ(rectangle->getSettings().colorEnd, Color(0x00FF8000u));
  // ColorStart is absent from the XML, so the emitter's default shows through.
  EXPECT_EQ(rectangle->getSettings().colorStart, Color(0xFFFFFFFFu));
}

TEST_F(ParticleCollectionTest, RegisteredEmittersOutliveTheirCollection) {
  // The temporary collection is released at the end of this statement. After that the cache's
  // reference alone keeps Fizz alive, hence the count of 1 below.
  read(kTwoEmitters);  // released at once
  BaseEmitter* fizz = registered(u"Fizz");
  ASSERT_NE(fizz, nullptr);
  EXPECT_EQ(fizz->getRefCount(), 1);
  EXPECT_EQ(fizz->getName(), "Fizz");
}

// A second load finds every name taken: nothing new is registered, yet the second
// collection keeps its own emitters.
TEST_F(ParticleCollectionTest, LoadingTwiceRegistersNothingNew) {
  auto first = read(kTwoEmitters);
  auto second = read(kTwoEmitters);
  ASSERT_EQ(second->getEmitterCount(), 2u);
  EXPECT_NE(second->findEmitter("Fizz"), first->findEmitter("Fizz"));
  EXPECT_EQ(registered(u"Fizz"), first->findEmitter("Fizz"));
  EXPECT_EQ(registered(u"Confetti"), first->findEmitter("Confetti"));
  // The cache refused the second Fizz, so the second collection holds its only reference.
  EXPECT_EQ(second->findEmitter("Fizz")->getRefCount(), 1);
}

TEST_F(ParticleCollectionTest, ElementsThatLeaveNoTrace) {
  struct Case {
    const char* label;
    std::string text;
    // The name that must not turn up in the cache after the read.
    const char16_t* absent;
  };
  const Case cases[] = {
      {"unknown class",
       "<ParticleCollection><ParticleEmitter Type=\"SpiralEmitter\"><Properties>"
       "<string Name=\"Name\" Value=\"Ghost\"/></Properties></ParticleEmitter>"
       "</ParticleCollection>",
       u"Ghost"},
      {"no class",
       "<ParticleCollection><ParticleEmitter><Properties><string Name=\"Name\" Value=\"Ghost\"/>"
       "</Properties></ParticleEmitter></ParticleCollection>",
       u"Ghost"},
      {"no name",
       "<ParticleCollection><ParticleEmitter Type=\"PointEmitter\"><Properties>"
       "<vector2d Name=\"RadiusRange\" Value=\"1;2\"/></Properties></ParticleEmitter>"
       "</ParticleCollection>",
       u""},
      {"empty name",
       "<ParticleCollection><ParticleEmitter Type=\"PointEmitter\"><Properties>"
       "<string Name=\"Name\" Value=\"\"/></Properties></ParticleEmitter></ParticleCollection>",
       u""},
      {"after the root ends",
       "<ParticleCollection></ParticleCollection><ParticleEmitter Type=\"PointEmitter\">"
       "<Properties><string Name=\"Name\" Value=\"Late\"/></Properties></ParticleEmitter>",
       u"Late"},
      {"empty document", "", u"Ghost"},
      {"not XML", "\x01\x02 garbage <<<", u"Ghost"},
  };
  // All cases share one manager, but since none of them registers anything, no case can affect
  // another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto collection = read(c.text);
    EXPECT_EQ(collection->getEmitterCount(), 0u);
    EXPECT_EQ(registered(c.absent), nullptr);
  }
}

// Emitter elements are read wherever they stand inside the collection, also inside an
// emitter of an unknown class.
TEST_F(ParticleCollectionTest, EmittersAreFoundAtAnyDepth) {
  // One named emitter is wrapped in a Group element, and one sits inside an emitter of unknown
  // type. The count of 2 shows the unknown wrapper itself is not kept.
  auto collection = read(
      "<ParticleCollection><Group><ParticleEmitter Type=\"PointEmitter\"><Properties>"
      "<string Name=\"Name\" Value=\"Deep\"/></Properties></ParticleEmitter></Group>"
      "<ParticleEmitter Type=\"Unknown\"><ParticleEmitter Type=\"RectangleEmitter\">"
      "<Properties><string Name=\"Name\" Value=\"Inner\"/></Properties></ParticleEmitter>"
      "</ParticleEmitter></ParticleCollection>");
  EXPECT_NE(collection->findEmitter("Deep"), nullptr);
  EXPECT_NE(kind_cast<RectangleEmitter>(collection->findEmitter("Inner")), nullptr);
  EXPECT_EQ(collection->getEmitterCount(), 2u);
}

// Inside one file the second Dup is dropped from both the collection and the cache, so the
// PointEmitter type proves the first one was kept.
TEST_F(ParticleCollectionTest, ANameTwiceInOneFileKeepsTheFirstEmitter) {
  auto collection = read(
      "<ParticleCollection>"
      "<ParticleEmitter Type=\"PointEmitter\"><Properties><string Name=\"Name\" Value=\"Dup\"/>"
      "</Properties></ParticleEmitter>"
      "<ParticleEmitter Type=\"RectangleEmitter\"><Properties>"
      "<string Name=\"Name\" Value=\"Dup\"/></Properties></ParticleEmitter>"
      "</ParticleCollection>");
  ASSERT_EQ(collection->getEmitterCount(), 1u);
  BaseEmitter* kept = collection->findEmitter("Dup");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getTypeId(), PointEmitter::kTypeId);
  EXPECT_EQ(registered(u"Dup"), kept);
}

// A second readXml on the same collection drops the emitters of the first read, but what the
// manager registered stays there.
TEST_F(ParticleCollectionTest, ReadingReplacesTheContentAndNeedsAContentManager) {
  auto collection = read(kTwoEmitters);
  auto reader = RefPointer<CXmlStreamReader>::adopt(
      utf16ReaderOver("<ParticleCollection></ParticleCollection>"));
  collection->readXml(reader.get());
  EXPECT_EQ(collection->getEmitterCount(), 0u);
  EXPECT_NE(registered(u"Fizz"), nullptr);  // the manager keeps its own

  // Without a content manager no emitter is kept, and a null reader is accepted and leaves the
  // collection empty.
  ParticleCollection orphan{NodeCreationContext()};
  auto again = RefPointer<CXmlStreamReader>::adopt(utf16ReaderOver(kTwoEmitters));
  orphan.readXml(again.get());
  EXPECT_EQ(orphan.getEmitterCount(), 0u);
  orphan.readXml(nullptr);
  EXPECT_EQ(orphan.getEmitterCount(), 0u);
}

// addEmitter keys emitters by name and ignores null. The kept emitter gains one reference from the
// collection (2 in total), the rejected one gains none, and clear() gives that reference back.
TEST_F(ParticleCollectionTest, AddEmitterKeepsTheFirstOfANameAndClearReleases) {
  ParticleCollection collection{NodeCreationContext()};
  auto first = RefPointer<PointEmitter>::adopt(new PointEmitter(NodeCreationContext()));
  auto second = RefPointer<PointEmitter>::adopt(new PointEmitter(NodeCreationContext()));
  first->setName("Same");
  second->setName("Same");
  collection.addEmitter(first.get());
  collection.addEmitter(second.get());
  collection.addEmitter(nullptr);
  EXPECT_EQ(collection.getEmitterCount(), 1u);
  EXPECT_EQ(collection.findEmitter("Same"), first.get());
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(second->getRefCount(), 1);
  collection.clear();
  EXPECT_EQ(collection.getEmitterCount(), 0u);
  EXPECT_EQ(first->getRefCount(), 1);
}

}  // namespace
}  // namespace yvo
