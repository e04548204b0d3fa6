/*
 * Tests how SpawnerNode turns a semicolon list of template names into clones, paced by a
 * per-second rate after a start delay. The fixture builds a template collection with "Spark" at
 * (7; 8; 3) and "Star" at the origin, hands it to a fake scene manager and hangs spawners under a
 * root node. The shared engine random generator is seeded, and tests copy it before a spawn to
 * replay the same draws and predict positions, rotations, life times and the chosen template.
 * EffectNode records what a spawner pushes into each clone, so the tests can check property order
 * and which table row takes a name.
 */
#include "engine/widgets/SpawnerNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataProperties.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::FakeScene;
using testing::FakeSceneManager;


// A spawnable effect with a "LifeTime" and a "Speed" it only records.
class EffectNode : public BaseNode {
 public:
  EffectNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* manager)
      : BaseNode(context, parent, manager) {}
  const PropertyTable& getPropertyTable() const override {
    // The table is built once, on first use, and shared by every EffectNode; it extends the base
    // rows with its own. The second "Speed" row shares a name with the first and only counts its
    // calls, so a test can tell whether a lookup by name ever reaches a later row.
    static const PropertyTable* table = PropertyTable::derive(
        BaseNode::propertyTable(),
        {{"LifeTime",
          [](IPropertyHolder& h, const CPropertyData* v) {
            const auto* value = kind_cast<CPropertyDataInt>(v);
            // A value that is not an int stores -2, which sets it apart from the -1 of a node that
            // never got a life time.
            static_cast<EffectNode&>(h).lifeTime = value ? value->getValue() : -2;
          },
          nullptr},
         {"Speed",
          [](IPropertyHolder& h, const CPropertyData* v) {
            const auto* value = kind_cast<CPropertyDataFloat>(v);
            // Each call appends rather than overwrites, so the vector keeps every value in the
            // order they arrived; a value that is not a float appends -2.
            static_cast<EffectNode&>(h).speeds.push_back(value ? value->getValue() : -2.0f);
          },
          nullptr},
         {"Speed",
          [](IPropertyHolder& h, const CPropertyData*) { ++static_cast<EffectNode&>(h).shadowed; },
          nullptr}});
    return *table;
  }
  BaseNode* clone(BaseNode* parent, ISceneManager* manager) const override {
    return cloneAs<EffectNode>(parent, manager);
  }
  // -1 until the "LifeTime" row is set.
  int32_t lifeTime = -1;
  std::vector<float> speeds;
  // Counts calls to the second "Speed" row; the tests expect it to stay 0.
  int shadowed = 0;
};

// The spawner draws from this same engine generator, so seeding or copying it here steers and
// predicts its choices.
CRandom& sharedRandom() {
  return *CEngineServices::getInstance()->getRandom();
}

class SpawnerNodeTest : public ::testing::Test {
 protected:
  SpawnerNodeTest() {
    // Both templates are added before OnLoaded, which the fixture calls once they are all in
    // place.
    auto* collection = new TemplateCollectionNode(NodeCreationContext(), nullptr, nullptr);
    addTemplate(collection, "Spark", Vector3d(7.0f, 8.0f, 3.0f));
    addTemplate(collection, "Star", Vector3d(0.0f, 0.0f, 0.0f));
    collection->OnLoaded();
    // The manager owns the collection from here; spawners find their templates through it.
    manager_.templates = RefPointer<BaseNode>::adopt(collection);
    root_ = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
    root_->setSceneManager(&manager_, &scene_);
    // A fixed seed makes every spawn in a test draw the same numbers on each run.
    sharedRandom().seed(1234);
  }

  static void addTemplate(BaseNode* collection, const char* name, const Vector3d& position) {
    auto* node = new EffectNode(NodeCreationContext(), collection, nullptr);
    node->setName(testing::nameId(name));
    node->setPosition(position);
    // Templates stay hidden; the tests expect their clones to be made visible.
    node->setVisible(false);
    // Gives up the creation reference, leaving the collection as the holder.
    node->release();
  }

  TemplateCollectionNode* collection() const { return manager_.getTemplateCollection(); }

  // A spawner under the scene's root, held by the root.
  SpawnerNode* makeSpawner(const char* templates = "Spark") {
    auto* spawner = new SpawnerNode(NodeCreationContext(), root_.get(), &manager_);
    // The root holds the spawner after this, so tests use the raw pointer and detach it with
    // removeChild when done.
    spawner->release();
    spawner->setObjTemplate(String(templates));
    return spawner;
  }

  void render() {
    RenderList list;
    // A render pass is what puts a spawner on the scene's scheduler, as the scheduler test shows.
    root_->collectRenderables(list);
  }

  static EffectNode* spawned(const SpawnerNode* spawner, uint32_t index) {
    // The cast holds only while the spawner's children are clones of EffectNode templates.
    return static_cast<EffectNode*>(spawner->getChild(index));
  }

  FakeSceneManager manager_;
  FakeScene scene_;
  RefPointer<BaseNode> root_;
};

TEST_F(SpawnerNodeTest, StartsWithTheDefaultsAndItsOwnTableRows) {
  auto spawner = RefPointer<SpawnerNode>::adopt(new SpawnerNode(NodeCreationContext()));
  // The expected type id and base id come from the engine's type numbering and are checked as they
  // stand.
  EXPECT_EQ(spawner->getTypeId(), 19);
  EXPECT_TRUE(spawner->isKindOf(19));
  EXPECT_TRUE(spawner->isKindOf(0));
  EXPECT_EQ(spawner->getClassName(), WString(u"SpawnerNode"));
  EXPECT_EQ(spawner->getTypeName(), WString(u"SpawnerNode"));
  EXPECT_TRUE(spawner->isEnabled());
  EXPECT_TRUE(spawner->isSpawnedObjectGhost());
  EXPECT_EQ(spawner->getSpawnStartDelayRange(), Vector2d(0.0f, 0.0f));
  EXPECT_EQ(spawner->getPerSecRange(), Vector2d(1.0f, 1.0f));
  EXPECT_EQ(spawner->getLifeTimeRange(), Vector2d(1000.0f, 1000.0f));
  EXPECT_EQ(spawner->getXDeltaRange(), Vector2d(0.0f, 0.0f));
  EXPECT_EQ(spawner->getYDeltaRange(), Vector2d(0.0f, 0.0f));
  EXPECT_EQ(spawner->getRotationDeltaRange(), Vector2d(0.0f, 0.0f));
  EXPECT_EQ(spawner->getObjectsProperties(), nullptr);
  EXPECT_EQ(spawner->getAccumulatedTime(), 0.0f);
  // 30 is the tick length in milliseconds that the update tests also use.
  EXPECT_EQ(spawner->getPeriod(), 30u);
  EXPECT_EQ(spawner->getScheduler(), nullptr);

  const PropertyTable& table = spawner->getPropertyTable();
  // The spawner's nine rows follow the base rows, in this order.
  const uint32_t base = BaseNode::propertyTable().size();
  const char* rows[] = {"ObjTemplate",
                        "Enabled",
                        "IsSpawnedObjectGhost",
                        "ObjectsSpawnStartDelayRange",
                        "ObjectsPerSecRange",
                        "ObjectsLifeTimeRange",
                        "ObjectsXDeltaRange",
                        "ObjectsYDeltaRange",
                        "ObjectsRotationDeltaRange"};
  ASSERT_EQ(table.size(), base + 9);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(table.getEntry(base + i)->name, String(rows[i]));
  // The nested property bag has no table row, though getProperties writes it when set.
  EXPECT_EQ(table.find("ObjectsProperties"), -1);

  // Values of another kind give false and (0; 0).
  table.set(*spawner, table.find("ObjectsPerSecRange"),
            CPropertyDataVector2d::create(Vector2d(2.0f, 3.0f)).get());
  EXPECT_EQ(spawner->getPerSecRange(), Vector2d(2.0f, 3.0f));
  table.set(*spawner, table.find("ObjectsPerSecRange"), CPropertyDataInt::create(4).get());
  // An int in a vector row does not keep the old range but resets it to (0; 0).
  EXPECT_EQ(spawner->getPerSecRange(), Vector2d(0.0f, 0.0f));
  table.set(*spawner, table.find("Enabled"), CPropertyDataInt::create(1).get());
  // Likewise an int in the bool row gives false rather than reading 1 as true.
  EXPECT_FALSE(spawner->isEnabled());
}

TEST_F(SpawnerNodeTest, SpawnsWhenTheStartDelayAndOneIntervalHavePassed) {
  const struct {
    Vector2d delay;
    Vector2d rate;
    // At 30 ms a tick, e.g. at one per second 33 ticks make 990 ms, short of the 1000 ms interval.
    int ticksBeforeFirst;  // 30 ms ticks without a spawn
    float kept;            // accumulated time left after the first spawn
  } cases[] = {
      {Vector2d(0.0f, 0.0f), Vector2d(1.0f, 1.0f), 33, 20.0f},
      {Vector2d(500.0f, 500.0f), Vector2d(1.0f, 1.0f), 49, 0.0f},
      {Vector2d(0.0f, 0.0f), Vector2d(4.0f, 4.0f), 8, 20.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticksBeforeFirst);
    SpawnerNode* spawner = makeSpawner();
    spawner->setSpawnStartDelayRange(c.delay);
    spawner->setPerSecRange(c.rate);
    spawner->setEnabled(true);
    // Enabling sets the accumulated time to the negated start delay, so the delay is waited out
    // before the interval counts.
    EXPECT_EQ(spawner->getAccumulatedTime(), -c.delay.x);
    for (int i = 0; i < c.ticksBeforeFirst; ++i) spawner->OnUpdate(30);
    EXPECT_EQ(spawner->getChildCount(), 0u);
    EXPECT_TRUE(spawner->OnUpdate(30));
    EXPECT_EQ(spawner->getChildCount(), 1u);
    EXPECT_EQ(spawner->getAccumulatedTime(), c.kept);
    // Detaching drops the root's reference, so each case starts from a fresh spawner.
    root_->removeChild(spawner);
  }
}

TEST_F(SpawnerNodeTest, RunsOnTheSceneSchedulerOnceDrawnEvenWhenHidden) {
  auto* group = new BaseNode(NodeCreationContext(), root_.get(), &manager_);
  group->release();
  auto* spawner = new SpawnerNode(NodeCreationContext(), group, &manager_);
  spawner->release();
  spawner->setObjTemplate(String("Spark"));
  spawner->setVisible(false);
  EXPECT_EQ(spawner->getScheduler(), nullptr);
  // Before any render the spawner is not on a scheduler, so no time passes for it at all.
  scene_.run(1200, 30);
  EXPECT_EQ(spawner->getChildCount(), 0u);

  render();
  EXPECT_EQ(spawner->getScheduler(), scene_.getScheduler());
  // 1020 ms at 30 ms steps is just past one 1000 ms interval, so exactly one clone is expected.
  scene_.run(1020, 30);
  ASSERT_EQ(spawner->getChildCount(), 1u);
  // Spawned children of a hidden spawner are made visible themselves.
  EXPECT_TRUE(spawned(spawner, 0)->isVisible());

  // Off leaves the scheduler and forgets the time; a render pass does not bring it back.
  spawner->setEnabled(false);
  EXPECT_EQ(spawner->getScheduler(), nullptr);
  EXPECT_EQ(spawner->getAccumulatedTime(), 0.0f);
  render();
  EXPECT_EQ(spawner->getScheduler(), nullptr);
  // Disabled and off the scheduler, no further spawns come however long the scene runs.
  scene_.run(3000, 30);
  EXPECT_EQ(spawner->getChildCount(), 1u);

  // On draws a new start delay and joins the scene's scheduler at once.
  spawner->setSpawnStartDelayRange(Vector2d(100.0f, 300.0f));
  sharedRandom().seed(77);
  // The copy takes the generator's state after seeding, so its first draw equals the one
  // setEnabled makes for the start delay.
  CRandom expected = sharedRandom();
  spawner->setEnabled(true);
  EXPECT_EQ(spawner->getAccumulatedTime(), -expected.nextFloatRange(100.0f, 300.0f));
  EXPECT_EQ(spawner->getScheduler(), scene_.getScheduler());
}

TEST_F(SpawnerNodeTest, ALongTickSpawnsTheWholeBacklogFromOneTemplate) {
  SpawnerNode* spawner = makeSpawner("Spark;Star");
  ASSERT_EQ(spawner->getTemplateCount(), 2u);
  spawner->setPerSecRange(Vector2d(2.0f, 2.0f));
  sharedRandom().seed(99);
  // The copy replays the one template draw the update makes.
  CRandom expected = sharedRandom();
  // At two per second (500 ms) a 5100 ms tick holds ten intervals with 100 ms left over.
  spawner->OnUpdate(5100);
  // One draw picks the template for the whole batch, so all ten clones share its name.
  const int32_t chosen = spawner->getTemplate(expected.nextUInt() % 2u)->getName();
  ASSERT_EQ(spawner->getChildCount(), 10u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(spawner->getChild(i)->getName(), chosen);
  EXPECT_EQ(spawner->getAccumulatedTime(), 100.0f);
}

TEST_F(SpawnerNodeTest, AnAbsurdRateMakesABoundedBatchAndDropsTheRest) {
  SpawnerNode* spawner = makeSpawner("Spark");
  // 1e9 per second over 30 ms asks for about thirty million clones in one update.
  spawner->setPerSecRange(Vector2d(1.0e9f, 1.0e9f));
  spawner->OnUpdate(30);
  // The batch is capped at 4096 clones per update.
  EXPECT_EQ(spawner->getChildCount(), 4096u);
  // The backlog is not carried into the next update.
  EXPECT_LT(spawner->getAccumulatedTime(), 1.0f);
  spawner->OnUpdate(30);
  // The next update makes one more full batch, 4096 more, since time keeps accumulating at the
  // same rate.
  EXPECT_EQ(spawner->getChildCount(), 8192u);
}

TEST_F(SpawnerNodeTest, PlacesEachCloneAndHandsItPropertiesAndALifeTime) {
  SpawnerNode* spawner = makeSpawner("Spark");
  spawner->setXDeltaRange(Vector2d(10.0f, 20.0f));
  spawner->setYDeltaRange(Vector2d(-5.0f, 5.0f));
  spawner->setRotationDeltaRange(Vector2d(0.0f, 90.0f));
  spawner->setLifeTimeRange(Vector2d(500.0f, 1500.0f));
  auto extras = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  extras->addFloat("Speed", 2.5f);
  // Both "Speed" entries are kept, so the bag holds the name twice.
  extras->addInt("Unknown", 3);
  extras->addFloat("Speed", 4.0f);
  spawner->setObjectsProperties(extras.get());

  sharedRandom().seed(5);
  // The copy replays the spawn's draws: first the template choice, then per clone x, y, rotation
  // and life time, in that order.
  CRandom expected = sharedRandom();
  spawner->spawn(2);
  // Skips the template draw so the next draws line up with the first clone.
  expected.nextUInt();
  ASSERT_EQ(spawner->getChildCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EffectNode* node = spawned(spawner, i);
    const float x = expected.nextFloatRange(10.0f, 20.0f);
    const float y = expected.nextFloatRange(-5.0f, 5.0f);
    const float rotation = expected.nextFloatRange(0.0f, 90.0f);
    // Life times are drawn as floats and saturated to int before they reach the "LifeTime" row.
    const int32_t lifeTime = saturateToInt(expected.nextFloatRange(500.0f, 1500.0f));
    // The template's own depth stays.
    EXPECT_EQ(node->getPosition(), Vector3d(x, y, 3.0f));
    EXPECT_EQ(node->getRotation(), Vector3d(0.0f, 0.0f, rotation));
    EXPECT_TRUE(node->isTransformDirty());
    EXPECT_TRUE(node->isGhost());
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getParent(), spawner);
    // Only the spawner holds a clone.
    EXPECT_EQ(node->getRefCount(), 1);
    // Bag order, each through the first row of the name; unknown names are ignored.
    EXPECT_EQ(node->speeds, (std::vector<float>{2.5f, 4.0f}));
    // Both values went through the first "Speed" row; the shadowing row was never reached.
    EXPECT_EQ(node->shadowed, 0);
    EXPECT_EQ(node->lifeTime, lifeTime);
  }
}

TEST_F(SpawnerNodeTest, GhostClonesAreNeitherSavedNorCopied) {
  SpawnerNode* spawner = makeSpawner("Spark");
  spawner->setName(testing::nameId("Fountain"));
  spawner->spawn(3);
  ASSERT_EQ(spawner->getChildCount(), 3u);

  auto file = RefPointer<CVirtualFile>::adopt(new CVirtualFile(u"out.zscn", 256));
  {
    auto writer = RefPointer<CXmlStreamWriter>::adopt(new CXmlStreamWriter(file.get()));
    ASSERT_TRUE(spawner->writeToXml(writer.get()));
  }
  // The file holds UTF-16 code units, two bytes each.
  std::u16string units(static_cast<size_t>(file->getSize()) / 2, u'\0');
  file->seek(0);
  file->read(&units[0], file->getSize());
  std::string text;
  // Narrowing each unit to a char is enough to search for the ASCII names below.
  for (char16_t unit : units) text += static_cast<char>(unit);
  EXPECT_NE(text.find("SpawnerNode"), std::string::npos);
  EXPECT_NE(text.find("Fountain"), std::string::npos);
  // Equal first and last positions mean the name appears no more than once.
  EXPECT_EQ(text.find("Spark"), text.rfind("Spark"));  // only the "ObjTemplate" value
  EXPECT_EQ(text.find("EffectNode"), std::string::npos);
  // At most one node element: the spawner's own, with no ghost children.
  EXPECT_EQ(text.find("<SceneNode"), text.rfind("<SceneNode"));

  auto copy = RefPointer<BaseNode>::adopt(spawner->clone(nullptr, &manager_));
  // Ghost clones are left out of a copy as they are out of the file.
  EXPECT_EQ(copy->getChildCount(), 0u);

  // Without the ghost flag the clones are ordinary children.
  SpawnerNode* plain = makeSpawner("Spark");
  plain->setSpawnedObjectGhost(false);
  plain->spawn(1);
  EXPECT_FALSE(plain->getChild(0)->isGhost());
}

TEST_F(SpawnerNodeTest, SpawnsNothingWithoutTemplatesOrRate) {
  SpawnerNode* unknown = makeSpawner("Nothing; Missing");
  // Names not found in the collection are dropped, leaving an empty list.
  EXPECT_EQ(unknown->getTemplateCount(), 0u);
  unknown->OnUpdate(5000);
  EXPECT_EQ(unknown->getChildCount(), 0u);

  SpawnerNode* still = makeSpawner("Spark");
  still->setPerSecRange(Vector2d(0.0f, 0.0f));
  // A rate of zero never spawns, yet the update still reports true.
  EXPECT_TRUE(still->OnUpdate(100000));
  EXPECT_EQ(still->getChildCount(), 0u);

  // Known names keep their order, unknown ones are left out.
  SpawnerNode* mixed = makeSpawner(" Star ;Nothing;;Spark");
  // Spaces are trimmed and empty entries removed, but unknown names stay in the stored text.
  EXPECT_EQ(mixed->getObjTemplate(), String("Star;Nothing;Spark"));
  ASSERT_EQ(mixed->getTemplateCount(), 2u);
  EXPECT_EQ(mixed->getTemplate(0)->getName(), testing::nameId("Star"));
  EXPECT_EQ(mixed->getTemplate(1)->getName(), testing::nameId("Spark"));
}

TEST_F(SpawnerNodeTest, TemplatesResolveWhenTheSceneOrItsCollectionChanges) {
  auto spawner = RefPointer<SpawnerNode>::adopt(new SpawnerNode(NodeCreationContext()));
  spawner->setObjTemplate(String("Spark"));
  // Without a scene manager there is no collection to resolve names against.
  EXPECT_EQ(spawner->getTemplateCount(), 0u);

  spawner->setSceneManager(&manager_, &scene_);
  CEventNodeSceneActivated activated(nullptr);
  // The event resolves the names; false means the spawner lets it pass on.
  EXPECT_FALSE(spawner->onEvent(&activated));
  ASSERT_EQ(spawner->getTemplateCount(), 1u);
  EXPECT_EQ(spawner->getTemplate(0), collection()->findTemplate(testing::nameId("Spark")));

  auto* other = new TemplateCollectionNode(NodeCreationContext(), nullptr, nullptr);
  addTemplate(other, "Spark", Vector3d());
  other->OnLoaded();
  CEventNodeTemplatesChanged changed(other);
  // A changed-templates event carrying a collection rebinds the names against that collection
  // instead.
  EXPECT_FALSE(spawner->onEvent(&changed));
  ASSERT_EQ(spawner->getTemplateCount(), 1u);
  EXPECT_EQ(spawner->getTemplate(0), other->findTemplate(testing::nameId("Spark")));
  // The spawner's reference keeps the template alive beyond its collection.
  BaseNode* kept = spawner->getTemplate(0);
  // Drops the test's reference; only the spawner's hold on the template remains.
  other->release();
  EXPECT_EQ(kept->getName(), testing::nameId("Spark"));
  spawner->spawn(1);
  EXPECT_EQ(spawner->getChildCount(), 1u);

  // No collection: the templates stay as they are.
  CEventNodeTemplatesChanged none(nullptr);
  // A changed-templates event with no collection leaves the resolved templates alone.
  spawner->onEvent(&none);
  EXPECT_EQ(spawner->getTemplateCount(), 1u);
}

TEST_F(SpawnerNodeTest, BagHoldsOnlyWhatDiffersFromTheDefaults) {
  SpawnerNode* spawner = makeSpawner("");
  auto bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  // A spawner at its defaults writes none of its rows.
  spawner->getProperties(*bag);
  for (const char* name :
       {"ObjTemplate", "IsSpawnedObjectGhost", "Enabled", "ObjectsSpawnStartDelayRange",
        "ObjectsPerSecRange", "ObjectsLifeTimeRange", "ObjectsXDeltaRange", "ObjectsYDeltaRange",
        "ObjectsRotationDeltaRange", "ObjectsProperties"}) {
    EXPECT_EQ(bag->indexOf(name), -1) << name;
  }

  auto extras = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  extras->addFloat("Speed", 1.5f);
  spawner->setObjTemplate(String("Star;Spark"));
  spawner->setSpawnedObjectGhost(false);
  spawner->setEnabled(false);
  spawner->setSpawnStartDelayRange(Vector2d(200.0f, 200.0f));
  spawner->setPerSecRange(Vector2d(3.0f, 5.0f));
  spawner->setLifeTimeRange(Vector2d(700.0f, 900.0f));
  spawner->setXDeltaRange(Vector2d(-1.0f, 1.0f));
  spawner->setYDeltaRange(Vector2d(-2.0f, 2.0f));
  spawner->setRotationDeltaRange(Vector2d(-30.0f, 30.0f));
  spawner->setObjectsProperties(extras.get());
  bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  spawner->getProperties(*bag);
  EXPECT_EQ(bag->getString("ObjTemplate"), String("Star;Spark"));
  // A false flag differs from the default true, so it must be present and false.
  EXPECT_EQ(bag->indexOf("IsSpawnedObjectGhost") >= 0 && !bag->getBool("IsSpawnedObjectGhost"),
            true);
  EXPECT_EQ(bag->indexOf("Enabled") >= 0 && !bag->getBool("Enabled"), true);

  SpawnerNode* copy = makeSpawner("");
  copy->setProperties(*bag);
  EXPECT_EQ(copy->getObjTemplate(), String("Star;Spark"));
  // Setting the template text through the bag resolves both names, as the copy has a scene
  // manager.
  EXPECT_EQ(copy->getTemplateCount(), 2u);
  EXPECT_FALSE(copy->isSpawnedObjectGhost());
  EXPECT_FALSE(copy->isEnabled());
  EXPECT_EQ(copy->getSpawnStartDelayRange(), Vector2d(200.0f, 200.0f));
  EXPECT_EQ(copy->getPerSecRange(), Vector2d(3.0f, 5.0f));
  EXPECT_EQ(copy->getLifeTimeRange(), Vector2d(700.0f, 900.0f));
  EXPECT_EQ(copy->getXDeltaRange(), Vector2d(-1.0f, 1.0f));
  EXPECT_EQ(copy->getYDeltaRange(), Vector2d(-2.0f, 2.0f));
  EXPECT_EQ(copy->getRotationDeltaRange(), Vector2d(-30.0f, 30.0f));
  // The bag is shared, not copied.
  EXPECT_EQ(copy->getObjectsProperties(), extras.get());

  // Loading draws the start delay even when the bag has none; ranges of another kind are
  // (0; 0), a nested value of another kind leaves no bag.
  auto odd = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  odd->addInt("ObjectsPerSecRange", 3);
  odd->addInt("ObjectsProperties", 1);
  SpawnerNode* loaded = makeSpawner("");
  loaded->setObjectsProperties(extras.get());
  loaded->setSpawnStartDelayRange(Vector2d(40.0f, 40.0f));
  // The bag has no start delay, yet loading draws one from the existing (40; 40) range, giving
  // -40.
  loaded->setProperties(*odd);
  EXPECT_EQ(loaded->getAccumulatedTime(), -40.0f);
  EXPECT_EQ(loaded->getPerSecRange(), Vector2d(0.0f, 0.0f));
  // The int replaces the bag set above with nothing.
  EXPECT_EQ(loaded->getObjectsProperties(), nullptr);
}

TEST_F(SpawnerNodeTest, ClonesCarryTheSettingsAndShareTheBag) {
  SpawnerNode* source = makeSpawner("Star");
  auto extras = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  source->setObjectsProperties(extras.get());
  source->setSpawnedObjectGhost(false);
  source->setSpawnStartDelayRange(Vector2d(60.0f, 60.0f));
  source->setPerSecRange(Vector2d(2.0f, 2.0f));
  source->setLifeTimeRange(Vector2d(10.0f, 10.0f));
  source->setXDeltaRange(Vector2d(1.0f, 1.0f));
  source->setYDeltaRange(Vector2d(2.0f, 2.0f));
  source->setRotationDeltaRange(Vector2d(3.0f, 3.0f));
  // Not ghosts, so these two clones count as ordinary children.
  source->spawn(2);

  auto made = RefPointer<BaseNode>::adopt(source->clone(nullptr, &manager_));
  SpawnerNode* copy = kind_cast<SpawnerNode>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isSpawnedObjectGhost());
  // The copy draws its own start delay from the (60; 60) range.
  EXPECT_EQ(copy->getAccumulatedTime(), -60.0f);
  EXPECT_EQ(copy->getPerSecRange(), Vector2d(2.0f, 2.0f));
  EXPECT_EQ(copy->getLifeTimeRange(), Vector2d(10.0f, 10.0f));
  EXPECT_EQ(copy->getXDeltaRange(), Vector2d(1.0f, 1.0f));
  EXPECT_EQ(copy->getYDeltaRange(), Vector2d(2.0f, 2.0f));
  EXPECT_EQ(copy->getRotationDeltaRange(), Vector2d(3.0f, 3.0f));
  // Both spawners point at the same bag.
  EXPECT_EQ(copy->getObjectsProperties(), extras.get());
  ASSERT_EQ(copy->getTemplateCount(), 1u);
  EXPECT_EQ(copy->getTemplate(0)->getName(), testing::nameId("Star"));
  // Spawned children that are not ghosts are copied as any child is.
  EXPECT_EQ(copy->getChildCount(), 2u);
}

TEST_F(SpawnerNodeTest, SetsPropertiesByNameThroughTheFirstMatchingRow) {
  auto node =
      RefPointer<EffectNode>::adopt(new EffectNode(NodeCreationContext(), nullptr, nullptr));
  IPropertyHolder::setPropertyByName(*node, String("Speed"),
                                     CPropertyDataFloat::create(6.0f).get());
  EXPECT_EQ(node->speeds, (std::vector<float>{6.0f}));
  EXPECT_EQ(node->shadowed, 0);
  // Names are matched exactly; no row, no change.
  IPropertyHolder::setPropertyByName(*node, String("speed"),
                                     CPropertyDataFloat::create(7.0f).get());
  IPropertyHolder::setPropertyByName(*node, String("Missing"), nullptr);
  // Neither the lowercase name nor the unknown one found a row, so the vector keeps its single
  // value.
  EXPECT_EQ(node->speeds.size(), 1u);

  // A node without "LifeTime" spawns all the same.
  auto* plain = new BaseNode(NodeCreationContext(), collection(), nullptr);
  plain->setName(testing::nameId("Plain"));
  plain->release();
  // OnLoaded is called again after the new child, as the fixture does after its own templates.
  collection()->OnLoaded();
  SpawnerNode* spawner = makeSpawner("Plain");
  spawner->spawn(1);
  EXPECT_EQ(spawner->getChildCount(), 1u);
}

}  // namespace
}  // namespace yvo
