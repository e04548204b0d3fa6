/*
 * Checks that the level's machine classes are made by name through a node factory, report their
 * own type id, class name and kind chain, and share the location's property table. It also checks
 * which display nodes a device links and when. Order matters here: OnLoaded looks only at direct
 * children. loadTemplate binds a template only for a node placed under a scene manager, as
 * MachineRig's addMachine places it, and a clone made with that manager re-links its own nodes.
 */
#include "game/level/GDeviceNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeFactory.h"
#include "game/level/GConverterNode.h"
#include "game/level/GDrinksMachineNode.h"
#include "game/level/GRecycleNode.h"
#include "game/level/GSandwichMachineNode.h"
#include "game/level/LevelNodeClasses.h"
#include "tests/game/level/MachineTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::MachineRig;

// GConverterNode and GRecycleNode expect the same type id and kind list, so only the class and
// type names tell them apart here.
TEST(GDeviceNodeTest, EachMachineIsMadeByNameAsALocationOfItsOwnKind) {
  auto factory = yvo::RefPointer<yvo::NodeFactory>::adopt(new yvo::NodeFactory());
  registerLevelNodeClasses(*factory);
  struct Case {
    const char16_t* name;
    int32_t typeId;
    std::vector<int32_t> kinds;
  };
  // Each kinds list starts with the case's own type id; every machine class puts its id in front
  // of GDeviceNode's chain.
  const Case cases[] = {
      {u"GDeviceNode", 1152, {1152, 1151, 1146, 5, 0}},
      {u"GConverterNode", 1157, {1157, 1152, 1151, 1146, 5, 0}},
      {u"GRecycleNode", 1157, {1157, 1152, 1151, 1146, 5, 0}},
      {u"GDrinksMachineNode", 1153, {1153, 1152, 1151, 1146, 5, 0}},
      {u"GSandwichMachineNode", 1155, {1155, 1152, 1151, 1146, 5, 0}},
  };
  // A plain location serves only as the reference whose property table every machine must share.
  auto plain = yvo::RefPointer<GLocationNode>::adopt(new GLocationNode(yvo::NodeCreationContext()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeId);
    auto node = yvo::RefPointer<yvo::BaseNode>::adopt(
        factory->createNode(c.name, yvo::NodeCreationContext()));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTypeId(), c.typeId);
    EXPECT_EQ(node->getClassName(), yvo::WString(c.name));
    EXPECT_EQ(node->getTypeName(), yvo::WString(c.name));
    for (int32_t kind : c.kinds) EXPECT_TRUE(node->isKindOf(kind)) << kind;
    // None of these ids appears in any chain above, so isKindOf must reject them and cannot simply
    // answer true.
    for (int32_t other : {1147, 1150, 1154, 1156, 1158, 1159}) {
      EXPECT_FALSE(node->isKindOf(other)) << other;
    }
    // The property table stays the location's.
    auto* location = yvo::kind_cast<GLocationNode>(node.get());
    ASSERT_NE(location, nullptr);
    // The tables are compared by address, so a subclass returning its own table, even an equal
    // one, fails.
    EXPECT_EQ(&node->getPropertyTable(), &plain->getPropertyTable());
    // A clone with null arguments must still be the derived class, not a bare location.
    auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(node->clone(nullptr, nullptr));
    EXPECT_EQ(copy->getClassName(), yvo::WString(c.name));
    EXPECT_EQ(copy->getTypeId(), c.typeId);
  }
}

// The first OnLoaded sees Pointers only as a grandchild under Holder and links nothing; calling
// OnLoaded again repeats the lookup and finds the direct child added since.
TEST(GDeviceNodeTest, LoadingFindsTheDirectPointersOnly) {
  MachineRig rig;
  auto device = yvo::RefPointer<GDeviceNode>::adopt(new GDeviceNode(rig.context));
  auto* holder = rig.add<yvo::BaseNode>(device.get(), "Holder");
  rig.add<yvo::BaseNode>(holder, "Pointers");
  device->OnLoaded();
  EXPECT_EQ(device->getPointersNode(), nullptr);
  yvo::BaseNode* pointers = rig.add<yvo::BaseNode>(device.get(), "Pointers");
  device->OnLoaded();
  EXPECT_EQ(device->getPointersNode(), pointers);
}

TEST(GDeviceNodeTest, TheTemplateIsBoundOnlyUnderASceneManager) {
  MachineRig rig;
  yvo::BaseNode* look = rig.addTemplate("DeviceLook");
  rig.add<yvo::BaseNode>(look, "Glow");

  // Outside a scene manager nothing is linked, not even the direct children.
  auto loose = yvo::RefPointer<GDeviceNode>::adopt(new GDeviceNode(rig.context));
  rig.add<yvo::BaseNode>(loose.get(), "Selector");
  loose->setTemplateName(levelName("DeviceLook"));
  loose->loadTemplate();
  EXPECT_EQ(loose->getTemplateRoot(), nullptr);
  EXPECT_EQ(loose->getSelectorNode(), nullptr);

  // Here Selector is a direct child of the device while Glow lives only in the template, and the
  // linked glow starts hidden.
  auto* device = rig.addMachine<GDeviceNode>("Device", nullptr, "DeviceLook");
  yvo::BaseNode* selector = rig.add<yvo::BaseNode>(device, "Selector");
  device->loadTemplate();
  ASSERT_NE(device->getTemplateRoot(), nullptr);
  EXPECT_EQ(device->getSelectorNode(), selector);
  ASSERT_NE(device->getGlowNode(), nullptr);
  EXPECT_EQ(device->getGlowNode()->getParent(), device->getTemplateRoot());
  EXPECT_FALSE(device->getGlowNode()->isVisible());
}

// GConverterNode is used because it has Color and QueueIndex links; QueueIndex needs an Img child
// for the queue display to be found.
TEST(GDeviceNodeTest, UnderASceneManagerTheLocationsDisplaysAreLinkedAndACopyKeepsTheLevel) {
  MachineRig rig;
  yvo::BaseNode* look = rig.addTemplate("DeviceDisplays");
  rig.add<yvo::BaseNode>(look, "Color");
  yvo::BaseNode* queue = rig.add<yvo::BaseNode>(look, "QueueIndex");
  rig.add<yvo::BaseNode>(queue, "Img");
  auto* device = rig.addMachine<GConverterNode>("Device", nullptr, "DeviceDisplays");
  ASSERT_NE(device->getTemplateRoot(), nullptr);
  ASSERT_NE(device->getColorNode(), nullptr);
  EXPECT_EQ(device->getColorNode()->getParent(), device->getTemplateRoot());
  ASSERT_NE(device->getQueueDisplay(), nullptr);
  // Linked and cleared: no visit is queued yet.
  EXPECT_FALSE(device->getQueueDisplay()->isVisible());

  device->setLevel(2);
  // The clone is given the rig's manager, so it binds a template of its own rather than reusing
  // the original's nodes.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(device->clone(nullptr, &rig.manager));
  auto* copied = yvo::kind_cast<GConverterNode>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getLevel(), 2);
  // No link of the copy points into the original's template content.
  EXPECT_NE(copied->getColorNode(), device->getColorNode());
  EXPECT_NE(copied->getQueueDisplay(), device->getQueueDisplay());
}

}  // namespace
}  // namespace plimova
