/*
 * Tests the progress bar's fill knob. With knob type 1, loading a template stretches the "Knob"
 * part along the "SlidingArea" part in proportion to the value within the min–max range, and each
 * later value or range change redoes that layout. The fixture registers four templates in a fake
 * scene manager. makeBar sets the knob type before the template name, so the layout done at
 * template load already uses the chosen type. Other knob types, missing parts and a missing
 * manager are checked to leave the template parts as they were.
 */
#include "engine/widgets/ProgressBarNode.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/WidgetTemplates.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::addPart;
using testing::addTemplate;
using testing::FakeScene;
using testing::FakeSceneManager;


class ProgressBarNodeTest : public ::testing::Test {
 protected:
  ProgressBarNodeTest() {
    // WideBar's area is 200 wide at (10, 20) and its knob starts 30 wide at (0, 5, 3), so a filled
    // knob is seen by its width changing and its x moving to the area's 10.
    BaseNode* wide = addTemplate(manager_, "WideBar");
    addPart(wide, "SlidingArea", Vector3d(10, 20, 0), Vector3d(200, 20, 0));
    addPart(wide, "Knob", Vector3d(0, 5, 3), Vector3d(30, 12, 1));
    BaseNode* tall = addTemplate(manager_, "TallBar");
    addPart(tall, "SlidingArea", Vector3d(4, 8, 0), Vector3d(10, 80, 0));
    addPart(tall, "Knob", Vector3d(2, 0, 0), Vector3d(10, 30, 0));
    BaseNode* square = addTemplate(manager_, "SquareBar");
    addPart(square, "SlidingArea", Vector3d(0, 0, 0), Vector3d(50, 50, 0));
    addPart(square, "Knob", Vector3d(0, 0, 0), Vector3d(10, 10, 0));
    // KnoblessBar has an area but no knob part, for the cases where the knob lookup finds nothing.
    BaseNode* knobless = addTemplate(manager_, "KnoblessBar");
    addPart(knobless, "SlidingArea", Vector3d(0, 0, 0), Vector3d(50, 10, 0));
  }

  // The knob type must be set before the template name, because the template load is where the
  // knob gets laid out, as the bag test shows.
  RefPointer<ProgressBarNode> makeBar(const char* templateName, int32_t knobType = 1) {
    auto bar = RefPointer<ProgressBarNode>::adopt(
        new ProgressBarNode(NodeCreationContext(), nullptr, nullptr));
    bar->setSceneManager(&manager_, &scene_);
    bar->setKnobType(knobType);
    bar->setTemplateName(testing::nameId(templateName));
    return bar;
  }

  FakeSceneManager manager_;
  FakeScene scene_;
};

TEST_F(ProgressBarNodeTest, ClassIdentityAndTable) {
  auto bar = makeBar("WideBar");
  EXPECT_EQ(bar->getTypeId(), 15);
  for (int32_t kind : {15, 14, 5, 0}) EXPECT_TRUE(bar->isKindOf(kind)) << kind;
  EXPECT_EQ(bar->getClassName(), WString(u"ProgressBarNode"));
  const PropertyTable& table = bar->getPropertyTable();
  const uint32_t base = BaseProgressBarNode::propertyTable().size();
  // The bar adds one property, KnobType, after every row of the base progress bar table.
  ASSERT_EQ(table.size(), base + 1);
  EXPECT_EQ(table.getEntry(base)->name, String("KnobType"));
}

TEST_F(ProgressBarNodeTest, FillingKnobFollowsTheValueAlongAWideArea) {
  auto bar = makeBar("WideBar");
  BaseNode* knob = bar->getKnob();
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(bar->getSlidingArea(), nullptr);
  // Laid out as the template loaded: half of the area.
  EXPECT_FLOAT_EQ(knob->getBounds().x, 100.0f);
  // The knob's x is moved to the area's left edge, 10, while its y and z stay those of the knob
  // part.
  EXPECT_EQ(knob->getPosition(), Vector3d(10, 5, 3));
  EXPECT_EQ(knob->getBounds().y, 12.0f);
  EXPECT_EQ(knob->getBounds().z, 1.0f);

  struct Step {
    float value;
    float width;
  };
  // -5 lies below the minimum and gives width 0, 100 fills all 200, and 12.5 gives 200 × 12.5 /
  // 100 = 25.
  for (const Step& step : {Step{-5, 0}, Step{100, 200}, Step{12.5f, 25}}) {
    bar->setValue(step.value);
    EXPECT_FLOAT_EQ(knob->getBounds().x, step.width) << step.value;
    EXPECT_EQ(knob->getPosition(), Vector3d(10, 5, 3));
    EXPECT_TRUE(knob->isTransformDirty());
  }
  // Range changes redraw too.
  bar->setMaxValue(25.0f);
  // 12.5 of a 0..25 range is half again, so 100 wide.
  EXPECT_FLOAT_EQ(knob->getBounds().x, 100.0f);
  bar->setMinValue(20.0f);
  // With the minimum raised to 20 the value 12.5 lies at or below it, so the width drops to 0.
  EXPECT_FLOAT_EQ(knob->getBounds().x, 0.0f);
}

TEST_F(ProgressBarNodeTest, TallAreaFillsUpwardsFromItsTopAndSquareCountsAsWide) {
  auto tall = makeBar("TallBar");
  tall->setValue(25.0f);
  // The height takes the fill: 80 × 25 / 100 = 20. Its y is set to the area's top, 8, and its x
  // and width are kept from the knob part.
  EXPECT_FLOAT_EQ(tall->getKnob()->getBounds().y, 20.0f);
  EXPECT_EQ(tall->getKnob()->getBounds().x, 10.0f);
  EXPECT_EQ(tall->getKnob()->getPosition(), Vector3d(2, 8, 0));

  auto square = makeBar("SquareBar");
  square->setValue(20.0f);
  // A 50 by 50 area is laid out along x: 50 × 20 / 100 = 10 wide, with the height kept at 10.
  EXPECT_FLOAT_EQ(square->getKnob()->getBounds().x, 10.0f);
  EXPECT_EQ(square->getKnob()->getBounds().y, 10.0f);
}

TEST_F(ProgressBarNodeTest, OtherKnobTypesAndMissingPartsLeaveTheTemplateAlone) {
  // Only knob type 1 changes the knob; types 0, 2 and -1 leave its template bounds and position.
  for (int32_t type : {0, 2, -1}) {
    auto bar = makeBar("WideBar", type);
    bar->setValue(10.0f);
    EXPECT_EQ(bar->getKnob()->getBounds(), Vector3d(30, 12, 1)) << type;
    EXPECT_EQ(bar->getKnob()->getPosition(), Vector3d(0, 5, 3)) << type;
  }
  auto knobless = makeBar("KnoblessBar");
  EXPECT_EQ(knobless->getKnob(), nullptr);
  knobless->setValue(10.0f);
  // With no knob, setting the value leaves the area's bounds as they were.
  EXPECT_EQ(knobless->getSlidingArea()->getBounds(), Vector3d(50, 10, 0));

  // A template change drops the parts of the old one.
  auto bar = makeBar("WideBar");
  bar->setTemplateName(testing::nameId("KnoblessBar"));
  EXPECT_EQ(bar->getKnob(), nullptr);
}

TEST_F(ProgressBarNodeTest, WithoutAManagerNothingIsLoaded) {
  auto bar = RefPointer<ProgressBarNode>::adopt(new ProgressBarNode(NodeCreationContext()));
  bar->setKnobType(1);
  bar->setTemplateName(testing::nameId("WideBar"));
  // Without a scene manager no template root is made, and setValue must still run with no parts.
  EXPECT_EQ(bar->getKnob(), nullptr);
  EXPECT_EQ(bar->getTemplateRoot(), nullptr);
  bar->setValue(10.0f);
}

TEST_F(ProgressBarNodeTest, BagValuesAreLaidOutOnlyWhenTheTemplateLoads) {
  auto bar = makeBar("WideBar", 0);
  CPropertyBag bag;
  bag.addFloat("MinValue", 30.0f);
  bag.addFloat("MaxValue", 30.0f);
  bag.addFloat("Value", 30.0f);
  bag.addInt("KnobType", 1);
  bar->setProperties(bag);
  EXPECT_EQ(bar->getKnobType(), 1);
  // setProperties stores the range, value and type but does not lay out, so the knob keeps the 30
  // width of the template loaded with type 0.
  EXPECT_EQ(bar->getKnob()->getBounds().x, 30.0f);
  // An empty range shows an empty knob.
  bar->loadTemplate();
  EXPECT_EQ(bar->getKnob()->getBounds().x, 0.0f);

  CPropertyBag written;
  bar->getProperties(written);
  // A nonzero knob type is written as an integer property.
  EXPECT_EQ(kind_cast<CPropertyDataInt>(written.get("KnobType").get())->getValue(), 1);
  CPropertyBag wrongKind;
  wrongKind.addFloat("KnobType", 1.0f);
  bar->setProperties(wrongKind);
  // A KnobType of float kind is not read as a number and leaves the type at 0.
  EXPECT_EQ(bar->getKnobType(), 0);
  CPropertyBag none;
  bar->getProperties(none);
  // With type 0, no KnobType entry is written.
  EXPECT_LT(none.indexOf("KnobType"), 0);
}

TEST_F(ProgressBarNodeTest, CloneCarriesValuesKnobTypeAndTemplate) {
  auto bar = makeBar("WideBar");
  bar->setValue(75.0f);
  RefPointer<BaseNode> copy = RefPointer<BaseNode>::adopt(bar->clone(nullptr, nullptr));
  auto* clone = kind_cast<ProgressBarNode>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getValue(), 75.0f);
  EXPECT_EQ(clone->getKnobType(), 1);
  // The clone carries the template name but gets its parts only when loadTemplate runs.
  clone->loadTemplate();
  ASSERT_NE(clone->getKnob(), nullptr);
  EXPECT_NE(clone->getKnob(), bar->getKnob());
  // 75 of 0..100 fills 200 × 0.75 = 150.
  EXPECT_FLOAT_EQ(clone->getKnob()->getBounds().x, 150.0f);
}

}  // namespace
}  // namespace yvo
