/*
 * Checks that a progress bar built from a template finds a sector child named "Ellipse" and sets
 * the sector's two angles from its value, minimum, maximum and fill type. The fixture registers
 * two templates in a fake scene manager: in "Pie", "Ellipse" is a sector node, and in "PlainPie"
 * it is a plain part. makeBar gives a bar the manager and scene, sets its fill type and template
 * name, and then loads the template, in that order. Other tests cover the type ids, the property
 * table, cloning and property-bag round trips.
 */
#include "game/widgets/EllipseProgressBarNode.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/WidgetTemplates.h"

namespace plimova {
namespace {

class EllipseProgressBarNodeTest : public ::testing::Test {
 protected:
  // The sector is released right after it is created under "Pie", so the test reaches it only
  // through the template.
  EllipseProgressBarNodeTest() {
    yvo::BaseNode* pie = yvo::testing::addTemplate(manager_, "Pie");
    auto* sector = new GEllipseSectorNode(yvo::NodeCreationContext(), pie, nullptr);
    sector->setName(yvo::NameRegistry::intern(yvo::String("Ellipse")));
    sector->release();
    yvo::BaseNode* plain = yvo::testing::addTemplate(manager_, "PlainPie");
    yvo::testing::addPart(plain, "Ellipse", yvo::Vector3d(), yvo::Vector3d(10, 10, 0));
  }

  // The manager, fill type and template name are all set before loadTemplate, because that call
  // resolves the template through the manager and scene given first.
  yvo::RefPointer<EllipseProgressBarNode> makeBar(int32_t fillType,
                                                  const char* templateName = "Pie") {
    auto bar = yvo::RefPointer<EllipseProgressBarNode>::adopt(
        new EllipseProgressBarNode(yvo::NodeCreationContext()));
    bar->setSceneManager(&manager_, &scene_);
    bar->setFillType(fillType);
    bar->setTemplateName(yvo::NameRegistry::intern(yvo::String(templateName)));
    bar->loadTemplate();
    return bar;
  }

  yvo::testing::FakeSceneManager manager_;
  yvo::testing::FakeScene scene_;
};

TEST_F(EllipseProgressBarNodeTest, KindNameAndTable) {
  auto bar = makeBar(0);
  EXPECT_EQ(bar->getTypeId(), 1125);
  // The bar's own id and each listed id must count as kinds of the bar, while the next id, 1126,
  // must not.
  for (int32_t kind : {1125, 14, 5, 0}) EXPECT_TRUE(bar->isKindOf(kind)) << kind;
  EXPECT_FALSE(bar->isKindOf(1126));
  EXPECT_EQ(bar->getClassName(), u"EllipseProgressBarNode");
  const yvo::PropertyTable& table = bar->getPropertyTable();
  // The bar adds exactly one row, FillType, after every row of the base progress bar's table.
  const uint32_t base = yvo::BaseProgressBarNode::propertyTable().size();
  ASSERT_EQ(table.size(), base + 1);
  EXPECT_EQ(table.getEntry(base)->name, yvo::String("FillType"));
}

TEST_F(EllipseProgressBarNodeTest, TheValueTurnsTheSector) {
  struct Case {
    int32_t fillType;
    float min, max, value;
    int32_t angle1, angle2;
  };
  // Fill type 0 grows angle2 from 0 in step with the value's share of the range, so 25 of 0..100
  // gives 0..90. Type 1 keeps angle2 at 360 and moves angle1 up, so the same value gives 90..360.
  // A value of 0.1 is 0.36 degrees and 0.2 is 0.72, which give 0 and 1, so angles are rounded
  // rather than cut. An empty range (50..50) gives 0..0.
  const Case cases[] = {
      {0, 0.0f, 100.0f, 25.0f, 0, 90},   {1, 0.0f, 100.0f, 25.0f, 90, 360},
      {0, 0.0f, 100.0f, 0.1f, 0, 0},     {0, 0.0f, 100.0f, 0.2f, 0, 1},
      {0, 0.0f, 100.0f, 100.0f, 0, 360}, {1, 0.0f, 100.0f, 100.0f, 360, 360},
      {0, 50.0f, 50.0f, 50.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fillType << " " << c.value << " of " << c.max);
    auto bar = makeBar(c.fillType);
    GEllipseSectorNode* sector = bar->getSectorNode();
    ASSERT_NE(sector, nullptr);
    bar->setMinValue(c.min);
    bar->setMaxValue(c.max);
    bar->setValue(c.value);
    EXPECT_EQ(sector->getAngle1(), c.angle1);
    EXPECT_EQ(sector->getAngle2(), c.angle2);
  }
}

// Fill type 2 is neither known mode, so setValue must leave the preset angles 7 and 8 alone.
TEST_F(EllipseProgressBarNodeTest, AnUnknownFillTypeLeavesTheSectorAlone) {
  auto bar = makeBar(2);
  GEllipseSectorNode* sector = bar->getSectorNode();
  ASSERT_NE(sector, nullptr);
  sector->setAngle1(7);
  sector->setAngle2(8);
  bar->setValue(25.0f);
  EXPECT_EQ(sector->getAngle1(), 7);
  EXPECT_EQ(sector->getAngle2(), 8);
}

// There are two ways to end up with no sector: the "Ellipse" in "PlainPie" is not a sector, and a
// bar without a manager resolves no template root. setValue is then called only to show that it
// runs with nothing to update.
TEST_F(EllipseProgressBarNodeTest, ABarIsInertWithoutASectorOrAManager) {
  // "Ellipse" of another kind.
  EXPECT_EQ(makeBar(0, "PlainPie")->getSectorNode(), nullptr);
  auto loose = yvo::RefPointer<EllipseProgressBarNode>::adopt(
      new EllipseProgressBarNode(yvo::NodeCreationContext()));
  loose->setTemplateName(yvo::NameRegistry::intern(yvo::String("Pie")));
  loose->loadTemplate();
  EXPECT_EQ(loose->getSectorNode(), nullptr);
  EXPECT_EQ(loose->getTemplateRoot(), nullptr);
  loose->setValue(20.0f);
}

TEST_F(EllipseProgressBarNodeTest, ACloneKeepsTheFillType) {
  auto bar = makeBar(1);
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(bar->clone(nullptr, nullptr));
  auto* clone = yvo::kind_cast<EllipseProgressBarNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getFillType(), 1);
}

// A fill type of 0 is left out of the bag, while 1 is written. Reading a bag that lacks the key
// keeps the current fill type, so the second setProperties leaves it at 1.
TEST_F(EllipseProgressBarNodeTest, TheFillTypeIsWrittenOnlyWhenSet) {
  yvo::CPropertyBag plain;
  makeBar(0)->getProperties(plain);
  EXPECT_LT(plain.indexOf("FillType"), 0);
  yvo::CPropertyBag shrinking;
  makeBar(1)->getProperties(shrinking);
  EXPECT_EQ(shrinking.getInt("FillType"), 1);
  auto bar = makeBar(0);
  bar->setProperties(shrinking);
  EXPECT_EQ(bar->getFillType(), 1);
  bar->setProperties(plain);
  EXPECT_EQ(bar->getFillType(), 1);
}

}  // namespace
}  // namespace plimova
