/*
 * Tests a progress bar base class through a small subclass that records the value each time the
 * redraw hook runs. The setters keep the minimum strictly below the maximum and clamp the value
 * into the range. In every case shown, an accepted change calls the hook once, even when the value
 * ends up unchanged, and a rejected minimum or maximum changes nothing and skips the hook. The
 * property table adds three rows after the inherited control rows and sends writes through those
 * same clamping setters. The property bag read and copyFrom store values directly, without
 * clamping and without calling the hook.
 */
#include "engine/widgets/BaseProgressBarNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"

namespace yvo {
namespace {

// A bar of the game's kind: notes the value each time it is told to redraw.
class RecordingBar : public BaseProgressBarNode {
 public:
  // The default creation context gives a bar with no parent or manager; the base class starts it
  // at minimum 0, maximum 100 and value 50.
  RecordingBar() : BaseProgressBarNode(NodeCreationContext()) {}
  // Records the value as it stands when the hook runs, so a test can check both how often redraws
  // happen and the clamped value each one saw.
  void onValueChanged() override { seen.push_back(getValue()); }
  std::vector<float> seen;
};

// adopt takes over the reference returned by new instead of adding one, so the bar is freed when
// the pointer is dropped.
RefPointer<RecordingBar> makeBar() {
  return RefPointer<RecordingBar>::adopt(new RecordingBar());
}

TEST(BaseProgressBarNodeTest, ClassIdentityAndDefaults) {
  auto bar = makeBar();
  EXPECT_EQ(bar->getTypeId(), 14);
  for (int32_t kind : {14, 5, 0}) EXPECT_TRUE(bar->isKindOf(kind)) << kind;
  EXPECT_FALSE(bar->isKindOf(15));
  // The qualified call skips virtual dispatch, so it checks the name the base class itself
  // reports.
  EXPECT_EQ(bar->BaseProgressBarNode::getClassName(), WString(u"BaseProgressBarNode"));
  EXPECT_EQ(bar->getMinValue(), 0.0f);
  EXPECT_EQ(bar->getMaxValue(), 100.0f);
  EXPECT_EQ(bar->getValue(), 50.0f);
  // Only derived classes make copies of themselves.
  EXPECT_EQ(bar->BaseProgressBarNode::clone(nullptr, nullptr), nullptr);
}

TEST(BaseProgressBarNodeTest, SettersKeepTheValueInRangeAndAlwaysReport) {
  struct Case {
    const char* what;
    void (*apply)(BaseProgressBarNode&);
    float min, max, value;
    std::vector<float> seen;
  };
  // Each case starts from a fresh bar at 0, 100 and 50. For example, setMinValue(60) raises the
  // value from 50 to 60 and reports 60 once, while setMinValue(100) equals the maximum and is
  // rejected.
  const Case cases[] = {
      {"minimum above the maximum is ignored",
       [](BaseProgressBarNode& b) { b.setMinValue(150); },
       0,
       100,
       50,
       {}},
      {"minimum equal to the maximum is ignored",
       [](BaseProgressBarNode& b) { b.setMinValue(100); },
       0,
       100,
       50,
       {}},
      {"minimum above the value raises it",
       [](BaseProgressBarNode& b) { b.setMinValue(60); },
       60,
       100,
       60,
       {60}},
      {"minimum below the value keeps it",
       [](BaseProgressBarNode& b) { b.setMinValue(-10); },
       -10,
       100,
       50,
       {50}},
      {"maximum below the value lowers it",
       [](BaseProgressBarNode& b) { b.setMaxValue(40); },
       0,
       40,
       40,
       {40}},
      {"maximum at the minimum is ignored",
       [](BaseProgressBarNode& b) { b.setMaxValue(0); },
       0,
       100,
       50,
       {}},
      {"value below the range", [](BaseProgressBarNode& b) { b.setValue(-5); }, 0, 100, 0, {0}},
      {"value above the range",
       [](BaseProgressBarNode& b) { b.setValue(250); },
       0,
       100,
       100,
       {100}},
      {"unchanged value still reports",
       [](BaseProgressBarNode& b) { b.setValue(50); },
       0,
       100,
       50,
       {50}},
  };
  // A new bar per case keeps one case's clamping and records out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bar = makeBar();
    c.apply(*bar);
    EXPECT_EQ(bar->getMinValue(), c.min);
    EXPECT_EQ(bar->getMaxValue(), c.max);
    EXPECT_EQ(bar->getValue(), c.value);
    // Comparing the whole list checks the number of hook calls as well as the values passed.
    EXPECT_EQ(bar->seen, c.seen);
  }
}

TEST(BaseProgressBarNodeTest, PropertyTableFollowsTheControlRowsAndUsesTheSetters) {
  auto bar = makeBar();
  const PropertyTable& table = bar->getPropertyTable();
  // The bar's own rows come right after the inherited control rows, so base is the index of the
  // first one.
  const uint32_t base = ControlNode::propertyTable().size();
  ASSERT_EQ(table.size(), base + 3);
  EXPECT_EQ(table.getEntry(base)->name, String("MinValue"));
  EXPECT_EQ(table.getEntry(base + 1)->name, String("MaxValue"));
  EXPECT_EQ(table.getEntry(base + 2)->name, String("Value"));

  auto high = CPropertyDataFloat::create(300.0f);
  // A write of 300 through the table row goes through setValue: it is clamped to the maximum of
  // 100 and reported once.
  table.set(*bar, table.find("Value"), high.get());
  EXPECT_EQ(bar->getValue(), 100.0f);
  EXPECT_EQ(bar->seen, std::vector<float>{100.0f});
  auto value = table.get(*bar, table.find("MaxValue"));
  // kind_cast gives null for a property of another kind, so the type is asserted before the value
  // is read.
  ASSERT_NE(kind_cast<CPropertyDataFloat>(value.get()), nullptr);
  EXPECT_EQ(kind_cast<CPropertyDataFloat>(value.get())->getValue(), 100.0f);
}

TEST(BaseProgressBarNodeTest, BagWritesChangedValuesAndReadsThemUnclampedWithoutRedrawing) {
  auto bar = makeBar();
  CPropertyBag defaults;
  // Values still at their defaults are not written, so none of the three keys appears.
  bar->getProperties(defaults);
  for (const char* name : {"MinValue", "MaxValue", "Value"}) {
    EXPECT_LT(defaults.indexOf(name), 0) << name;
  }

  CPropertyBag bag;
  bag.addFloat("Value", 500.0f);
  bag.addFloat("MaxValue", 100.0f);
  bag.addString("MinValue", "7");
  // The bag stores Value 500 without clamping it against the maximum of 100. The string MinValue
  // is not taken, so the minimum stays 0, and no redraw happens.
  bar->setProperties(bag);
  EXPECT_EQ(bar->getValue(), 500.0f);
  EXPECT_EQ(bar->getMinValue(), 0.0f);
  EXPECT_TRUE(bar->seen.empty());
  // Setting the same value again goes through the clamping setter and pulls the raw 500 down to
  // 100.
  bar->setValue(bar->getValue());
  EXPECT_EQ(bar->getValue(), 100.0f);

  bar->setMinValue(10.0f);
  bar->setValue(60.0f);
  CPropertyBag written;
  // After the minimum becomes 10 and the value 60, only those two keys are written; the maximum is
  // still the default 100 and is left out.
  bar->getProperties(written);
  EXPECT_EQ(kind_cast<CPropertyDataFloat>(written.get("MinValue").get())->getValue(), 10.0f);
  EXPECT_EQ(kind_cast<CPropertyDataFloat>(written.get("Value").get())->getValue(), 60.0f);
  EXPECT_LT(written.indexOf("MaxValue"), 0);
}

TEST(BaseProgressBarNodeTest, CopyTakesTheValuesWithoutRedrawing) {
  auto source = makeBar();
  source->setMaxValue(20.0f);
  source->setMinValue(5.0f);
  source->setValue(7.5f);
  auto target = makeBar();
  // The source's 5, 20 and 7.5 are taken directly, with no hook call on the target.
  target->copyFrom(*source, nullptr);
  EXPECT_EQ(target->getMinValue(), 5.0f);
  EXPECT_EQ(target->getMaxValue(), 20.0f);
  EXPECT_EQ(target->getValue(), 7.5f);
  EXPECT_TRUE(target->seen.empty());

  // A plain control as source leaves the values alone.
  auto control =
      RefPointer<ControlNode>::adopt(new ControlNode(NodeCreationContext(), nullptr, nullptr));
  target->copyFrom(*control, nullptr);
  EXPECT_EQ(target->getValue(), 7.5f);
}

}  // namespace
}  // namespace yvo
