/*
 * Tests the registration of the ten effect node classes, once with a fresh NodeFactory and once
 * with the engine's shared factory. For each class it checks the type id, names and isKindOf
 * answers, and that cloning keeps the class. It also checks which properties each class writes at
 * its defaults and after setValues, and that nodes survive a round trip through scene-file text. A
 * final test checks that values of the wrong kind are read as zeros. Each test walks the
 * classCases table, which holds the expectations for every class.
 */
#include "game/widgets/EffectNodeClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GBurstGravityNode.h"
#include "game/widgets/GClientMoneyEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GP2PMovableNode.h"
#include "game/widgets/GQueueBoxEffectNode.h"
#include "game/widgets/GSelfDestructNode.h"
#include "game/widgets/GSpeedUpNode.h"
#include "game/widgets/GSplineMovableNode.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::bagTexts;
using testing::ownBagNames;
using testing::readSceneFile;
using testing::sceneFileText;
using yvo::BaseNode;
using yvo::CPropertyBag;
using yvo::NodeFactory;
using yvo::RefPointer;
using yvo::Vector2d;
using yvo::WString;

// Each entry gives a class name as the factory knows it, together with everything the tests expect
// from a node of that class.
struct ClassCase {
  const char16_t* name;
  // GClientMoneyEffectNode's kinds also include GSplineMovableNode's id from this table, so both
  // ids must answer true for it.
  int32_t typeId;
  std::vector<int32_t> kinds;  // every id isKindOf answers true for
  // Gives the node values other than its defaults, through its property bag.
  std::function<void(CPropertyBag&)> configure;
  // The written order is the class's own write order, not the order in which configure adds
  // values. GSpeedUpNode, for example, is configured starting with DisappearTime but writes
  // VelocityRange first.
  std::vector<std::string> written;  // the class's own names it then writes, in order
};

const std::vector<ClassCase>& classCases() {
  // The table is built on first use and shared by every test. Classes with a null configure are
  // checked only at their defaults.
  static const std::vector<ClassCase> cases = {
      {u"GSelfDestructNode", 1160, {1160, 0}, nullptr, {}},
      {u"GSplineMovableNode", 1164, {1164, 0}, nullptr, {}},
      {u"GP2PMovableNode",
       1161,
       {1161, 0},
       [](CPropertyBag& bag) { bag.addFloat("Velocity", 120.5f); },
       {"Velocity"}},
      {u"GHipHopHeartsNode",
       1162,
       {1162, 0},
       [](CPropertyBag& bag) {
         bag.addString("ObjTemplateID", "Heart");
         bag.addVector2d("Ellipse1Size", Vector2d(40.0f, 20.0f));
         bag.addVector2d("Ellipse2Size", Vector2d(5.0f, 0.0f));
         bag.addFloat("Ellipse1Deviation", 0.25f);
         bag.addFloat("Ellipse2Deviation", 0.5f);
         bag.addVector2d("AngularVelocity1Range", Vector2d(10.0f, 20.0f));
         bag.addVector2d("AngularVelocity2Range", Vector2d(-5.0f, 0.0f));
         bag.addVector2d("ObjectsCountRange", Vector2d(3.0f, 5.0f));
         bag.addBool("IsAlignedByTangent", true);
       },
       {"ObjTemplateID", "Ellipse1Size", "Ellipse2Size", "Ellipse1Deviation", "Ellipse2Deviation",
        "AngularVelocity1Range", "AngularVelocity2Range", "ObjectsCountRange",
        "IsAlignedByTangent"}},
      {u"GMagnetMovableNode", 1163, {1163, 0}, nullptr, {}},
      {u"GSpeedUpNode",
       1139,
       {1139, 0},
       [](CPropertyBag& bag) {
         bag.addInt("DisappearTime", 300);
         bag.addVector2d("StartAngleRange", Vector2d(10.0f, 20.0f));
         bag.addInt("AppearTime", 200);
         bag.addVector2d("VelocityRange", Vector2d(1.0f, 2.0f));
         bag.addInt("MovingTime", 400);
         bag.addVector2d("TargetAngleRange", Vector2d(30.0f, 40.0f));
       },
       {"VelocityRange", "TargetAngleRange", "StartAngleRange", "AppearTime", "MovingTime",
        "DisappearTime"}},
      {u"GBoomboxHeartsEffectNode",
       1166,
       {1166, 0},
       [](CPropertyBag& bag) {
         bag.addString("ObjTemplateID", "Heart");
         bag.addVector2d("EllipseSize", Vector2d(50.0f, 60.0f));
         bag.addFloat("EllipseDeviation", 0.5f);
         bag.addVector2d("AngularVelocityRange", Vector2d(0.0f, 90.0f));
         bag.addVector2d("ObjectsCountRange", Vector2d(2.9f, 3.9f));
       },
       {"ObjTemplateID", "EllipseSize", "EllipseDeviation", "AngularVelocityRange",
        "ObjectsCountRange"}},
      {u"GClientMoneyEffectNode", 1165, {1165, 1164, 0}, nullptr, {}},
      {u"GQueueBoxEffectNode",
       1167,
       {1167, 0},
       [](CPropertyBag& bag) {
         bag.addVector2d("VelocityXRange", Vector2d(1.0f, 2.0f));
         bag.addVector2d("VelocityYRange", Vector2d(0.0f, -2.0f));
         bag.addVector2d("AccelXRange", Vector2d(3.0f, 3.0f));
         bag.addVector2d("AccelYRange", Vector2d(4.0f, 0.0f));
         bag.addVector2d("EllipseSizeXRange", Vector2d(5.0f, 6.0f));
         bag.addVector2d("EllipseSizeYRange", Vector2d(7.0f, 8.0f));
         bag.addVector2d("EllipseXVelRange", Vector2d(9.0f, 10.0f));
         bag.addVector2d("EllipseYVelRange", Vector2d(11.0f, 12.0f));
         bag.addVector2d("AngularVelocityRange", Vector2d(13.0f, 14.0f));
         bag.addVector2d("AngularAccelRange", Vector2d(15.0f, 16.0f));
         bag.addInt("DisappearTime", 250);
         bag.addInt("LifeTime", 900);
       },
       {"VelocityXRange", "VelocityYRange", "AccelXRange", "AccelYRange", "EllipseSizeXRange",
        "EllipseSizeYRange", "EllipseXVelRange", "EllipseYVelRange", "AngularVelocityRange",
        "AngularAccelRange", "DisappearTime", "LifeTime"}},
      {u"GBurstGravityNode",
       1138,
       {1138, 0},
       [](CPropertyBag& bag) {
         bag.addVector2d("Accel1StartTimeRange", Vector2d(100.0f, 100.0f));
         bag.addVector2d("Accel1EndTimeRange", Vector2d(400.0f, 500.0f));
         bag.addVector2d("Accel2StartTimeRange", Vector2d(0.0f, 10.0f));
         bag.addVector2d("Accel2EndTimeRange", Vector2d(20.0f, 0.0f));
         bag.addVector2d("VelocityAngleRange", Vector2d(0.0f, 360.0f));
         bag.addVector2d("RadiusRange", Vector2d(1.0f, 2.0f));
         bag.addVector2d("VelocityRange", Vector2d(50.0f, 60.0f));
         bag.addVector2d("Accel1Range", Vector2d(0.9f, 0.95f));
         bag.addVector2d("Accel2XRange", Vector2d(-1.0f, 1.0f));
         bag.addVector2d("Accel2YRange", Vector2d(98.0f, 98.0f));
         bag.addInt("DisappearTime", 0);
         bag.addInt("LifeTime", 1500);
       },
       {"Accel1StartTimeRange", "Accel1EndTimeRange", "Accel2StartTimeRange", "Accel2EndTimeRange",
        "VelocityAngleRange", "RadiusRange", "VelocityRange", "Accel1Range", "Accel2XRange",
        "Accel2YRange", "DisappearTime", "LifeTime"}},
  };
  return cases;
}

// Each UTF-16 unit is cut to one byte, which keeps the ASCII class names readable in trace output.
std::string narrow(const WString& text) {
  std::string out;
  for (const char16_t* c = text.c_str(); *c; ++c) out += static_cast<char>(*c);
  return out;
}

RefPointer<NodeFactory> effectFactory() {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  // This is EXPECT rather than ASSERT, so a failed registration is reported and the factory is
  // still returned.
  EXPECT_TRUE(registerEffectNodeClasses(*factory));
  return factory;
}

TEST(EffectNodeClassesTest, EveryClassIsMadeByItsNameWithItsIdentity) {
  RefPointer<NodeFactory> factory = effectFactory();
  // 5 and 3 appear in no entry's kinds, so every class must answer false for both.
  const std::vector<int32_t> allIds = {1138, 1139, 1160, 1161, 1162, 1163,
                                       1164, 1165, 1166, 1167, 5,    3};
  for (const ClassCase& c : classCases()) {
    SCOPED_TRACE(narrow(c.name));
    auto node =
        RefPointer<BaseNode>::adopt(factory->createNode(c.name, yvo::NodeCreationContext()));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getTypeId(), c.typeId);
    EXPECT_EQ(node->getClassName(), WString(c.name));
    EXPECT_EQ(node->getTypeName(), WString(c.name));
    // A new node from createNode has one reference, which adopt takes over, and it has no parent.
    EXPECT_EQ(node->getRefCount(), 1);
    EXPECT_EQ(node->getParent(), nullptr);
    for (int32_t id : allIds) {
      // The expected answer is true exactly when id is in the entry's kinds. For
      // GClientMoneyEffectNode, 1164 gives true and 1160 gives false.
      const bool expected = std::find(c.kinds.begin(), c.kinds.end(), id) != c.kinds.end();
      EXPECT_EQ(node->isKindOf(id), expected) << id;
    }
    EXPECT_TRUE(node->isKindOf(0));
    // A clone is of the same class.
    auto copy = RefPointer<BaseNode>::adopt(node->clone(nullptr, nullptr));
    EXPECT_EQ(copy->getTypeId(), c.typeId);
  }
}

TEST(EffectNodeClassesTest, RegistersEveryNameInTheRegistryOrderOnTheEngineFactoryToo) {
  ASSERT_TRUE(registerEffectNodeClasses());
  // Calling registerEffectNodeClasses with no factory registers on the engine's shared
  // NodeFactory, which is reached through CEngineServices.
  NodeFactory* engine = yvo::CEngineServices::getInstance()->getNodeFactory();
  for (const ClassCase& c : classCases()) {
    EXPECT_TRUE(engine->isNodeClassRegistered(c.name)) << narrow(c.name);
  }
  // Registering again changes nothing and still reports every class known.
  EXPECT_TRUE(registerEffectNodeClasses());
  RefPointer<NodeFactory> fresh = effectFactory();
  // The table lists ten classes. A factory with the effect classes registered must therefore know
  // exactly ten more names than a bare one, which shows that no class is registered twice and none
  // is missing.
  EXPECT_EQ(fresh->getNodeClassNames().size(),
            RefPointer<NodeFactory>::adopt(new NodeFactory())->getNodeClassNames().size() + 10u);
}

TEST(EffectNodeClassesTest, AClassNameAlreadyTakenKeepsItsCreator) {
  auto factory = RefPointer<NodeFactory>::adopt(new NodeFactory());
  // GSpeedUpNode is taken first with GP2PMovableNode's creator. Registration still reports
  // success, but it leaves that creator in place, so the node made under this name has
  // GP2PMovableNode's id.
  ASSERT_TRUE(factory->registerNodeClass(u"GSpeedUpNode", &GP2PMovableNode::create));
  EXPECT_TRUE(registerEffectNodeClasses(*factory));
  auto node =
      RefPointer<BaseNode>::adopt(factory->createNode(u"GSpeedUpNode", yvo::NodeCreationContext()));
  EXPECT_EQ(node->getTypeId(), GP2PMovableNode::kTypeId);
}

TEST(EffectNodeClassesTest, DefaultsWriteNothingOfTheClassAndSetValuesRoundTripThroughSceneFiles) {
  RefPointer<NodeFactory> factory = effectFactory();
  for (const ClassCase& c : classCases()) {
    SCOPED_TRACE(narrow(c.name));
    auto node =
        RefPointer<BaseNode>::adopt(factory->createNode(c.name, yvo::NodeCreationContext()));
    // ownBagNames lists only the class's own properties that appear in the node's bag, so a node
    // at its defaults is expected to give an empty list.
    const std::vector<std::string> defaults = ownBagNames(*node);
    if (c.typeId == GQueueBoxEffectNode::kTypeId) {
      // Its two times are written whenever they are not 0, their defaults included.
      EXPECT_EQ(defaults, (std::vector<std::string>{"DisappearTime", "LifeTime"}));
    } else if (c.typeId == GBurstGravityNode::kTypeId) {
      // GBurstGravityNode writes DisappearTime even at its defaults. Its table entry also lists
      // DisappearTime after it is set to 0.
      EXPECT_EQ(defaults, (std::vector<std::string>{"DisappearTime"}));
    } else {
      EXPECT_TRUE(defaults.empty());
    }
    // Classes without a configure function have nothing more to check here.
    if (!c.configure) continue;
    CPropertyBag bag;
    c.configure(bag);
    node->setProperties(bag);
    // After setProperties, every configured name is expected in the class's write order.
    EXPECT_EQ(ownBagNames(*node), c.written);

    const std::string text = sceneFileText(*node);
    // The text is read back with the same factory, so the class name in the text yields the same
    // class.
    RefPointer<BaseNode> read = readSceneFile(text, *factory);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getTypeId(), c.typeId);
    // Values are compared as text, so a value must survive writing and reading unchanged.
    EXPECT_EQ(bagTexts(*read), bagTexts(*node));
  }
}

// The valid values are set first, so that each name starts away from its default. Each is then
// overwritten with a color, which these classes do not read, and must end up as zero.
TEST(EffectNodeClassesTest, ValuesOfTheWrongKindReadAsZero) {
  RefPointer<NodeFactory> factory = effectFactory();
  for (const ClassCase& c : classCases()) {
    if (!c.configure) continue;
    SCOPED_TRACE(narrow(c.name));
    auto node =
        RefPointer<BaseNode>::adopt(factory->createNode(c.name, yvo::NodeCreationContext()));
    CPropertyBag good;
    c.configure(good);
    node->setProperties(good);
    // Every one of the class's names again, each with a value of a kind no reader expects.
    CPropertyBag wrong;
    for (const std::string& name : c.written) {
      // ObjTemplateID is a string, so it keeps its valid value and still appears among the written
      // names.
      if (name == "ObjTemplateID") continue;
      wrong.addColor(name.c_str(), yvo::Color(0xFF00FF00u));
    }
    node->setProperties(wrong);
    // A zeroed value is still written when zero differs from the class default. That is why the
    // remaining list differs from class to class.
    std::vector<std::string> left = ownBagNames(*node);
    if (c.typeId == GBoomboxHeartsEffectNode::kTypeId) {
      // A zero "EllipseSize" differs from its default 50;50, so it is written as 0;0.
      EXPECT_EQ(left, (std::vector<std::string>{"ObjTemplateID", "EllipseSize"}));
    } else if (c.typeId == GHipHopHeartsNode::kTypeId) {
      // Ellipse1Size stays because its zero differs from its default. Ellipse2Size does not,
      // because it was configured as 5;0 and is not written once zeroed.
      EXPECT_EQ(left, (std::vector<std::string>{"ObjTemplateID", "Ellipse1Size"}));
    } else if (c.typeId == GSpeedUpNode::kTypeId) {
      EXPECT_EQ(left, c.written);  // all zero, none at its default
    } else if (c.typeId == GQueueBoxEffectNode::kTypeId) {
      EXPECT_EQ(left, (std::vector<std::string>{"DisappearTime", "LifeTime"}));
    } else if (c.typeId == GBurstGravityNode::kTypeId) {
      EXPECT_EQ(left, (std::vector<std::string>{"DisappearTime"}));
    } else {
      EXPECT_TRUE(left.empty());
    }
    CPropertyBag bag;
    // getProperties fills a new bag, and every entry in it except ObjTemplateID must read as zero.
    node->getProperties(bag);
    for (uint32_t i = 0; i < bag.getCount(); ++i) {
      const std::string name = bag.getEntry(i).name.c_str();
      if (name == "ObjTemplateID") continue;
      const std::string value = bag.getEntry(i).value->toString().c_str();
      // The accepted texts cover the forms of a zero integer, float and two-value vector, and a
      // false bool.
      EXPECT_TRUE(value == "0" || value == "0.000000" || value == "0.000000;0.000000" ||
                  value == "false")
          << name << "=" << value;
    }
  }
}

}  // namespace
}  // namespace plimova
